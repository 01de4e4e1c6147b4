#include "app/helptexts.h"
#include "app/layoutmodes.h"
#include "support/windowfixture.h"

#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#ifdef LANTROVE_QPA_EVENTS
#include <qpa/qwindowsysteminterface.h>
#endif

using namespace lantrove;

namespace {

class Layouts : public lantrove::testing::WindowFixture {
protected:
    // Empty favourites and captures: the geometry is checked against fixed numbers, with no list
    // content involved.
    void SetUp() override { startWith({}, {}); }

    // Turns one table row into the number to compare: the named control's rectangle, in its
    // parent's coordinates, reduced to the edge the row asks for. Width and Height are sizes, not
    // right and bottom positions.
    int edge(const LayoutValue &value) const
    {
        const QRect geometry = control(value.control)->geometry();
        switch (value.edge) {
        case Edge::Left: return geometry.left();
        case Edge::Top: return geometry.top();
        case Edge::Width: return geometry.width();
        case Edge::Height: return geometry.height();
        }
        return -1;
    }

    // The pointer to member picks the column, so one loop serves all three layouts. EXPECT rather
    // than ASSERT lets a single run report every wrong edge.
    void expectLayout(int LayoutValue::*column)
    {
        for (const LayoutValue &value : kLayoutValues)
            EXPECT_EQ(edge(value), value.*column) << value.control << " edge " << int(value.edge);
    }

    void switchLayout() { control<QToolButton>("BtnTailleFiche")->click(); }

    // A shown window changes its layout once the window manager answered.
    void waitForLayout(int LayoutValue::*column)
    {
        // The left edge of PnBtn stands for the whole layout while waiting. This needs the table's
        // first row to be that edge, and its value to differ between the layouts waited for;
        // otherwise the wait ends at once or never succeeds.
        const int buttons = kLayoutValues[0].*column;
        EXPECT_TRUE(QTest::qWaitFor([&] { return geometryOf("PnBtn").left() == buttons; }, 5000));
        expectLayout(column);
    }
    void waitForSize(QSize size)
    {
        // Polled apart from the layout, since the window's new size may arrive later than the
        // controls' positions.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == size; }, 5000)) << window->size().width();
    }
    QRect geometryOf(const char *name) const { return control(name)->geometry(); }
};

} // namespace

TEST_F(Layouts, StartFullAndNormalSetEveryValueOnEveryPage)
{
    expectLayout(&LayoutValue::start);
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);

    switchLayout();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    expectLayout(&LayoutValue::full);
    // Whatever the screen: the right edge of the buttons and the bottoms.
    EXPECT_EQ(geometryOf("PnBtn").left() + geometryOf("PnBtn").width(), 799);
    // Top plus height is the first pixel below the control; QRect::bottom() would give 579.
    EXPECT_EQ(geometryOf("PageControl1").top() + geometryOf("PageControl1").height(), 580);
    EXPECT_EQ(geometryOf("PageControl2").top() + geometryOf("PageControl2").height(), 580);
    // Controls that no layout names stay where they are.
    EXPECT_EQ(geometryOf("BtnTailleFiche"), QRect(290, 2, 47, 31));
    EXPECT_EQ(geometryOf("borne2"), QRect(366, 32, 43, 33));

    switchLayout();
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    // Equal minimum and maximum sizes keep the normal window from being resized.
    EXPECT_EQ(window->minimumSize(), QSize(716, 467));
    EXPECT_EQ(window->maximumSize(), QSize(716, 467));
    expectLayout(&LayoutValue::normal);
    // The normal layout is not quite the start one.
    EXPECT_EQ(geometryOf("Label1").left(), 10);
    EXPECT_EQ(geometryOf("Edit3").left(), 10);
    EXPECT_EQ(geometryOf("WebBrowser1").height(), 325);
    EXPECT_EQ(geometryOf("PageControl1").height(), 433);
    EXPECT_EQ(geometryOf("PageControl2").height(), 385);
}

TEST_F(Layouts, TheLayoutFollowsTheStateAWindowManagerSets)
{
    showActive();
    switchLayout();
    waitForLayout(&LayoutValue::full);
    // As a double-click on the title bar does.
    window->windowHandle()->showNormal();
    waitForLayout(&LayoutValue::normal);
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->minimumSize(), QSize(716, 467));
    EXPECT_EQ(window->maximumSize(), QSize(716, 467));
    waitForSize(QSize(716, 467));

    window->windowHandle()->showMaximized();
    waitForLayout(&LayoutValue::full);
    switchLayout();
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);
    waitForLayout(&LayoutValue::normal);
    waitForSize(QSize(716, 467));
}

#ifdef LANTROVE_QPA_EVENTS
// A window that says it is maximised but is not as big as the screen (a
// window manager that lies about its state, a size it changed since) shows
// the normal layout, and says so.
TEST_F(Layouts, TheFullLayoutNeedsAWindowThatReallyFillsTheScreen)
{
    showActive();
    switchLayout();
    waitForLayout(&LayoutValue::full);
    // The size the window manager gives, its state left maximised.
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle(), QRect(window->geometry().topLeft(), QSize(716, 467)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(window->windowState() & Qt::WindowMaximized); }, 5000));
    expectLayout(&LayoutValue::normal);
    EXPECT_EQ(window->maximumSize(), QSize(716, 467));
    // The button asks again.
    switchLayout();
    waitForLayout(&LayoutValue::full);
}

// The desktop marks the window maximised and leaves its size (the toolkit's
// own maximise button, a shortcut of a desktop that refuses the size): the
// normal layout stays, and the button, pressed at once or later, maximises.
TEST_F(Layouts, AMaximisedStateWithoutTheSizeLeavesTheButtonWorking)
{
    showActive();
    switchLayout();
    waitForLayout(&LayoutValue::full);
    switchLayout();
    waitForLayout(&LayoutValue::normal);
    for (const int waitMs : {0, 3500}) {
        // Said again once the window took its size hints: the offscreen
        // platform calls a window whose hints change normal.
        for (int said = 0; said < 2; ++said) {
            QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(
                window->windowHandle(), Qt::WindowMaximized);
            QTest::qWait(50);
        }
        ASSERT_TRUE(window->windowState() & Qt::WindowMaximized);
        QTest::qWait(waitMs);
        expectLayout(&LayoutValue::normal);
        switchLayout();
        waitForLayout(&LayoutValue::full);
        switchLayout();
        waitForLayout(&LayoutValue::normal);
        waitForSize(QSize(716, 467));
    }
}
#endif

// The height limit is pinned exactly: 800 less an eighth is 700, which passes, while 699 fails.
// The width limit is only bracketed, between 640 and 1216. Both sides must pass: 640 x 800 has the
// full height and is still refused.
TEST(LayoutSize, AWindowIsMaximisedWhenItFillsTheWorkAreaSaveForPanels)
{
    struct Case {
        int width, height;
        bool maximised;
    };
    // On a work area of 1280 x 800.
    const Case cases[] = {
        {1280, 800, true},  {1280, 768, true},  // a panel the client cannot see
        {1216, 800, true},  {1280, 700, true},  // a dock on the side; an eighth
        {716, 467, false},                      // the request ignored
        {640, 800, false},  {1280, 400, false}, // tiled beside another window
        {1280, 699, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fillsArea(c.width, c.height, 1280, 800), c.maximised) << c.width << " x " << c.height;
}

TEST_F(Layouts, EnteringTheBrowserPageSetsItsFullGeometryAgainOnlyWhenMaximised)
{
    auto *pages = control<QTabWidget>("PageControl1");
    // A rectangle no layout uses, so that any later rewrite shows.
    control("WebBrowser1")->setGeometry(1, 2, 3, 4);
    pages->setCurrentWidget(control("TabSheet4"));
    EXPECT_EQ(geometryOf("WebBrowser1"), QRect(1, 2, 3, 4));

    switchLayout();
    // The browser page must be left first, as choosing the page already current signals no change.
    // The odd rectangle is laid again after the switch, so the full values can come only from
    // entering the page.
    pages->setCurrentWidget(control("TabSheet1"));
    control("WebBrowser1")->setGeometry(1, 2, 3, 4);
    pages->setCurrentWidget(control("TabSheet4"));
    EXPECT_EQ(geometryOf("WebBrowser1"), QRect(5, 59, 520, 440));
}

TEST_F(Layouts, HelpButtonAndBeaconsShowTheirTextAtTheirPlace)
{
    auto *help = control<QToolButton>("BtnAide");
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::ALT | Qt::Key_A));
    help->click();
    // ASSERT guards the reads of shown[0] that follow.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "messagePos");
    EXPECT_EQ(dialogs.shown[0].text,
              "Si vous avez un p'tit soucis, faite-moi signe\ren double-cliquant sur les bornes "
              "d'aide lumineuses");
    EXPECT_EQ(dialogs.shown[0].position, QPoint(180, 180));

    const struct {
        const char *beacon;
        QPoint position;
        const char *firstLine;
        int lines;
    } beacons[] = {
        {"borne1", {160, 250}, "- Internet Explorer (IE) doit etre ouvert pour que vous puissez capturer des adresses", 12},
        {"borne2", {100, 340}, "- Donner un titre à la page qui sera créee", 6},
        {"borne3", {100, 140}, "- Renommer les rubriques personnelles : vous pouvez personnaliser", 6},
        {"borne4", {80, 220}, "- Bouton \"Capturer toutes les adresses de la page en cours\"", 4},
        {"borne5", {60, 200}, "- Cliquer sur un bouton de rubrique pour selectionner celle de votre choix", 15},
    };
    for (const auto &beacon : beacons) {
        // Emptied for each beacon, so that the counts below concern this one alone.
        dialogs.shown.clear();
        QWidget *picture = control(beacon.beacon);
        // A single click must open nothing; the text comes on the double-click.
        QTest::mouseClick(picture, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown.empty()) << beacon.beacon;
        QTest::mouseDClick(picture, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown.size(), 1u) << beacon.beacon;
        const QString text = dialogs.shown[0].text;
        EXPECT_EQ(dialogs.shown[0].position, beacon.position) << beacon.beacon;
        EXPECT_EQ(text.split(QLatin1Char('\r')).first(), QString::fromUtf8(beacon.firstLine));
        // Lines are separated by a lone CR, so 11 separators make 12 lines. A CR at the end would
        // count as one more, empty line, hence the next check.
        EXPECT_EQ(text.count(QLatin1Char('\r')) + 1, beacon.lines) << beacon.beacon;
        EXPECT_FALSE(text.endsWith(QLatin1Char('\r')));
        EXPECT_FALSE(text.contains(QLatin1Char('\n')));
        // Each line is a bullet, an indented continuation or a marked note, so a break in the
        // wrong place shows up as a line with another beginning.
        for (const QString &line : text.split(QLatin1Char('\r')))
            EXPECT_TRUE(line.startsWith("- ") || line.startsWith("  ") || line.startsWith("NB") ||
                        line.startsWith("!!!"))
                << line.toStdString();
    }
}
