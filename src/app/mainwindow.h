#pragma once

#include "app/keyboardbuttons.h"
#include "capture/externalbrowser.h"
#include "export/htmlpage.h"
#include "model/addressnames.h"
#include "model/addresssearch.h"
#include "bookmarks/bookmarkimport.h"
#include "model/categorytable.h"
#include "model/undohistory.h"
#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "bookmarks/bookmarkreading.h"
#include "storage/favoritesfile.h"
#include "storage/filestamp.h"
#include "storage/namesfile.h"
#include "storage/settings.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QTimer;
class QLineEdit;
class QPushButton;
class QThread;

namespace Ui {
class TForm1;
}

namespace lantrove {

class AddressList;
class AddressListView;
class FindBox;
class ImportProgressBox;
class WebBrowser;

// The main window and composition root: it owns every control, runs the
// start-up and shut-down sequences and wires events to short handlers.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Builds the window from its layout and runs the start-up sequence, before
    // the window is first shown.
    TForm1(ProgramLocation location, Dialogs &dialogs, ExternalBrowser &externalBrowser,
           QWidget *parent = nullptr);
    ~TForm1() override;

    // The size of the window's contents in the normal layout.
    static constexpr QSize kDesignedSize{716, 467};
    // The window's size in the normal layout: the contents, and the title bar
    // when the window draws its own.
    QSize designedSize() const { return kDesignedSize + QSize(0, titleBarHeight_); }

    // Draws its own title bar, without minimise and maximise buttons, as it
    // does by itself where the toolkit would draw its frame with them.
    void drawOwnTitleBar();

    // The controls of one category (row of the category table).
    AddressListView *categoryList(int row) const { return categories_[row].list; }
    QPushButton *categoryButton(int row) const { return categories_[row].button; }
    QWidget *categoryPage(int row) const { return categories_[row].page; }

    // Shut-down sequence; false when a step failed and the window stays open.
    bool FormClose();
    // The same saves, with their boxes sent to the given dialogs: at the end
    // of a session nobody is there to answer a box.
    bool saveFiles(Dialogs &boxes);

    // The four files beside the program (mainwindow_files.cpp).
    void ChargerFavoris();
    void SauverFavoris();
    void ChargerUrl();
    void SauverUrl();
    void LireReglages();
    void EcrireReglages();
    void ChargerNoms();
    void SauverNoms();

    // The capture list and the green box (mainwindow_capturelist.cpp).
    void ListBox1DblClick();
    void BtnViderlisteClick();
    bool Edit3DragOver(const QString &source);
    void Edit3DragDrop(const QString &source);
    void CopieUrlclipboard();

    // Drops from other programs (mainwindow_outsidedrops.cpp), each with the
    // addresses the drop carries, in their order.
    void ListBox1OutsideDrop(const QStringList &addresses);
    void ListCategorieOutsideDrop(int row, const QStringList &addresses);
    void Edit3OutsideDrop(const QStringList &addresses);
    void ComboBoxUrlOutsideDrop(const QStringList &addresses);
    // After any of them: the names the drop gave the addresses that a list
    // now holds.
    void outsideDropNamesArrived(const QHash<QString, QString> &names);

    // The categories (mainwindow_categories.cpp). Each family of ten handlers
    // is one handler taking the category's row of the category table.
    void BtnCategorieClick(int row);
    void ListCategorieClick(int row);
    void ListCategorieDblClick(int row);
    bool ListCategorieDragOver(int row, const QString &source);
    void ListCategorieDragDrop(int row, const QString &source);
    bool BtnCategorieDragOver(int row, const QString &source);
    void BtnCategorieDragDrop(int row, const QString &source);
    bool ComboBoxUrlDragOver(const QString &source);
    void ComboBoxUrlDragDrop(const QString &source);
    // Filing by the keyboard as by a drop: the capture list's selected
    // address copied into a category, a category's selected address moved
    // into another.
    void ClasserDans(int row);
    void DeplacerVers(int from, int to);
    // A category's name as the user reads it: its caption, or a name of its
    // own when the caption is empty.
    QString categoryName(int row) const;
    // The names of the addresses, whatever lists hold them. A name that
    // comes with an address is taken where the address has none yet.
    const AddressNames &names() const { return names_; }
    void nameArrived(const QString &address, const QString &name);
    // « Renommer… »: the user's own name for an address, or none.
    void Renommer(const QString &address);
    void CheckTriClick();
    void Trieradresses();
    void editperso1KeyPress(QChar key);
    void editperso2KeyPress(QChar key);

    // The menu of an address in the capture list or the shown category
    // (mainwindow_addressmenu.cpp).
    void OuvrirDansNavigateur(const QString &address);
    void AfficherDansLantrove(const QString &address);
    void CopierAdresse(const QString &address);
    // Undo and redo of the run's deletions, filings, moves, clearings and
    // imports (Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z; mainwindow_undo.cpp).
    void Annuler();
    void Retablir();
    // Runs a change that may replace a whole list (a = list number: a
    // category's row, or kCaptureListSource) and records it as one step.
    void recordReplacement(int list, const QString &what, const std::function<void()> &change);
    // The find box (Ctrl+F on any page), and going to one of its matches:
    // its list shown, the address selected and scrolled into view.
    void Rechercher();
    void AllerA(AddressPlace place);
    // Bookmarks in and out (mainwindow_bookmarks.cpp): a browser's bookmark
    // file or profile into a category, all ten categories into a bookmark
    // file that browsers import.
    void ImporterFavoris(int row);
    void ExporterPourNavigateur();
    // Whether an import reads beside the window.
    bool importing() const { return reader_ && readerKind_ == BesideWork::import; }
    // The running import is dropped: told to stop, its answer never used,
    // nothing of it added. For a close or the session's end, which do not
    // wait for it.
    void abandonImport();

    // Layouts and help (mainwindow_layout.cpp).
    void BtnTailleFicheClick();
    void TabSheet4Enter();
    void BtnAideClick();
    void borneDblClick(int beacon); // borne1 to borne5: 1 to 5

    // The HTML export panel (mainwindow_export.cpp).
    void ConvertirUrlCapture();
    void ConvertirFavoris();
    void Panel1Click();
    void BtnConvertHtmlClick();
    void BtnEnregHtmlClick();
    // The page buffer: the lines of the last converted page, as its file will
    // hold them (Windows-1252, each ended by CR LF).
    QByteArray pageBuffer() const;
    void writePages(const PageLineSink &line) const;

    // Capture from the external browser (mainwindow_capture.cpp).
    void Connection();
    void ButtoncaptureClick();
    // Whether a capture waits for the browser's answer.
    bool capturing() const { return reader_ && readerKind_ == BesideWork::capture; }
    void showConnected();
    void showNotConnected();

    // The built-in browser page (mainwindow_browser.cpp). The engine is made on
    // first use, so that start-up does not pay for it.
    WebBrowser &webBrowser();
    void BtnValiderClick();
    // Enter while the address box's list is open: validates, and the key is
    // set to 0 so that it goes no further.
    void ComboBoxUrlKeyPress(QChar &key);
    void BtnParcourirClick();
    void BtnPrecedentClick();
    void BtnSuivantClick();
    void BtnArreterClick();
    void BtnActualiserClick();
    void BtnImpressionClick();
    void BtnSauverPageClick();
    void BtnCaptadressesClick();
    void WebBrowser1StatusTextChange(const QString &text);
    void WebBrowser1BeforeNavigate2(const QString &address);
    void WebBrowser1NavigateComplete2(const QString &address);
    void WebBrowser1CommandStateChange(int command, bool enable);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct CategoryControls {
        AddressListView *list = nullptr;
        QPushButton *button = nullptr;
        QWidget *page = nullptr;
    };

    void FormCreate();
    void resolveCategoryControls();
    void showCategory(int row);
    void renamePersonalCategory(QLineEdit *edit, QPushButton *button, QLabel *label, QChar key);
    void wireCaptureList();
    void wireCategories();
    void wireExportPanel();
    void wireLayoutAndHelp();
    bool maximisedState() const;
    bool reallyMaximised() const;
    void waitForMaximised(bool asked);
    void followWindow();
    void showFullLayout();
    void showNormalWindow();
    void wireCapturePage();
    void wireBrowserPage();
    void wireAddressMenus();
    void wireUndo();
    AddressList &listNumbered(int list);
    // Records a step, the names of addresses it took out of every list
    // forgotten with it (mainwindow_names.cpp).
    void recordStep(UndoStep step);
    // Applies a step taken from the history, forward or back, with its names.
    void applyRecorded(UndoStep &step, bool forward);
    void forgetNamesOfGone(UndoStep &step, const QStringList &takenOut, bool forward);
    // Whether a list holds an address, for that many addresses asked.
    std::function<bool(const QString &)> heldTest(qsizetype asked);
    void namesChanged();
    // Shows a list, with the address at index selected when there is one.
    void showPlace(AddressPlace place);
    // Moves the contents below a title bar of that height.
    void makeRoomForTitleBar(int height);
    // The green box shows the start of a long text; the clipboard gets it whole.
    void setGreenBoxText(const QString &text);
    void captureAnswered(const QString &reply, ReadProblem problem);
    // What runs beside the window: a capture's read, bounded by itself,
    // which a close waits for; an import's, which a close or the session's
    // end abandons.
    enum class BesideWork { capture, import };
    // Runs work on a thread of its own, under the busy cursor, then
    // answered on the window's: one at a time.
    void runBesideWindow(std::function<void()> work, std::function<void()> answered,
                         BesideWork kind = BesideWork::capture);
    void enableDesktopHelperAndCapture();
    // Waits for the read beside the window, dropping its answer: the window
    // goes. An abandoned import is waited for a moment only.
    void waitForReader();
    // Reads bookmarks into a category beside the window, with the progress
    // box, then asks and adds (mainwindow_bookmarks.cpp).
    void importBesideWindow(int row, const QString &source,
                            std::function<BookmarkReading(const ReadingBound &)> read);
    void importAnswered(int row, const QString &source, const QStringList &present, BookmarkProblem problem,
                        const ImportPlan &plan);

    // Makes a control a drop target whose drop handlers run through the
    // guard: drop for the program's own drops, outside, when given, for the
    // addresses of outside drops.
    void takeDrops(QWidget *target, std::function<bool(const QString &source)> accept,
                   std::function<void(const QString &source)> drop,
                   std::function<void(const QStringList &addresses)> outside = {});
    void takeOutsideDrops(QWidget *target, std::function<void(const QStringList &addresses)> drop);

    // Connects a control's signal to a handler that runs through the guard.
    template <typename Sender, typename Signal, typename Handler>
    void on(Sender *sender, Signal signal, Handler handler);

    std::unique_ptr<Ui::TForm1> ui_;
    ProgramLocation location_;
    Dialogs &dialogs_;
    ExternalBrowser &externalBrowser_;
    std::unique_ptr<WebBrowser> webBrowser_;
    FileDialogRequest openDialog1_; // keeps the last chosen file and filter
    std::array<CategoryControls, kCategoryCount> categories_;
    std::unique_ptr<KeyboardButtons> keyboardButtons_;
    QString greenBoxText_; // the green box's whole text
    FindBox *findBox_ = nullptr; // made on first use
    UndoHistory history_; // for the run only
    AddressNames names_;
    FileDialogRequest importDialog_; // keep the last chosen file and filter
    FileDialogRequest exportDialog_;
    bool centred_ = false;
    QWidget *contents_ = nullptr; // below the window's own title bar, when it has one
    int titleBarHeight_ = 0;
    std::optional<QRect> normalGeometry_; // where the normal layout stood
    bool maximisedByHand_ = false;
    bool fullLayout_ = false;
    // From a maximise request until the window really is maximised, or the
    // compositor is taken to have refused: the window may be resized.
    QTimer *maximiseWait_ = nullptr;
    bool maximiseAsked_ = false; // by the program itself, not the compositor
    bool maximiseRefused_ = false;
    bool followingWindow_ = false;
    bool waitingForLinks_ = false; // the engine has yet to give the page's links
    bool closeAfterWait_ = false;  // a close came during that wait or a capture
    QThread *reader_ = nullptr; // the read beside the window, while it runs
    BesideWork readerKind_ = BesideWork::capture;
    bool readerAbandoned_ = false; // its answer is dropped
    std::shared_ptr<std::atomic<bool>> importStop_; // tells the import's read to stop
    QPointer<ImportProgressBox> importProgress_;

    // A stored file that existed at start-up but could not be read is left as
    // it is at close: this run never held its contents.
    bool keepFavoritesFile_ = false;
    bool keepCaptureListFile_ = false;
    bool keepSettingsFile_ = false;
    // What the files held when last read or written: a file changed on disk
    // meanwhile is merged with the window's state at close.
    CategoryAddresses favoritesRead_;
    QStringList capturesRead_;
    Settings settingsRead_;
    std::optional<QByteArray> settingsBytesRead_; // nothing: there was no file
    // How the list files stood when last read or written: one nobody touched
    // since is written at close without being read again.
    FileStamp favoritesStamp_;
    FileStamp capturesStamp_;
    QByteArray settingsLink_; // the link the settings file was read through
    // The names file, kept as the list files are. A close writes the names
    // of the addresses the list files were just written with (held until
    // then; nothing for a list file left as it was).
    bool keepNamesFile_ = false;
    NameTable namesRead_;
    FileStamp namesStamp_;
    std::optional<CategoryAddresses> favoritesWritten_;
    std::optional<QStringList> capturesWritten_;
    // A file that must not be replaced gets the run's version beside it, in
    // one file per run (path -> the file beside), and a box says so.
    std::map<QString, QString> besideWritten_;
    Dialogs *closeReports_ = &dialogs_;
    // What a file holds, for the boxes: the items and their participle.
    struct StoredWhat {
        QString items;
        QString saved;
    };
    void keepBeside(const QString &path, const StoredWhat &what,
                    const std::function<void(const QString &beside)> &write);
    // The disk's version of a file goes beside it as it stands (a planted
    // link as a link); where it went. The box comes once the file is written.
    QString keepTheirsBeside(const QString &path, bool replaceLink);
    void reportTheirsBeside(const QString &path, const StoredWhat &what, const QString &beside);

    // The export panel's state (mainwindow_export.cpp). The page buffer is
    // held here rather than in the hidden text control RichEdit1, which no
    // one sees and which takes seconds to lay out a large page. Each page in
    // it is kept as what makes its lines (a snapshot of the texts and lists,
    // shared, not copied) and written straight into the file when saved.
    std::vector<std::function<void(const PageLineSink &)>> pageBuffer_;
    FileDialogRequest saveDialog1_;  // keeps the last chosen file and filter
    QColor colorDialog1_{Qt::black}; // the colour dialog opens on its last confirmed colour
};

} // namespace lantrove

#include "platform/guard.h"

#include <type_traits>

namespace lantrove {

template <typename Sender, typename Signal, typename Handler>
void TForm1::on(Sender *sender, Signal signal, Handler handler)
{
    // The handler takes all of the signal's arguments, or none of them.
    connect(sender, signal, this, [this, handler](auto &&...args) {
        runGuarded(dialogs_, [&] {
            if constexpr (std::is_invocable_v<Handler, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}

} // namespace lantrove
