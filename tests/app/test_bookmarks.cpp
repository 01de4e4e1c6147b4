#include "support/menusteps.h"
#include "support/windowfixture.h"

#include "bookmarks/bookmarkfile.h"
#include "bookmarks/bookmarkfolders.h"
#include "bookmarks/firefoxbookmarks.h"
#include "support/headlessfirefox.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

const QByteArray kFile = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                         "<DT><A HREF=\"https://new.example/1\">1</A>\n"
                         "<DT><H3>Dossier</H3><DL><p>\n"
                         "<DT><A HREF=\"https://delphi.example/\">d</A>\n"
                         "<DT><A HREF=\"https://new.example/2?a=1&amp;b=2\">2</A>\n"
                         "<DT><A HREF=\"https://new.example/1\">again</A>\n"
                         "<DT><A HREF=\"https://new.example/3&#10;x\">3</A>\n"
                         "</DL><p>\n</DL><p>\n";

class Bookmarks : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        // No browser profile of the user's gets in the way: a home of the test's own.
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("CHROME_CONFIG_HOME");
        startWith("F3!https://delphi.example/\r\nF3!https://old.example/\r\nF0!www.prog.fr/a&b\r\n", "");
        showActive();
    }
    void TearDown() override { qputenv("HOME", oldHome_); }

    AddressListView *delphi() const { return window->categoryList(kStartCategory); }
    // The category list's menu, opened with Shift+F10, and an entry chosen.
    void menu(const char *entry)
    {
        chooseInMenu(
            [this] {
                delphi()->setFocus();
                QTest::keyClick(delphi(), Qt::Key_F10, Qt::ShiftModifier);
            },
            QString::fromLatin1(entry));
        // An import reads beside the window, then asks.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->importing(); }, 30000));
    }
    QString file(const QString &name, const QByteArray &bytes)
    {
        folder.write(name, bytes);
        return folder.path(name);
    }

    QTemporaryDir home_;
    QByteArray oldHome_ = qgetenv("HOME");
};

} // namespace

TEST_F(Bookmarks, ImportFromABookmarkFileAsksWithTheCountThenAppendsInOrder)
{
    const QString path = file(QStringLiteral("favoris.html"), kFile);
    dialogs.choiceAnswers = {0, 0, 0, 0}; // a file, then all of its folders
    dialogs.fileAnswers = {path, path};
    dialogs.confirmAnswers = {false, true};
    menu("ImporterFavoris");
    ASSERT_EQ(dialogs.choiceRequests.size(), 2u);
    EXPECT_EQ(dialogs.choiceRequests[0].size(), 1); // no browser profile in this home
    const QString question = QStringLiteral(
        "Ajouter 3 adresses à la rubrique « DELPHI » ?\r1 doublon déjà dans la rubrique ne sera pas ajouté."
        "\r1 adresse répétée dans la source ne sera ajoutée qu'une fois.");
    EXPECT_EQ(dialogs.confirmations(), QStringList{question});
    EXPECT_EQ(delphi()->addresses().count(), 2); // No adds nothing

    menu("ImporterFavoris");
    EXPECT_EQ(delphi()->addresses().items(),
              (QStringList{"https://delphi.example/", "https://old.example/", "https://new.example/1",
                           "https://new.example/2?a=1&b=2", "https://new.example/3%0Ax"}));

    // Everything is there now: a message says so and asks nothing.
    dialogs.choiceAnswers = {0, 0};
    dialogs.fileAnswers = {path};
    menu("ImporterFavoris");
    EXPECT_EQ(dialogs.confirmations().size(), 2);
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("Aucune nouvelle adresse à ajouter à la rubrique « DELPHI ».\r5 doublons déjà dans la rubrique."));
}

TEST_F(Bookmarks, ADamagedOrHugeFileAddsNothingAndSaysWhyInFrench)
{
    QByteArray cut = kFile;
    cut.chop(20);
    const QString damaged = file(QStringLiteral("cut.html"), cut);
    const QString huge = folder.path(QStringLiteral("huge.html"));
    {
        QFile big(huge);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(kFile);
        ASSERT_TRUE(big.resize(qint64(1) << 30));
    }
    const QString other = file(QStringLiteral("page.html"), "<html><a href=\"https://x/\">x</a></html>");
    dialogs.choiceAnswers = {0, 0, 0};
    dialogs.fileAnswers = {damaged, huge, other};
    for (int i = 0; i < 3; ++i)
        menu("ImporterFavoris");
    EXPECT_EQ(dialogs.messages(),
              (QStringList{"Les favoris de " + damaged + " sont endommagés ou incomplets.\rAucune adresse n'a été ajoutée.",
                           "Les favoris de " + huge + " sont trop volumineux (plus de 64 Mo).\rAucune adresse n'a été ajoutée.",
                           other + " n'est pas un fichier de favoris reconnu.\rAucune adresse n'a été ajoutée."}));
    EXPECT_TRUE(dialogs.confirmations().isEmpty());
    EXPECT_EQ(delphi()->addresses().count(), 2);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(Bookmarks, ImportFromAChromiumProfileFoundInTheHome)
{
    QDir home(home_.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral(".config/chromium/Profile 1")));
    QFile bookmarks(home.filePath(QStringLiteral(".config/chromium/Profile 1/Bookmarks")));
    ASSERT_TRUE(bookmarks.open(QIODevice::WriteOnly));
    bookmarks.write(R"({"roots":{"bookmark_bar":{"type":"folder","name":"Barre","children":[
        {"type":"url","name":"x","url":"https://chromium.example/"},
        {"type":"url","name":"d","url":"https://delphi.example/"},
        {"type":"url","name":"x again","url":"https://chromium.example/"},
        {"type":"url","name":"x thrice","url":"https://chromium.example/"}]}}})");
    bookmarks.close();
    QFile state(home.filePath(QStringLiteral(".config/chromium/Local State")));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(R"({"profile":{"info_cache":{"Profile 1":{"name":"Travail"}}}})");
    state.close();

    dialogs.choiceAnswers = {1};
    dialogs.confirmAnswers = {true};
    menu("ImporterFavoris");
    ASSERT_EQ(dialogs.choiceRequests.size(), 1u);
    EXPECT_EQ(dialogs.choiceRequests[0].value(1),
              "Chromium — Travail (" + home.filePath(QStringLiteral(".config/chromium/Profile 1")) + ")");
    EXPECT_EQ(dialogs.confirmations(),
              QStringList{"Ajouter 1 adresse à la rubrique « DELPHI » ?\r1 doublon déjà dans la rubrique ne sera pas ajouté."
                          "\r2 adresses répétées dans la source ne seront ajoutées qu'une fois."});
    EXPECT_EQ(delphi()->addresses().items().last(), QStringLiteral("https://chromium.example/"));
}

TEST_F(Bookmarks, ExportWritesOneFolderPerCategoryUnderItsCaption)
{
    const QString path = folder.path(QStringLiteral("export.html"));
    dialogs.fileAnswers = {path};
    menu("ExporterPourNavigateur");
    std::optional<QByteArray> bytes;
    {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        bytes = written.readAll();
    }
    const BookmarkReading reading = readBookmarkFile(*bytes);
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    ASSERT_EQ(reading.bookmarks.size(), 3u);
    EXPECT_EQ(reading.bookmarks[0].folders, QStringList{"Programmation"});
    EXPECT_EQ(reading.bookmarks[0].address, QStringLiteral("http://www.prog.fr/a&b"));
    EXPECT_EQ(reading.bookmarks[2].folders, QStringList{"DELPHI"});
    for (const char *caption : {"Musique", "Ressources"})
        EXPECT_TRUE(bytes->contains("<H3>" + QByteArray(caption) + "</H3>")) << caption;
    EXPECT_EQ(dialogs.messages(),
              QStringList{"3 favoris des dix rubriques exportés dans\r" + path + "\rTout navigateur peut les importer."});
}

// A bookmark cannot show an address as text only: the message says how many
// were not written, and why.
TEST_F(Bookmarks, ExportLeavesOutAddressesThatRunScriptsAndSaysHowMany)
{
    for (const QStringList &scripts : {QStringList{"javascript:alert(1)"},
                                       QStringList{"javascript:alert(1)", "data:text/html,x", "VBScript:x"}}) {
        delphi()->addresses().assign(QStringList{"https://delphi.example/"} + scripts);
        const QString path = folder.path(QStringLiteral("export.html"));
        dialogs.fileAnswers = {path};
        dialogs.shown.clear();
        menu("ExporterPourNavigateur");
        const BookmarkReading reading = readBookmarkFileAt(path);
        ASSERT_EQ(reading.bookmarks.size(), 2u);
        EXPECT_EQ(reading.bookmarks[1].address, QStringLiteral("https://delphi.example/"));
        const QString leftOut = scripts.size() == 1
            ? "1 adresse qui lancerait un script (javascript:, vbscript:, data:) n'a pas été exportée."
            : "3 adresses qui lanceraient un script (javascript:, vbscript:, data:) n'ont pas été exportées.";
        EXPECT_EQ(dialogs.messages(),
                  QStringList{"2 favoris des dix rubriques exportés dans\r" + path +
                              "\rTout navigateur peut les importer.\r" + leftOut});
    }
}

// Bookmarks in several folders: the user picks one with its sub-folders (or
// all), the question counts that folder only, and what comes is named by its bookmarks' titles;
// a name given before stays. A folder of queries alone is none to choose.
TEST_F(Bookmarks, ImportAsksWhichFolderThenNamesWhatItBrings)
{
    const QString path = file(QStringLiteral("dossiers.html"), R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<DL><p>
<DT><A HREF="https://hors.example/">Hors « dossier »</A>
<DT><H3>Requêtes</H3><DL><p><DT><A HREF="place:sort=8">Les plus visités</A></DL><p>
<DT><H3>Barre personnelle</H3><DL><p>
  <DT><A HREF="https://barre.example/">Barre</A>
  <DT><H3>Cuisine</H3><DL><p>
    <DT><A HREF="https://delphi.example/">Delphi &lt;b&gt;</A>
    <DT><A HREF="https://old.example/">Ancien</A>
    <DT><A HREF="https://tarte.example/"></A>
    <DT><A HREF="https://tarte.example/">Tarte « Tatin » &amp; crème</A>
    <DT><A HREF="https://soupe.example/">Soupe à l'oignon</A>
  </DL><p>
</DL><p>
</DL><p>
)");
    window->nameArrived(QStringLiteral("https://old.example/"), QStringLiteral("Mon nom"));
    const QStringList before = delphi()->addresses().items();

    // Cancelled at the folders: nothing asked, nothing added, nothing named.
    dialogs.choiceAnswers = {0};
    dialogs.fileAnswers = {path};
    menu("ImporterFavoris");
    ASSERT_EQ(dialogs.choiceRequests.size(), 2u);
    EXPECT_EQ(dialogs.choiceRequests[1],
              (QStringList{"Tous les dossiers (7 adresses)", "Hors dossier (1 adresse)", "Barre personnelle (6 adresses)",
                           "Barre personnelle › Cuisine (5 adresses)"}));
    EXPECT_EQ(dialogs.shown.back().text, QStringLiteral("Quels favoris ajouter à la rubrique « DELPHI » ?"));
    EXPECT_TRUE(dialogs.confirmations().isEmpty());

    // One folder, answered Non then Oui.
    dialogs.choiceAnswers = {0, 3, 0, 3};
    dialogs.fileAnswers = {path, path};
    dialogs.confirmAnswers = {false, true};
    menu("ImporterFavoris");
    EXPECT_EQ(delphi()->addresses().items(), before);
    EXPECT_FALSE(window->names().has(QStringLiteral("https://tarte.example/")));
    menu("ImporterFavoris");
    EXPECT_EQ(dialogs.confirmations().value(0),
              QStringLiteral("Ajouter 2 adresses à la rubrique « DELPHI » ?"
                             "\r2 doublons déjà dans la rubrique ne seront pas ajoutés."
                             "\r1 adresse répétée dans la source ne sera ajoutée qu'une fois."));
    EXPECT_EQ(delphi()->addresses().items(), before + (QStringList{"https://tarte.example/", "https://soupe.example/"}));
    const auto named = [this](const char *address) { return window->names().name(QString::fromUtf8(address)); };
    EXPECT_EQ(named("https://tarte.example/"), QStringLiteral("Tarte « Tatin » & crème"));
    EXPECT_EQ(named("https://soupe.example/"), QStringLiteral("Soupe à l'oignon"));
    EXPECT_EQ(named("https://delphi.example/"), QStringLiteral("Delphi <b>"));
    EXPECT_EQ(named("https://old.example/"), QStringLiteral("Mon nom"));
    EXPECT_FALSE(window->names().has(QStringLiteral("https://hors.example/")));

    // All of them, flattened.
    dialogs.choiceAnswers = {0, 0};
    dialogs.fileAnswers = {path};
    dialogs.confirmAnswers = {true};
    menu("ImporterFavoris");
    EXPECT_EQ(delphi()->addresses().items().mid(before.size() + 2),
              (QStringList{"https://hors.example/", "https://barre.example/"}));
    EXPECT_EQ(named("https://hors.example/"), QStringLiteral("Hors « dossier »"));
}

// Each favourite goes out under its name, its address where it has none.
TEST_F(Bookmarks, ExportNamesEachFavouriteByItsName)
{
    window->nameArrived(QStringLiteral("https://delphi.example/"), QStringLiteral("Delphi « </A> » & co"));
    const QString path = folder.path(QStringLiteral("export.html"));
    dialogs.fileAnswers = {path};
    menu("ExporterPourNavigateur");
    const BookmarkReading reading = readBookmarkFileAt(path);
    ASSERT_EQ(reading.problem, BookmarkProblem::none);
    QStringList titles;
    for (const Bookmark &bookmark : reading.bookmarks)
        titles << bookmark.title;
    EXPECT_EQ(titles, (QStringList{"www.prog.fr/a&b", "Delphi « </A> » & co", "https://old.example/"}));
}

// A profile that a real Firefox ESR wrote, running meanwhile: its toolbar's
// folder chosen by the name the browser shows, each address named by its
// bookmark's title.
TEST_F(Bookmarks, ImportFromARealFirefoxBringsTheChosenFolderNamed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("firefox-esr")).isEmpty())
        GTEST_SKIP() << "firefox-esr is not installed";
    const QString source = file(QStringLiteral("source.html"), R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<DL><p>
<DT><A HREF="https://menu.example/">Dans le menu</A>
<DT><H3 PERSONAL_TOOLBAR_FOLDER="true">Barre</H3>
<DL><p>
  <DT><A HREF="https://barre.example/">Sur la barre</A>
  <DT><H3>Cuisine</H3>
  <DL><p>
    <DT><A HREF="https://tarte.example/">Tarte « Tatin » &amp; &lt;b&gt;crème&lt;/b&gt;</A>
    <DT><A HREF="https://delphi.example/">Été à Paris</A>
  </DL><p>
</DL><p>
</DL><p>
)");
    lantrove::testing::HeadlessFirefox firefox(source);
    BookmarkReading reading;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            reading = readFirefoxBookmarks(firefox.profile());
            return std::any_of(reading.bookmarks.begin(), reading.bookmarks.end(),
                               [](const Bookmark &b) { return b.address == u"https://delphi.example/"; });
        },
        90000))
        << "Firefox imported nothing";
    lantrove::testing::writeFile(QDir(home_.path()).filePath(QStringLiteral(".mozilla/firefox/profiles.ini")),
                                 "[Profile0]\nName=essai\nIsRelative=0\nPath=" + firefox.profile().toUtf8() +
                                     "\nDefault=1\n");
    // Where the folder stands among those the browser made.
    qsizetype cuisine = -1;
    const std::vector<FolderOfBookmarks> folders = foldersHoldingBookmarks(reading.bookmarks);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (folderPathText(folders[i].folders) == u"Barre personnelle › Cuisine")
            cuisine = qsizetype(i);
    }
    ASSERT_GE(cuisine, 0);

    dialogs.choiceAnswers = {1, int(cuisine) + 1};
    dialogs.confirmAnswers = {true};
    menu("ImporterFavoris");
    ASSERT_EQ(dialogs.choiceRequests.size(), 2u);
    EXPECT_EQ(dialogs.choiceRequests[1].value(cuisine + 1), QStringLiteral("Barre personnelle › Cuisine (2 adresses)"));
    EXPECT_EQ(dialogs.confirmations(),
              QStringList{"Ajouter 1 adresse à la rubrique « DELPHI » ?\r1 doublon déjà dans la rubrique ne sera pas ajouté."});
    EXPECT_EQ(delphi()->addresses().items().last(), QStringLiteral("https://tarte.example/"));
    EXPECT_EQ(window->names().name(QStringLiteral("https://tarte.example/")),
              QStringLiteral("Tarte « Tatin » & <b>crème</b>"));
    EXPECT_EQ(window->names().name(QStringLiteral("https://delphi.example/")), QStringLiteral("Été à Paris"));
    EXPECT_FALSE(window->names().has(QStringLiteral("https://barre.example/")));
}
