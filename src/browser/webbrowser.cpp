#include "browser/webbrowser.h"

#include "browser/localpage.h"
#include "browser/localpageguard.h"
#include "browser/untypedpage.h"
#include "platform/error.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <array>
#include <csignal>
#include <utility>

namespace lantrove {

namespace {

// The engine prints on paper by drawing each page as a picture: beyond this
// the pictures grow large for no visible gain.
constexpr int kPrintDpi = 300;

struct SaveFormat {
    const char *description;
    const char *masks;
    std::array<const char *, 2> suffixes; // the first one is added to a bare name
    QWebEngineDownloadRequest::SavePageFormat format;
};

constexpr std::array kSaveFormats{
    SaveFormat{"Page Web complète", "*.htm;*.html", {"html", "htm"},
               QWebEngineDownloadRequest::CompleteHtmlSaveFormat},
    SaveFormat{"Archive Web, fichier unique", "*.mht;*.mhtml", {"mht", "mhtml"},
               QWebEngineDownloadRequest::MimeHtmlSaveFormat},
};

const QString kReplaceFile = QStringLiteral("Le fichier %1 existe déjà.\rVoulez-vous le remplacer ?");

// The format a name asks for by its extension, when it names one.
const SaveFormat *formatOfName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const SaveFormat &format : kSaveFormats) {
        for (const char *known : format.suffixes) {
            if (suffix.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0)
                return &format;
        }
    }
    return nullptr;
}

// Runs apart from the page's own scripts, which cannot tamper with it.
// Each link as [address, text]: what a person reads of it is its visible
// text, else its title, else the alternative text of its image (or of the
// image map's area itself).
const QString kLinksScript = QStringLiteral(
    "Array.from(document.links, function (a) {"
    "  var text = (a.innerText || '').trim();"
    "  if (!text) text = (a.getAttribute('title') || '').trim();"
    "  if (!text) {"
    "    var image = a.querySelector ? a.querySelector('img[alt]') : null;"
    "    text = ((image ? image.getAttribute('alt') : a.getAttribute('alt')) || '').trim();"
    "  }"
    "  return [a.href, text];"
    "})");

QString pageFileName(const QWebEngineView &view, const char *suffix)
{
    QString name = view.title().trimmed();
    if (name.isEmpty() || name == view.url().toString())
        name = QFileInfo(view.url().path()).completeBaseName();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar &c : name) {
        if (forbidden.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("page");
    return name + QLatin1Char('.') + QLatin1StringView(suffix);
}

} // namespace

WebBrowser::WebBrowser(QWidget *host, Dialogs &dialogs) : QObject(host), dialogs_(dialogs)
{
    view_ = new QWebEngineView(host);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->show();

    QWebEnginePage *page = view_->page();
    // A page opened from a local file shows its pictures, style sheets and
    // frames from beside it; it runs no script, and whatever it asks for is
    // held to the machine's files by the guard.
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    page->setUrlRequestInterceptor(new LocalPageGuard(this));

    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString &link) {
        pointedLink_ = link;
        // The loading text stays until the load ends: the engine clears its
        // text as a load starts, and the page under the mouse is going.
        if (!mainFrameLoading_)
            emit StatusTextChange(link);
    });
    connect(page, &QWebEnginePage::navigationRequested, this, &WebBrowser::judgeNavigation);
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        reportCommandStates();
        // A navigation refused below loads nothing: the page shown stays,
        // and so does the status line.
        if (!refused_.isEmpty() && info.url() == refused_)
            return;
        if (retryAfterEnd_ && info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            mainFrameLoading_ = true;
            return;
        }
        mainFrameLoading_ = false;
        webLoadFromLocal_ = false;
        keepViewInHostsPlace();
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            showLoadFailure(info);
        // A load that shows no new page (a download, an error) leaves the
        // page shown as it was: scripts only where it came from the web.
        runScriptsFor(shownDocument());
        emit NavigateComplete2(shownAddress(info.url()));
    });
    connect(page, &QWebEnginePage::urlChanged, this, &WebBrowser::reportCommandStates);
    // There is one view: a link meant for a new window opens here, as a
    // navigation of the shown page, so that Back returns to it. From a local
    // page only the link the user points at opens (not a form's answer).
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) {
                const QUrl url = request.requestedUrl();
                if (request.isUserInitiated() &&
                    (!isLocal(shownDocument()) || url.toString() == pointedLink_))
                    open(url);
            });
    // The load that the ended process held fails first: the page is then
    // asked for again, and the status line goes on showing its loading.
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (!retryAfterEnd_)
            return;
        QMetaObject::invokeMethod(this, [this] {
            if (std::function<void()> retry = std::exchange(retryAfterEnd_, {}))
                retry();
        }, Qt::QueuedConnection);
    });
    connect(page->profile(), &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest *download) {
                if (download->page() == view_->page() && download->isSavePageDownload())
                    watchSave(download);
            });
    connect(view_, &QWebEngineView::pdfPrintingFinished, this,
            [this](const QString &path, bool success) {
                printingToPdf_ = false;
                if (!success)
                    dialogs_.showError(Error::cannotCreate(path).message());
            });
    connect(view_, &QWebEngineView::printFinished, this, [this] { printing_.reset(); });
}

WebBrowser::~WebBrowser()
{
    // The view goes before the printer it may still be drawing on.
    delete view_;
}

namespace {

bool isWebPage(const QUrl &url)
{
    return url.scheme() == QLatin1StringView("http") || url.scheme() == QLatin1StringView("https");
}

} // namespace

// The part of the view that takes the keyboard comes with the first page,
// last in the window's keyboard order: it is put where its host stands, and
// the host, which it fills, is no stop of its own any more.
void WebBrowser::keepViewInHostsPlace()
{
    QWidget *inner = view_->focusProxy();
    QWidget *host = view_->parentWidget();
    if (!inner || !host || inner == orderedInner_)
        return;
    orderedInner_ = inner;
    QWidget::setTabOrder(host, inner);
    host->setFocusPolicy(Qt::NoFocus);
}

// The page the view holds now: while another loads, the one still shown.
QUrl WebBrowser::shownDocument() const { return view_->history()->currentItem().url(); }

void WebBrowser::runScriptsFor(const QUrl &url)
{
    QWebEngineSettings *settings = view_->page()->settings();
    if (settings->testAttribute(QWebEngineSettings::JavascriptEnabled) == isLocal(url))
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, !isLocal(url));
}

// Loads an address as if typed.
void WebBrowser::open(const QUrl &url)
{
    goNotHeld([this, url] {
        runScriptsFor(url);
        view_->load(url);
    });
}

// The engine keeps a site's pages in one process: while the script of the
// page shown never ends, the next page of that site waits for it for good.
// The page is asked a question that costs nothing; one that does not answer
// in time while the next is still to come has its process ended, and the
// next page is asked for again, in a new one.
void WebBrowser::goNotHeld(const std::function<void()> &go)
{
    // A new request of the user's replaces one still to be asked again.
    retryAfterEnd_ = {};
    QWebEnginePage *page = view_->page();
    const qint64 process = page->renderProcessPid();
    go();
    if (process <= 0 || !hasDocument())
        return;
    auto answered = std::make_shared<bool>(false);
    page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                        [answered](const QVariant &) { *answered = true; });
    QTimer::singleShot(kHeldPageMs, this, [this, answered, process, go] {
        if (*answered || !mainFrameLoading_ || view_->page()->renderProcessPid() != process)
            return;
        retryAfterEnd_ = go;
        if (::kill(pid_t(process), SIGKILL) != 0)
            retryAfterEnd_ = {};
    });
}

// The engine's own page for a failed load needs a script, which a local
// page never runs: it would stay blank. A load the user stopped is no failure.
void WebBrowser::showLoadFailure(const QWebEngineLoadingInfo &info)
{
    constexpr int kAborted = -3;
    if (!info.url().isLocalFile() || info.errorCode() == kAborted)
        return;
    dialogs_.showError(Error::cannotOpen(info.url().toLocalFile()).message());
}

void WebBrowser::judgeNavigation(QWebEngineNavigationRequest &request)
{
    const QUrl url = request.url();
    if (isLocal(shownDocument())) {
        if (!request.isMainFrame() ? !isLocal(url) : !mayLeaveLocalPage(request)) {
            refuse(request);
            return;
        }
        // The engine refuses a page of the web from a local page: the link
        // the user follows loads as if typed.
        if (request.isMainFrame() && isWebPage(url)) {
            if (request.navigationType() == QWebEngineNavigationRequest::LinkClickedNavigation) {
                refuse(request);
                QMetaObject::invokeMethod(this, [this, url] { open(url); }, Qt::QueuedConnection);
                return;
            }
            webLoadFromLocal_ = true;
        }
    }
    if (request.isMainFrame()) {
        refused_.clear();
        runScriptsFor(url);
    }
    // A frame that comes once the page is loaded starts no load of the
    // page: the status line keeps its final state.
    if (request.isMainFrame() || mainFrameLoading_)
        emit BeforeNavigate2(shownAddress(url));
    if (request.isMainFrame())
        mainFrameLoading_ = true;
}

void WebBrowser::refuse(QWebEngineNavigationRequest &request)
{
    request.reject();
    if (request.isMainFrame())
        refused_ = request.url();
}

// What may take the whole view from a local page: what the user does from
// outside it, a link the user follows, and the redirections of a load to the
// web that the user started; nothing that the page does of its own (a
// refresh, a form, or a script if one ran).
bool WebBrowser::mayLeaveLocalPage(const QWebEngineNavigationRequest &request) const
{
    switch (request.navigationType()) {
    case QWebEngineNavigationRequest::TypedNavigation:
    case QWebEngineNavigationRequest::BackForwardNavigation:
    case QWebEngineNavigationRequest::ReloadNavigation:
        return true;
    case QWebEngineNavigationRequest::LinkClickedNavigation:
        return request.url().toString() == pointedLink_;
    case QWebEngineNavigationRequest::RedirectNavigation:
        return webLoadFromLocal_;
    default:
        return false;
    }
}

void WebBrowser::Navigate(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isEmpty() || !url.isValid())
        throw Error(QStringLiteral("Adresse non valide : \"%1\"").arg(address));
    // A page saved under a name without a web extension is still a page.
    if (const std::optional<QByteArray> page = untypedHtmlPage(url)) {
        untypedPage_ = url;
        runScriptsFor(url);
        view_->page()->setContent(*page, QStringLiteral("text/html"), url);
        return;
    }
    open(url);
}

void WebBrowser::Navigate(const QString &address, const QVariant &, const QVariant &,
                          const QVariant &, const QVariant &)
{
    Navigate(address);
}

// The page to come decides whether scripts run before it shows.
void WebBrowser::GoBack()
{
    QWebEngineHistory *history = view_->history();
    if (!history->canGoBack()) {
        view_->back();
        return;
    }
    goNotHeld([this, item = history->backItem()] {
        runScriptsFor(item.url());
        view_->history()->goToItem(item);
    });
}

void WebBrowser::GoForward()
{
    QWebEngineHistory *history = view_->history();
    if (!history->canGoForward()) {
        view_->forward();
        return;
    }
    goNotHeld([this, item = history->forwardItem()] {
        runScriptsFor(item.url());
        view_->history()->goToItem(item);
    });
}

// A load stopped before the engine started it reports nothing: the status
// line then shows the page that stays.
void WebBrowser::Stop()
{
    retryAfterEnd_ = {};
    view_->stop();
    if (mainFrameLoading_) {
        mainFrameLoading_ = false;
        emit NavigateComplete2(shownAddress(view_->url()));
    }
}

void WebBrowser::Refresh()
{
    goNotHeld([this] { view_->reload(); });
}

int WebBrowser::QueryStatusWB(int command) const
{
    switch (command) {
    case kCommandPrint:
        return kCommandSupported |
               (hasDocument() && !printing_ && !printingToPdf_ ? kCommandEnabled : 0);
    case kCommandSaveAs:
        return kCommandSupported | (hasDocument() ? kCommandEnabled : 0);
    default:
        return 0;
    }
}

void WebBrowser::ExecWB(int command, int option)
{
    if (!(QueryStatusWB(command) & kCommandEnabled))
        throw Error(QStringLiteral("Commande non disponible."));
    if (command == kCommandPrint)
        print(option);
    else
        saveAs();
}

void WebBrowser::print(int option)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (option != kExecDontPromptUser && !dialogs_.choosePrinter(*printer))
        return;
    // Into a PDF file the engine writes text as text, and at its own pace.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        printingToPdf_ = true;
        view_->printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
        return;
    }
    if (printer->resolution() > kPrintDpi)
        printer->setResolution(kPrintDpi);
    printing_ = std::move(printer);
    view_->print(printing_.get());
}

void WebBrowser::saveAs()
{
    FileDialogRequest &request = saveRequest_;
    if (request.filters.empty()) {
        request.title = QStringLiteral("Enregistrer la page Web");
        request.startPath = QDir::homePath();
        for (const SaveFormat &format : kSaveFormats)
            request.filters.push_back({QString::fromUtf8(format.description),
                                       QLatin1StringView(format.masks)});
    } else if (!request.fileName.isEmpty()) {
        request.startPath = QFileInfo(request.fileName).absolutePath();
    }
    // The format of the filter the dialog shows, and then of the one chosen.
    const auto chosenFormat = [&request]() -> const SaveFormat & {
        return kSaveFormats[qBound(0, request.filterIndex, int(kSaveFormats.size()) - 1)];
    };
    request.fileName =
        QDir(request.startPath).filePath(pageFileName(*view_, chosenFormat().suffixes[0]));
    // Asked again until the user names a file to write, or cancels.
    for (;;) {
        const std::optional<QString> chosen = dialogs_.saveFile(request);
        if (!chosen)
            return;
        // The extension typed decides; a bare name takes the filter's.
        QString path = *chosen;
        const SaveFormat *format = formatOfName(path);
        if (!format) {
            format = &chosenFormat();
            if (QFileInfo(path).suffix().isEmpty())
                path += QLatin1Char('.') + QLatin1StringView(format->suffixes[0]);
        }
        if (QFileInfo::exists(path) && !dialogs_.confirm(kReplaceFile.arg(path))) {
            request.fileName = path;
            continue;
        }
        view_->page()->save(path, format->format);
        return;
    }
}

// The engine saves apart from the dialog: a failure is told once known. It
// may call a save complete that wrote nothing, so the file itself is looked at.
void WebBrowser::watchSave(QWebEngineDownloadRequest *download)
{
    const QString path = QDir::cleanPath(download->downloadDirectory() + QLatin1Char('/') +
                                         download->downloadFileName());
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, download, path, started] {
        const QFileInfo file(path);
        if (download->state() != QWebEngineDownloadRequest::DownloadCompleted || !file.isFile() ||
            file.lastModified() < started)
            dialogs_.showError(Error::cannotCreate(path).message());
    });
}

// A page given to the engine whole carries its file's address.
QString WebBrowser::shownAddress(const QUrl &url) const
{
    if (url.scheme() == QLatin1StringView("data") && !untypedPage_.isEmpty())
        return untypedPage_.toString();
    return url.toString();
}

bool WebBrowser::hasDocument() const { return view_ && !view_->url().isEmpty(); }

QList<PageLink> WebBrowser::links()
{
    if (!hasDocument())
        return {};
    // The answer may come after we gave up waiting: it must find its state.
    struct Pending {
        QEventLoop loop;
        std::optional<QVariant> result;
    };
    auto pending = std::make_shared<Pending>();
    view_->page()->runJavaScript(kLinksScript, QWebEngineScript::ApplicationWorld,
                                 [pending](const QVariant &result) {
                                     pending->result = result;
                                     pending->loop.quit();
                                 });
    if (!pending->result) {
        QTimer::singleShot(kLinksTimeoutMs, &pending->loop, &QEventLoop::quit);
        // The user's clicks wait: the handler that asked is still running.
        pending->loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!pending->result)
        throw Error(QStringLiteral("La page ne répond pas (un de ses scripts la retient) : ses liens ne peuvent "
                                   "être lus. Ouvrez une autre page, ou rechargez celle-ci."));
    if (pending->result->typeId() != QMetaType::QVariantList)
        throw Error(QStringLiteral("Impossible de lire les liens de la page."));
    QList<PageLink> links;
    for (const QVariant &link : pending->result->toList()) {
        const QVariantList parts = link.toList();
        links.append({parts.value(0).toString(), parts.value(1).toString()});
    }
    return links;
}

QWidget *WebBrowser::view() const { return view_; }

void WebBrowser::reportCommandStates()
{
    QWebEngineHistory *history = view_->history();
    emit CommandStateChange(kNavigateBack, history->canGoBack());
    emit CommandStateChange(kNavigateForward, history->canGoForward());
}

} // namespace lantrove
