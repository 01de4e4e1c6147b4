#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QLabel>
#include <QPushButton>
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
    void clickCapture() const
    {
        window->findChild<QPushButton *>(QStringLiteral("Buttoncapture"))->click();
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

TEST(Capture, ABrowserWhosePageCannotBeReadAddsNothingAndSaysWhyAndWhatToDo)
{
    const ReadProblem problems[] = {ReadProblem::noSession,     ReadProblem::noMatchingTitle,
                                    ReadProblem::unreadable,    ReadProblem::notUnderstood,
                                    ReadProblem::tooLarge,      ReadProblem::privateWindow,
                                    ReadProblem::severalPages,  ReadProblem::newSessionPending,
                                    ReadProblem::unknownWindow};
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
