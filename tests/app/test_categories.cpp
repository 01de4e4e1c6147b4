#include "support/windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace lantrove;

namespace {

constexpr int kProg = 0, kMusi = 1, kDelp = 3, kPer1 = 8;

class Categories : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F3!http://d/3\r\nF3!http://d/1\r\nF3!http://d/2\r\nF0!http://p/b\r\nF0!http://p/a\r\n",
                  "http://c/b\r\nhttp://c/a\r\n");
    }

    AddressListView *list(int row) const { return window->categoryList(row); }
    QStringList items(int row) const { return list(row)->addresses().items(); }
    QPushButton *button(int row) const { return window->categoryButton(row); }
    QString shownPage() const { return control<QTabWidget>("PageControl2")->currentWidget()->objectName(); }
    QComboBox *addressBox() const { return control<QComboBox>("ComboBoxUrl"); }

    void clickRow(AddressListView *view, int row)
    {
        const QRect rect = view->visualRect(view->addresses().index(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

const QString kListIndexError = QStringLiteral("Indice de liste hors limites (-1)");

} // namespace

TEST_F(Categories, EachButtonShowsItsOwnPageAndAloneIsUnderlined)
{
    showActive();
    for (int row = 0; row < int(kCategoryCount); ++row) {
        QTest::mouseClick(button(row), Qt::LeftButton);
        EXPECT_EQ(shownPage(), kCategories[row].page) << row;
        EXPECT_EQ(QApplication::focusWidget(), control("PageControl2")) << row;
        for (int other = 0; other < int(kCategoryCount); ++other)
            EXPECT_EQ(button(other)->font().underline(), other == row) << row << " " << other;
        EXPECT_EQ(button(kDelp)->palette().color(QPalette::ButtonText), QColor(Qt::red));
    }
}

TEST_F(Categories, TheTooltipShowsTheAddressTheUserChoseAndOutlivesIt)
{
    EXPECT_TRUE(list(kDelp)->toolTip().isEmpty());
    clickRow(list(kDelp), 1);
    EXPECT_EQ(list(kDelp)->toolTip(), "http://d/1");

    dialogs.confirmAnswers = {true};
    window->ListCategorieDblClick(kDelp);
    EXPECT_EQ(items(kDelp), (QStringList{"http://d/3", "http://d/2"}));
    EXPECT_EQ(list(kDelp)->itemIndex(), -1);
    EXPECT_EQ(list(kDelp)->toolTip(), "http://d/1");

    // The program's own selection changes leave it alone.
    list(kDelp)->setItemIndex(0);
    EXPECT_EQ(list(kDelp)->toolTip(), "http://d/1");
}

TEST_F(Categories, DoubleClickAsksThenDeletesOnYesOnlyAndSaysNothingWithoutSelection)
{
    const QString question = QStringLiteral("Etes-vous sur de vouloir EFFACER \r       l'adresse selectionnée ??");
    list(kDelp)->setItemIndex(0);
    dialogs.confirmAnswers = {false, true, true};
    window->ListCategorieDblClick(kDelp);
    EXPECT_EQ(items(kDelp).size(), 3);
    window->ListCategorieDblClick(kDelp);
    EXPECT_EQ(items(kDelp), (QStringList{"http://d/1", "http://d/2"}));
    window->ListCategorieDblClick(kMusi);
    EXPECT_EQ(dialogs.confirmations(), (QStringList{question, question, question}));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(Categories, TheSortOptionSortsEveryListAndPlacesLaterAdditions)
{
    list(kDelp)->setItemIndex(0);
    control<QCheckBox>("CheckTri")->click();
    EXPECT_EQ(items(kDelp), (QStringList{"http://d/1", "http://d/2", "http://d/3"}));
    EXPECT_EQ(items(kProg), (QStringList{"http://p/a", "http://p/b"}));
    EXPECT_EQ(list(kDelp)->itemIndex(), 0);

    captureList()->setItemIndex(1);
    dropOn(list(kDelp), QStringLiteral("ListBox1"));
    list(kProg)->setItemIndex(1);
    window->BtnCategorieDragDrop(kDelp, QStringLiteral("ListProg"));
    EXPECT_EQ(items(kDelp), (QStringList{"http://c/a", "http://d/1", "http://d/2", "http://d/3", "http://p/b"}));

    control<QCheckBox>("CheckTri")->click();
    dropOn(list(kDelp), QStringLiteral("ListBox1"));
    EXPECT_EQ(items(kDelp).last(), "http://c/a");
    EXPECT_EQ(items(kDelp).first(), "http://c/a");
}

TEST_F(Categories, EnterRenamesAPersonalCategoryWithTheBareName)
{
    auto *edit = control<QLineEdit>("editperso1");
    for (const QString name : {QStringLiteral(" Jeux vidéo "), QString()}) {
        edit->setText(name);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(button(kPer1)->text(), name);
        EXPECT_EQ(control<QLabel>("StaticText1")->text(), name);
    }
    control<QLineEdit>("editperso2")->setText(QStringLiteral("Cuisine"));
    EXPECT_EQ(control<QPushButton>("BtnPer2")->text(), QString());
    QTest::keyClick(control("editperso2"), Qt::Key_Enter);
    EXPECT_EQ(control<QPushButton>("BtnPer2")->text(), "Cuisine");
    EXPECT_EQ(control<QLabel>("StaticText2")->text(), "Cuisine");
}

TEST_F(Categories, ACaptureListDropOnTheShownListAddsACopyAtTheEndUnselected)
{
    captureList()->setItemIndex(0);
    EXPECT_TRUE(dropOn(list(kDelp), QStringLiteral("ListBox1")));
    EXPECT_TRUE(dropOn(list(kDelp), QStringLiteral("ListBox1")));
    EXPECT_EQ(items(kDelp), (QStringList{"http://d/3", "http://d/1", "http://d/2", "http://c/b", "http://c/b"}));
    EXPECT_EQ(list(kDelp)->itemIndex(), -1);
    EXPECT_EQ(captureList()->addresses().count(), 2);

    // Every other source is accepted and changes nothing.
    list(kProg)->setItemIndex(0);
    for (const char *source : {"ListProg", "ListDelp", "Edit3", "Labadresse"})
        EXPECT_TRUE(dropOn(list(kDelp), QString::fromLatin1(source))) << source;
    EXPECT_EQ(items(kDelp).size(), 5);
    EXPECT_TRUE(dialogs.errors().isEmpty());

    captureList()->setItemIndex(-1);
    dropOn(list(kDelp), QStringLiteral("ListBox1"));
    EXPECT_EQ(dialogs.errors(), QStringList{kListIndexError});
    EXPECT_EQ(items(kDelp).size(), 5);
}

TEST_F(Categories, ADropOnAnotherButtonMovesTheSelectedAddress)
{
    list(kDelp)->setItemIndex(1);
    EXPECT_TRUE(dropOn(button(kPer1), QStringLiteral("ListDelp")));
    EXPECT_EQ(items(kPer1), QStringList{"http://d/1"});
    EXPECT_EQ(items(kDelp), (QStringList{"http://d/3", "http://d/2"}));
    EXPECT_EQ(list(kDelp)->itemIndex(), -1);
    EXPECT_EQ(shownPage(), "Fav3");
    EXPECT_TRUE(button(kDelp)->font().underline());
    EXPECT_FALSE(button(kPer1)->font().underline());

    // Its own button, the capture list and other controls move nothing.
    list(kDelp)->setItemIndex(0);
    captureList()->setItemIndex(0);
    for (const char *source : {"ListDelp", "ListBox1", "Edit3", "Labadresse"})
        EXPECT_TRUE(dropOn(button(kDelp), QString::fromLatin1(source))) << source;
    EXPECT_EQ(items(kDelp).size(), 2);
    EXPECT_TRUE(dialogs.errors().isEmpty());

    list(kDelp)->setItemIndex(-1);
    dropOn(button(kProg), QStringLiteral("ListDelp"));
    EXPECT_EQ(dialogs.errors(), QStringList{kListIndexError});
    EXPECT_EQ(items(kProg).size(), 2);
}

TEST_F(Categories, ADropOnTheAddressBoxPutsTheAddressAtTheTopOfTheHistory)
{
    addressBox()->addItems({QStringLiteral("first"), QStringLiteral("second")});
    addressBox()->setCurrentIndex(1);
    addressBox()->setEditText(QStringLiteral("typed"));

    // A source it does not act on only selects the first entry.
    EXPECT_TRUE(dropOn(addressBox(), QStringLiteral("Labadresse")));
    EXPECT_EQ(addressBox()->currentText(), "first");
    EXPECT_EQ(addressBox()->count(), 2);

    list(kDelp)->setItemIndex(2);
    for (int drop = 0; drop < 2; ++drop)
        EXPECT_TRUE(dropOn(addressBox(), QStringLiteral("ListDelp")));
    EXPECT_EQ(addressBox()->currentIndex(), 0);
    EXPECT_EQ(addressBox()->currentText(), "http://d/2");
    EXPECT_EQ(addressBox()->itemText(1), "http://d/2");
    EXPECT_EQ(addressBox()->count(), 4);
    EXPECT_EQ(items(kDelp).size(), 3);

    addressBox()->setCurrentIndex(3);
    list(kProg)->setItemIndex(-1);
    dropOn(addressBox(), QStringLiteral("ListProg"));
    EXPECT_EQ(addressBox()->currentIndex(), 0);
    EXPECT_EQ(dialogs.errors(), QStringList{kListIndexError});
    EXPECT_EQ(addressBox()->count(), 4);
}
