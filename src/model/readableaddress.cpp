#include "model/readableaddress.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace lantrove {

namespace {

// Percent-encoded bytes decoded where they make UTF-8; a run that does not
// (a file name in another encoding) stays as it is written.
QString percentDecoded(const QString &address)
{
    static const QRegularExpression runs(QStringLiteral("(?:%[0-9A-Fa-f]{2})+"));
    QString decoded;
    qsizetype done = 0;
    for (auto match = runs.globalMatch(address); match.hasNext();) {
        const QRegularExpressionMatch run = match.next();
        decoded += QStringView(address).mid(done, run.capturedStart() - done);
        const QByteArray bytes = QByteArray::fromPercentEncoding(run.captured().toLatin1());
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        decoded += utf8.hasError() ? run.captured() : text;
        done = run.capturedEnd();
    }
    decoded += QStringView(address).mid(done);
    return decoded;
}

QString labelsInLetters(const QString &text)
{
    static const QRegularExpression labels(QStringLiteral("xn--[A-Za-z0-9-]+"));
    QString read;
    qsizetype done = 0;
    for (auto match = labels.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch label = match.next();
        read += QStringView(text).mid(done, label.capturedStart() - done);
        const QString letters = QUrl::fromAce(label.captured().toLatin1(), QUrl::IgnoreIDNWhitelist);
        read += letters.isEmpty() ? label.captured() : letters;
        done = label.capturedEnd();
    }
    read += QStringView(text).mid(done);
    return read;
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
