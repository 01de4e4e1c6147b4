#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "capture/x11/windowchanges.h"
#include "capture/x11/x11browserwindows.h"
#include "capture/linux/linuxexternalbrowser.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"
#include "xtestserver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "support/qtprint.h"

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QString kNotOpen =
    QStringLiteral("Action impossible, votre navigateur Internet Explorer n'est pas ouvert");
const QString kPageTitle = QStringLiteral("Essai \"capture\", virgule");
constexpr uint32_t kPagerSource = 2;

// $DISPLAY for the code under test, put back afterwards.
class DisplayVariable {
public:
    explicit DisplayVariable(const std::optional<QString> &display)
        : saved_(qEnvironmentVariableIsSet("DISPLAY") ? std::optional(qgetenv("DISPLAY"))
                                                      : std::nullopt)
    {
        set(display ? std::optional(display->toLocal8Bit()) : std::nullopt);
    }
    ~DisplayVariable() { set(saved_); }

private:
    static void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv("DISPLAY", *value);
        else
            qunsetenv("DISPLAY");
    }
    std::optional<QByteArray> saved_;
};

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// A display number on which no server listens.
QString deadDisplay()
{
    for (int number = 250;; ++number) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
    }
}

QString writePage(const QTemporaryDir &work)
{
    const QString path = work.filePath(QStringLiteral("capture,page.html"));
    QFile page(path);
    if (page.open(QIODevice::WriteOnly))
        page.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                   kPageTitle.toUtf8() + "</title></head><body>Bonjour</body></html>");
    return path;
}

struct Window {
    explicit Window(ExternalBrowser &browser)
    {
        folder.write(QStringLiteral("favoris.fvx"), {});
        folder.write(QStringLiteral("Urlcapture.txt"), {});
        form = std::make_unique<TForm1>(folder.location(), dialogs, browser);
    }
    QStringList captureList() const
    {
        return form->findChild<AddressListView *>(QStringLiteral("ListBox1"))->addresses().items();
    }
    QLabel *image(const char *name) const { return form->findChild<QLabel *>(QLatin1StringView(name)); }
    // A click, then the wait for the capture's answer.
    void clickCapture() const
    {
        form->findChild<QPushButton *>(QStringLiteral("Buttoncapture"))->click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form->capturing(); }, 60000));
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
};

} // namespace

TEST(X11Desktop, WithoutAnXServerNoBrowserIsFound)
{
    for (const std::optional<QString> &display : {std::optional<QString>(), std::optional(deadDisplay())}) {
        DisplayVariable variable(display);
        LinuxExternalBrowser browser;
        EXPECT_FALSE(browser.findAndRaise()) << display.value_or("(none)").toStdString();
        EXPECT_EQ(browser.windowInformation(), QString());
    }
}

// A browser window says which process it belongs to, and on which machine:
// a window shown here from another machine names no process of this one.
TEST(X11Desktop, AWindowFromAnotherMachineNamesNoProcessHere)
{
    XvfbServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    DisplayVariable variable(server.display());
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(server.display().toLocal8Bit().constData(), &screenNumber), &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(connection.get()));
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    const auto atom = [&](const char *name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection.get(),
                                  xcb_intern_atom(connection.get(), 0, uint16_t(std::strlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);

    const struct {
        const char *machine; // nullptr: not set
        bool ours;
    } cases[] = {{nullptr, true}, {host, true}, {"ailleurs.example", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.machine ? c.machine : "(none)");
        const xcb_window_t window = xcb_generate_id(connection.get());
        xcb_create_window(connection.get(), XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const char windowClass[] = "chromium\0Chromium";
        xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                            8, sizeof windowClass, windowClass);
        const uint32_t pid = uint32_t(getpid());
        xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        if (c.machine)
            xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                                XCB_ATOM_STRING, 8, uint32_t(std::strlen(c.machine)), c.machine);
        xcb_map_window(connection.get(), window);
        std::free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));

        const std::vector<BrowserWindow> found = browserWindows();
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().id, window);
        EXPECT_EQ(found.front().pid, c.ours ? qint64(getpid()) : 0);
        xcb_destroy_window(connection.get(), window);
    }
}

// What a browser writes down is watched on each client window from the
// start: its title, its activation and the time of the user's last input
// in it (kept on a window of its own by some toolkits); nothing else.
TEST(X11Desktop, EachWindowsLastChangeIsWatchedFromTheStart)
{
    XvfbServer server;
    if (!server.running())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    DisplayVariable variable(server.display());
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(server.display().toLocal8Bit().constData(), nullptr), &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(connection.get()));
    xcb_connection_t *c = connection.get();
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto atom = [&](const char *name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const auto newWindow = [&] {
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        return window;
    };
    const auto setWindows = [&](xcb_window_t on, const char *property, std::vector<xcb_window_t> windows) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, atom(property), XCB_ATOM_WINDOW, 32,
                            uint32_t(windows.size()), windows.data());
        xcb_flush(c);
    };
    const auto setText = [&](xcb_window_t on, const char *property, const char *text) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, on, atom(property), atom("UTF8_STRING"), 8,
                            uint32_t(std::strlen(text)), text);
        xcb_flush(c);
    };
    const xcb_window_t browser = newWindow();
    const xcb_window_t timeWindow = newWindow();
    const xcb_window_t other = newWindow();
    setWindows(browser, "_NET_WM_USER_TIME_WINDOW", {timeWindow});
    setWindows(screen->root, "_NET_CLIENT_LIST", {browser});

    X11WindowChanges changes;
    ASSERT_TRUE(changes.watching());
    const QDateTime start = changes.lastChange(browser);
    ASSERT_TRUE(start.isValid());
    EXPECT_EQ(changes.lastChange(other), start);

    // Each change is seen a moment later; the wait is on the change itself.
    const auto seen = [&](xcb_window_t window, const QDateTime &after) {
        return QTest::qWaitFor([&] { return changes.lastChange(window) > after; }, 5000);
    };
    QTest::qWait(20);
    setText(browser, "_NET_WM_NAME", "Boutique - Chromium");
    EXPECT_TRUE(seen(browser, start)) << "title";
    QDateTime last = changes.lastChange(browser);
    QTest::qWait(20);
    const uint32_t userTime = 1234;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, timeWindow, atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                        &userTime);
    xcb_flush(c);
    EXPECT_TRUE(seen(browser, last)) << "the user's input, on the toolkit's window";
    last = changes.lastChange(browser);
    QTest::qWait(20);
    setWindows(screen->root, "_NET_ACTIVE_WINDOW", {browser});
    EXPECT_TRUE(seen(browser, last)) << "activation";

    // The program's own activation of it is not the user's change.
    last = changes.lastChange(browser);
    setWindows(screen->root, "_NET_ACTIVE_WINDOW", {other});
    EXPECT_TRUE(seen(other, start));
    changes.expectActivation(browser);
    setWindows(screen->root, "_NET_ACTIVE_WINDOW", {browser});
    // Another property of the window, or a window that is no client, changes nothing.
    setText(browser, "WM_ICON_NAME", "icône");
    setText(other, "_NET_WM_NAME", "Autre");
    // A window added to the list is watched from then on.
    setWindows(screen->root, "_NET_CLIENT_LIST", {browser, other});
    QTest::qWait(50);
    setText(other, "_NET_WM_NAME", "Autre encore");
    EXPECT_TRUE(seen(other, start)) << "a client added later";
    EXPECT_EQ(changes.lastChange(browser), last);
}

TEST(ChromiumOnXvfb, CapturesTheShownPageAndTakesTheNotOpenPathOnceItIsClosed)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";

    XvfbServer xvfb;
    ASSERT_TRUE(xvfb.running());
    DisplayVariable variable(xvfb.display());
    XProbe probe(xvfb.display());
    ASSERT_TRUE(probe.connected());

    QTemporaryDir work;
    const QString page = writePage(work);
    QProcess browser;
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    browser.start(chromium,
                  {"--no-sandbox", "--remote-debugging-address=127.0.0.1",
                   QStringLiteral("--remote-debugging-port=%1").arg(freeLoopbackPort()),
                   "--user-data-dir=" + work.filePath(QStringLiteral("profile")), "--no-first-run",
                   "--no-default-browser-check", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--disable-gpu",
                   "--password-store=basic", QUrl::fromLocalFile(page).toString()});
    ASSERT_TRUE(browser.waitForStarted(30000));
    const qint64 pid = browser.processId();
    struct Closer {
        QProcess &process;
        ~Closer()
        {
            process.kill();
            process.waitForFinished(30000);
        }
    } closer{browser};

    // The page is shown once the window carries its title.
    std::optional<uint32_t> shown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = probe.shownWindowOf(pid);
            return shown && probe.windowName(*shown).contains(kPageTitle);
        },
        120000))
        << "chromium showed no window with the page";
    const uint32_t cover = probe.coverScreen();
    ASSERT_TRUE(probe.isAbove(cover, *shown));
    probe.activationRequests(); // whatever the browser asked for itself

    // Start-up finds the browser and brings it to the front.
    LinuxExternalBrowser external;
    Window window(external);
    EXPECT_TRUE(probe.isAbove(*shown, cover));
    EXPECT_EQ(probe.activationRequests(), (std::vector<std::pair<uint32_t, uint32_t>>{{*shown, kPagerSource}}));
    EXPECT_FALSE(window.image("Image2")->isHidden());
    EXPECT_EQ(window.image("Image2")->toolTip(), "Connecté");

    probe.raise(cover);
    const QStringList before = window.captureList();
    const std::size_t boxes = window.dialogs.shown.size();
    window.clickCapture();
    EXPECT_EQ(window.captureList(), (before + QStringList{QUrl::fromLocalFile(page).toString()}));
    EXPECT_TRUE(probe.isAbove(*shown, cover));
    EXPECT_EQ(probe.activationRequests(), (std::vector<std::pair<uint32_t, uint32_t>>{{*shown, kPagerSource}}));
    EXPECT_EQ(window.dialogs.shown.size(), boxes);

    browser.terminate();
    ASSERT_TRUE(browser.waitForFinished(30000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !probe.shownWindowOf(pid); }, 30000));
    const QStringList captured = window.captureList();
    window.clickCapture();
    EXPECT_EQ(window.dialogs.messages(), QStringList{kNotOpen});
    EXPECT_FALSE(window.image("Image1")->isHidden());
    EXPECT_TRUE(window.image("Image2")->isHidden());
    EXPECT_EQ(window.image("Image1")->toolTip(), "Non Connecté");
    EXPECT_EQ(window.captureList(), captured);
}
