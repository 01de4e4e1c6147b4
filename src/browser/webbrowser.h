#pragma once

#include "platform/dialogs.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <memory>

class QPrinter;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEngineNavigationRequest;
class QWebEngineView;
class QWidget;

namespace lantrove {

// A link of the shown page: its target address and its text as it reads on
// the page (its visible text, else its title, else the text in place of an
// image inside it), empty when it has none.
struct PageLink {
    QString address;
    QString text;

    friend bool operator==(const PageLink &, const PageLink &) = default;
};

// The embedded web browser: a thin wrapper over the web engine, made inside
// its host widget and filling it. It offers the operations and the four events
// that the browser page uses, under their usual names.
class WebBrowser : public QObject {
    Q_OBJECT

public:
    // Command ids and flags of QueryStatusWB / ExecWB.
    static constexpr int kCommandSaveAs = 4;
    static constexpr int kCommandPrint = 6;
    static constexpr int kCommandSupported = 1;
    static constexpr int kCommandEnabled = 2;
    static constexpr int kExecPromptUser = 1;
    static constexpr int kExecDontPromptUser = 2;
    // Commands of CommandStateChange.
    static constexpr int kNavigateForward = 1;
    static constexpr int kNavigateBack = 2;

    // How long the links of a page may take to come back from the engine.
    static constexpr int kLinksTimeoutMs = 3000;
    // How long the page shown may take to answer once another is asked for:
    // past it, its script holds its engine process, which is ended so that
    // the next page of its site can load.
    static constexpr int kHeldPageMs = 2000;

    // Print and save-as ask the user through the given dialogs.
    WebBrowser(QWidget *host, Dialogs &dialogs);
    ~WebBrowser() override;

    // Starts loading an address: a web address, a host name or the full path
    // of a local file (an HTML page shows as a page whatever its file name).
    // Local pages run no script; pages from the web do.
    // Throws Error when the text names no address (empty).
    void Navigate(const QString &address);
    // Empty values leave the engine's defaults; the program passes no others.
    void Navigate(const QString &address, const QVariant &flags, const QVariant &targetFrame,
                  const QVariant &postData, const QVariant &headers);
    // Back and forward do nothing when there is no such page.
    void GoBack();
    void GoForward();
    // Stopping ends the load in the status line too (NavigateComplete2).
    void Stop();
    void Refresh();
    // kCommandSupported, plus kCommandEnabled while a document is shown (and,
    // for print, no earlier print is still running); 0 for other commands.
    int QueryStatusWB(int command) const;
    // Runs print or save-as; throws Error when the command is not enabled.
    // Cancelling its dialog is no error. Print into a PDF file is the
    // engine's own, with text kept as text. Save-as asks before replacing a
    // file; a save or a PDF that fails is told in the error box.
    void ExecWB(int command, int option);

    // Whether a document is shown (nothing has been navigated to yet: none).
    bool hasDocument() const;
    // The shown document's links, in document order, read in one call to the
    // engine; empty when no document is shown.
    // Throws Error when the engine gives no answer in time.
    QList<PageLink> links();

    // The engine's view, for tests that need to point at the page.
    QWidget *view() const;

signals:
    // The link under the mouse, or nothing; not while a page loads.
    void StatusTextChange(const QString &text);
    void BeforeNavigate2(const QString &address);
    void NavigateComplete2(const QString &address);
    void CommandStateChange(int command, bool enable);

private:
    void judgeNavigation(QWebEngineNavigationRequest &request);
    void refuse(QWebEngineNavigationRequest &request);
    bool mayLeaveLocalPage(const QWebEngineNavigationRequest &request) const;
    QUrl shownDocument() const;
    void open(const QUrl &url);
    void goNotHeld(const std::function<void()> &go);
    void showLoadFailure(const QWebEngineLoadingInfo &info);
    void keepViewInHostsPlace();
    void runScriptsFor(const QUrl &url);
    void reportCommandStates();
    void print(int option);
    void saveAs();
    void watchSave(QWebEngineDownloadRequest *download);
    QString shownAddress(const QUrl &url) const;

    Dialogs &dialogs_;
    QPointer<QWebEngineView> view_;
    QPointer<QWidget> orderedInner_; // the view's keyboard part, put in its host's place
    std::unique_ptr<QPrinter> printing_; // the printer of a print under way
    bool printingToPdf_ = false;         // the engine is writing a PDF file
    bool mainFrameLoading_ = false;      // a page load was announced and has not ended
    bool webLoadFromLocal_ = false;      // a local page is being left for the web
    QString pointedLink_;                // the link under the pointer or the focus
    QUrl refused_;                       // the last page load refused
    QUrl untypedPage_;                   // the file last shown from its bytes
    std::function<void()> retryAfterEnd_; // asks again for the page held up by the one ended
    FileDialogRequest saveRequest_;
};

} // namespace lantrove
