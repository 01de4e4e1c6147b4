#include "app/layoutmodes.h"
#include "platform/messagebox.h"
#include "platform/ownframe.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

using namespace lantrove;

namespace {

// The window's own title bar, as where Qt's Wayland platform would draw the
// frame with a minimise and a maximise button.
class OwnTitleBar : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F3!http://premier.example/\r\n", {});
        window->drawOwnTitleBar();
        showActive();
    }

    TitleBar *titleBar() const { return window->findChild<TitleBar *>(); }
    QRect inWindow(const char *name) const
    {
        QWidget *shown = control(name);
        return QRect(shown->mapTo(window.get(), QPoint()), shown->size());
    }
    void waitForButtonsAt(int left)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return control("PnBtn")->geometry().left() == left; }, 5000));
    }
};

} // namespace

TEST(ToolkitFrame, OnlyAWaylandFrameWithMarginsIsTheToolkitsOwn)
{
    struct Case {
        const char *platform;
        QMargins frame;
        bool toolkits;
    };
    const Case cases[] = {
        {"wayland", QMargins(3, 30, 3, 3), true}, // Qt draws it: the desktop draws none
        {"wayland", QMargins(), false},           // the desktop's frame
        {"xcb", QMargins(4, 24, 4, 4), false},    // the window manager's frame
        {"offscreen", QMargins(2, 2, 2, 2), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(toolkitDrawsFrame(QString::fromLatin1(c.platform), c.frame), c.toolkits) << c.platform;
}

TEST_F(OwnTitleBar, HoldsTheTitleAndACloseBoxOnlyAboveTheContents)
{
    ASSERT_NE(titleBar(), nullptr);
    EXPECT_TRUE(window->windowHandle()->flags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(window->windowHandle()->flags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QList<QAbstractButton *> buttons = titleBar()->findChildren<QAbstractButton *>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->objectName(), "closeBox");
    EXPECT_EQ(titleBar()->geometry(), QRect(0, 0, 716, TitleBar::kHeight));

    // The contents keep their designed size and places, below the bar.
    EXPECT_EQ(window->size(), QSize(716, 467 + TitleBar::kHeight));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(inWindow("PageControl1"), QRect(2, 32 + TitleBar::kHeight, 457, 433));
    EXPECT_EQ(inWindow("BtnTailleFiche"), QRect(290, 2 + TitleBar::kHeight, 47, 31));
    EXPECT_EQ(control("PageControl1")->geometry(), QRect(2, 32, 457, 433));
    EXPECT_TRUE(control("PageControl1")->isVisible());
    EXPECT_FALSE(control("Memorubriques")->isVisible());
}

TEST_F(OwnTitleBar, BothLayoutsKeepTheBarAndTheNormalWindowItsSize)
{
    control<QToolButton>("BtnTailleFiche")->click();
    waitForButtonsAt(kLayoutValues[0].full);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(titleBar()->width(), window->width());
    EXPECT_EQ(inWindow("PnBtn").top(), TitleBar::kHeight);

    control<QToolButton>("BtnTailleFiche")->click();
    waitForButtonsAt(kLayoutValues[0].normal);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(716, 467 + TitleBar::kHeight); }, 5000));
    EXPECT_EQ(window->maximumSize(), QSize(716, 467 + TitleBar::kHeight));
    EXPECT_EQ(titleBar()->width(), 716);
}

TEST_F(OwnTitleBar, TheCloseBoxClosesTheWindowAsTheDesktopsWouldAndSaves)
{
    control<QTabWidget>("PageControl1")->setCurrentIndex(0);
    QTest::mouseClick(titleBar()->findChild<QToolButton *>("closeBox"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_TRUE(folder.read("favoris.fvx").contains("F3!http://premier.example/"));
}

// The program's message box (help, messages) and the question and error
// boxes of the toolkit, laid out by their layouts.
TEST(OwnTitleBarOfABox, TheBoxGrowsByTheBarAndItsTextStaysBelowIt)
{
    const QString text = QStringLiteral("Un peu d'aide\nsur deux lignes");
    const std::function<std::unique_ptr<QDialog>()> boxes[] = {
        [&] { return std::make_unique<MessageBox>(QStringLiteral("Lantrove"), text); },
        [&] {
            auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Avertissement"), text,
                                                     QMessageBox::Yes | QMessageBox::No);
            return std::unique_ptr<QDialog>(std::move(box));
        },
    };
    for (const auto &make : boxes) {
        const std::unique_ptr<QDialog> plain = make();
        plain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plain.get()));
        const std::unique_ptr<QDialog> framed = make();
        drawOwnFrame(*framed);
        framed->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(framed.get()));
        auto *bar = framed->findChild<TitleBar *>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->findChildren<QAbstractButton *>().size(), 1);
        EXPECT_EQ(bar->geometry(), QRect(0, 0, framed->width(), TitleBar::kHeight));
        EXPECT_EQ(framed->size(), plain->size() + QSize(0, TitleBar::kHeight)) << framed->windowTitle().toStdString();
        for (const QLabel *label : framed->findChildren<QLabel *>()) {
            if (label->isVisible())
                EXPECT_GE(label->mapTo(framed.get(), QPoint()).y(), TitleBar::kHeight);
        }
        QTest::mouseClick(bar->findChild<QToolButton *>("closeBox"), Qt::LeftButton);
        EXPECT_FALSE(framed->isVisible());
    }
}
