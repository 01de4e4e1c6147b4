#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/programfolder.h"
#include "support/scripteddialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSignalSpy>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "support/qtprint.h"
#include <gtest/gtest.h>

using namespace lantrove;
using lantrove::testing::ScriptedDialogs;
using lantrove::testing::TempProgramFolder;

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(QStringLiteral("favoris.fvx"), "F3!http://a.example/\r\n");
        window = std::make_unique<TForm1>(folder.location(), dialogs, browser);
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1StringView(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Object names met by pressing Tab from the given control on.
    QStringList tabWalk(const char *start, int steps)
    {
        control(start)->setFocus();
        QStringList names{QApplication::focusWidget()->objectName()};
        for (int step = 0; step < steps; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->objectName();
        }
        return names;
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    std::unique_ptr<TForm1> window;
};

} // namespace

TEST_F(WindowTest, FrameIsFixedWithCloseBoxOnly)
{
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Lantrove Plus v1.0");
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
    for (int row = 0; row < int(kCategoryCount); ++row) {
        const Category &category = kCategories[row];
        EXPECT_EQ(window->categoryList(row)->objectName(), category.list);
        EXPECT_EQ(window->categoryList(row)->parentWidget(), window->categoryPage(row));
        EXPECT_EQ(window->categoryPage(row)->objectName(), category.page);
        EXPECT_EQ(window->categoryButton(row)->text(), QString::fromUtf8(category.defaultCaption));
        EXPECT_EQ(window->categoryButton(row)->parentWidget()->objectName(), "PnBtn");
    }
}

TEST_F(WindowTest, TabWalksTheCapturePageThenTheCategoryBlockInItsOrder)
{
    showActive();
    EXPECT_EQ(tabWalk("Buttoncapture", 14),
              (QStringList{"Buttoncapture", "Edit3", "ListBox1", "BtnViderliste", "ListDelp",
                           "BtnMusi", "BtnInte", "BtnProg", "BtnDelp", "BtnPerso", "BtnLogi",
                           "BtnRess", "BtnPer1", "BtnDive", "BtnPer2"}));
}

TEST_F(WindowTest, TabWalksTheOptionsPanels)
{
    // Of the two choices only the checked one takes the focus; the save button
    // stays out until a conversion enables it.
    control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet3"));
    showActive();
    EXPECT_EQ(tabWalk("Edit1", 5), (QStringList{"Edit1", "ConvUrl", "editperso1", "editperso2",
                                                "CheckTri", "ListDelp"}));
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
    EXPECT_EQ(delphi.count(), 1);
    EXPECT_EQ(validated.count(), 1);
}
