// The capture of the external browser's page from its files, laid out as the
// browsers write them: from the click (after the window is raised) to the
// address; and a crafted session file that must not hold the window.
#include "benchmarks.h"

#include "capture/sources/chromiumshownpage.h"
#include "capture/sources/firefoxpage.h"
#include "capture_sources/firefoxsessionjson.h"
#include "capture_sources/mozlz4file.h"
#include "capture_sources/placesdatabase.h"
#include "capture_sources/sessionbytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <thread>

namespace lantrove::bench {

namespace {

using testing::SessionBytes;

bool writeFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    return file.open(mode) && file.write(bytes) == bytes.size();
}

QByteArray pageUrl(int window, int tab, int step)
{
    return QStringLiteral("https://www.exemple.fr/rubrique-%1/article-%2.html?page=%3")
        .arg(window)
        .arg(tab)
        .arg(step)
        .toUtf8();
}

// Three windows of fifteen tabs, each tab five pages deep, as the browser
// writes them: each page first untitled, then titled once left.
QByteArray chromiumSession()
{
    SessionBytes bytes;
    for (int w = 1; w <= 3; ++w) {
        for (int t = 0; t < 15; ++t) {
            const qint32 tab = w * 100 + t;
            bytes.tabWindow(w, tab).tabPlace(tab, t);
            for (int step = 0; step < 5; ++step) {
                bytes.navigation(tab, step, pageUrl(w, t, step), {});
                bytes.navigation(tab, step, pageUrl(w, t, step), QStringLiteral("Article %1").arg(step));
            }
            bytes.selectedNavigation(tab, 4);
        }
        bytes.selectedTab(w, 3).activeWindow(w);
    }
    return bytes.marker();
}

// The user opened a page in window 1 a moment before the click; the browser
// writes it, with the window the capture activated, 2.5 s after the click.
constexpr std::chrono::milliseconds kBrowserWrite{2500};

void chromiumClickToAddress(benchmark::State &state)
{
    QTemporaryDir profile;
    const QString sessions = profile.filePath(QStringLiteral("Default/Sessions"));
    QDir().mkpath(sessions);
    const QString path = sessions + QStringLiteral("/Session_13441868406436322");
    const QByteArray before = chromiumSession();
    const QByteArray write = SessionBytes()
                                 .selectedNavigation(103, 5)
                                 .navigation(103, 5, "https://www.exemple.fr/nouvelle.html", {})
                                 .activeWindow(1)
                                 .bytes()
                                 .sliced(8);
    ChromiumWindowView window;
    window.title = QStringLiteral("Nouvelle - Chromium");
    window.processStart = QDateTime::currentDateTimeUtc().addSecs(-3600);
    window.windowsOnScreen = 3;
    for (auto _ : state) {
        state.PauseTiming();
        if (!writeFile(path, before)) {
            state.SkipWithError("cannot write the session file");
            return;
        }
        state.ResumeTiming();
        std::thread browser([&] {
            QThread::msleep(ulong(kBrowserWrite.count()));
            writeFile(path, write, QIODevice::Append);
        });
        const PageReading reading = chromiumShownPage([&] { return QStringList{path}; }, window);
        browser.join();
        if (reading.page != ShownPage{"https://www.exemple.fr/nouvelle.html", ""}) {
            state.SkipWithError("not the shown page");
            return;
        }
    }
}

// A page the user has been reading for a while: the browser wrote it after
// the window's last change, so that nothing is waited for.
void chromiumPageShownAWhile(benchmark::State &state)
{
    QTemporaryDir profile;
    const QString sessions = profile.filePath(QStringLiteral("Default/Sessions"));
    QDir().mkpath(sessions);
    const QString path = sessions + QStringLiteral("/Session_13441868406436322");
    const QByteArray read = SessionBytes()
                                .selectedNavigation(303, 5)
                                .navigation(303, 5, "https://www.exemple.fr/lue.html", QStringLiteral("Lue"))
                                .bytes()
                                .sliced(8);
    if (!writeFile(path, chromiumSession() + read)) {
        state.SkipWithError("cannot write the session file");
        return;
    }
    ChromiumWindowView window;
    window.title = QStringLiteral("Lue - Chromium");
    window.processStart = QDateTime::currentDateTimeUtc().addSecs(-3600);
    window.windowsOnScreen = 3;
    window.lastChange = QDateTime::currentDateTimeUtc().addSecs(-6);
    for (auto _ : state) {
        const PageReading reading = chromiumShownPage([&] { return QStringList{path}; }, window);
        if (reading.page != ShownPage{"https://www.exemple.fr/lue.html", "Lue"}) {
            state.SkipWithError("not the shown page");
            return;
        }
    }
}

// Two windows of twenty tabs; a history of 2,000 visits.
QByteArray firefoxSession()
{
    std::vector<testing::SessionWindow> windows;
    for (int w = 0; w < 2; ++w) {
        testing::SessionWindow window;
        for (int t = 0; t < 20; ++t) {
            testing::SessionTab tab;
            for (int step = 0; step < 5; ++step)
                tab.entries.push_back({QString::fromUtf8(pageUrl(w, t, step)),
                                       QStringLiteral("Article %1, onglet %2, fenêtre %3").arg(step).arg(t).arg(w)});
            tab.index = 5;
            window.tabs.push_back(tab);
        }
        window.selected = 4;
        windows.push_back(window);
    }
    return testing::mozLz4(testing::sessionJson(windows, 1));
}

// Range 0: the shown page is in the session store; 1: it was opened since
// the store was written, and only the history has it.
void firefoxClickToAddress(benchmark::State &state)
{
    const bool sinceStore = state.range(0) == 1;
    QTemporaryDir profile;
    QDir(profile.path()).mkpath(QStringLiteral("sessionstore-backups"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
    // Held open and locked, as Firefox holds it.
    testing::PlacesDatabase places(profile.path());
    for (int i = 0; i < 2000; ++i)
        places.visit(QStringLiteral("https://www.exemple.fr/vu-%1.html").arg(i % 400),
                     QStringLiteral("Page vue %1").arg(i % 400), now - qint64(2000 - i) * 60'000'000);
    if (!writeFile(profile.filePath(QStringLiteral("sessionstore-backups/recovery.jsonlz4")), firefoxSession())) {
        state.SkipWithError("cannot write the session store");
        return;
    }
    ShownPage expected{QString::fromUtf8(pageUrl(0, 3, 4)), QStringLiteral("Article 4, onglet 3, fenêtre 0")};
    if (sinceStore) {
        expected = {QStringLiteral("https://www.exemple.fr/nouvelle.html"), QStringLiteral("Nouvelle")};
        // A moment after the store was written.
        places.visit(expected.url, expected.title, QDateTime::currentMSecsSinceEpoch() * 1000 + 2'000'000);
    }
    FirefoxWindowView window;
    window.title = expected.title + QStringLiteral(" \u2014 Mozilla Firefox");
    window.processStart = QDateTime::currentDateTimeUtc().addSecs(-3600);
    window.windowsOnScreen = 2;
    for (auto _ : state) {
        const PageReading reading = firefoxShownPage(profile.path(), window);
        if (reading.page != expected) {
            state.SkipWithError("not the shown page");
            return;
        }
    }
}

// A crafted session file of 1 GB: a window whose tab holds 255 pages, then
// about 91 million "pruned from the front" commands.
void chromiumCraftedSession(benchmark::State &state)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Session_1"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the crafted file");
            return;
        }
        SessionBytes head;
        head.window(1, 11, "http://a.example/0").activeWindow(1);
        for (int i = 1; i < 255; ++i)
            head.navigation(11, i, "http://a.example/" + QByteArray::number(i), {});
        file.write(head.bytes());
        const QByteArray prune = SessionBytes().prunedFromFront(11, 1).bytes().sliced(8);
        const QByteArray piece = prune.repeated(1024 * 1024 / prune.size());
        while (file.size() < qint64(1000) * 1000 * 1000)
            file.write(piece);
    }
    for (auto _ : state) {
        const PageReading reading = chromiumPageFromSessionFile(path, QStringLiteral("0 - Chromium"),
                                                                std::chrono::milliseconds(0));
        if (reading.problem != ReadProblem::tooLarge) {
            state.SkipWithError("the crafted file was not refused");
            return;
        }
    }
}

} // namespace

void registerCaptureSourceBenchmarks()
{
    once(benchmark::RegisterBenchmark("capture_chromium_click_to_address", chromiumClickToAddress));
    once(benchmark::RegisterBenchmark("capture_chromium_page_shown_a_while", chromiumPageShownAWhile));
    once(benchmark::RegisterBenchmark("capture_firefox_click_to_address", firefoxClickToAddress))
        ->Arg(0)
        ->Arg(1)
        ->ArgName("since_store");
    once(benchmark::RegisterBenchmark("capture_chromium_crafted_1GB", chromiumCraftedSession));
}

} // namespace lantrove::bench
