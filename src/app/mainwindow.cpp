#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/onelineedits.h"
#include "app/pagecontrols.h"
#include "app/sizedlabel.h"
#include "app/windowpictures.h"
#include "browser/webbrowser.h"
#include "dragdrop/widgets/dragdrop.h"
#include "model/maker.h"
#include "platform/guard.h"
#include "platform/ownframe.h"
#include "platform/windowmanager.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QScreen>

namespace lantrove {

TForm1::TForm1(ProgramLocation location, Dialogs &dialogs, ExternalBrowser &externalBrowser,
               QWidget *parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()), location_(std::move(location)),
      dialogs_(dialogs), externalBrowser_(externalBrowser)
{
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kDesignedSize);
    drawOwnFrameWhereToolkitWould(*this, [this](int height) { makeRoomForTitleBar(height); });

    applyWindowPictures(*this);
    hidePage(*ui_->PageControl1, ui_->TabSheet2);
    keepPagesForTheProgram(*ui_->PageControl2);
    keepEditsOnOneLine(*this);
    keepEditsToTheSettingsFile({ui_->Edit1, ui_->editperso1, ui_->editperso2});
    ui_->StaticText3->setText(QString::fromUtf8(kMakerCredit));
    ui_->StaticText4->setText(QString::fromUtf8(kMakerAddress));
    keyboardButtons_ = std::make_unique<KeyboardButtons>(ui_->BtnValider, ui_->BtnViderliste);

    resolveCategoryControls();
    wireCaptureList();
    wireCategories();
    wireExportPanel();
    wireLayoutAndHelp();
    wireCapturePage();
    wireBrowserPage();
    wireAddressMenus();
    wireUndo();
    FormCreate();
}

TForm1::~TForm1()
{
    abandonImport();
    waitForReader();
}

void TForm1::drawOwnTitleBar()
{
    drawOwnFrame(*this, [this](int height) { makeRoomForTitleBar(height); });
}

// The controls stand where the layouts put them within their parent: they
// all move, as they are, into one widget below the title bar.
void TForm1::makeRoomForTitleBar(int height)
{
    if (contents_)
        return;
    contents_ = new QWidget(this);
    contents_->setObjectName(QStringLiteral("contents"));
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == contents_ || child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        child->setParent(contents_);
        child->setHidden(hidden);
    }
    titleBarHeight_ = height;
    const QSize size = this->size() + QSize(0, height);
    if (minimumSize() == maximumSize())
        setFixedSize(size);
    else
        resize(size);
    contents_->setGeometry(0, height, width(), this->height() - height);
    contents_->show();
}

void TForm1::resolveCategoryControls()
{
    for (std::size_t row = 0; row < kCategories.size(); ++row) {
        const Category &category = kCategories[row];
        CategoryControls &controls = categories_[row];
        controls.list = findChild<AddressListView *>(QLatin1StringView(category.list));
        controls.button = findChild<QPushButton *>(QLatin1StringView(category.button));
        controls.page = findChild<QWidget *>(QLatin1StringView(category.page));
        Q_ASSERT(controls.list && controls.button && controls.page);
        controls.list->setNames(&names_);
    }
    ui_->ListBox1->setNames(&names_);
}

// Start-up: every step runs, even when an earlier one failed to load its file.
void TForm1::FormCreate()
{
    runGuarded(dialogs_, [this] { ChargerFavoris(); });
    runGuarded(dialogs_, [this] { Connection(); });
    ui_->PageControl1->setCurrentWidget(ui_->TabSheet1);
    showCategory(kStartCategory);
    ui_->BtnEnregHtml->setEnabled(false);
    runGuarded(dialogs_, [this] { ChargerUrl(); });
    runGuarded(dialogs_, [this] { ChargerNoms(); });
    runGuarded(dialogs_, [this] { LireReglages(); });
    setSizedText(ui_->StaticText1, QStringLiteral("rubrique ") + ui_->editperso1->text());
    setSizedText(ui_->StaticText2, QStringLiteral("rubrique ") + ui_->editperso2->text());
    for (QWidget *beacon : {ui_->borne1, ui_->borne2, ui_->borne3, ui_->borne4, ui_->borne5})
        beacon->setVisible(true);
}

// Shut-down: the first step that fails stops the sequence and keeps the
// window open; the next close runs it all again.
bool TForm1::FormClose() { return saveFiles(dialogs_); }

bool TForm1::saveFiles(Dialogs &boxes)
{
    closeReports_ = &boxes;
    const bool saved = runGuarded(boxes, [this] {
        SauverFavoris();
        EcrireReglages();
        SauverUrl();
        SauverNoms();
    });
    closeReports_ = &dialogs_;
    return saved;
}

void TForm1::takeDrops(QWidget *target, std::function<bool(const QString &)> accept,
                       std::function<void(const QString &)> drop,
                       std::function<void(const QStringList &)> outside)
{
    // Only the drop runs through the guard; accept is handed over as it is.
    makeDropTarget(target, std::move(accept), [this, drop = std::move(drop)](const QString &source) {
        runGuarded(dialogs_, [&] { drop(source); });
    });
    if (outside)
        takeOutsideDrops(target, std::move(outside));
}

void TForm1::takeOutsideDrops(QWidget *target, std::function<void(const QStringList &)> drop)
{
    lantrove::takeOutsideDrops(target, [this, drop = std::move(drop)](const DroppedAddresses &dropped) {
        runGuarded(dialogs_, [&] {
            drop(dropped.addresses);
            outsideDropNamesArrived(dropped.names);
        });
    });
}

// The shown category: its page, and its button alone underlined.
void TForm1::showCategory(int row)
{
    ui_->PageControl2->setCurrentWidget(categories_[row].page);
    for (int other = 0; other < int(kCategories.size()); ++other) {
        // Changes a copy of the button's own font, so that its face and size stay as they are.
        QFont font = categories_[other].button->font();
        font.setUnderline(other == row);
        categories_[other].button->setFont(font);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing now would save the lists before the page's links or the
    // captured address reach them: the close is kept for when the wait ends.
    if (waitingForLinks_ || capturing()) {
        closeAfterWait_ = true;
        event->ignore();
        return;
    }
    // An import is not waited for: the lists are saved as they stand.
    abandonImport();
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TForm1::keyPressEvent(QKeyEvent *event)
{
    // Escape during an import cancels it, wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && importing()) {
        abandonImport();
        return;
    }
    if (keyboardButtons_->handle(event, focusWidget()))
        return;
    QWidget::keyPressEvent(event);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show centres the window; later ones leave it where the user put it.
    if (centred_)
        return;
    centred_ = true;
    centreFrameOnScreen(*this);
}

} // namespace lantrove
