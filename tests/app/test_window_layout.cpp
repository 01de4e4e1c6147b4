#include "browser/webbrowser.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

using namespace lantrove;

namespace {

class WindowTest : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        // Written before start(), so the window starts over a folder that already holds the file.
        folder.write(QStringLiteral("favoris.fvx"), "F3!http://a.example/\r\n");
        start();
    }

    // Object names met by pressing Tab from the given control on.
    QStringList tabWalk(const char *start, int steps)
    {
        // Needs an active window: QApplication::focusWidget() is null otherwise, and the next line
        // dereferences it.
        control(start)->setFocus();
        QStringList names{QApplication::focusWidget()->objectName()};
        // Each key goes to the control that has the focus by then, not to the first one. The
        // result holds steps + 1 names, the start included: 14 steps give 15 names.
        for (int step = 0; step < steps; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    }
};

} // namespace

TEST_F(WindowTest, FrameIsFixedWithCloseBoxOnly)
{
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Lantrove Plus v1.0");
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(window->minimumSize(), QSize(716, 467));
    EXPECT_EQ(window->maximumSize(), QSize(716, 467));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(WindowTest, PageHtmlTabIsNeverShownAndCategoryTabsAreHidden)
{
    auto *pages = control<QTabWidget>("PageControl1");
    QStringList visibleTabs;
    // A hidden tab keeps its index and its page, so count() includes it and widget(1) can still be
    // checked below.
    for (int index = 0; index < pages->count(); ++index) {
        if (pages->isTabVisible(index))
            visibleTabs << pages->tabText(index);
    }
    EXPECT_EQ(visibleTabs, (QStringList{"Capture URL", "Options", "Browser"}));
    EXPECT_EQ(pages->widget(1)->objectName(), "TabSheet2");
    EXPECT_FALSE(control<QTabWidget>("PageControl2")->tabBar()->isVisible());
}

TEST_F(WindowTest, EveryCategoryHasItsListButtonAndPage)
{
    // The row is the one key shared by kCategories and the window's list, page and button
    // accessors; this loop fails if any of them gets out of step.
    for (int row = 0; row < int(kCategoryCount); ++row) {
        const Category &category = kCategories[row];
        EXPECT_EQ(window->categoryList(row)->objectName(), category.list);
        EXPECT_EQ(window->categoryList(row)->parentWidget(), window->categoryPage(row));
        EXPECT_EQ(window->categoryPage(row)->objectName(), category.page);
        auto *pages = control<QTabWidget>("PageControl2");
        // The tab is found through its page, so its position need not equal the row.
        EXPECT_EQ(pages->tabText(pages->indexOf(window->categoryPage(row))),
                  QString::fromUtf8(category.defaultCaption));
        if (row < 8) // the personal captions come from the settings
            EXPECT_EQ(window->categoryButton(row)->text(), QString::fromUtf8(category.defaultCaption));
        EXPECT_EQ(window->categoryButton(row)->parentWidget()->objectName(), "PnBtn");
    }
}

// The window's order: the page control, the category page control, the
// buttons; then round again, from the page control's tabs.
TEST_F(WindowTest, TabWalksTheCapturePageThenTheCategoryBlockInItsOrder)
{
    showActive();
    EXPECT_EQ(tabWalk("Buttoncapture", 17),
              (QStringList{"Buttoncapture", "Edit3", "ListBox1", "BtnViderliste", "PageControl2", "ListDelp",
                           "BtnMusi", "BtnInte", "BtnProg", "BtnDelp", "BtnPerso", "BtnLogi",
                           "BtnRess", "BtnPer1", "BtnDive", "BtnPer2", "qt_tabwidget_tabbar", "Buttoncapture"}));
}

TEST_F(WindowTest, TabWalksTheOptionsPanels)
{
    // Of the two choices only the checked one takes the focus; the save button
    // stays out until a conversion enables it.
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet3"));
    showActive();
    EXPECT_EQ(tabWalk("Edit1", 6), (QStringList{"Edit1", "ConvUrl", "editperso1", "editperso2",
                                                "CheckTri", "PageControl2", "ListDelp"}));
    control("BtnEnregHtml")->setEnabled(true);
    EXPECT_EQ(tabWalk("ConvUrl", 2), (QStringList{"ConvUrl", "BtnEnregHtml", "editperso1"}));
}

TEST_F(WindowTest, EscapePressesVider_OnTheCapturePageOnly)
{
    showActive();
    QSignalSpy cleared(control<QAbstractButton>("BtnViderliste"), &QAbstractButton::clicked);
    QTest::keyClick(control("ListBox1"), Qt::Key_Escape);
    EXPECT_EQ(cleared.count(), 1);

    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet3"));
    QTest::keyClick(control("Edit1"), Qt::Key_Escape);
    // The spy keeps its earlier count: still 1 means this second Escape pressed nothing.
    EXPECT_EQ(cleared.count(), 1);
}

TEST_F(WindowTest, EnterPressesOkOnTheBrowserPageUnlessAPushButtonHasTheFocus)
{
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
    showActive();
    QSignalSpy validated(control<QAbstractButton>("BtnValider"), &QAbstractButton::clicked);
    QTest::keyClick(control("WebBrowser1"), Qt::Key_Return);
    EXPECT_EQ(validated.count(), 1);

    QSignalSpy delphi(control<QAbstractButton>("BtnDelp"), &QAbstractButton::clicked);
    control("BtnDelp")->setFocus();
    QTest::keyClick(control("BtnDelp"), Qt::Key_Return);
    // The focused push button takes the key itself: its count goes to 1, while that of BtnValider
    // stays at the 1 reached above.
    EXPECT_EQ(delphi.count(), 1);
    EXPECT_EQ(validated.count(), 1);
}


// The sort option's whole box takes the click, not only its mark and text.
TEST_F(WindowTest, TheSortCheckBoxTakesClicksOnItsWholeArea)
{
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet3"));
    showActive();
    auto *sort = control<QCheckBox>("CheckTri");
    ASSERT_EQ(sort->size(), QSize(417, 25));
    bool checked = sort->isChecked();
    for (const QPoint point : {QPoint(1, 1), QPoint(416, 24), QPoint(410, 12), QPoint(208, 23), QPoint(3, 22)}) {
        QTest::mouseClick(sort, Qt::LeftButton, {}, point);
        checked = !checked;
        EXPECT_EQ(sort->isChecked(), checked) << point.x() << "," << point.y();
    }
}

// Once a page shows, the web view stands once in the keyboard order, where
// its host stood: between the page's tabs and the address box.
TEST_F(WindowTest, TheWebViewIsOneStopInItsHostsPlace)
{
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
    showActive();
    folder.write(QStringLiteral("page.html"), "<p>page</p>");
    QSignalSpy loaded(&window->webBrowser(), &WebBrowser::NavigateComplete2);
    window->webBrowser().Navigate(folder.path(QStringLiteral("page.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 20000));
    QWidget *view = window->webBrowser().view();
    // The stops Tab can reach, in order, each named by the control it is part of.
    QStringList stops;
    QWidget *widget = window.get();
    do {
        widget = widget->nextInFocusChain();
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || !widget->isVisible())
            continue;
        stops << (view->isAncestorOf(widget) ? QStringLiteral("vue")
                  : widget->objectName().isEmpty() ? widget->parentWidget()->objectName()
                                                   : widget->objectName());
    } while (widget != window.get());
    EXPECT_EQ(stops, (QStringList{"qt_tabwidget_tabbar", "vue", "ComboBoxUrl", "BtnValider", "PageControl2",
                                  "ListDelp", "BtnMusi", "BtnInte", "BtnProg", "BtnDelp", "BtnPerso", "BtnLogi",
                                  "BtnRess", "BtnPer1", "BtnDive", "BtnPer2"}));
}
