/*
 * Tests searching the favourites and the capture list together through the box that Ctrl+F opens,
 * with key and mouse events like a user's. Typing filters a table of list names and addresses;
 * Enter or a double-click goes to the match in its own list and hides the box, while Escape just
 * hides it. openWithKeys() checks that the box exists and is active, so tests call it before
 * type(), shown() or count(), which use the box without a check.
 */
#include "support/windowfixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using namespace lantrove;

namespace {

class FindBoxTest : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        QByteArray favorites = "F0!http://\xc9l\xe8ve.example/Caf\xe9\r\n";
        for (int i = 0; i < 300; ++i)
            favorites += "F3!http://delphi.example/" + QByteArray::number(i) + "\r\n";
        // The 300 addresses before it put this one at index 300, far down the list, so going to it
        // has to scroll.
        favorites += "F3!http://delphi.example/cafe\r\n";
        startWith(favorites, "http://capture.example/a\r\nhttp://capture.example/CAFE-x\r\n");
        showActive();
    }

    QWidget *box() const { return window->findChild<QWidget *>(QStringLiteral("FindBox")); }
    QLineEdit *text() const { return box()->findChild<QLineEdit *>(QStringLiteral("FindText")); }
    QTableView *matches() const { return box()->findChild<QTableView *>(QStringLiteral("FindMatches")); }
    QString count() const { return box()->findChild<QLabel *>(QStringLiteral("FindCount"))->text(); }
    QStringList shown() const
    {
        QStringList rows;
        for (int row = 0; row < matches()->model()->rowCount(); ++row)
            rows << matches()->model()->index(row, 0).data().toString() + u'|' +
                        matches()->model()->index(row, 1).data().toString();
        return rows;
    }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void openWithKeys(QWidget *focused)
    {
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F, Qt::ControlModifier);
        ASSERT_NE(box(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(box()));
    }
    // Each character as the keyboard gives it, accented ones too.
    void type(const QString &typed)
    {
        text()->clear();
        for (const QChar c : typed) {
            // QLineEdit inserts the text of the event, so the key code can stay 0 and accented
            // letters need no key of their own.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(text(), &press);
        }
    }
    QTabWidget *pages() const { return control<QTabWidget>("PageControl1"); }
};

} // namespace

TEST_F(FindBoxTest, ShowsTheMatchesOfEveryListAsTheUserTypes)
{
    openWithKeys(captureList());
    type(QStringLiteral("café"));
    // Case and accents don't count: "café" finds Café, cafe and CAFE. The favourites come first,
    // in category order, and the captures last.
    EXPECT_EQ(shown(), (QStringList{"Programmation|http://Élève.example/Café", "DELPHI|http://delphi.example/cafe",
                                    "Capture URL|http://capture.example/CAFE-x"}));
    EXPECT_EQ(count(), QStringLiteral("3 adresses trouvées"));
    type(QStringLiteral("ELEVE"));
    EXPECT_EQ(shown(), QStringList{"Programmation|http://Élève.example/Café"});
    EXPECT_EQ(count(), QStringLiteral("1 adresse trouvée"));
    type(QStringLiteral("zzz"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(count(), QStringLiteral("Aucune adresse trouvée"));

    // A list that changes while the box is open shows at once.
    type(QStringLiteral("cafe"));
    window->categoryList(7)->addresses().add(QStringLiteral("ftp://divers/CAFE"));
    // Three matches from before plus the new one, without typing again.
    EXPECT_EQ(shown().size(), 4);
    EXPECT_TRUE(shown().contains(QStringLiteral("Divers|ftp://divers/CAFE")));
}

TEST_F(FindBoxTest, EnterAndDoubleClickGoToTheMatchAndEscapeCloses)
{
    // From the options page: Ctrl+F works on any page.
    pages()->setCurrentWidget(control("TabSheet3"));
    openWithKeys(control("editperso1"));
    type(QStringLiteral("delphi.example/cafe"));
    // No row was picked, so Enter takes the first match, here the only one.
    QTest::keyClick(text(), Qt::Key_Return);
    AddressListView *delphi = window->categoryList(kStartCategory);
    EXPECT_EQ(control<QTabWidget>("PageControl2")->currentWidget(), window->categoryPage(kStartCategory));
    EXPECT_EQ(delphi->itemIndex(), 300);
    // The row must be scrolled into view, not just made current.
    EXPECT_TRUE(delphi->viewport()->rect().contains(delphi->visualRect(delphi->model()->index(300, 0))));
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(delphi->hasFocus());

    // Ctrl+F again: the text is kept, selected. Down picks the next match;
    // Enter goes to it, on the capture page.
    openWithKeys(delphi);
    EXPECT_EQ(text()->selectedText(), QStringLiteral("delphi.example/cafe"));
    type(QStringLiteral("cafe"));
    // From the first of three matches, two Downs reach the third, the capture list's CAFE-x, which
    // is at index 1 there.
    QTest::keyClick(text(), Qt::Key_Down);
    QTest::keyClick(text(), Qt::Key_Down);
    QTest::keyClick(text(), Qt::Key_Return);
    EXPECT_EQ(pages()->currentWidget(), control("TabSheet1"));
    EXPECT_EQ(captureList()->itemIndex(), 1);
    openWithKeys(captureList());

    // A double-click on the first match shows its category.
    // As the platform sends it: a click, then the second press as a double-click.
    const QPoint first = matches()->visualRect(matches()->model()->index(0, 1)).center();
    // visualRect() gives viewport coordinates, so the mouse events have to go to the viewport, not
    // to the table.
    QWidget *viewport = matches()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first);
    QMouseEvent twice(QEvent::MouseButtonDblClick, first, viewport->mapToGlobal(first), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, first);
    EXPECT_EQ(control<QTabWidget>("PageControl2")->currentWidget(), window->categoryPage(0));
    EXPECT_EQ(window->categoryList(0)->itemIndex(), 0);

    EXPECT_FALSE(box()->isVisible());
    openWithKeys(window->categoryList(0));
    QTest::keyClick(text(), Qt::Key_Escape);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_TRUE(dialogs.shown.empty());
}
