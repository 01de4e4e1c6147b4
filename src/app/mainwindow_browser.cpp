#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/sizedlabel.h"
#include "browser/webbrowser.h"
#include "model/arrivingname.h"
#include "model/outsideaddress.h"
#include "platform/error.h"
#include "ui_mainwindow.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace lantrove {

namespace {

const QString kSuffixLoading = QStringLiteral(" Page en cours de chargement");
const QString kSuffixLoaded = QStringLiteral(" chargement de la Page terminé");
const QString kCannotPrint = QStringLiteral("Impossible d'imprimer");
const QString kCannotSave = QStringLiteral("impossible de sauver");
const QString kNoPageToCapture = QStringLiteral("Aucune page affichée : aucune adresse capturée");
const QString kConfirmCaptureAll =
    QStringLiteral("Je confirme la capture de toutes les adresses Url\r"
                   "              figurant sur la page en cours ? ");

const std::vector<FileFilter> kOpenFilters{
    {QStringLiteral("*.fichiers (*.htm;*.html)"), QStringLiteral("*.htm;*.html")},
    {QStringLiteral("*.fichiers (*.htm)"), QStringLiteral("*.htm")},
    {QStringLiteral("* .tous les fichiers (*.)"), QStringLiteral("*.*")},
};

// The browser control's errors that the page ignores without a word.
template <typename Operation>
void ignoringErrors(Operation &&operation)
{
    try {
        operation();
    } catch (const std::exception &) {
    }
}

// Sees the Enter key in the address box's open list before the list does.
class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject *parent, std::function<bool(QKeyEvent *)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && handler_(static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent *)> handler_;
};

} // namespace

void TForm1::wireBrowserPage()
{
    // A favourite of any length reaches the address box whole, not cut at
    // the edit's usual 32,767 characters.
    ui_->ComboBoxUrl->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    const std::pair<QAbstractButton *, void (TForm1::*)()> buttons[] = {
        {ui_->BtnValider, &TForm1::BtnValiderClick},
        {ui_->BtnParcourir, &TForm1::BtnParcourirClick},
        {ui_->BtnPrecedent, &TForm1::BtnPrecedentClick},
        {ui_->BtnSuivant, &TForm1::BtnSuivantClick},
        {ui_->BtnArreter, &TForm1::BtnArreterClick},
        {ui_->BtnActualiser, &TForm1::BtnActualiserClick},
        {ui_->BtnImpression, &TForm1::BtnImpressionClick},
        {ui_->BtnSauverPage, &TForm1::BtnSauverPageClick},
        {ui_->BtnCaptadresses, &TForm1::BtnCaptadressesClick},
    };
    for (const auto &[button, click] : buttons)
        on(button, &QAbstractButton::clicked, [this, click = click] { (this->*click)(); });

    openDialog1_ = {.title = QStringLiteral("Ouvrir un fichier Html"),
                    .startPath = location_.folder,
                    .fileName = QStringLiteral("*.html"),
                    .filters = kOpenFilters};

    // Entering the page makes the engine, so that it is ready when shown.
    on(ui_->PageControl1, &QTabWidget::currentChanged, [this](auto &&...) {
        if (ui_->PageControl1->currentWidget() == ui_->TabSheet4)
            webBrowser();
    });

    // While the list is open, Enter picks the highlighted address, then
    // validates; otherwise the default button takes it.
    QAbstractItemView *list = ui_->ComboBoxUrl->view();
    list->installEventFilter(new KeyPressFilter(list, [this, list](QKeyEvent *event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        if (list->currentIndex().isValid())
            ui_->ComboBoxUrl->setCurrentIndex(list->currentIndex().row());
        ui_->ComboBoxUrl->hidePopup();
        QChar key(u'\r');
        runGuarded(dialogs_, [&] { ComboBoxUrlKeyPress(key); });
        return key.isNull();
    }));
}

WebBrowser &TForm1::webBrowser()
{
    if (webBrowser_)
        return *webBrowser_;
    webBrowser_ = std::make_unique<WebBrowser>(ui_->WebBrowser1, dialogs_);
    WebBrowser *browser = webBrowser_.get();
    on(browser, &WebBrowser::StatusTextChange,
       [this](const QString &text) { WebBrowser1StatusTextChange(text); });
    on(browser, &WebBrowser::BeforeNavigate2,
       [this](const QString &address) { WebBrowser1BeforeNavigate2(address); });
    on(browser, &WebBrowser::NavigateComplete2,
       [this](const QString &address) { WebBrowser1NavigateComplete2(address); });
    on(browser, &WebBrowser::CommandStateChange,
       [this](int command, bool enable) { WebBrowser1CommandStateChange(command, enable); });
    return *browser;
}

// Validate: what the box holds is navigated to unchanged, then added to the
// history; when the browser refuses it, nothing is added.
void TForm1::BtnValiderClick()
{
    ignoringErrors([this] {
        webBrowser().Navigate(ui_->ComboBoxUrl->currentText(), {}, {}, {}, {});
        ui_->ComboBoxUrl->addItem(ui_->ComboBoxUrl->currentText());
    });
}

void TForm1::ComboBoxUrlKeyPress(QChar &key)
{
    if (key != QChar(u'\r'))
        return;
    BtnValiderClick();
    key = QChar();
}

void TForm1::BtnParcourirClick()
{
    const std::optional<QString> chosen = dialogs_.openFile(openDialog1_);
    if (!chosen)
        return;
    ui_->ComboBoxUrl->setEditText(*chosen);
    webBrowser().Navigate(*chosen);
    BtnValiderClick();
}

void TForm1::BtnPrecedentClick()
{
    ignoringErrors([this] { webBrowser().GoBack(); });
}

void TForm1::BtnSuivantClick()
{
    ignoringErrors([this] { webBrowser().GoForward(); });
}

void TForm1::BtnArreterClick()
{
    ignoringErrors([this] { webBrowser().Stop(); });
}

void TForm1::BtnActualiserClick()
{
    ignoringErrors([this] { webBrowser().Refresh(); });
}

namespace {

// Print and save: the engine's own flow when it can run, else a word on the
// status line; never an error box.
void runPageCommand(WebBrowser &browser, int command, QLabel *statusLine,
                    const QString &unavailable)
{
    ignoringErrors([&] {
        if (browser.QueryStatusWB(command) & WebBrowser::kCommandEnabled)
            browser.ExecWB(command, WebBrowser::kExecPromptUser);
        else
            setSizedText(statusLine, unavailable);
    });
}

} // namespace

void TForm1::BtnImpressionClick()
{
    runPageCommand(webBrowser(), WebBrowser::kCommandPrint, ui_->Labadresse, kCannotPrint);
}

void TForm1::BtnSauverPageClick()
{
    runPageCommand(webBrowser(), WebBrowser::kCommandSaveAs, ui_->Labadresse, kCannotSave);
}

void TForm1::BtnCaptadressesClick()
{
    if (!dialogs_.confirm(kConfirmCaptureAll))
        return;
    WebBrowser &browser = webBrowser();
    if (!browser.hasDocument()) {
        setSizedText(ui_->Labadresse, kNoPageToCapture);
        return;
    }
    QList<PageLink> links;
    {
        waitingForLinks_ = true;
        const auto waited = qScopeGuard([this] {
            waitingForLinks_ = false;
            if (std::exchange(closeAfterWait_, false))
                QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        });
        links = browser.links();
    }
    QStringList addresses;
    addresses.reserve(links.size());
    for (const PageLink &link : links)
        addresses.append(addressFromOutside(link.address));
    ui_->ListBox1->addresses().appendAll(addresses);
    for (qsizetype at = 0; at < links.size(); ++at)
        nameArrived(addresses[at], arrivingName(links[at].text, addresses[at]));
}

void TForm1::WebBrowser1StatusTextChange(const QString &text)
{
    setSizedText(ui_->Labadresse, text);
}

// The two navigation texts show at once, while the engine is still busy.
void TForm1::WebBrowser1BeforeNavigate2(const QString &address)
{
    setSizedText(ui_->Labadresse, address + kSuffixLoading);
    ui_->Labadresse->repaint();
}

void TForm1::WebBrowser1NavigateComplete2(const QString &address)
{
    setSizedText(ui_->Labadresse, address + kSuffixLoaded);
    ui_->Labadresse->repaint();
}

void TForm1::WebBrowser1CommandStateChange(int command, bool enable)
{
    if (command == WebBrowser::kNavigateForward)
        ui_->BtnSuivant->setEnabled(enable);
    else if (command == WebBrowser::kNavigateBack)
        ui_->BtnPrecedent->setEnabled(enable);
}

} // namespace lantrove
