/*
 * Decides which addresses may be opened and completes those typed without a scheme, both from the
 * same test: schemeOf looks for a scheme in the trimmed text, and QUrl::fromUserInput reads a text
 * that has none.
 */
#include "model/openableaddress.h"

#include <QRegularExpression>

namespace lantrove {

namespace {

bool openableScheme(const QString &scheme)
{
    return scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"file";
}

// A scheme, as browsers take it: before any "/", and not a host's port
// ("www.site.fr:8080/"); a drive letter "C:" is none.
QString schemeOf(const QString &text)
{
    static const QRegularExpression schemed(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):(?![0-9]+(/|$))"));
    const QRegularExpressionMatch match = schemed.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

} // namespace

QString withScheme(const QString &address)
{
    const QString text = address.trimmed();
    // The address goes back as it was given, outer blanks included; the trimmed copy serves the
    // test.
    if (text.isEmpty() || !schemeOf(text).isEmpty())
        return address;
    const QUrl url = QUrl::fromUserInput(text);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : address;
}

std::optional<QUrl> addressToOpen(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString scheme = schemeOf(text);
    QUrl url;
    if (!scheme.isEmpty()) {
        if (!openableScheme(scheme))
            return std::nullopt;
        url = QUrl(text, QUrl::TolerantMode);
    } else {
        url = QUrl::fromUserInput(text);
    }
    // schemeOf asks for at least two characters, so "c:page" reaches fromUserInput with its scheme
    // unseen; testing the parsed URL's scheme refuses it here.
    if (!url.isValid() || !openableScheme(url.scheme()))
        return std::nullopt;
    return url;
}

} // namespace lantrove
