// The names of the addresses, kept in a fourth file beside the three: from
// one run to the next, merged with a copy changed meanwhile, never replaced
// when it could not be read.
#include "support/windowfixture.h"

#include <QDir>
#include <QFileInfo>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QString kNames = QStringLiteral("noms.txt");

class FilesNames : public WindowFixture {
protected:
    AddressList &category(int row) const { return window->categoryList(row)->addresses(); }
    QString nameOf(const QString &address) const { return window->names().name(address); }
    void restart()
    {
        window.reset();
        dialogs.shown.clear();
        start();
    }
};

// A name finds its address after a restart, even an address the lists give
// back changed; names of addresses no list holds are not kept.
TEST_F(FilesNames, NamesComeBackWithTheirAddressesAtTheNextStart)
{
    startWith("F0!http://a.test/\r\n", "http://cap.test/\r\n");
    EXPECT_TRUE(window->FormClose());
    EXPECT_FALSE(folder.exists(kNames)); // nothing named yet: no file

    category(3).add(QStringLiteral("http://c.test/\u2713"));
    window->nameArrived(QStringLiteral("http://a.test/"), QStringLiteral("Accueil"));
    window->nameArrived(QStringLiteral("http://cap.test/"), QStringLiteral("Capturée"));
    window->nameArrived(QStringLiteral("http://c.test/\u2713"), QStringLiteral("Coché"));
    window->nameArrived(QStringLiteral("http://gone.test/"), QStringLiteral("Dans aucune liste"));
    EXPECT_TRUE(window->FormClose());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(folder.read(kNames), QByteArray("Accueil\thttp://a.test/\r\n"
                                              "Coch\xC3\xA9\thttp://c.test/?\r\n"
                                              "Captur\xC3\xA9" "e\thttp://cap.test/\r\n"));

    restart();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(nameOf(category(0).at(0)), QStringLiteral("Accueil"));
    EXPECT_EQ(nameOf(category(3).at(0)), QStringLiteral("Coché"));
    EXPECT_EQ(nameOf(captureList()->addresses().at(0)), QStringLiteral("Capturée"));
    EXPECT_FALSE(window->names().has(QStringLiteral("http://gone.test/")));
}

// Another copy of the program (or a sync) changed the names and the
// favourites meanwhile: the names we gave win, theirs stay elsewhere, and
// only addresses the lists still hold keep a name.
TEST_F(FilesNames, AFileChangedMeanwhileIsMergedAtClose)
{
    folder.write(kNames, "A\ta\r\nB\tb\r\n");
    startWith("F0!a\r\nF0!b\r\nF0!c\r\n", {});
    EXPECT_EQ(nameOf("a"), QStringLiteral("A"));

    folder.write(kFavorites, "F0!a\r\nF0!b\r\nF0!c\r\nF1!d\r\n");
    folder.write(kNames, "A2\ta\r\nB2\tb\r\nLeur C\tc\r\nD\td\r\nE\te\r\n");
    category(0).removeAt(1); // b
    window->nameArrived("c", QStringLiteral("Notre C"));
    dialogs.textAnswers = {QStringLiteral("Notre A")}; // renamed here, renamed there too
    window->Renommer("a");
    dialogs.shown.clear();

    EXPECT_TRUE(window->FormClose());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a\r\nF0!c\r\nF1!d\r\n"));
    EXPECT_EQ(folder.read(kNames), QByteArray("Notre A\ta\r\nNotre C\tc\r\nD\td\r\n"));
}

struct Kept {
    const char *name;
    QByteArray atStart;   // noms.txt as the run finds it (empty: a folder)
    QByteArray duringRun; // written over it while the run goes on, when given
    QString error;        // the box at start-up, %1 the file's path
    QByteArray beside;    // the run's names, with one given during the run
};

class NamesFileKept : public FilesNames, public ::testing::WithParamInterface<Kept> {};

// A names file the run could not read stays as it is; the run's names go
// beside it, and every address filed is saved all the same.
TEST_P(NamesFileKept, TheFileStaysAndTheRunsNamesGoBesideIt)
{
    const Kept &kept = GetParam();
    if (kept.atStart.isEmpty())
        ASSERT_TRUE(QDir(folder.path({})).mkdir(kNames));
    else
        folder.write(kNames, kept.atStart);
    startWith("F0!a\r\nF0!b\r\n", "c\r\n");
    const QStringList errors = kept.error.isEmpty() ? QStringList() : QStringList{kept.error.arg(folder.path(kNames))};
    EXPECT_EQ(dialogs.errors(), errors);
    EXPECT_EQ(category(0).items(), (QStringList{"a", "b"}));
    EXPECT_EQ(captureList()->addresses().items(), QStringList{"c"});
    if (!kept.duringRun.isEmpty())
        folder.write(kNames, kept.duringRun);
    dialogs.shown.clear();
    category(0).add(QStringLiteral("n"));
    window->nameArrived("n", QStringLiteral("Nouveau"));

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Le fichier " + folder.path(kNames) +
                          " n'a pas pu être lu : il est laissé tel quel.\rLes noms de cette session sont "
                          "enregistrés dans le fichier " +
                          folder.path(kNames + ".nouveau") + "."});
    EXPECT_EQ(folder.read(kNames + ".nouveau"), kept.beside);
    if (kept.atStart.isEmpty())
        EXPECT_TRUE(QFileInfo(folder.path(kNames)).isDir());
    else
        EXPECT_EQ(folder.read(kNames), kept.duringRun.isEmpty() ? kept.atStart : kept.duringRun);
    EXPECT_EQ(folder.read(kFavorites), QByteArray("F0!a\r\nF0!b\r\nF0!n\r\n"));
    EXPECT_EQ(folder.read(kCaptures), QByteArray("c\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, NamesFileKept,
    ::testing::Values(Kept{"damagedAtStart", "A\ta\r\nWindows-1252 \xE9t\xE9\tb\r\n", {},
                           QStringLiteral("Le fichier %1 est endommagé : il n'a pas été lu."), "Nouveau\tn\r\n"},
                      Kept{"folderAtStart", {}, {}, QStringLiteral("Impossible d'ouvrir le fichier %1."),
                           "Nouveau\tn\r\n"},
                      Kept{"damagedDuringTheRun", "A\ta\r\n", "A\ta\r\nB\t\xFF\r\n", {},
                           "A\ta\r\nNouveau\tn\r\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// While a list file is left unread, what it holds is unknown: the names of
// its addresses are not dropped for want of them in the window.
TEST_F(FilesNames, NamesStayWhileAListFileIsLeftUnread)
{
    ASSERT_TRUE(QDir(folder.path({})).mkdir(kFavorites));
    folder.write(kNames, "A\ta\r\nC\tc\r\n");
    folder.write(kCaptures, "c\r\n");
    start();
    window->nameArrived("c", QStringLiteral("Autre")); // a name the address has already stays
    captureList()->addresses().add(QStringLiteral("n"));
    window->nameArrived("n", QStringLiteral("N"));
    dialogs.shown.clear();

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kNames), QByteArray("A\ta\r\nC\tc\r\nN\tn\r\n"));
}

// Favourites changed meanwhile so much that theirs went beside them: the
// names of their addresses stay with them.
TEST_F(FilesNames, NamesStayForAddressesKeptBesideTheFavourites)
{
    folder.write(kNames, "A\ta\r\n");
    startWith("F0!a\r\nF0!b\r\n", {});
    folder.write(kFavorites, "F5!autre\r\n");
    folder.write(kNames, "A\ta\r\nAutre\tautre\r\n");

    EXPECT_TRUE(window->FormClose());
    EXPECT_EQ(folder.read(kFavorites + ".nouveau"), QByteArray("F5!autre\r\n"));
    EXPECT_EQ(folder.read(kNames), QByteArray("A\ta\r\nAutre\tautre\r\n"));
}

} // namespace
