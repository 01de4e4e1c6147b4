#include "browser/webbrowser.h"
#include "support/browserwait.h"
#include "support/loopbackserver.h"
#include "support/windowfixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>
#include <algorithm>
#include <functional>

using namespace lantrove;
using lantrove::testing::kLoadTimeoutMs;
using lantrove::testing::LoopbackServer;

namespace {

// Both texts follow the address on the status line, hence the leading space.
const QString kLoading = QStringLiteral(" Page en cours de chargement");
const QString kLoaded = QStringLiteral(" chargement de la Page terminé");

QString urlOf(const QString &path) { return QUrl::fromLocalFile(path).toString(); }

// Counts the signals whose first argument is exactly this address, so reports about another
// address, such as that of a frame, do not count.
int countOf(const QSignalSpy &spy, const QString &address)
{
    int found = 0;
    for (const QList<QVariant> &call : spy)
        found += call.at(0).toString() == address;
    return found;
}

// The window with the browser page at hand; its program folder also holds
// the pages.
class BrowserPage : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith({}, {});
        // Drops what start-up may have recorded, so tests can expect an empty list or an exact
        // number of dialogs.
        dialogs.shown.clear();
        window->show();
    }

    // Changing the tab is what makes the engine, so the browser is asked for only after it. Tests
    // that use window->webBrowser() directly have come through here first.
    WebBrowser &enterBrowserPage()
    {
        control<QTabWidget>("PageControl1")->setCurrentWidget(control("TabSheet4"));
        return window->webBrowser();
    }

    // Returns the full path, which is the form the address box and the file dialog take.
    QString writePage(const QString &name, const QByteArray &html) const
    {
        folder.write(name, html);
        return folder.path(name);
    }

    QString status() const { return control<QLabel>("Labadresse")->text(); }
    QComboBox *addressBox() const { return control<QComboBox>("ComboBoxUrl"); }
    // Items in the order they were appended, repeats included, so a test can see both the order
    // and a double entry.
    QStringList history() const
    {
        QStringList items;
        for (int i = 0; i < addressBox()->count(); ++i)
            items << addressBox()->itemText(i);
        return items;
    }
    QStringList capturedAddresses() const { return captureList()->addresses().items(); }
    void click(const char *button) const { control<QAbstractButton>(button)->click(); }

    // The action starts the navigation, by a click or a key, and runs inside the helper. Callers
    // pass the plain path, not the file URL.
    template <typename Action>
    bool loads(const QString &path, Action action)
    {
        return lantrove::testing::loads(window->webBrowser(), path, action);
    }

    // The text is set inside the action, just before the click, because the button navigates to
    // what the box holds at that moment.
    bool validate(const QString &text)
    {
        return loads(text, [&] {
            addressBox()->setEditText(text);
            click("BtnValider");
        });
    }

    // A page from the web: its address is the one loaded.
    bool validateWeb(const QString &address)
    {
        // The spy exists before the click, so a load that ends quickly is not missed.
        QSignalSpy loaded(&window->webBrowser(), &WebBrowser::NavigateComplete2);
        addressBox()->setEditText(address);
        click("BtnValider");
        return QTest::qWaitFor([&] { return countOf(loaded, address) > 0; }, kLoadTimeoutMs);
    }

    // The mouse on the page, where the engine sees it.
    void mouse(QEvent::Type type, QPoint position, Qt::MouseButton button) const
    {
        // The engine takes its input on the view's focus proxy, a child widget; events sent to the
        // view itself would not reach the page.
        QWidget *surface = window->webBrowser().view()->focusProxy();
        // Qt's convention for the held buttons: a press already includes its own button, a release
        // no longer does, and a plain move has none.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, position, surface->mapToGlobal(position), button, held,
                          Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack.
        QApplication::sendEvent(surface, &event);
    }
    // Moves about a point of the page until the status line reads the text:
    // a page that has just loaded may not take the mouse yet.
    bool pointAt(QPoint position, const QString &statusText) const
    {
        // Counts the checks made by qWaitFor, so that a move is sent on only one check in 25 and
        // the engine has time to answer between two moves.
        int polls = 0;
        return QTest::qWaitFor(
            [&] {
                // The counter has already gone up when the offset is computed: check 0 gives 1 % 2
                // = 1, check 25 gives 26 % 2 = 0. For x = 20 the moves go to 21, then 20, so each
                // one is a real change of position.
                if (polls++ % 25 == 0)
                    mouse(QEvent::MouseMove, position + QPoint(polls % 2, 0), Qt::NoButton);
                return status() == statusText;
            },
            kLoadTimeoutMs);
    }
    void clickAt(QPoint position) const
    {
        mouse(QEvent::MouseButtonPress, position, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, position, Qt::LeftButton);
    }
};

} // namespace

TEST_F(BrowserPage, EngineIsMadeOnEnteringThePageFillingItsPlace)
{
    QWidget *host = control("WebBrowser1");
    // The placeholder is in the window from the start, but it has no engine view until the tab is
    // entered.
    EXPECT_EQ(host->findChild<QWebEngineView *>(), nullptr);

    WebBrowser &browser = enterBrowserPage();
    auto *view = host->findChild<QWebEngineView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, browser.view());
    EXPECT_EQ(view->geometry(), host->rect());
    // Making the engine loads no page: there is no document, no link and no status text yet.
    EXPECT_FALSE(browser.hasDocument());
    EXPECT_TRUE(browser.links().isEmpty());
    EXPECT_EQ(status(), "");
}

TEST_F(BrowserPage, StatusLineFollowsLoadingThenHoveredLinks)
{
    const QString target = writePage("target.html", "<p>cible</p>");
    const QString page = writePage(
        "page.html", "<body style='margin:0'><a href='target.html' "
                     "style='display:block;height:100px;background:#8c8'>lien</a></body>");
    enterBrowserPage();
    // The status line is sampled while the signal is being sent, because the loading text has
    // already given way to the final one when validate() returns.
    QStringList seen;
    QObject::connect(&window->webBrowser(), &WebBrowser::BeforeNavigate2,
                     [&] { seen.append(status()); });

    ASSERT_TRUE(validate(page));
    // A list of one also shows that the load announced a single navigation.
    EXPECT_EQ(seen, QStringList{urlOf(page) + kLoading});
    EXPECT_EQ(status(), urlOf(page) + kLoaded);

    // The engine reports the link under the mouse, then nothing.
    EXPECT_TRUE(pointAt({20, 50}, urlOf(target))) << status().toStdString();
    // The link is 100 pixels high from the top, so y = 250 is below it. Leaving a link empties the
    // line; the loaded text does not come back.
    EXPECT_TRUE(pointAt({20, 250}, "")) << status().toStdString();
}

TEST_F(BrowserPage, HistoryButtonsFollowTheEngine)
{
    const QString first = writePage("first.html", "<p>un</p>");
    const QString second = writePage("second.html", "<p>deux</p>");
    auto *back = control<QToolButton>("BtnPrecedent");
    auto *forward = control<QToolButton>("BtnSuivant");
    QSignalSpy navigations(&enterBrowserPage(), &WebBrowser::BeforeNavigate2);

    // Before the first navigation both are enabled, and clicking them does nothing.
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(forward->isEnabled());
    click("BtnPrecedent");
    click("BtnSuivant");
    // Leaves time for a navigation that must not come; without the wait the count would be read
    // before the engine could act.
    QTest::qWait(300);
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_FALSE(window->webBrowser().hasDocument());
    EXPECT_TRUE(back->isEnabled() && forward->isEnabled());

    // Reports of other commands change neither.
    for (int command : {-1, 0, 3, 6})
        window->WebBrowser1CommandStateChange(command, false);
    EXPECT_TRUE(back->isEnabled() && forward->isEnabled());

    // One navigation and the state both buttons must reach after it; run returns false when the
    // load did not come.
    struct Step {
        const char *what;
        std::function<bool()> run;
        bool back;
        bool forward;
    };
    // The order matters, as each step builds on the engine's history left by the one before. One
    // page gives no way to go, the second opens Back, going back leaves only Forward, and going
    // forward restores Back.
    const Step steps[] = {
        {"first load", [&] { return validate(first); }, false, false},
        {"second load", [&] { return validate(second); }, true, false},
        {"back", [&] { return loads(first, [&] { click("BtnPrecedent"); }); }, false, true},
        {"forward", [&] { return loads(second, [&] { click("BtnSuivant"); }); }, true, false},
    };
    for (const Step &step : steps) {
        ASSERT_TRUE(step.run()) << step.what;
        // Polled, because the buttons may be updated a little after the load is reported.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return back->isEnabled() == step.back && forward->isEnabled() == step.forward;
        })) << step.what;
    }
    EXPECT_EQ(status(), urlOf(second) + kLoaded);
}

TEST_F(BrowserPage, ValidateNavigatesThenAppendsWhatTheBoxHolds)
{
    const QString page = writePage("page.html", "<p>page</p>");
    QSignalSpy navigations(&enterBrowserPage(), &WebBrowser::BeforeNavigate2);

    ASSERT_TRUE(validate(page));
    // The same page again is a new navigation and a new entry: the list keeps repeats. validate()
    // waits for the first load, so the two do not merge into one.
    ASSERT_TRUE(validate(page));
    EXPECT_EQ(history(), (QStringList{page, page}));
    EXPECT_EQ(countOf(navigations, urlOf(page)), 2);

    // An empty text names no page: the browser refuses it, so nothing is added.
    navigations.clear();
    addressBox()->setEditText("");
    click("BtnValider");
    QTest::qWait(300);
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(history(), (QStringList{page, page}));
    EXPECT_TRUE(dialogs.shown.empty());
    // The refused text leaves the line of the last loaded page in place.
    EXPECT_EQ(status(), urlOf(page) + kLoaded);
}

TEST_F(BrowserPage, EnterInTheAddressBoxValidatesOnce)
{
    const QString typed = writePage("typed.html", "<p>tapée</p>");
    const QString listed = writePage("listed.html", "<p>de la liste</p>");
    enterBrowserPage();
    window->activateWindow();
    addressBox()->addItem(listed);
    // Set after addItem(): the first item put into an empty combo box becomes current and its text
    // goes into the edit line, which would replace the typed one.
    addressBox()->setEditText(typed);
    addressBox()->setFocus();

    // List closed: the default button takes the key.
    ASSERT_TRUE(loads(typed, [&] { QTest::keyClick(addressBox()->lineEdit(), Qt::Key_Return); }));
    EXPECT_EQ(history(), (QStringList{listed, typed}));

    // List open: the highlighted address is chosen and validated.
    addressBox()->showPopup();
    QAbstractItemView *list = addressBox()->view();
    // Only highlights the first row, the listed page; it is the key press below that chooses it.
    list->setCurrentIndex(list->model()->index(0, 0));
    ASSERT_TRUE(loads(listed, [&] { QTest::keyClick(list, Qt::Key_Return); }));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(addressBox()->currentText(), listed);
    // An address picked from the list is appended again although the list already holds it, which
    // gives three entries.
    EXPECT_EQ(history(), (QStringList{listed, typed, listed}));
}

TEST_F(BrowserPage, OpenFileLoadsThePathAndAppendsItOnce)
{
    const QString page = writePage("ouvert.html", "<p>ouvert</p>");
    enterBrowserPage();

    // Both loads go to the engine, which folds two loads in a row into one.
    dialogs.fileAnswers = {page};
    // The click opens the dialog, takes the queued answer and loads it, with no press of
    // BtnValider.
    ASSERT_TRUE(loads(page, [&] { click("BtnParcourir"); }));
    EXPECT_EQ(addressBox()->currentText(), page);
    EXPECT_EQ(history(), QStringList{page});

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest &request = dialogs.fileRequests[0];
    EXPECT_EQ(request.title, "Ouvrir un fichier Html");
    // The first dialog opens in the program folder with a mask as its file name; the second one,
    // below, offers the page chosen here.
    EXPECT_EQ(request.startPath, folder.location().folder);
    EXPECT_EQ(request.fileName, "*.html");
    EXPECT_EQ(request.filterIndex, 0);
    ASSERT_EQ(request.filters.size(), 3u);
    const std::pair<const char *, const char *> filters[] = {
        {"*.fichiers (*.htm;*.html)", "*.htm;*.html"},
        {"*.fichiers (*.htm)", "*.htm"},
        {"* .tous les fichiers (*.)", "*.*"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(request.filters[i].description, filters[i].first);
        EXPECT_EQ(request.filters[i].masks, filters[i].second);
    }

    // Cancelled the next time: it starts from the last choice, and nothing changes.
    QSignalSpy navigations(&window->webBrowser(), &WebBrowser::BeforeNavigate2);
    // Only one answer was queued above, so this second dialog is the cancelled one.
    click("BtnParcourir");
    QTest::qWait(300);
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].fileName, page);
    EXPECT_EQ(navigations.count(), 0);
    EXPECT_EQ(history(), QStringList{page});
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(BrowserPage, OpenFileThatCannotBeNavigatedShowsTheErrorBox)
{
    enterBrowserPage();
    // The dialog is accepted with an empty name, which is not the same as being cancelled: the
    // empty address goes on to the navigation and is refused.
    dialogs.fileAnswers = {QString()};
    click("BtnParcourir");
    ASSERT_EQ(dialogs.errors().size(), 1);
    // Unlike an empty address box, which is refused with no dialog, this path shows a message
    // quoting the address, here nothing between the quotes.
    EXPECT_EQ(dialogs.errors()[0], "Adresse non valide : \"\"");
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(BrowserPage, CaptureAppendsEveryLinkInDocumentOrder)
{
    // From the web, where the page's own script runs and cannot tamper.
    LoopbackServer server;
    // The page's script replaces Array.from by a function that returns one false entry: a capture
    // using the page's own version would bring back only that. The anchor without href must give
    // no link, the area must give one, and the repeated link must come twice.
    server.serve("/liens",
                 "<meta charset='utf-8'>"
                 "<script>Array.from = function () { return ['falsifié']; };</script>"
                 "<a href='un.html'>1</a> <a>sans cible</a>"
                 "<a href='http://example.invalid/deux'>2</a>"
                 "<map name='m'><area href='trois.html' shape='rect' coords='0,0,5,5'></map>"
                 "<a href='un.html'>1 encore</a>"
                 "<a href='http://москва.example/Ω'>cyrillique</a>");
    const QString none = writePage("vide.html", "<p>aucun lien</p>");
    // An entry present beforehand shows that a capture adds at the end instead of replacing the
    // list.
    captureList()->addresses().add("déjà là");
    enterBrowserPage();
    ASSERT_TRUE(validateWeb(server.url("/liens")));

    // A relative link is resolved against the page's address: un.html on /liens becomes /un.html
    // on the same server.
    const QString one = server.url("/un.html");
    // As the files can keep it: the host in IDNA form, the rest percent-encoded.
    const QStringList links{one, "http://example.invalid/deux", server.url("/trois.html"), one,
                            "http://xn--80adxhks.example/%CE%A9"};
    // One answer for each of the next three clicks. With five links a time, the list goes from 1
    // entry to 6, stays at 6 on the refusal, then reaches 11: repeats are kept across captures
    // too.
    dialogs.confirmAnswers = {true, false, true};
    click("BtnCaptadresses");
    EXPECT_EQ(capturedAddresses(), QStringList{"déjà là"} + links);
    click("BtnCaptadresses"); // No
    EXPECT_EQ(capturedAddresses(), QStringList{"déjà là"} + links);
    click("BtnCaptadresses");
    EXPECT_EQ(capturedAddresses(), QStringList{"déjà là"} + links + links);

    // A page without links still asks the question, but accepting adds nothing.
    ASSERT_TRUE(validate(none));
    dialogs.confirmAnswers = {true};
    click("BtnCaptadresses");
    EXPECT_EQ(capturedAddresses(), QStringList{"déjà là"} + links + links);

    // Only the four questions; the page stays where it is.
    EXPECT_EQ(dialogs.confirmations(),
              QStringList(4, "Je confirme la capture de toutes les adresses Url\r"
                             "              figurant sur la page en cours ? "));
    // Counts dialogs of every kind, so the page without links brought no message beyond its
    // question.
    EXPECT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(control<QTabWidget>("PageControl1")->currentWidget(), control("TabSheet4"));
}

TEST_F(BrowserPage, CaptureNamesEachLinkByWhatItReadsOnThePage)
{
    const QString page = writePage("noms.html",
                                   "<meta charset='utf-8'><style>.cache { display: none }</style>"
                                   "<a href='a.html'>  Le   café\n du <b>coin</b> </a>"
                                   "<a href='b.html' title='Par son titre'></a>"
                                   "<a href='c.html'><img alt='Par son image' src='absente.png'></a>"
                                   "<a href='d.html' title='Titre laissé'>Vu<span class='cache'> caché</span></a>"
                                   "<map name='m'><area href='e.html' alt='Une zone' shape='rect' coords='0,0,5,5'>"
                                   "</map><img usemap='#m' src='absente.png' width='5' height='5'>"
                                   "<a href='f.html'></a>"
                                   "<a href='a.html'>Le même lien, plus loin</a>");
    enterBrowserPage();
    ASSERT_TRUE(validate(page));
    const auto address = [&](const char *file) { return urlOf(folder.path(QString::fromLatin1(file))); };
    // The address itself in place of a text names nothing.
    const QByteArray itself = "<a href='g.html'>" + address("g.html").toUtf8() + "</a>";
    const QString second = writePage("adresse.html", itself);

    dialogs.confirmAnswers = {true};
    click("BtnCaptadresses");
    ASSERT_EQ(capturedAddresses().size(), 7);
    const QHash<QString, QString> expected{
        {address("a.html"), QStringLiteral("Le café du coin")}, {address("b.html"), "Par son titre"},
        {address("c.html"), "Par son image"}, {address("d.html"), "Vu"}, {address("e.html"), "Une zone"}};
    EXPECT_EQ(window->names().all(), expected);

    ASSERT_TRUE(validate(second));
    dialogs.confirmAnswers = {true};
    click("BtnCaptadresses");
    EXPECT_EQ(capturedAddresses().last(), address("g.html"));
    EXPECT_EQ(window->names().all(), expected);
}

TEST_F(BrowserPage, CaptureWithNoDocumentAddsNothingAndSaysSo)
{
    enterBrowserPage();
    dialogs.confirmAnswers = {true};
    click("BtnCaptadresses");
    EXPECT_TRUE(capturedAddresses().isEmpty());
    // The question comes even with no page; the outcome is told on the status line, not in an
    // error box.
    EXPECT_EQ(dialogs.confirmations().size(), 1);
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_EQ(status(), "Aucune page affichée : aucune adresse capturée");
}

TEST_F(BrowserPage, PrintAndSaveWithNoPageOnlyWriteTheStatusLine)
{
    enterBrowserPage();
    click("BtnImpression");
    EXPECT_EQ(status(), "Impossible d'imprimer");
    click("BtnSauverPage");
    EXPECT_EQ(status(), "impossible de sauver");
    // With no page, neither button gets as far as opening its dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(BrowserPage, PrintAndSaveGoThroughOurDialogs)
{
    const QString page = writePage(
        "imprimable.html", "<title>Imprimable</title><p>marque-page-42</p>");
    enterBrowserPage();
    ASSERT_TRUE(validate(page));
    const QString shown = status();

    const QString pdf = folder.path("sortie.pdf");
    // An answer without a value stands for a cancelled dialog; the second one is the file to print
    // to.
    dialogs.printAnswers = {std::nullopt, pdf};
    click("BtnImpression"); // cancelled
    click("BtnImpression");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The file is written while the test polls: %PDF at the start is not enough, the %%EOF
            // mark at its end shows that it is complete. The trim allows for a line end after the
            // mark.
            const QByteArray bytes = folder.read("sortie.pdf");
            return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
        },
        kLoadTimeoutMs));
    // Written by the engine's own PDF printing: text stays text, no pictures of pages.
    const QByteArray printed = folder.read("sortie.pdf");
    EXPECT_TRUE(printed.contains("/Font"));
    EXPECT_FALSE(printed.contains("/Subtype /Image"));

    const QString saved = folder.path("copie.html");
    dialogs.fileAnswers = {saved};
    click("BtnSauverPage");
    // Saving also ends after the click returns, so the content is awaited and not just the file.
    EXPECT_TRUE(QTest::qWaitFor([&] { return folder.read("copie.html").contains("marque-page-42"); },
                                kLoadTimeoutMs));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    // The suggested name is taken from the page's title, with its capital I, not from
    // imprimable.html.
    EXPECT_TRUE(dialogs.fileRequests[0].fileName.endsWith("/Imprimable.html"))
        << dialogs.fileRequests[0].fileName.toStdString();

    // Both print dialogs count, the cancelled one included.
    EXPECT_EQ(std::count_if(dialogs.shown.begin(), dialogs.shown.end(),
                            [](const auto &entry) { return entry.kind == "print"; }),
              2);
    EXPECT_TRUE(dialogs.errors().isEmpty());
    // Printing and saving with success leave the status line as it was.
    EXPECT_EQ(status(), shown);
}

// From a local page the user's clicks on links leave, to a page of the
// machine or of the web; its forms, sent here or to a new window, reach
// nothing, and the page stays.
TEST_F(BrowserPage, LocalPageLinksOpenButItsFormsReachNothing)
{
    LoopbackServer server;
    server.serve("/", "<title>distante</title>");
    const QString other = writePage("autre.html", "<title>autre</title>");
    // With no margin and blocks 100 pixels high, the first link covers y from 0 to 99 and the
    // second from 100 to 199, so the points at 50 and 150 fall on them.
    const QString page = writePage(
        "formulaires.html",
        "<title>formulaires</title><body style='margin:0'>"
        "<a href='autre.html' style='display:block;height:100px'>locale</a>"
        "<a href='" + server.url().toUtf8() + "' style='display:block;height:100px'>distante</a>"
        "<form action='" + server.url("/formulaire").toUtf8() + "'><input name='q' value='ici'>"
        "<button style='display:block;width:200px;height:100px'>envoyer</button></form>"
        "<form action='" + server.url("/fenetre").toUtf8() + "' target='_blank'>"
        "<input name='q' value='ailleurs'>"
        "<button style='display:block;width:200px;height:100px'>nouvelle</button></form></body>");
    enterBrowserPage();
    auto *view = static_cast<QWebEngineView *>(window->webBrowser().view());

    struct Link {
        QPoint where;
        QString target;
        const char *title;
    };
    const Link links[] = {{{20, 50}, urlOf(other), "autre"}, {{20, 150}, server.url(), "distante"}};
    for (const Link &link : links) {
        // Loaded again on each round, since the previous click has left the page.
        ASSERT_TRUE(validate(page));
        // Waiting for the link's address on the status line proves that the engine takes the mouse
        // at this point before the click is sent.
        ASSERT_TRUE(pointAt(link.where, link.target)) << link.title;
        clickAt(link.where);
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->title() == link.title; }, kLoadTimeoutMs))
            << link.title;
    }

    ASSERT_TRUE(validate(page));
    // Asks the page where a button lies, because the height of the inputs above it is not fixed.
    // The answer is a text such as "20,242", a point 20 pixels inside the button's top left
    // corner.
    const auto formButton = [&](int index) {
        return lantrove::testing::pageAnswer(
                   window->webBrowser(),
                   QStringLiteral("(function () { var r = document.querySelectorAll('button')[%1]"
                                  ".getBoundingClientRect(); return Math.round(r.left + 20) + ',' +"
                                  " Math.round(r.top + 20); })()").arg(index))
            .value_or(QString());
    };
    for (int index : {0, 1}) {
        const QStringList at = formButton(index).split(',');
        // With no answer the text is empty and splits into one part, so the test stops here and
        // does not click at a wrong place.
        ASSERT_EQ(at.size(), 2) << index;
        const QPoint where(at[0].toInt(), at[1].toInt());
        mouse(QEvent::MouseMove, where, Qt::NoButton);
        clickAt(where);
    }
    // The click on a link above was heard at once: these would be too.
    QTest::qWait(1000);
    // The title shows that the page stayed; the two checks on the server show that neither form
    // sent anything, in place or to a new window.
    EXPECT_EQ(view->title(), "formulaires");
    EXPECT_TRUE(server.requestsWith("formulaire").isEmpty());
    EXPECT_TRUE(server.requestsWith("fenetre").isEmpty());
}

// A page saved with its files, opened again: its picture, style sheet and
// frame come from beside it; a frame shows no other kind of file, and none
// of its scripts runs.
TEST_F(BrowserPage, LocalPageShowsItsFilesButRunsNoScript)
{
    // The width of 7 is read back as naturalWidth, which would be 0 had the picture not loaded.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.path("image.png")));
    folder.write("style.css", "body { background-color: rgb(1, 2, 3); }");
    // The script marks the frame's root element if it runs, and the mark is added to the frame's
    // text: "cadreoui" instead of "cadre".
    folder.write("cadre.html", "<head><script>document.documentElement.dataset.ran = 'oui';</script>"
                               "</head><body><p>cadre</p></body>");
    folder.write("secret.txt", "confidentiel");
    const QString page = writePage(
        "enregistree.html",
        "<link rel='stylesheet' href='style.css'><img id='i' src='image.png'>"
        "<iframe id='f' src='cadre.html'></iframe><iframe id='s' src='secret.txt'></iframe>"
        "<script>document.body.dataset.ran = 'oui';</script>");
    enterBrowserPage();
    ASSERT_TRUE(validate(page));

    // The helper's script is evaluated although the page's own scripts do not run, so the page can
    // be questioned. A frame whose document cannot be read gives 'refuse', which counts as not
    // read for secret.txt.
    const auto shown = [this] {
        return lantrove::testing::pageAnswer(
                   window->webBrowser(),
                   "(function () { function text(id) { try {"
                   "   var page = document.getElementById(id).contentDocument;"
                   "   return page.body.textContent + (page.documentElement.dataset.ran || ''); }"
                   " catch (e) { return 'refuse'; } }"
                   " return [document.getElementById('i').naturalWidth,"
                   "  getComputedStyle(document.body).backgroundColor, text('f'),"
                   "  /confidentiel/.test(text('s')) ? 'lu' : 'non lu',"
                   "  document.body.dataset.ran || 'aucun script'].join('|'); })()")
            .value_or(QString());
    };
    // In order: picture width, background from the style sheet, text of the frame with no mark,
    // the text file not shown, and no mark from the page's script.
    const QString expected = "7|rgb(1, 2, 3)|cadre|non lu|aucun script";
    // Polled, as the picture and the frames may arrive after the page itself is reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == expected; }, kLoadTimeoutMs))
        << shown().toStdString();
}

// A link meant for a new window opens here, and Back returns.
TEST_F(BrowserPage, NewWindowLinkOpensHereAndBackReturns)
{
    const QString target = writePage("cible.html", "<title>cible</title>");
    const QString page = writePage(
        "depart.html", "<title>depart</title><body style='margin:0'><a href='cible.html' "
                       "target='_blank' style='display:block;height:100px'>nouvelle</a></body>");
    enterBrowserPage();
    ASSERT_TRUE(validate(page));
    ASSERT_TRUE(pointAt({20, 50}, urlOf(target)));
    // The load is awaited on the window's own browser, so a page opened in any other view would
    // not satisfy it.
    ASSERT_TRUE(loads(target, [&] { clickAt({20, 50}); }));
    auto *back = control<QToolButton>("BtnPrecedent");
    // Back becoming enabled shows that the target was added to the history of this view and did
    // not replace the starting page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return back->isEnabled(); }));
    ASSERT_TRUE(loads(page, [&] { click("BtnPrecedent"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return control<QToolButton>("BtnSuivant")->isEnabled(); }));
}

// The status line ends on the final state: after Stop, and when a frame
// comes once the page has loaded.
TEST_F(BrowserPage, StatusLineEndsWhenTheMainFrameEnds)
{
    // The connection is taken but no byte comes back, so the load stays pending until Stop ends
    // it.
    QTcpServer silent; // takes the request and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString slow = QStringLiteral("http://127.0.0.1:%1/lente").arg(silent.serverPort());
    LoopbackServer server;
    server.serve("/cadre", "<p>cadre</p>");
    // The frame is added by a timer 300 ms later, so that its load comes after the main page's
    // own.
    server.serve("/cadres", "<p>page</p><script>setTimeout(function () {"
                            " var f = document.createElement('iframe'); f.src = '/cadre';"
                            " document.body.appendChild(f); }, 300);</script>");
    const QString page = server.url("/cadres");
    enterBrowserPage();

    ASSERT_TRUE(validateWeb(page));
    // The space after the path matters: without it the request for /cadres, the page itself, would
    // match as well.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.requestsWith("GET /cadre ").isEmpty(); },
                                kLoadTimeoutMs));
    // Gives the frame time to end its load and to disturb the status line, if it were to.
    QTest::qWait(300);
    EXPECT_EQ(status(), page + kLoaded);

    addressBox()->setEditText(slow);
    click("BtnValider");
    // Stop is pressed only once the loading is shown; earlier there might be nothing to stop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return status() == slow + kLoading; }));
    click("BtnArreter");
    // Only the ending is compared, so the test does not settle which address stands before it
    // after a stop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status().endsWith(kLoaded); })) << status().toStdString();
    // A late report from the stopped load could still write the loading text again; the line is
    // checked once more after it had time to come.
    QTest::qWait(500);
    EXPECT_TRUE(status().endsWith(kLoaded)) << status().toStdString();
}

// From the moment a load starts until it ends, the status line says so,
// wherever the mouse goes over the page still shown.
TEST_F(BrowserPage, StatusLineShowsTheLoadingThroughout)
{
    LoopbackServer server;
    const QString first = writePage(
        "premiere.html", "<body style='margin:0'><a href='premiere.html' "
                         "style='display:block;height:100px'>lien</a></body>");
    // The server holds its answer to this path until release(), so the test decides when the load
    // ends.
    const QString slow = server.url(LoopbackServer::kSlowPath);
    enterBrowserPage();
    ASSERT_TRUE(validate(first));

    addressBox()->setEditText(slow);
    click("BtnValider");
    // The request has reached the server, so the load is under way while the first page is still
    // on display.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requestsWith(LoopbackServer::kSlowPath).isEmpty(); },
                                kLoadTimeoutMs));
    QStringList seen;
    QElapsedTimer sampling;
    sampling.start();
    for (int sample = 0; sampling.elapsed() < 2000; ++sample) {
        // x alternates between 20 and 21 to make each move a real one, and y goes 50, 50, 250,
        // 250: two samples on the link, two off it. Outside a load these would write the link's
        // address, then an empty line.
        mouse(QEvent::MouseMove, QPoint(20 + sample % 2, sample % 4 < 2 ? 50 : 250), Qt::NoButton);
        QTest::qWait(20);
        if (!seen.contains(status()))
            seen << status();
    }
    // The distinct texts are collected over two seconds: a single one means that no hover got
    // through.
    EXPECT_EQ(seen, QStringList{slow + kLoading});

    server.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == slow + kLoaded; }, kLoadTimeoutMs))
        << status().toStdString();
}

// Closing the window while the engine is still to give the links: the
// window closes once they are in the capture list, and they reach its file.
TEST_F(BrowserPage, CloseDuringTheWaitForLinksClosesAfterIt)
{
    LoopbackServer server;
    server.serve("/occupee", "<a href='http://un/'>1</a><a href='http://deux/'>2</a><script>"
                             "setTimeout(function () { var t = Date.now();"
                             " while (Date.now() - t < 1500) {} }, 500);</script>");
    enterBrowserPage();
    ASSERT_TRUE(validateWeb(server.url("/occupee")));
    QTest::qWait(700); // the page's script now holds the engine
    dialogs.confirmAnswers = {true};
    QTimer::singleShot(500, window.get(), &QWidget::close);
    click("BtnCaptadresses");
    EXPECT_EQ(capturedAddresses(), (QStringList{"http://un/", "http://deux/"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(folder.read("Urlcapture.txt"), "http://un/\r\nhttp://deux/\r\n");
}

// "Enregistrer la page en cours", then the copy opened again: it shows its
// picture and style sheet from the files saved beside it.
TEST_F(BrowserPage, SavedPageReopensWithItsPictureAndStyle)
{
    QImage picture(9, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(folder.path("image.png")));
    folder.write("style.css", "body { background-color: rgb(4, 5, 6); }");
    const QString page = writePage(
        "originale.html", "<link rel='stylesheet' href='style.css'><img id='i' src='image.png'>");
    // The copy goes to a folder of its own: the names image.png and style.css, relative to the
    // page, would otherwise find the originals and hide a save that left them out.
    ASSERT_TRUE(QDir(folder.path({})).mkdir("copies"));
    enterBrowserPage();
    ASSERT_TRUE(validate(page));

    const QString copy = folder.path("copies/copie.html");
    dialogs.fileAnswers = {copy};
    click("BtnSauverPage");
    // Waits for the page's file to have content; the pause after it gives time to the files saved
    // along with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(copy).size() > 0; }, kLoadTimeoutMs));
    QTest::qWait(500);
    ASSERT_TRUE(validate(copy));
    const auto shown = [this] {
        return lantrove::testing::pageAnswer(
                   window->webBrowser(),
                   "document.getElementById('i').naturalWidth + '|' +"
                   " getComputedStyle(document.body).backgroundColor")
            .value_or(QString());
    };
    // Width 9 and this colour can only come from a picture and a style sheet reached from the
    // copy; polled because they may load after the page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == "9|rgb(4, 5, 6)"; }, kLoadTimeoutMs))
        << shown().toStdString();
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A page whose script never ends holds its site's engine process: the next
// page of the same site loads all the same, and the links of the held page
// are refused soon, in the program's words.
TEST_F(BrowserPage, APageLoopingInScriptHoldsNeitherTheNextPageNorTheWindow)
{
    LoopbackServer server;
    server.serve("/boucle", "<a href='http://un/'>1</a><script>setTimeout(function () { for (;;) {} }, 200);</script>");
    server.serve("/suivante", "<title>suivante</title><p>suivante</p>");
    enterBrowserPage();
    ASSERT_TRUE(validateWeb(server.url("/boucle")));
    QTest::qWait(700); // the page's script now holds the engine

    dialogs.confirmAnswers = {true};
    QElapsedTimer held;
    held.start();
    click("BtnCaptadresses");
    EXPECT_LT(held.elapsed(), WebBrowser::kLinksTimeoutMs + 1000);
    EXPECT_TRUE(capturedAddresses().isEmpty());
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors()[0].startsWith("La page ne répond pas")) << dialogs.errors()[0].toStdString();

    held.start();
    ASSERT_TRUE(validateWeb(server.url("/suivante")));
    EXPECT_LT(held.elapsed(), WebBrowser::kHeldPageMs + 8000);
    EXPECT_EQ(status(), server.url("/suivante") + kLoaded);
    EXPECT_EQ(lantrove::testing::pageAnswer(window->webBrowser(), "document.title"), "suivante");
    click("BtnPrecedent");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status() == server.url("/boucle") + kLoaded; }, kLoadTimeoutMs));
}

// The engine's page for a file it cannot read needs a script, which local
// pages never run: the program says it in its own words instead.
TEST_F(BrowserPage, AMissingLocalFileIsSaidInTheErrorBox)
{
    enterBrowserPage();
    const QString missing = folder.path("absente.html");
    ASSERT_TRUE(validate(missing));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors().isEmpty(); }));
    EXPECT_EQ(dialogs.errors(), QStringList{"Impossible d'ouvrir le fichier " + missing + "."});

    // A page shown, then stopped on the way to another, says nothing.
    dialogs.shown.clear();
    ASSERT_TRUE(validate(writePage("la.html", "<p>là</p>")));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}
