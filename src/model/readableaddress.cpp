#include "model/readableaddress.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace lantrove {

namespace {

// The text with each match of the pattern replaced by what `read` makes of it.
template <typename Read>
QString eachReplaced(const QString &text, const QRegularExpression &pattern, Read read)
{
    QString replaced;
    qsizetype done = 0;
    for (auto matches = pattern.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        replaced += QStringView(text).mid(done, match.capturedStart() - done);
        replaced += read(match.captured());
        done = match.capturedEnd();
    }
    replaced += QStringView(text).mid(done);
    return replaced;
}

// Percent-encoded bytes decoded where they make UTF-8; a run that does not
// (a file name in another encoding) stays as it is written.
QString percentDecoded(const QString &address)
{
    static const QRegularExpression runs(QStringLiteral("(?:%[0-9A-Fa-f]{2})+"));
    return eachReplaced(address, runs, [](const QString &run) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(QByteArray::fromPercentEncoding(run.toLatin1()));
        return utf8.hasError() ? run : text;
    });
}

QString labelsInLetters(const QString &text)
{
    static const QRegularExpression labels(QStringLiteral("xn--[A-Za-z0-9-]+"));
    return eachReplaced(text, labels, [](const QString &label) {
        const QString letters = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
        return letters.isEmpty() ? label : letters;
    });
}

} // namespace

QString readableAddress(const QString &address)
{
    if (!address.contains(u'%') && !address.contains(QLatin1StringView("xn--"), Qt::CaseInsensitive))
        return {};
    const QString read = labelsInLetters(percentDecoded(address));
    return read == address ? QString() : read;
}

QString wordsOf(const QString &text)
{
    static const QRegularExpression joiners(QStringLiteral("[-_+./=&?#:]+"));
    return QString(text).replace(joiners, QStringLiteral(" "));
}

} // namespace lantrove
