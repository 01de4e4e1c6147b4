#include "support/menusteps.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

const QByteArray kBookmarks = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                              "<DT><A HREF=\"https://import.example/1\">1</A>\n"
                              "<DT><A HREF=\"https://import.example/2\">2</A>\n</DL><p>\n";

class Undo : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        qputenv("HOME", home_.path().toUtf8());
        startWith("F0!http://prog.example/1\r\nF0!http://prog.example/2\r\nF3!http://delphi.example/a\r\n"
                  "F3!http://delphi.example/m\r\nF3!http://delphi.example/z\r\n",
                  "http://capture.example/1\r\nhttp://delphi.example/b\r\nhttp://capture.example/3\r\n");
        showActive();
    }
    void TearDown() override { qputenv("HOME", oldHome_); }

    AddressListView *list(int row) const { return window->categoryList(row); }
    AddressListView *delphi() const { return list(kStartCategory); }

    // Every list, capture list last.
    std::vector<QStringList> lists() const
    {
        std::vector<QStringList> all;
        for (int row = 0; row < int(kCategoryCount); ++row)
            all.push_back(list(row)->addresses().items());
        all.push_back(captureList()->addresses().items());
        return all;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::ControlModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), key, mods);
    }
    lantrove::testing::MenuSeen delphiMenu(const QString &entry)
    {
        return chooseInMenu(
            [this] {
                delphi()->setFocus();
                QTest::keyClick(delphi(), Qt::Key_F10, Qt::ShiftModifier);
            },
            entry);
    }

    QTemporaryDir home_;
    QByteArray oldHome_ = qgetenv("HOME");
};

} // namespace

TEST_F(Undo, EachStepGoesBackWhereItWasInReverseOrderAndForwardAgain)
{
    // Sorting on: the filing lands at its alphabetical place, in the middle.
    QTest::mouseClick(control<QCheckBox>("CheckTri"), Qt::LeftButton);
    std::vector<std::vector<QStringList>> states{lists()};
    const auto step = [&](const std::function<void()> &act) {
        act();
        states.push_back(lists());
        ASSERT_NE(states.back(), states[states.size() - 2]);
    };
    step([&] { // a deletion in the middle of a category
        delphi()->setItemIndex(1);
        dialogs.confirmAnswers = {true};
        window->ListCategorieDblClick(kStartCategory);
    });
    step([&] { // a filing
        captureList()->setItemIndex(1);
        window->ClasserDans(kStartCategory);
    });
    step([&] { // a move, from the middle
        delphi()->setItemIndex(1);
        window->DeplacerVers(kStartCategory, 0);
    });
    step([&] { // a deletion in the capture list
        captureList()->setItemIndex(0);
        dialogs.confirmAnswers = {true};
        window->ListBox1DblClick();
    });
    step([&] { // a clearing
        dialogs.confirmAnswers = {true};
        window->BtnViderlisteClick();
    });
    step([&] { // an import
        folder.write(QStringLiteral("b.html"), kBookmarks);
        dialogs.choiceAnswers = {0};
        dialogs.fileAnswers = {folder.path(QStringLiteral("b.html"))};
        dialogs.confirmAnswers = {true};
        delphiMenu(QStringLiteral("ImporterFavoris"));
        // An import reads beside the window, then asks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->importing(); }, 30000));
    });
    ASSERT_EQ(states.size(), 7u);

    delphi()->setFocus();
    for (std::size_t back = states.size() - 1; back > 0; --back) {
        press(Qt::Key_Z);
        EXPECT_EQ(lists(), states[back - 1]) << "undo to " << back - 1;
    }
    press(Qt::Key_Z); // nothing more to take back
    EXPECT_EQ(lists(), states[0]);
    for (std::size_t forward = 1; forward < states.size(); ++forward) {
        press(forward % 2 ? Qt::Key_Y : Qt::Key_Z, forward % 2 ? Qt::ControlModifier
                                                              : Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(lists(), states[forward]) << "redo to " << forward;
    }
}

TEST_F(Undo, TheMenuNamesWhatItTakesBackAndANewStepEndsTheRedo)
{
    auto seen = delphiMenu(QString());
    EXPECT_FALSE(seen.enabled.at(QStringLiteral("Annuler")));
    EXPECT_FALSE(seen.enabled.at(QStringLiteral("Retablir")));

    delphi()->setItemIndex(0);
    window->DeplacerVers(kStartCategory, 0);
    seen = delphiMenu(QString());
    EXPECT_EQ(seen.texts.at(QStringLiteral("Annuler")), QStringLiteral("&Annuler le déplacement vers « Programmation »"));

    delphiMenu(QStringLiteral("Annuler"));
    EXPECT_EQ(delphi()->addresses().at(0), QStringLiteral("http://delphi.example/a"));
    EXPECT_EQ(delphi()->itemIndex(), 0); // shown where it is back
    seen = delphiMenu(QString());
    EXPECT_TRUE(seen.enabled.at(QStringLiteral("Retablir")));

    // Something new: the step taken back is gone for good.
    delphi()->setItemIndex(2);
    dialogs.confirmAnswers = {true};
    QTest::keyClick(delphi(), Qt::Key_Delete);
    seen = delphiMenu(QString());
    EXPECT_FALSE(seen.enabled.at(QStringLiteral("Retablir")));
    EXPECT_TRUE(seen.texts.at(QStringLiteral("Annuler")).startsWith(QStringLiteral("&Annuler la suppression")));
}

TEST_F(Undo, OutsideDropsOnACategoryAreFilingsOthersStayAndAnEditKeepsItsOwnUndo)
{
    delphi()->setItemIndex(0);
    dialogs.confirmAnswers = {true, true};
    window->ListCategorieDblClick(kStartCategory);
    window->BtnViderlisteClick();
    // A drop from another program on a category is a filing; on the capture
    // list, an addition that stays.
    window->ListCategorieOutsideDrop(kStartCategory,
                                     {QStringLiteral("http://drop.example/1"), QStringLiteral("http://drop.example/2")});
    window->ListBox1OutsideDrop({QStringLiteral("http://after.example/")});

    // In a name's edit Ctrl+Z takes back its typing, not a list's step.
    auto *edit = control<QLineEdit>("editperso1");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("xy"));
    press(Qt::Key_Z);
    EXPECT_EQ(captureList()->addresses().items(), QStringList{"http://after.example/"});

    delphi()->setFocus();
    press(Qt::Key_Z);
    EXPECT_EQ(delphi()->addresses().items(), (QStringList{"http://delphi.example/m", "http://delphi.example/z"}));
    press(Qt::Key_Z);
    EXPECT_EQ(captureList()->addresses().items(),
              (QStringList{"http://capture.example/1", "http://delphi.example/b", "http://capture.example/3",
                           "http://after.example/"}));
    press(Qt::Key_Z);
    EXPECT_EQ(delphi()->addresses().items(),
              (QStringList{"http://delphi.example/a", "http://delphi.example/m", "http://delphi.example/z"}));
}
