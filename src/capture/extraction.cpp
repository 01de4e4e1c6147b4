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

QString ExtraireUrl(const QString &reply)
{
    // The closing quote of the address is the one that ends a field, so a
    // comma inside the address does not cut it.
    for (qsizetype i = 1; i < reply.size(); ++i) {
        if (reply[i] != u'"')
            continue;
        if (i + 1 == reply.size() || reply[i + 1] == u',')
            return reply.mid(1, i - 1);
    }
    const qsizetype n = reply.indexOf(u',') + 1 - 3;
    return n > 0 ? reply.mid(1, n) : QString();
}

} // namespace lantrove
