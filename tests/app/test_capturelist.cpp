#include "support/windowfixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

using namespace lantrove;

namespace {

class CaptureList : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F3!fav\r\n", "a\r\nb\r\n\r\nb\r\nc\r\n");
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    QStringList items() const { return captureList()->addresses().items(); }
    QLineEdit *greenBox() const { return control<QLineEdit>("Edit3"); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    void doubleClickList()
    {
        QTest::mouseDClick(captureList()->viewport(), Qt::LeftButton, {},
                           captureList()->viewport()->rect().bottomLeft() + QPoint(5, -5));
    }
};

const QString kDeleteQuestion =
    QStringLiteral("Etes-vous sur de vouloir SUPPRIMER \rdéfinitivement l'adresse selectionnée ??");
const QString kClearQuestion =
    QStringLiteral("Voulez-vous vider complétement la liste\r          des adresses capturées ?");

} // namespace

TEST_F(CaptureList, LoadsTheFileWithEmptyItemsAndDuplicates)
{
    EXPECT_EQ(items(), (QStringList{"a", "b", "", "b", "c"}));
    EXPECT_EQ(captureList()->itemIndex(), -1);
}

TEST_F(CaptureList, DoubleClickAsksFirstThenDeletesTheSelectedItemOnYesOnly)
{
    captureList()->setItemIndex(3);
    dialogs.confirmAnswers = {false};
    doubleClickList();
    EXPECT_EQ(dialogs.confirmations(), QStringList{kDeleteQuestion});
    EXPECT_EQ(items().size(), 5);

    captureList()->setItemIndex(3); // the second "b"
    dialogs.confirmAnswers = {true};
    doubleClickList();
    EXPECT_EQ(items(), (QStringList{"a", "b", "", "c"}));

    // Nothing selected: the question still comes, and Yes removes nothing.
    captureList()->setItemIndex(-1);
    dialogs.confirmAnswers = {true};
    window->ListBox1DblClick();
    EXPECT_EQ(dialogs.confirmations().size(), 3);
    EXPECT_EQ(items().size(), 4);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(CaptureList, EscapeOnTheCapturePageAsksToClearAndYesClears)
{
    showActive();
    captureList()->setFocus();
    dialogs.confirmAnswers = {false, true};
    QTest::keyClick(captureList(), Qt::Key_Escape);
    EXPECT_EQ(items().size(), 5);
    QTest::keyClick(captureList(), Qt::Key_Escape);
    EXPECT_TRUE(items().isEmpty());
    EXPECT_EQ(dialogs.confirmations(), (QStringList{kClearQuestion, kClearQuestion}));
}

TEST_F(CaptureList, NoDropIsTakenByTheCaptureList)
{
    EXPECT_FALSE(dropOn(captureList(), QStringLiteral("ListBox1")));
    EXPECT_EQ(items().size(), 5);
}

TEST_F(CaptureList, DropFromTheCaptureListFillsTheGreenBoxAndTheClipboard)
{
    captureList()->setItemIndex(4);
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("ListBox1")));
    EXPECT_EQ(greenBox()->text(), "c");
    EXPECT_EQ(clipboard(), "c");
    EXPECT_EQ(items().size(), 5);

    // Any other source copies the box's text again, unchanged.
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("ListDelp")));
    EXPECT_EQ(greenBox()->text(), "c");
    EXPECT_EQ(clipboard(), "c");
}

TEST_F(CaptureList, ClickingTheGreenBoxCopiesItsTextAgainButNeverAnEmptyText)
{
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("Edit3")));
    EXPECT_EQ(clipboard(), "before");

    captureList()->setItemIndex(0);
    dropOn(greenBox(), QStringLiteral("ListBox1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("Edit3")));
    EXPECT_EQ(clipboard(), "a");
}

TEST_F(CaptureList, ADropWithoutSelectionShowsTheListIndexErrorAndCopiesNothing)
{
    captureList()->setItemIndex(1);
    dropOn(greenBox(), QStringLiteral("ListBox1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));

    captureList()->setItemIndex(-1);
    dropOn(greenBox(), QStringLiteral("ListBox1"));
    EXPECT_EQ(dialogs.errors(), QStringList{"Indice de liste hors limites (-1)"});
    EXPECT_EQ(greenBox()->text(), "b");
    EXPECT_EQ(clipboard(), "elsewhere");
}
