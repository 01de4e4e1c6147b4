#include "support/menusteps.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QContextMenuEvent>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

class KeyboardFiling : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F0!http://prog.example/z\r\nF3!http://delphi.example/a\r\nF3!http://delphi.example/m\r\n",
                  "http://capture.example/1\r\nhttp://delphi.example/b\r\n");
        showActive();
    }

    AddressListView *list(int row) const { return window->categoryList(row); }
    AddressListView *delphi() const { return list(kStartCategory); }
    static std::function<void()> shiftF10(AddressListView *on)
    {
        return [on] {
            on->setFocus();
            QTest::keyClick(on, Qt::Key_F10, Qt::ShiftModifier);
        };
    }
};

} // namespace

TEST_F(KeyboardFiling, ClasserDansCopiesAsADropOnTheCategoryList)
{
    struct Case {
        bool sorted;
        QStringList delphi;
    };
    const Case cases[] = {
        {false, {"http://delphi.example/a", "http://delphi.example/m", "http://delphi.example/b"}},
        {true, {"http://delphi.example/a", "http://delphi.example/b", "http://delphi.example/m"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sorted);
        startWith("F3!http://delphi.example/a\r\nF3!http://delphi.example/m\r\n",
                  "http://capture.example/1\r\nhttp://delphi.example/b\r\n");
        showActive();
        if (c.sorted)
            QTest::mouseClick(control<QCheckBox>("CheckTri"), Qt::LeftButton);
        captureList()->setItemIndex(1);
        const auto seen = chooseInMenu(shiftF10(captureList()),
                                       QStringList{QStringLiteral("ClasserDans"), QStringLiteral("BtnDelp")});
        ASSERT_TRUE(seen.shown);
        // The ten categories in the order their buttons show, line by line,
        // by their captions, each with a letter of its own.
        EXPECT_EQ(seen.names, (QStringList{"BtnProg", "BtnLogi", "BtnMusi", "BtnDelp", "BtnDive", "BtnPerso",
                                           "BtnRess", "BtnInte", "BtnPer1", "BtnPer2"}));
        EXPECT_EQ(seen.texts.at(QStringLiteral("BtnProg")), QStringLiteral("&Programmation"));
        EXPECT_EQ(seen.texts.at(QStringLiteral("BtnPerso")), QStringLiteral("P&ersonnel"));
        EXPECT_EQ(delphi()->addresses().items(), c.delphi);
        EXPECT_EQ(captureList()->addresses().count(), 2); // a copy

        // A drop of the same address on the list does the same.
        startWith("F3!http://delphi.example/a\r\nF3!http://delphi.example/m\r\n",
                  "http://capture.example/1\r\nhttp://delphi.example/b\r\n");
        showActive();
        if (c.sorted)
            QTest::mouseClick(control<QCheckBox>("CheckTri"), Qt::LeftButton);
        captureList()->setItemIndex(1);
        ASSERT_TRUE(dropOn(delphi(), QStringLiteral("ListBox1")));
        EXPECT_EQ(delphi()->addresses().items(), c.delphi);
    }
}

TEST_F(KeyboardFiling, DeplacerVersMovesAsADropOnTheOtherButton)
{
    delphi()->setItemIndex(1);
    const auto seen =
        chooseInMenu(shiftF10(delphi()), QStringList{QStringLiteral("DeplacerVers"), QStringLiteral("BtnProg")});
    ASSERT_TRUE(seen.shown);
    // The nine others: never the category the address is in.
    EXPECT_EQ(seen.texts.size(), kCategoryCount - 1);
    EXPECT_FALSE(seen.texts.contains(QStringLiteral("BtnDelp")));
    EXPECT_EQ(delphi()->addresses().items(), QStringList{"http://delphi.example/a"});
    EXPECT_EQ(list(0)->addresses().items(), (QStringList{"http://prog.example/z", "http://delphi.example/m"}));

    // Back by a drop on Delphi's button, from Programmation's list.
    list(0)->setItemIndex(1);
    ASSERT_TRUE(dropOn(window->categoryButton(kStartCategory), QStringLiteral("ListProg")));
    EXPECT_EQ(delphi()->addresses().items(), (QStringList{"http://delphi.example/a", "http://delphi.example/m"}));
    EXPECT_EQ(list(0)->addresses().items(), QStringList{"http://prog.example/z"});
}

TEST_F(KeyboardFiling, DeleteAsksAsTheDoubleClickAndDoesTheSameOnOui)
{
    struct Case {
        AddressListView *list;
        QString question;
        QStringList left;
    };
    const Case cases[] = {
        {captureList(), QStringLiteral("Etes-vous sur de vouloir SUPPRIMER \rdéfinitivement l'adresse selectionnée ??"),
         {"http://delphi.example/b"}},
        {delphi(), QStringLiteral("Etes-vous sur de vouloir EFFACER \r       l'adresse selectionnée ??"),
         {"http://delphi.example/m"}},
    };
    for (const Case &c : cases) {
        dialogs.shown.clear();
        // Without a selection nothing is asked.
        c.list->clearSelection();
        c.list->setFocus();
        QTest::keyClick(c.list, Qt::Key_Delete);
        EXPECT_TRUE(dialogs.confirmations().isEmpty());

        c.list->setItemIndex(0);
        dialogs.confirmAnswers = {false, true};
        QTest::keyClick(c.list, Qt::Key_Delete);
        EXPECT_EQ(c.list->addresses().count(), 2);
        QTest::keyClick(c.list, Qt::Key_Delete);
        EXPECT_EQ(dialogs.confirmations(), QStringList(2, c.question));
        EXPECT_EQ(c.list->addresses().items(), c.left);
    }
}

TEST_F(KeyboardFiling, KeyboardMenuOpensWithItsFirstEntryChosenAndEveryEntryHasALetter)
{
    delphi()->setItemIndex(0);
    const auto seen = chooseInMenu(shiftF10(delphi()), QString());
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.active, QStringLiteral("OuvrirDansNavigateur"));
    QSet<QChar> letters;
    for (const auto &[name, text] : seen.texts) {
        const qsizetype mark = text.indexOf(u'&');
        ASSERT_GE(mark, 0) << name.toStdString();
        EXPECT_FALSE(letters.contains(text[mark + 1].toLower())) << name.toStdString();
        letters.insert(text[mark + 1].toLower());
    }
    EXPECT_EQ(seen.texts.size(), 11u); // every entry was looked at

    // The Menu key, as the platform sends it, the same.
    const auto menuKey = [this] {
        captureList()->setItemIndex(0);
        captureList()->setFocus();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
        QApplication::sendEvent(captureList(), &request);
    };
    EXPECT_EQ(chooseInMenu(menuKey, QString()).active, QStringLiteral("OuvrirDansNavigateur"));
}
