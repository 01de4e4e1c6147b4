#include "app/addresslistview.h"
#include "app/mainwindow.h"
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
