/*
 * Tests exporting the address lists as an HTML page, driven through the window with scripted
 * dialogs. Convert builds the page from the chosen list, the title and the colour into the
 * window's page buffer and enables Save; Save asks for a file name, writes that buffer and sends
 * the browser to the file. A save therefore needs a conversion first, and after a successful or
 * cancelled save the next one needs a new conversion, while a failed save can simply be repeated.
 */
#include "app/colorswatch.h"
#include "browser/webbrowser.h"
#include "export/htmlpage.h"
#include "storage/linefile.h"
#include "support/windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

using namespace lantrove;

namespace {

const QString kConverted = QStringLiteral("La convertion au format Web à réussie ...");

// Each test starts with one favourite in category 0 and one in category 3, so the other categories
// are empty, and with a page title and colour that capturePage() relies on.
class ExportPanel : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        // The captures hold an accented letter and a no-break space, both
        // single bytes on disk.
        startWith("F0!http://prog/\r\nF3!http://delphi/\r\n",
                  "http://caf\xE9/\r\nhttp://x/?a=1&b=2\r\n\r\nhttp://nbsp/\xA0x\r\n",
                  "[General]\r\nTitre Page Html=Mes liens\r\nCouleur Page Html=#123456\r\n");
        // Later checks that the page is still TabSheet3, or has become TabSheet4, mean something
        // only from a known start.
        pages()->setCurrentWidget(control("TabSheet3"));
    }

    QTabWidget *pages() const { return control<QTabWidget>("PageControl1"); }
    QPushButton *saveButton() const { return control<QPushButton>("BtnEnregHtml"); }
    QLineEdit *colorText() const { return control<QLineEdit>("color"); }
    ColorSwatch *swatch() const { return control<ColorSwatch>("Panel1"); }
    void clickSwatch() const { QTest::mouseClick(swatch(), Qt::LeftButton); }
    void convert() const { control<QToolButton>("BtnConvertHtml")->click(); }
    void save() const { saveButton()->click(); }

    QStringList buffer() const { return splitLines(window->pageBuffer()); }

    // Builds the expected page from the title and colour of the settings file and from the capture
    // list as it is at the moment of the call, so call it before changing any of them.
    QStringList capturePage() const
    {
        return captureListPage("Mes liens", "#123456", captureList()->addresses().items());
    }

    // Saves to the given file and waits until the browser is sent there.
    bool saveAndNavigate(const QString &path)
    {
        // The spy must exist before save(), or a navigation started inside that call would be
        // missed. Being new on each call, it can't be satisfied by the navigation of an earlier
        // save to the same path.
        QSignalSpy navigations(&window->webBrowser(), &WebBrowser::BeforeNavigate2);
        dialogs.fileAnswers.push_back(path);
        save();
        const QString url = QUrl::fromLocalFile(path).toString();
        return QTest::qWaitFor([&] {
            return std::any_of(navigations.begin(), navigations.end(),
                               [&](const QList<QVariant> &call) { return call.at(0) == url; });
        });
    }

    bool browserMade() const
    {
        return control("WebBrowser1")->findChild<QWebEngineView *>() != nullptr;
    }
};

} // namespace

TEST_F(ExportPanel, ColourDialogOpensOnItsLastConfirmedColourAndCancelChangesNothing)
{
    swatch()->setColorValue(0x00C08040);
    const qint32 before = swatch()->colorValue();

    // Cancel: the first dialog of a run opens on black, whatever the swatch shows.
    clickSwatch();
    EXPECT_EQ(swatch()->colorValue(), before);
    EXPECT_EQ(colorText()->text(), "#123456");

    // Confirm: the colour text and the swatch follow the same colour.
    dialogs.colorAnswers = {QColor(0, 255, 128)};
    clickSwatch();
    EXPECT_EQ(colorText()->text(), "#00FF80");
    // The swatch value holds blue, green and red from the high byte down, the reverse of the text:
    // QColor(0, 255, 128) is #00FF80 as text and 0x0080FF00 here.
    EXPECT_EQ(swatch()->colorValue(), 0x0080FF00);
    dialogs.colorAnswers = {QColor(255, 0, 0)};
    clickSwatch();
    EXPECT_EQ(colorText()->text(), "#FF0000");
    EXPECT_EQ(swatch()->colorValue(), 0x000000FF);

    // The dialog opens on the last confirmed colour, not on the swatch's.
    swatch()->setColorValue(0x00FF0000);
    clickSwatch();
    // Four clicks, four requests: the cancelled first one leaves black for the second, then each
    // confirmed colour opens the next dialog. The last is red although the swatch had just been
    // set to 0x00FF0000, which is blue.
    EXPECT_EQ(dialogs.colorRequests,
              (std::vector<QColor>{Qt::black, Qt::black, QColor(0, 255, 128), QColor(255, 0, 0)}));
    EXPECT_EQ(colorText()->text(), "#FF0000");
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(ExportPanel, ConvertFillsTheBufferWithTheChosenPageShowsTheMessageAndEnablesSave)
{
    EXPECT_FALSE(saveButton()->isEnabled());
    convert();
    EXPECT_EQ(buffer(), capturePage());
    EXPECT_EQ(dialogs.messages(), QStringList{kConverted});
    EXPECT_TRUE(saveButton()->isEnabled());

    // A second conversion replaces the first page; the inputs are read anew.
    control<QRadioButton>("ConvFavoris")->click();
    control<QLineEdit>("Edit1")->setText("Favoris");
    window->categoryButton(9)->setText("Recettes");
    convert();
    const QStringList page = buffer();
    EXPECT_EQ(page.size(), 32 + 2);
    EXPECT_EQ(page.first(), "<p><HTML></p>");
    // The TITLE line doesn't take the text of Edit1; that text appears at index 6 instead.
    EXPECT_EQ(page.at(2), "<p><TITLE>Mes Adresses Favorites </TITLE></p>");
    EXPECT_TRUE(page.at(6).contains(">Favoris<"));
    // Category 9 holds no address, yet its heading is in the page, with the caption the button had
    // at conversion.
    EXPECT_TRUE(page.contains("<p><b><u>Rubrique Recettes</u></b></p>"));
    EXPECT_TRUE(page.contains("<p><a href=\"http://delphi/\">http://delphi/</a></p>"));
    EXPECT_EQ(dialogs.messages(), (QStringList{kConverted, kConverted}));
    EXPECT_TRUE(saveButton()->isEnabled());
}

TEST_F(ExportPanel, SaveWritesEveryLineWithCrLfThenShowsTheFileInTheBrowser)
{
    convert();
    const QString path = folder.path("page.html");
    ASSERT_TRUE(saveAndNavigate(path));

    const QByteArray bytes = folder.read("page.html");
    EXPECT_TRUE(bytes.endsWith("<p></HTML></p>\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), capturePage().size());
    // Plain ASCII: a browser that guesses any character set reads it right.
    EXPECT_TRUE(bytes.contains("<p><a href=\"http://caf&#233;/\">http://caf&#233;/</a></p>\r\n"));
    EXPECT_TRUE(bytes.contains("<p><a href=\"http://x/?a=1&amp;b=2\">"));
    EXPECT_TRUE(bytes.contains("http://nbsp/&#160;x"));
    // Without the cast, a signed char holding 0xE9 would be negative and pass the test.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }));
    EXPECT_EQ(pages()->currentWidget(), control("TabSheet4"));
    EXPECT_FALSE(saveButton()->isEnabled());

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest &request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Enregistrer la liste des Url au format HTML");
    EXPECT_EQ(request.startPath, folder.location().folder);
    EXPECT_EQ(request.fileName, "*.html");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].description, "*.fichiers (*.html;*.htm)");
    EXPECT_EQ(request.filters[0].masks, "*.html;*.htm");
    EXPECT_EQ(request.filters[1].description, "*.fichiers (*.htm)");
    EXPECT_EQ(request.filters[1].masks, "*.htm");
    EXPECT_EQ(request.filterIndex, 0);

    // The next save starts from the last chosen file and replaces it without
    // asking.
    control<QLineEdit>("Edit1")->setText("Autre");
    // The first save disabled the button, and a click on a disabled button does nothing, so a
    // second save needs a new conversion.
    convert();
    ASSERT_TRUE(saveAndNavigate(path));
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].fileName, path);
    EXPECT_TRUE(folder.read("page.html").contains(">Autre<"));
    EXPECT_TRUE(dialogs.confirmations().isEmpty());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// What the user changes between converting and saving stays out of the page.
TEST_F(ExportPanel, SaveWritesThePageAsConvertedWhateverChangedSince)
{
    // Both kinds of page are tried, and the changes below touch the sources of both in each pass.
    for (const char *choice : {"ConvUrl", "ConvFavoris"}) {
        SCOPED_TRACE(choice);
        control<QRadioButton>(choice)->click();
        control<QLineEdit>("Edit1")->setText("Avant");
        convert();
        const QStringList converted = buffer();

        control<QLineEdit>("Edit1")->setText("Après");
        colorText()->setText("#000000");
        window->categoryButton(3)->setText("Changé");
        window->categoryList(3)->addresses().add("http://ajoutee/");
        window->categoryList(3)->addresses().removeAt(0);
        captureList()->addresses().add("http://capturee/");
        captureList()->addresses().removeAt(0);

        EXPECT_EQ(buffer(), converted);
        ASSERT_TRUE(saveAndNavigate(folder.path("page.html")));
        EXPECT_EQ(splitLines(folder.read("page.html")), converted);
    }
}

TEST_F(ExportPanel, CancelDisablesSaveUntilTheNextConversion)
{
    convert();
    // With no name in fileAnswers, the scripted dialog answers as if the user cancelled.
    save();
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_FALSE(saveButton()->isEnabled());
    EXPECT_EQ(pages()->currentWidget(), control("TabSheet3"));
    EXPECT_FALSE(browserMade());
    EXPECT_EQ(buffer(), capturePage()); // the page is kept, only the button changed
}

TEST_F(ExportPanel, NameWithoutExtensionIsSavedExactlyAsTyped)
{
    convert();
    const QString path = folder.path("mapage");
    ASSERT_TRUE(saveAndNavigate(path));
    EXPECT_TRUE(folder.read("mapage").endsWith("<p></HTML></p>\r\n"));
    EXPECT_FALSE(folder.exists("mapage.html"));
    EXPECT_FALSE(folder.exists("mapage.htm"));
}

TEST_F(ExportPanel, FailedSaveShowsTheErrorKeepsThePageAndLeavesSaveEnabled)
{
    convert();
    const QString path = folder.path("absent/page.html"); // no such folder
    // The answer is queued by hand here: saveAndNavigate() would wait for a navigation that a
    // failed save doesn't start.
    dialogs.fileAnswers.push_back(path);
    save();
    EXPECT_EQ(dialogs.errors(), QStringList{"Impossible de créer le fichier " + path + "."});
    // Unlike after a cancel, the button stays enabled, since the converted page hasn't been
    // written yet and can still be saved under another name.
    EXPECT_TRUE(saveButton()->isEnabled());
    EXPECT_EQ(pages()->currentWidget(), control("TabSheet3"));
    EXPECT_FALSE(browserMade());

    // Trying again without converting anew works.
    ASSERT_TRUE(saveAndNavigate(folder.path("page.html")));
    EXPECT_FALSE(saveButton()->isEnabled());
}

TEST_F(ExportPanel, AHundredThousandAddressesFitInTheBuffer)
{
    QStringList many;
    for (int i = 0; i < 100000; ++i)
        many << QStringLiteral("http://site/page%1").arg(i);
    captureList()->addresses().assign(many);
    convert();
    const QStringList page = buffer();
    // Twelve lines surround the addresses: seven before, at indexes 0 to 6, and five after.
    // Address i is therefore at 7 + i, and the last one, 99999, at index 100006 of 100012 lines.
    ASSERT_EQ(page.size(), 100000 + 12);
    EXPECT_EQ(page.at(7 + 99999),
              "<p><a href=\"http://site/page99999\">http://site/page99999</a></p>");
    EXPECT_EQ(page.last(), "<p></HTML></p>");
}
