// The choice of the shown page among what the browser's files hold, from
// files made byte by byte as the browsers write them.
#include "capture/sources/chromiumshownpage.h"
#include "capture/sources/firefoxpage.h"
#include "firefoxsessionjson.h"
#include "sessionbytes.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QDateTime kStart = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);

struct Expected {
    std::optional<ShownPage> page;
    ReadProblem problem = ReadProblem::none;
};

Expected shows(const ShownPage &page)
{
    return {page};
}

Expected says(ReadProblem problem)
{
    return {std::nullopt, problem};
}

void expectChoice(const PageChoice &choice, const Expected &expected, const char *what)
{
    EXPECT_EQ(choice.page, expected.page) << what << " (rule: " << choice.rule << ")";
    EXPECT_EQ(choice.problem, expected.problem) << what << " (rule: " << choice.rule << ")";
}

// ---- Chromium: one session file per profile, read before the capture's
// wait and again after the browser's write.

const ShownPage kAvant{"file:///avant.html", ""};
const ShownPage kNouvelle{"file:///nouvelle.html", ""};
const ShownPage kAncienne{"file:///ancienne.html", u"Même titre"_qs};
const ShownPage kRetour{"file:///retour.html", u"Accueil"_qs};
const ShownPage kProfil{"file:///profil-1.html", ""};

// Bytes the browser adds to a file on its next write.
QByteArray written(const SessionBytes &commands)
{
    return commands.bytes().sliced(8);
}

ChromiumFileReading profileFile(const char *profile, const QByteArray &bytes, int secondsAfterStart = 10)
{
    const ChromiumSessionReading reading = readChromiumSession(bytes);
    EXPECT_EQ(reading.problem, ReadProblem::none) << profile;
    return {QStringLiteral("/home/u/.config/chromium/%1/Sessions/Session_1").arg(QLatin1StringView(profile)),
            kStart.addSecs(secondsAfterStart), reading.session};
}

// Window 1 shows the page before, the one the capture raised.
const QByteArray kOneWindow = SessionBytes().window(1, 11, kAvant.url.toUtf8()).activeWindow(1).marker();
// Then the user opened a new page in it; the browser wrote that, and that
// the capture activated the window.
const QByteArray kNewPageWritten = kOneWindow + written(SessionBytes()
                                                            .navigation(11, 0, kAvant.url.toUtf8(), u"Avant"_qs)
                                                            .selectedNavigation(11, 1)
                                                            .navigation(11, 1, kNouvelle.url.toUtf8(), {})
                                                            .activeWindow(1));
// A second window shows an older page whose title the browser wrote.
const QByteArray kTwoWindows = SessionBytes()
                                   .window(1, 11, kAvant.url.toUtf8())
                                   .window(2, 21, kAncienne.url.toUtf8(), kAncienne.title)
                                   .activeWindow(2)
                                   .activeWindow(1)
                                   .marker();
const QByteArray kTwoWindowsNewPage = kTwoWindows + written(SessionBytes()
                                                                .selectedNavigation(11, 1)
                                                                .navigation(11, 1, kNouvelle.url.toUtf8(), {})
                                                                .activeWindow(1));
// Pages gone back to, or restored: their titles are written.
const QByteArray kAllTitled = SessionBytes()
                                  .window(1, 11, kRetour.url.toUtf8(), kRetour.title)
                                  .window(2, 21, kAncienne.url.toUtf8(), kAncienne.title)
                                  .activeWindow(2)
                                  .marker();
const QByteArray kOtherProfile = SessionBytes().window(5, 51, kProfil.url.toUtf8()).activeWindow(5).marker();

struct ChromiumCase {
    const char *what;
    std::vector<ChromiumFileReading> before;
    std::vector<ChromiumFileReading> after; // empty: nothing written during the wait
    QString windowTitle;
    bool settled;
    Expected expected;
    int windowsOnScreen = 1;
};

} // namespace

TEST(PageChoice, ChromiumTellsTheShownPageFromItsSessionFilesOrSaysWhy)
{
    const QString nouvelle = u"Nouvelle - Chromium"_qs;
    const ChromiumCase cases[] = {
        {"the browser wrote the window the capture activated: its new page",
         {profileFile("Default", kOneWindow)}, {profileFile("Default", kNewPageWritten)}, nouvelle, true,
         shows(kNouvelle)},
        {"before the browser's write an untitled page is a guess: the capture waits",
         {profileFile("Default", kOneWindow)}, {}, nouvelle, false, says(ReadProblem::noSession)},
        {"no write within the wait: the one window the file holds",
         {profileFile("Default", kOneWindow)}, {}, nouvelle, true, shows(kAvant)},
        {"another window's older page has the title; the activated window shows the new page",
         {profileFile("Default", kTwoWindows)}, {profileFile("Default", kTwoWindowsNewPage)},
         u"Même titre - Chromium"_qs, true, shows(kNouvelle), 2},
        {"another window's older page has the title, before the write",
         {profileFile("Default", kTwoWindows)}, {}, u"Même titre - Chromium"_qs, false,
         says(ReadProblem::noSession), 2},
        {"an incognito window: nothing written, more windows shown than the file holds",
         {profileFile("Default", kOneWindow)}, {}, u"Secret - Chromium"_qs, true,
         says(ReadProblem::unknownWindow), 2},
        {"an incognito window open beside the raised one, which the browser wrote as activated",
         {profileFile("Default", kOneWindow)},
         {profileFile("Default", kOneWindow + written(SessionBytes().activeWindow(1)))}, nouvelle, true,
         shows(kAvant), 2},
        {"two profiles in one browser: the one that wrote the activation",
         {profileFile("Default", kOneWindow), profileFile("Profile 1", kOtherProfile)},
         {profileFile("Default", kOneWindow),
          profileFile("Profile 1", kOtherProfile + written(SessionBytes().activeWindow(5)))},
         u"Profil - Chromium"_qs, true, shows(kProfil), 2},
        {"two profiles in one browser and no activation written",
         {profileFile("Default", kOneWindow), profileFile("Profile 1", kOtherProfile)}, {},
         u"Profil - Chromium"_qs, true, says(ReadProblem::unknownWindow), 2},
        {"a file an earlier run left (a restart after a crash)",
         {profileFile("Default", kOneWindow, -60)}, {}, nouvelle, false, says(ReadProblem::newSessionPending)},
        {"a file an earlier run left, still the only one after the wait",
         {profileFile("Default", kOneWindow, -60)}, {}, nouvelle, true, says(ReadProblem::newSessionPending)},
        {"the new run's first file after the wait",
         {profileFile("Default", kOneWindow, -60)},
         {profileFile("Default", SessionBytes().window(3, 31, kNouvelle.url.toUtf8()).activeWindow(3).marker(), 3)},
         nouvelle, true, shows(kNouvelle)},
        {"the activated window's written title is another",
         {profileFile("Default", kTwoWindows)},
         {profileFile("Default", kTwoWindows + written(SessionBytes().activeWindow(2)))}, nouvelle, true,
         says(ReadProblem::noMatchingTitle), 2},
        {"every shown page's title written, one has the window's",
         {profileFile("Default", kAllTitled)}, {}, u"Accueil - Chromium"_qs, true, shows(kRetour), 2},
        {"every shown page's title written, before the write: the file may be behind the window",
         {profileFile("Default", kAllTitled)}, {}, u"Accueil - Chromium"_qs, false,
         says(ReadProblem::noSession), 2},
        {"no window title (Wayland): the window activated last",
         {profileFile("Default", kTwoWindows)}, {}, {}, true, shows(kAvant), -1},
        {"no session file yet", {}, {}, nouvelle, false, says(ReadProblem::noSession)},
    };
    for (const ChromiumCase &c : cases) {
        ChromiumWindowView window;
        window.title = c.windowTitle;
        window.processStart = kStart;
        window.windowsOnScreen = c.windowsOnScreen;
        const bool wrote = !c.after.empty();
        expectChoice(chooseChromiumPage(wrote ? c.after : c.before, wrote ? c.before : std::vector<ChromiumFileReading>{},
                                        window, c.settled),
                     c.expected, c.what);
    }
}

namespace {

// ---- Firefox: the session store and the visits of the history since.

const ShownPage kA{"file:///tmp/a.html", "Page A"};
const ShownPage kB{"file:///tmp/b.html", "Page B"};
const ShownPage kSame1{"http://127.0.0.1/same1.html?s=0", u"Meme titre"_qs};
const ShownPage kSame2{"http://127.0.0.1/same2.html?s=0", u"Meme titre"_qs};
const ShownPage kP7{"http://127.0.0.1/p7.html", "P7"};
const ShownPage kP7Fresh{"http://127.0.0.1/p7.html?fresh=1", "P7"};
// Firefox stores a page without a title with its address as its title.
const ShownPage kFirstRun{"https://www.mozilla.org/privacy/firefox/", "https://www.mozilla.org/privacy/firefox/"};
const ShownPage kNoTitle0{"http://127.0.0.1/notitle.html?n=0", "http://127.0.0.1/notitle.html?n=0"};
const ShownPage kNoTitle1{"http://127.0.0.1/notitle.html?n=1", ""};

const QDateTime kWritten = kStart.addSecs(20);

FirefoxVisit visit(const ShownPage &page, int secondsAfterWrite)
{
    return {page, kWritten.addSecs(secondsAfterWrite)};
}

struct FirefoxCase {
    const char *what;
    std::optional<QByteArray> json; // the store; none: none could be read
    std::vector<FirefoxVisit> visits;
    QString windowTitle;
    Expected expected;
    int secondsWrittenAfterStart = 20;
    // The window's last change after the store was written; none: unknown.
    std::optional<int> changedSecondsAfterWrite;
};

} // namespace

TEST(PageChoice, FirefoxTellsTheShownPageFromItsStoreAndHistoryOrSaysWhy)
{
    const QByteArray oneTab = sessionJson({{{{{kA}, 1}}, 1}}, 1);
    const QString untitled = u"Mozilla Firefox"_qs;
    const FirefoxCase cases[] = {
        {"a page visited since the store was written", oneTab, {visit(kB, 3)}, window(kB), shows(kB)},
        {"the same page visited again since (a reload)", oneTab, {visit(kA, 3)}, window(kA), shows(kA)},
        {"a page visited just before the store was written, which holds it without its title yet",
         sessionJson({{{{{{kA.url, kA.url}}, 1}}, 1}}, 1), {visit(kA, -3)}, window(kA), shows(kA)},
        {"a visit long before the store was written does not count", oneTab, {visit(kB, -60)}, window(kB),
         says(ReadProblem::noMatchingTitle)},
        {"the tab's page in the store, nothing visited since", oneTab, {}, window(kA), shows(kA)},
        {"a tab switched to since the store was written",
         sessionJson({{{{{kA}, 1}, {{kB}, 1}}, 1}}, 1), {}, window(kB), shows(kB)},
        {"a shown tab and a tab behind it share the title: the shown one",
         sessionJson({{{{{kSame1}, 1}, {{kSame2}, 1}}, 2}}, 1), {}, window(kSame1), shows(kSame2)},
        {"a page whose title an earlier page of the tab had, opened since",
         sessionJson({{{{{kSame1}, 1}}, 1}}, 1), {visit(kSame2, 17)}, window(kSame1),
         says(ReadProblem::severalPages)},
        {"an older tab has the title of the page opened since",
         sessionJson({{{{{kP7}, 1}, {{kA}, 1}}, 2}}, 1), {visit(kP7Fresh, 2)}, window(kP7Fresh),
         says(ReadProblem::severalPages)},
        {"two windows show pages of the same title",
         sessionJson({{{{{kSame1}, 1}}, 1}, {{{{kSame2}, 1}}, 1}}, 2), {}, window(kSame1),
         says(ReadProblem::severalPages)},
        {"two pages of the same title visited since", oneTab, {visit(kSame2, 4), visit(kSame1, 2)},
         window(kSame1), says(ReadProblem::severalPages)},
        {"a page without a title visited since, the store's tab titled",
         oneTab, {visit(kNoTitle1, 2)}, untitled, shows(kNoTitle1)},
        {"a page without a title visited since, and the first-run tab without one in the store",
         sessionJson({{{{{kFirstRun}, 1}, {{kA}, 1}}, 2}}, 1), {visit(kNoTitle1, 2)}, untitled,
         says(ReadProblem::severalUntitledPages)},
        {"the next page without a title, the previous one in the store",
         sessionJson({{{{{kNoTitle0}, 1}}, 1}}, 1), {visit(kNoTitle1, 2)}, untitled,
         says(ReadProblem::severalUntitledPages)},
        // The window's last change as the desktop tells it.
        {"tabs sharing the title, the store written after the window's last change: its shown tab",
         sessionJson({{{{{kSame1}, 1}, {{kSame2}, 1}}, 2}}, 1), {}, window(kSame1), shows(kSame2), 20, -5},
        {"tabs sharing the title, a tab switch since the store: which one is not known",
         sessionJson({{{{{kSame1}, 1}, {{kSame2}, 1}}, 2}}, 1), {}, window(kSame1), says(ReadProblem::severalPages),
         20, 3},
        {"a tab switch since the store to a tab of its own title", sessionJson({{{{{kA}, 1}, {{kB}, 1}}, 1}}, 1), {},
         window(kB), shows(kB), 20, 3},
        {"a page without a title, in the store and nothing since",
         sessionJson({{{{{kNoTitle0}, 1}, {{kA}, 1}}, 1}}, 1), {}, untitled, shows(kNoTitle0)},
        {"a private window, although a normal tab has its title", oneTab, {},
         kA.title + u" \u2014 Mozilla Firefox Private Browsing"_qs, says(ReadProblem::privateWindow)},
        {"a private window without a title", oneTab, {}, u"Mozilla Firefox Private Browsing"_qs,
         says(ReadProblem::privateWindow)},
        {"a store an earlier run left, nothing visited since the start", oneTab, {}, window(kA),
         says(ReadProblem::newSessionPending), -60},
        {"a store an earlier run left, a page visited since the start", oneTab, {visit(kB, 1)}, window(kB),
         shows(kB), -60},
        {"no store, a page visited", std::nullopt, {visit(kB, 1)}, window(kB), shows(kB)},
        {"no store, nothing visited", std::nullopt, {}, window(kB), says(ReadProblem::noSession)},
        {"no window title (Wayland): the selected window's shown tab",
         sessionJson({{{{{kA}, 1}}, 1}, {{{{kB}, 1}}, 1}}, 2), {}, {}, shows(kB)},
        {"a title that no tab or visit has", oneTab, {visit(kB, 1)}, u"Autre \u2014 Mozilla Firefox"_qs,
         says(ReadProblem::noMatchingTitle)},
    };
    for (const FirefoxCase &c : cases) {
        std::optional<FirefoxSession> session;
        if (c.json) {
            FirefoxSessionReading reading = readFirefoxSession(*c.json);
            ASSERT_EQ(reading.problem, ReadProblem::none) << c.what;
            session = std::move(reading.session);
        }
        FirefoxWindowView window;
        window.title = c.windowTitle;
        window.processStart = kStart;
        const QDateTime written = kStart.addSecs(c.secondsWrittenAfterStart);
        if (c.changedSecondsAfterWrite)
            window.lastChange = written.addSecs(*c.changedSecondsAfterWrite);
        // Only the visits since the time that matters reach the choice.
        std::vector<FirefoxVisit> visits;
        const QDateTime since = firefoxVisitsMatterSince(session ? &*session : nullptr, written, kStart);
        for (const FirefoxVisit &v : c.visits) {
            if (!since.isValid() || v.time > since)
                visits.push_back(v);
        }
        expectChoice(chooseFirefoxPage(session ? &*session : nullptr, written, visits, window), c.expected, c.what);
    }
}
