#include "browser/webbrowser.h"

#include "platform/error.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPrinter>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <array>

namespace lantrove {

namespace {

// The engine prints by drawing each page as a picture: beyond this the
// pictures grow large for no visible gain.
constexpr int kPrintDpi = 300;

struct SaveFormat {
    const char *description;
    const char *masks;
    const char *suffix;
    QWebEngineDownloadRequest::SavePageFormat format;
};

constexpr std::array kSaveFormats{
    SaveFormat{"Page Web complète", "*.htm;*.html", "html",
               QWebEngineDownloadRequest::CompleteHtmlSaveFormat},
    SaveFormat{"Archive Web, fichier unique", "*.mht;*.mhtml", "mht",
               QWebEngineDownloadRequest::MimeHtmlSaveFormat},
};

// Runs apart from the page's own scripts, which cannot tamper with it.
const QString kLinksScript = QStringLiteral("Array.from(document.links, function (a) { return a.href; })");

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
    // The scripts of a page opened from a local file may not read other local
    // files, nor remote pages as if they were its own. The engine then loads
    // no other local file into such a page (pictures, frames included).
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);

    connect(page, &QWebEnginePage::linkHovered, this, &WebBrowser::StatusTextChange);
    connect(page, &QWebEnginePage::navigationRequested, this,
            [this](QWebEngineNavigationRequest &request) {
                if (isLocalPageLeaving(request)) {
                    // Refused by the engine as it stands: the same address
                    // loads as if typed, and is reported then.
                    request.reject();
                    const QUrl url = request.url();
                    QMetaObject::invokeMethod(
                        this, [this, url] { view_->load(url); }, Qt::QueuedConnection);
                    return;
                }
                emit BeforeNavigate2(request.url().toString());
            });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        reportCommandStates();
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
            info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            emit NavigateComplete2(info.url().toString());
    });
    connect(page, &QWebEnginePage::urlChanged, this, &WebBrowser::reportCommandStates);
    // There is one view: a link meant for a new window opens here.
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [page](QWebEngineNewWindowRequest &request) {
                if (request.isUserInitiated())
                    request.openIn(page);
            });
    connect(view_, &QWebEngineView::printFinished, this, [this] { printing_.reset(); });
}

WebBrowser::~WebBrowser()
{
    // The view goes before the printer it may still be drawing on.
    delete view_;
}

// A link (or a script) of a page opened from a local file that opens another
// page in the whole view: the engine would refuse it under the restriction
// above, where a standalone browser follows it.
bool WebBrowser::isLocalPageLeaving(const QWebEngineNavigationRequest &request) const
{
    static const QStringList followed{QStringLiteral("file"), QStringLiteral("http"),
                                      QStringLiteral("https")};
    const auto type = request.navigationType();
    return request.isMainFrame() && view_->url().isLocalFile() &&
           (type == QWebEngineNavigationRequest::LinkClickedNavigation ||
            type == QWebEngineNavigationRequest::OtherNavigation) &&
           followed.contains(request.url().scheme());
}

void WebBrowser::Navigate(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address);
    if (url.isEmpty() || !url.isValid())
        throw Error(QStringLiteral("Adresse non valide : \"%1\"").arg(address));
    view_->load(url);
}

void WebBrowser::Navigate(const QString &address, const QVariant &, const QVariant &,
                          const QVariant &, const QVariant &)
{
    Navigate(address);
}

void WebBrowser::GoBack() { view_->back(); }

void WebBrowser::GoForward() { view_->forward(); }

void WebBrowser::Stop() { view_->stop(); }

void WebBrowser::Refresh() { view_->reload(); }

int WebBrowser::QueryStatusWB(int command) const
{
    switch (command) {
    case kCommandPrint:
        return kCommandSupported | (hasDocument() && !printing_ ? kCommandEnabled : 0);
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
    request.fileName = QDir(request.startPath).filePath(pageFileName(*view_, chosenFormat().suffix));
    const std::optional<QString> chosen = dialogs_.saveFile(request);
    if (!chosen)
        return;
    const SaveFormat &format = chosenFormat();
    QString path = *chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1StringView(format.suffix);
    view_->page()->save(path, format.format);
}

bool WebBrowser::hasDocument() const { return view_ && !view_->url().isEmpty(); }

QStringList WebBrowser::links()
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
    if (!pending->result || pending->result->typeId() != QMetaType::QVariantList)
        throw Error(QStringLiteral("Impossible de lire les liens de la page."));
    QStringList addresses;
    for (const QVariant &address : pending->result->toList())
        addresses << address.toString();
    return addresses;
}

QWidget *WebBrowser::view() const { return view_; }

void WebBrowser::reportCommandStates()
{
    QWebEngineHistory *history = view_->history();
    emit CommandStateChange(kNavigateBack, history->canGoBack());
    emit CommandStateChange(kNavigateForward, history->canGoForward());
}

} // namespace lantrove
