#include "support/menusteps.h"
#include "support/windowfixture.h"

#include "platform/qtdialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

constexpr int kPerso1 = 8;

class MenuTexts : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        qputenv("HOME", home_.path().toUtf8());
        startWith("F8!http://perso.example/1\r\n", "http://capture.example/1\r\n");
        showActive();
    }
    void TearDown() override { qputenv("HOME", oldHome_); }

    // The first personal category's caption emptied as the user does it.
    void emptyPerso1()
    {
        auto *edit = control<QLineEdit>("editperso1");
        edit->clear();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        ASSERT_TRUE(window->categoryButton(kPerso1)->text().isEmpty());
    }

    QTemporaryDir home_;
    QByteArray oldHome_ = qgetenv("HOME");
};

} // namespace

TEST_F(MenuTexts, AnEmptyCaptionIsNamedInQuestionsTheFindBoxAndTheMenu)
{
    emptyPerso1();
    QByteArray bookmarks = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n";
    for (int i = 0; i < 1200; ++i)
        bookmarks += "<DT><A HREF=\"https://import.example/" + QByteArray::number(i) + "\">x</A>\n";
    folder.write(QStringLiteral("b.html"), bookmarks + "</DL><p>\n");
    dialogs.choiceAnswers = {0};
    dialogs.fileAnswers = {folder.path(QStringLiteral("b.html"))};
    window->ImporterFavoris(kPerso1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->importing(); }, 30000));
    // Thousands apart as French typography writes them, by a narrow no-break space.
    EXPECT_EQ(dialogs.confirmations(), QStringList{QStringLiteral("Ajouter 1\u202F200 adresses à la rubrique « Personnel 1 » ?")});

    captureList()->setItemIndex(0);
    const auto seen = chooseInMenu(
        [this] {
            captureList()->setFocus();
            QTest::keyClick(captureList(), Qt::Key_F10, Qt::ShiftModifier);
        },
        QStringList{QStringLiteral("ClasserDans"), QString()});
    EXPECT_EQ(QString(seen.texts.at(QStringLiteral("BtnPer1"))).remove(u'&'), QStringLiteral("Personnel 1"));

    window->Rechercher();
    auto *box = window->findChild<QWidget *>(QStringLiteral("FindBox"));
    ASSERT_NE(box, nullptr);
    box->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QStringLiteral("perso.example"));
    auto *matches = box->findChild<QTableView *>(QStringLiteral("FindMatches"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return matches->model()->rowCount() == 1; }));
    EXPECT_EQ(matches->model()->index(0, 0).data().toString(), QStringLiteral("Personnel 1"));
}

TEST_F(MenuTexts, FindBoxCountsWithTheThousandsApart)
{
    QByteArray favorites;
    for (int i = 0; i < 1500; ++i)
        favorites += "F3!http://many.example/" + QByteArray::number(i) + "\r\n";
    startWith(favorites, "");
    showActive();
    window->Rechercher();
    auto *box = window->findChild<QWidget *>(QStringLiteral("FindBox"));
    box->findChild<QLineEdit *>(QStringLiteral("FindText"))->setText(QStringLiteral("many"));
    auto *count = box->findChild<QLabel *>(QStringLiteral("FindCount"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return count->text() == QStringLiteral("1\u202F500 adresses trouvées"); }))
        << count->text().toStdString();
}

// The source chooser shows a long profile folder whole, without a sideways scroll.
TEST_F(MenuTexts, TheSourceChooserIsWideEnoughForItsItems)
{
    const QString longest = QStringLiteral("Chromium — Profil 1 (/home/utilisateur/.config/chromium/") +
                            QString(20, u'x') + u')';
    QtDialogs real(QStringLiteral("Lantrove"), window.get());
    bool checked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        auto *list = dialog->findChild<QListView *>();
        ASSERT_NE(list, nullptr);
        EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest));
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        checked = true;
        dialog->reject();
    });
    poll.start(20);
    EXPECT_FALSE(real.chooseItem(QStringLiteral("Importer des favoris"), QStringLiteral("D'où ?"),
                                 {QStringLiteral("Un fichier"), longest}));
    EXPECT_TRUE(checked);
}
