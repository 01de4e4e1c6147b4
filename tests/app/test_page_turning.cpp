/*
 * Checks that keys, tab bar arrows and the wheel turn the main pages without stopping on the
 * hidden one, and that they leave the category pages alone. The fixture fills the window with
 * known addresses and makes it active; small helpers then send one key press or one wheel turn and
 * read back the current page's object name. Keys go to whichever widget has the focus, so the
 * tests place the focus first and look it up again after every turn. The category checks compare
 * the page, its list and the underlined button together.
 */
#include "support/windowfixture.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

using namespace lantrove;

namespace {

constexpr int kProg = 0, kLogi = 2;

// The ways a page control turns its pages from the keyboard.
const struct PageKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
} kPageKeys[] = {
    {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
    {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+Shift+Tab as Tab", Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+PgDown", Qt::Key_PageDown, Qt::ControlModifier},
    {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier},
};

class PageTurning : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F0!http://p/1\r\nF0!http://p/2\r\nF2!http://l/1\r\nF3!http://d/1\r\n",
                  "http://c/1\r\nhttp://c/2\r\n");
        showActive();
    }

    QTabWidget *mainPages() const { return control<QTabWidget>("PageControl1"); }
    QTabWidget *categoryPages() const { return control<QTabWidget>("PageControl2"); }
    QString shownMainPage() const { return mainPages()->currentWidget()->objectName(); }
    QString shownCategoryPage() const { return categoryPages()->currentWidget()->objectName(); }

    // The list the user sees on the right, and the one button underlined.
    void expectShownCategory(int row, const char *after) const
    {
        EXPECT_EQ(shownCategoryPage(), kCategories[row].page) << after;
        // The list found inside the shown page must be the very object the window hands out for
        // that row, so a right page name over a wrong list fails too.
        EXPECT_EQ(categoryPages()->currentWidget()->findChild<AddressListView *>(),
                  window->categoryList(row))
            << after;
        // Every button is looked at, so a second underlined button fails just as a missing one
        // does.
        for (int other = 0; other < int(kCategoryCount); ++other)
            EXPECT_EQ(window->categoryButton(other)->font().underline(), other == row) << after;
    }

    static void press(QWidget *target, const PageKey &key)
    {
        QTest::keyClick(target, key.key, key.modifiers);
    }

    static void turnWheel(QWidget *target, int delta)
    {
        // A wheel event needs the position both in the widget and on the screen. The pixel delta
        // stays empty and the turn goes into the angle delta, where 120 is one notch of a common
        // mouse wheel.
        const QPointF at = QPointF(target->rect().center());
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent returns only when the event has been handled, so the shown page can be read
        // straight after it.
        QApplication::sendEvent(target, &wheel);
    }
};

} // namespace

TEST_F(PageTurning, CtrlTabMovesBetweenTheThreeVisibleMainPagesOnly)
{
    for (const PageKey &key : kPageKeys) {
        mainPages()->setCurrentWidget(control("TabSheet1"));
        captureList()->setFocus();
        QStringList seen;
        // Seven turns are more than two rounds of three pages, and more than one round even if the
        // hidden page were counted, so every way past it is tried.
        for (int turn = 0; turn < 7; ++turn) {
            // Turning a page hides the widget that had the focus, so the target is asked for anew
            // each time.
            press(QApplication::focusWidget(), key);
            seen << shownMainPage();
        }
        EXPECT_FALSE(seen.contains("TabSheet2")) << key.name << ": " << seen.join(' ').toStdString();
    }

    // Forward and back, the three pages in their order.
    mainPages()->setCurrentWidget(control("TabSheet1"));
    captureList()->setFocus();
    QStringList forward;
    for (int turn = 0; turn < 3; ++turn) {
        press(QApplication::focusWidget(), kPageKeys[0]);
        forward << shownMainPage();
    }
    // From TabSheet1 three turns forward give TabSheet3, TabSheet4 and TabSheet1 again: TabSheet2
    // is passed over and the last page leads to the first. The one turn back then leads from the
    // first page to the last.
    EXPECT_EQ(forward, (QStringList{"TabSheet3", "TabSheet4", "TabSheet1"}));
    press(QApplication::focusWidget(), kPageKeys[1]);
    EXPECT_EQ(shownMainPage(), "TabSheet4");
}

TEST_F(PageTurning, TheMainTabBarsArrowsAndWheelSkipTheHiddenPage)
{
    QTabBar *tabs = mainPages()->tabBar();
    tabs->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        mainPages()->setCurrentWidget(control("TabSheet1"));
        for (int turn = 0; turn < 7; ++turn) {
            QTest::keyClick(tabs, key);
            // Only the hidden page is ruled out, so the check holds whether or not the bar goes
            // round at its ends.
            EXPECT_NE(shownMainPage(), "TabSheet2") << "arrow " << key;
        }
    }
    for (const int delta : {-120, 120}) {
        mainPages()->setCurrentWidget(control("TabSheet1"));
        for (int turn = 0; turn < 7; ++turn) {
            turnWheel(tabs, delta);
            EXPECT_NE(shownMainPage(), "TabSheet2") << "wheel " << delta;
        }
    }
}

TEST_F(PageTurning, NoKeyOrWheelShowsAnotherCategoryThanTheChosenOne)
{
    QTest::mouseClick(window->categoryButton(kLogi), Qt::LeftButton);
    // The key loop below relies on this: the button click must leave the focus on the page
    // control.
    ASSERT_EQ(QApplication::focusWidget(), categoryPages());
    AddressListView *chosen = window->categoryList(kLogi);

    // From the page control itself (where a button puts the focus), and from
    // the chosen list.
    for (QWidget *focus : {static_cast<QWidget *>(categoryPages()), static_cast<QWidget *>(chosen)}) {
        for (const PageKey &key : kPageKeys) {
            // An earlier key may have moved the focus, so each key starts from the same widget.
            focus->setFocus();
            for (int turn = 0; turn < 3; ++turn)
                press(QApplication::focusWidget(), key);
            expectShownCategory(kLogi, key.name);
        }
        // One notch and ten notches at once, each way, so that a large delta is covered as well as
        // a single step.
        for (const int delta : {-120, 120, -1200, 1200}) {
            turnWheel(chosen->viewport(), delta);
            turnWheel(categoryPages(), delta);
            expectShownCategory(kLogi, "wheel");
        }
    }

    // A deletion then takes the address from the chosen category.
    chosen->setItemIndex(0);
    dialogs.confirmAnswers = {true};
    QTest::mouseDClick(chosen->viewport(), Qt::LeftButton, {},
                       chosen->visualRect(chosen->addresses().index(0)).center());
    EXPECT_TRUE(chosen->addresses().items().isEmpty());
    // This category started with two addresses, and the deletion in the other one must leave both.
    EXPECT_EQ(window->categoryList(kProg)->addresses().count(), 2);
}

TEST_F(PageTurning, MovingTheFocusAroundTheWindowTurnsNoPage)
{
    QTest::mouseClick(window->categoryButton(kProg), Qt::LeftButton);
    for (const char *page : {"TabSheet1", "TabSheet3", "TabSheet4"}) {
        mainPages()->setCurrentWidget(control(page));
        for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int step = 0; step < 40; ++step) {
                // Qt reports Shift+Tab as Backtab, so the way back uses that key together with the
                // modifier; NoModifier is zero and picks plain Tab.
                QTest::keyClick(QApplication::focusWidget(), direction ? Qt::Key_Backtab : Qt::Key_Tab,
                                direction);
                // Checked after every step, so a page that turns and later comes back is caught as
                // well.
                ASSERT_EQ(shownMainPage(), page);
                expectShownCategory(kProg, "Tab");
            }
        }
    }
}
