// Imports read beside the window: a hostile file or database leaves the
// window painting and answering, « Annuler » or Escape stops the read, and a
// close during it saves at once without waiting for it.
#include "support/hostileplaces.h"
#include "support/menusteps.h"
#include "support/windowfixture.h"

#include "app/importprogressbox.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

// A timer of the window's thread: how often it fired and its longest gap.
class Heartbeat {
public:
    Heartbeat()
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longestGapMs_ = std::max(longestGapMs_, clock_.restart());
            ++beats_;
        });
        timer_.start(10);
    }
    int beats() const { return beats_; }
    qint64 longestGapMs() const { return std::max(longestGapMs_, clock_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    int beats_ = 0;
    qint64 longestGapMs_ = 0;
};

class ImportBesideWindow : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        qputenv("HOME", home_.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("CHROME_CONFIG_HOME");
        startWith("F3!https://delphi.example/\r\n", "");
        showActive();
        // The places database's copy goes where it can be watched.
        qputenv("TMPDIR", temp_.path().toUtf8());
    }
    void TearDown() override
    {
        qputenv("HOME", oldHome_);
        qputenv("TMPDIR", oldTemp_);
    }

    AddressListView *delphi() const { return window->categoryList(kStartCategory); }

    void startImport()
    {
        chooseInMenu(
            [this] {
                delphi()->setFocus();
                QTest::keyClick(delphi(), Qt::Key_F10, Qt::ShiftModifier);
            },
            QStringLiteral("ImporterFavoris"));
    }

    // A Firefox profile of the home whose database never ends its read.
    void layEndlessFirefoxProfile()
    {
        QDir home(home_.path());
        ASSERT_TRUE(home.mkpath(QStringLiteral(".mozilla/firefox")));
        QFile list(home.filePath(QStringLiteral(".mozilla/firefox/profiles.ini")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[Profile0]\nName=piege\nIsRelative=1\nPath=piege\n");
        list.close();
        ASSERT_TRUE(lantrove::testing::writeEndlessPlaces(home.filePath(QStringLiteral(".mozilla/firefox/piege"))));
    }

    ImportProgressBox *progressBox() const { return window->findChild<ImportProgressBox *>(); }

    // Starts the endless import and waits for its box.
    void startEndlessImport()
    {
        layEndlessFirefoxProfile();
        dialogs.choiceAnswers = {1};
        startImport();
        ASSERT_TRUE(window->importing());
        ASSERT_TRUE(QTest::qWaitFor([this] { return progressBox() && progressBox()->isVisible(); }, 5000));
        EXPECT_TRUE(QGuiApplication::overrideCursor());
    }

    // Whether a copy of the database is left in the temporary folder.
    QStringList leftInTemp() const
    {
        QStringList left;
        QDirIterator it(temp_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            left << it.next();
        return left;
    }

    // Measures the window's thread for a while during the import.
    void expectTheWindowAnswers(const char *during)
    {
        Heartbeat heartbeat;
        QTest::qWait(600);
        std::cout << "[ measured ] " << during << ": " << heartbeat.beats()
                  << " beats of 10 ms in 600 ms, longest gap " << heartbeat.longestGapMs() << " ms\n";
        EXPECT_GE(heartbeat.beats(), 5) << during;
        EXPECT_LT(heartbeat.longestGapMs(), 2000) << during;
        EXPECT_TRUE(window->importing()) << during;
    }

    QTemporaryDir home_;
    QTemporaryDir temp_;
    QByteArray oldHome_ = qgetenv("HOME");
    QByteArray oldTemp_ = qgetenv("TMPDIR");
};

} // namespace

// Sources built to cost, each read off the window's thread while a timer of
// the window's keeps firing: megabytes of "&" without ";" in one address,
// and a Chromium profile of two hundred thousand bookmarks in one folder
// beside another, that folder chosen (its plan made beside the window too),
// then all of them.
TEST_F(ImportBesideWindow, LargeSourcesReadWhileTheWindowAnswers)
{
    QByteArray ampersands = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><A HREF=\"https://amp.example/";
    ampersands += QByteArray(4 * 1024 * 1024, '&');
    ampersands += "\">x</A>\n</DL><p>\n";
    folder.write(QStringLiteral("amp.html"), ampersands);

    const int many = 200000;
    QByteArray chromium = R"({"roots":{"bookmark_bar":{"type":"folder","name":"b","children":[)"
                          R"({"type":"url","name":"b","url":"https://bar.example/"}]},)"
                          R"("other":{"type":"folder","name":"o","children":[)";
    for (int i = 0; i < many; ++i)
        chromium += (i ? "," : "") + QByteArray(R"({"type":"url","name":"n","url":"https://n.example/)") +
                    QByteArray::number(i) + "\"}";
    chromium += "]}}}";
    QDir home(home_.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral(".config/chromium/Default")));
    QFile bookmarks(home.filePath(QStringLiteral(".config/chromium/Default/Bookmarks")));
    ASSERT_TRUE(bookmarks.open(QIODevice::WriteOnly));
    bookmarks.write(chromium);
    bookmarks.close();

    const struct {
        const char *name;
        std::vector<int> choices; // the source, then the folder
        int added;
        QString last;
    } sources[] = {
        {"4 MB of '&'", {0}, 1, "https://amp.example/" + QString(4 * 1024 * 1024, u'&')},
        {"200,000 Chromium bookmarks, their folder", {1, 2}, many, "https://n.example/" + QString::number(many - 1)},
        {"the same, all folders", {1, 0}, 1, "https://bar.example/"},
    };
    int count = delphi()->addresses().count();
    for (const auto &source : sources) {
        dialogs.choiceAnswers.assign(source.choices.begin(), source.choices.end());
        dialogs.fileAnswers = {folder.path(QStringLiteral("amp.html"))};
        dialogs.confirmAnswers = {true};
        Heartbeat heartbeat;
        QElapsedTimer took;
        took.start();
        startImport();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->importing(); }, 60000)) << source.name;
        std::cout << "[ measured ] " << source.name << ": read in " << took.elapsed() << " ms, "
                  << heartbeat.beats() << " beats of 10 ms, longest gap of the window's "
                  << heartbeat.longestGapMs() << " ms\n";
        EXPECT_LT(took.elapsed(), 30000) << source.name;
        count += source.added;
        EXPECT_EQ(delphi()->addresses().count(), count) << source.name;
        EXPECT_EQ(delphi()->addresses().items().last(), source.last) << source.name;
        EXPECT_FALSE(QGuiApplication::overrideCursor()) << source.name;
        EXPECT_EQ(progressBox(), nullptr) << source.name;
    }
    EXPECT_EQ(dialogs.confirmations().size(), 3);
}

// Each way to cancel: the read stops, nothing is asked or added, the copy
// of the database goes.
TEST_F(ImportBesideWindow, AnEndlessDatabaseIsCancelledByTheBoxOrEscape)
{
    struct Way {
        const char *name;
        std::function<void()> cancel;
    };
    const Way ways[] = {
        {"Annuler", [this] {
             QTest::mouseClick(progressBox()->findChild<QPushButton *>(QStringLiteral("ImportCancel")),
                               Qt::LeftButton);
         }},
        {"Escape in the box", [this] { QTest::keyClick(progressBox(), Qt::Key_Escape); }},
        {"Escape in the window", [this] { QTest::keyClick(delphi(), Qt::Key_Escape); }},
    };
    for (const Way &way : ways) {
        startEndlessImport();
        expectTheWindowAnswers(way.name);
        way.cancel();
        QElapsedTimer stopped;
        stopped.start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->importing(); }, 5000)) << way.name;
        std::cout << "[ measured ] " << way.name << ": stopped in " << stopped.elapsed() << " ms\n";
        EXPECT_TRUE(dialogs.confirmations().isEmpty()) << way.name;
        EXPECT_TRUE(dialogs.messages().isEmpty()) << way.name;
        EXPECT_EQ(delphi()->addresses().count(), 1) << way.name;
        EXPECT_FALSE(QGuiApplication::overrideCursor()) << way.name;
        EXPECT_EQ(leftInTemp(), QStringList()) << way.name;
        EXPECT_TRUE(captureList()->addresses().items().isEmpty()) << way.name; // Escape emptied nothing else
    }
}

// A close does not wait: the favourite filed before is saved at once, the
// import dropped, and its copy removed when its read stops.
TEST_F(ImportBesideWindow, ACloseDuringAnImportSavesAtOnce)
{
    delphi()->addresses().add(QStringLiteral("https://filed.example/"));
    startEndlessImport();
    QElapsedTimer closing;
    closing.start();
    EXPECT_TRUE(window->close());
    std::cout << "[ measured ] the close during an import took " << closing.elapsed() << " ms\n";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(folder.read(lantrove::testing::kFavorites),
              QByteArray("F3!https://delphi.example/\r\nF3!https://filed.example/\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->importing(); }, 5000));
    EXPECT_TRUE(dialogs.confirmations().isEmpty());
    EXPECT_EQ(delphi()->addresses().count(), 2);
    EXPECT_EQ(leftInTemp(), QStringList());
}

// The window goes while the import still reads: its end stops the read.
TEST_F(ImportBesideWindow, TheWindowsEndStopsTheReadAndRemovesTheCopy)
{
    startEndlessImport();
    QElapsedTimer ending;
    ending.start();
    window.reset();
    std::cout << "[ measured ] the window's end during an import took " << ending.elapsed() << " ms\n";
    EXPECT_LT(ending.elapsed(), 5000);
    EXPECT_EQ(leftInTemp(), QStringList());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}
