#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "support/qtprint.h"

using namespace lantrove;
using lantrove::testing::ScriptedDialogs;
using lantrove::testing::TempProgramFolder;

namespace {

const QString kNotOpen =
    QStringLiteral("Action impossible, votre navigateur Internet Explorer n'est pas ouvert");

// Notes which picture was seen when the message came.
class IndicatorDialogs : public ScriptedDialogs {
public:
    std::function<bool()> connectedShown;
    std::vector<bool> connectedAtMessage;

    void showMessage(const QString &text) override
    {
        connectedAtMessage.push_back(connectedShown());
        ScriptedDialogs::showMessage(text);
    }
};

// The window over a fake browser, started with the browser open or closed,
// in a folder whose files load without a word.
struct CaptureWindow {
    explicit CaptureWindow(bool browserOpen)
    {
        folder.write(QStringLiteral("favoris.fvx"), {});
        folder.write(QStringLiteral("Urlcapture.txt"), "earlier\r\n");
        browser.open = browserOpen;
        window = std::make_unique<TForm1>(folder.location(), dialogs, browser);
        dialogs.connectedShown = [this] { return connectedShown(); };
    }

    QLabel *image(const char *name) const
    {
        return window->findChild<QLabel *>(QLatin1StringView(name));
    }
    QStringList captureList() const
    {
        return window->findChild<AddressListView *>(QStringLiteral("ListBox1"))->addresses().items();
    }
    // A click, then the wait for the capture's answer.
    void clickCapture() const
    {
        window->findChild<QPushButton *>(QStringLiteral("Buttoncapture"))->click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->capturing(); }, 30000));
    }

    // Image2 lies above Image1: when it is shown, it is the picture seen.
    bool connectedShown() const { return !image("Image2")->isHidden(); }
    QString seenHint() const
    {
        return connectedShown() ? image("Image2")->toolTip() : image("Image1")->toolTip();
    }

    TempProgramFolder folder;
    IndicatorDialogs dialogs;
    FakeExternalBrowser browser;
    std::unique_ptr<TForm1> window;
};

} // namespace

TEST(ConnectionIndicator, StartUpShowsWhetherTheBrowserIsOpenAndRaisesIt)
{
    CaptureWindow open(true);
    EXPECT_FALSE(open.image("Image2")->isHidden());
    EXPECT_TRUE(open.image("Image1")->isHidden());
    EXPECT_EQ(open.image("Image2")->toolTip(), "Connecté");
    EXPECT_EQ(open.browser.raised, 1);
    EXPECT_EQ(open.browser.asked, 0);

    CaptureWindow closed(false);
    EXPECT_FALSE(closed.image("Image1")->isHidden());
    EXPECT_TRUE(closed.image("Image2")->isHidden());
    EXPECT_EQ(closed.image("Image1")->toolTip(), "Non Connecté");
    EXPECT_EQ(closed.browser.asked, 0);
    // Start-up says nothing about a missing browser.
    EXPECT_TRUE(open.dialogs.shown.empty());
    EXPECT_TRUE(closed.dialogs.shown.empty());
}

TEST(Capture, AppendsWhatIsCutFromTheReplyAndShowsConnected)
{
    struct Case {
        const char *what;
        const char *reply;
        std::optional<QString> appended;
    };
    const Case cases[] = {
        {"address with a comma", R"("http://w.example/wiki/Washington,_D.C.","Washington")",
         QStringLiteral("http://w.example/wiki/Washington,_D.C.")},
        {"leading blanks: cut from the reply as received", "  \"http://a.example/\",\"t\"",
         QStringLiteral(" \"http://a.example/")},
        {"not blank but nothing to cut: an empty item", "abc", QString()},
        {"no reply", "", std::nullopt},
        {"blanks and control characters only", " \t\r\n\x01 ", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        CaptureWindow capture(false);
        capture.browser.open = true;
        capture.browser.reply = QString::fromUtf8(c.reply);
        const QStringList before = capture.captureList();

        capture.clickCapture();

        QStringList expected = before;
        if (c.appended)
            expected.append(*c.appended);
        EXPECT_EQ(capture.captureList(), expected);
        EXPECT_EQ(capture.browser.raised, 1);
        EXPECT_EQ(capture.browser.asked, 1);
        EXPECT_TRUE(capture.connectedShown());
        EXPECT_EQ(capture.seenHint(), "Connecté");
        EXPECT_TRUE(capture.dialogs.shown.empty());
    }
}

TEST(Capture, WithoutTheBrowserShowsTheMessageThenTheNotConnectedState)
{
    CaptureWindow capture(true);
    capture.browser.open = false;
    capture.browser.reply = QStringLiteral("\"http://never.example/\",\"t\"");
    const QStringList before = capture.captureList();

    capture.clickCapture();

    EXPECT_EQ(capture.dialogs.messages(), QStringList{kNotOpen});
    // The indicator changed only once the message was closed.
    EXPECT_EQ(capture.dialogs.connectedAtMessage, std::vector<bool>{true});
    EXPECT_FALSE(capture.image("Image1")->isHidden());
    EXPECT_TRUE(capture.image("Image2")->isHidden());
    EXPECT_EQ(capture.image("Image1")->toolTip(), "Non Connecté");
    EXPECT_EQ(capture.captureList(), before);
    EXPECT_EQ(capture.browser.asked, 0);
}

TEST(Capture, TheSamePageTwiceAfterAFailureGivesTwoItemsAndConnected)
{
    CaptureWindow capture(false);
    const QStringList before = capture.captureList();
    capture.clickCapture();
    ASSERT_EQ(capture.dialogs.messages(), QStringList{kNotOpen});

    capture.browser.open = true;
    capture.browser.reply = QStringLiteral("\"http://a.example/\",\"Titre\"");
    capture.clickCapture();
    capture.clickCapture();

    EXPECT_EQ(capture.captureList(), (before + QStringList{"http://a.example/", "http://a.example/"}));
    EXPECT_TRUE(capture.connectedShown());
    EXPECT_EQ(capture.seenHint(), "Connecté");
    EXPECT_EQ(capture.dialogs.messages().size(), 1);
}

// Counts the paints of a control.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *control) { control->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A browser slow to answer (its write delay): the window paints meanwhile,
// under the busy cursor; a second click starts nothing; a close waits for
// the answer, then runs and saves it.
TEST(Capture, TheWindowPaintsWhileTheBrowserIsSlowAndACloseWaitsForTheAnswer)
{
    CaptureWindow capture(true);
    QSemaphore answer;
    const auto answered = qScopeGuard([&] { answer.release(); });
    capture.browser.reply = QStringLiteral("\"http://lent.example/\",\"t\"");
    capture.browser.answering = [&] { answer.acquire(); };
    capture.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(capture.window.get()));
    auto *list = capture.window->findChild<AddressListView *>(QStringLiteral("ListBox1"))->viewport();
    PaintCounter painted(list);
    auto *button = capture.window->findChild<QPushButton *>(QStringLiteral("Buttoncapture"));

    button->click();
    ASSERT_TRUE(capture.window->capturing());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    list->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > 0; }));
    button->click();
    EXPECT_FALSE(capture.window->close());
    EXPECT_TRUE(capture.window->isVisible());
    EXPECT_EQ(capture.folder.read(QStringLiteral("Urlcapture.txt")), QByteArray("earlier\r\n"));

    answer.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.window->isVisible(); }));
    EXPECT_EQ(capture.browser.raised, 2); // start-up and the first click
    EXPECT_EQ(capture.browser.asked, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(capture.captureList(), (QStringList{"earlier", "http://lent.example/"}));
    EXPECT_EQ(capture.folder.read(QStringLiteral("Urlcapture.txt")), QByteArray("earlier\r\nhttp://lent.example/\r\n"));
}

TEST(Capture, ABrowserWhosePageCannotBeReadAddsNothingAndSaysWhyAndWhatToDo)
{
    const ReadProblem problems[] = {ReadProblem::noSession,     ReadProblem::noMatchingTitle,
                                    ReadProblem::unreadable,    ReadProblem::notUnderstood,
                                    ReadProblem::tooLarge,      ReadProblem::privateWindow,
                                    ReadProblem::severalPages,  ReadProblem::newSessionPending,
                                    ReadProblem::unknownWindow, ReadProblem::windowUsedLastUnknown,
                                    ReadProblem::desktopHelperAbsent, ReadProblem::desktopHelperNeedsLogin,
                                    ReadProblem::shownPageUntold, ReadProblem::severalUntitledPages,
                                    ReadProblem::noWebPage, ReadProblem::pageNotWritten};
    QStringList texts;
    for (ReadProblem problem : problems) {
        CaptureWindow capture(true);
        capture.browser.problem = problem;
        const QStringList before = capture.captureList();

        capture.clickCapture();

        EXPECT_EQ(capture.captureList(), before);
        ASSERT_EQ(capture.dialogs.messages().size(), 1);
        const QString text = capture.dialogs.messages().first();
        EXPECT_TRUE(text.startsWith(u"Aucune adresse capturée : ")) << text.toStdString();
        // A second line tells what to do.
        EXPECT_EQ(text.count(u'\r'), 1) << text.toStdString();
        EXPECT_TRUE(capture.connectedShown());
        texts.append(text);
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), int(std::size(problems)));
}

// Where the desktop's helper would tell the window used last but is not
// enabled, the message asks whether to enable it: Oui enables it and
// captures again, Non leaves everything as it is.
TEST(Capture, ADisabledDesktopHelperIsEnabledOnlyWhenTheUserAgrees)
{
    struct Case {
        bool agreed;
        bool enables;
        QStringList added;
        int messages; // the failure to enable is told
    };
    const Case cases[] = {
        {false, true, {}, 0},
        {true, true, {QStringLiteral("http://shown.example/")}, 0},
        {true, false, {}, 1},
    };
    for (const Case &c : cases) {
        CaptureWindow capture(true);
        capture.browser.problem = ReadProblem::desktopHelperDisabled;
        capture.browser.helperEnables = c.enables;
        capture.browser.replyOnceEnabled = QStringLiteral("\"http://shown.example/\",\"Montr\u00e9e\"");
        capture.dialogs.confirmAnswers.push_back(c.agreed);

        capture.clickCapture();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.window->capturing(); }, 30000));
        // The second capture, once enabled, runs on its own thread too.
        QTest::qWait(0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !capture.window->capturing(); }, 30000));

        ASSERT_EQ(capture.dialogs.confirmations().size(), 1);
        EXPECT_TRUE(capture.dialogs.confirmations().first().endsWith(u"Voulez-vous l'activer et capturer de nouveau ?"));
        EXPECT_EQ(capture.browser.helperEnabled, c.agreed ? 1 : 0);
        EXPECT_EQ(capture.captureList(), QStringList{QStringLiteral("earlier")} + c.added);
        EXPECT_EQ(capture.dialogs.messages().size(), c.messages);
    }
}

TEST(Capture, ThePagesTitleNamesTheAddress)
{
    const struct {
        const char *what;
        const char *reply;
        const char *address;
        const char *name;
    } cases[] = {
        {"a title", R"("http://a.example/p","Le  café, du coin")", "http://a.example/p", "Le café, du coin"},
        {"quotes in the title", R"("http://a.example/","Il a dit "oui"")", "http://a.example/", R"(Il a dit "oui")"},
        {"no title", R"("http://a.example/","")", "http://a.example/", ""},
        {"the address in place of a title", R"("http://a.example/p","a.example/p")", "http://a.example/p", ""},
        {"beyond the code page, named as the list keeps it", "\"http://xn--80adxhks.xn--p1ai/\",\"Москва\"",
         "http://xn--80adxhks.xn--p1ai/", "Москва"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CaptureWindow capture(true);
        capture.browser.reply = QString::fromUtf8(c.reply);
        capture.clickCapture();
        ASSERT_EQ(capture.captureList().last(), QString::fromUtf8(c.address));
        EXPECT_EQ(capture.window->names().name(QString::fromUtf8(c.address)), QString::fromUtf8(c.name));
        EXPECT_EQ(capture.window->names().count(), *c.name ? 1 : 0);
    }

    // A second capture of the page keeps the name it came with first.
    CaptureWindow capture(true);
    capture.browser.reply = QStringLiteral(R"("http://a.example/","Avant")");
    capture.clickCapture();
    capture.browser.reply = QStringLiteral(R"("http://a.example/","Après")");
    capture.clickCapture();
    EXPECT_EQ(capture.captureList().mid(1), (QStringList{"http://a.example/", "http://a.example/"}));
    EXPECT_EQ(capture.window->names().name(QStringLiteral("http://a.example/")), "Avant");
}
