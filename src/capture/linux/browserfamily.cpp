#include "capture/linux/browserfamily.h"

namespace lantrove {

namespace {

// Each browser by the start of its window class (a custom profile folder may
// follow it) and by the file names of its program.
struct KnownBrowser {
    QStringView windowClass;
    std::initializer_list<QStringView> programs;
    BrowserFamily family;
};
const KnownBrowser kKnownBrowsers[] = {
    {u"chromium", {u"chromium", u"chromium-browser"}, BrowserFamily::chromium},
    {u"google-chrome", {u"chrome"}, BrowserFamily::chromium},
    {u"microsoft-edge", {u"msedge"}, BrowserFamily::chromium},
    {u"brave-browser", {u"brave"}, BrowserFamily::chromium},
    {u"vivaldi", {u"vivaldi-bin", u"vivaldi"}, BrowserFamily::chromium},
    {u"firefox", {u"firefox", u"firefox-esr", u"firefox-bin"}, BrowserFamily::firefox},
};

} // namespace

std::optional<BrowserFamily> browserFamilyOfClass(const QString &name)
{
    const QString lower = name.toLower();
    for (const KnownBrowser &browser : kKnownBrowsers) {
        if (lower.startsWith(browser.windowClass))
            return browser.family;
    }
    return std::nullopt;
}

std::optional<BrowserFamily> browserFamilyOfProgram(const QString &fileName)
{
    for (const KnownBrowser &browser : kKnownBrowsers) {
        for (QStringView program : browser.programs) {
            if (fileName == program)
                return browser.family;
        }
    }
    return std::nullopt;
}

} // namespace lantrove
