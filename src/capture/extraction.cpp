#include "capture/extraction.h"

namespace lantrove {

bool NavigateurOuvert(ExternalBrowser &browser)
{
    return browser.findAndRaise();
}

QString LireInfoFenetre(ExternalBrowser &browser, const QString &service)
{
    Q_UNUSED(service);
    QString reply = browser.windowInformation();
    const qsizetype zero = reply.indexOf(QChar(u'\0'));
    if (zero >= 0)
        reply.truncate(zero);
    return reply;
}

namespace {

// Where the address's closing quote stands: the first quote after the first
// character that ends a field, so that a comma inside the address does not
// cut it; -1 without one.
qsizetype addressEnd(const QString &reply)
{
    for (qsizetype i = 1; i < reply.size(); ++i) {
        if (reply[i] == u'"' && (i + 1 == reply.size() || reply[i + 1] == u','))
            return i;
    }
    return -1;
}

} // namespace

QString ExtraireUrl(const QString &reply)
{
    if (const qsizetype end = addressEnd(reply); end >= 0)
        return reply.mid(1, end - 1);
    const qsizetype n = reply.indexOf(u',') + 1 - 3;
    return n > 0 ? reply.mid(1, n) : QString();
}

QString replyTitle(const QString &reply)
{
    const qsizetype end = addressEnd(reply);
    if (end < 0 || end + 1 == reply.size())
        return {};
    QStringView title = QStringView(reply).sliced(end + 2);
    // The title is quoted as a whole; quotes inside it stay.
    if (title.startsWith(u'"')) {
        title = title.sliced(1);
        if (title.endsWith(u'"'))
            title.chop(1);
    }
    return title.toString();
}

} // namespace lantrove
