#include "platform/qtdialogs.h"

#include "platform/displaytext.h"
#include "platform/messagebox.h"
#include "platform/namedfileicons.h"
#include "platform/ownframe.h"
#include "platform/windowmanager.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include <utility>

namespace lantrove {

namespace {

// The platform's mask for every file, "*.*", matches names without a dot too.
QString dialogMasks(const QString &masks)
{
    // Qt separates masks by blanks: "*.htm;*.html" becomes "*.htm *.html".
    QStringList parts = masks.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &part : parts) {
        if (part == QLatin1StringView("*.*"))
            part = QStringLiteral("*");
    }
    return parts.join(QLatin1Char(' '));
}

QStringList nameFilters(const std::vector<FileFilter> &filters)
{
    QStringList names;
    // Qt reads the masks from the parentheses, as in "Pages (*.htm *.html)". Passing both
    // arguments in one call keeps a "%1" or "%2" inside a description from being replaced.
    for (const FileFilter &filter : filters)
        names << QStringLiteral("%1 (%2)").arg(filter.description, dialogMasks(filter.masks));
    return names;
}

// The filter the dialog shows: with the masks hidden it gives the
// description alone, which no entry of the list matches as it stands.
int shownFilterIndex(const QFileDialog &dialog, const std::vector<FileFilter> &filters)
{
    const QString shown = dialog.selectedNameFilter();
    const QStringList names = dialog.nameFilters();
    for (int i = 0; i < int(filters.size()); ++i) {
        // Both forms are compared, the full entry and the bare description. Of two filters with
        // the same description, the first is found.
        if ((i < names.size() && names[i] == shown) || filters[i].description == shown)
            return i;
    }
    return -1;
}

// A name holding a wildcard is no file name: it filters the list, as the
// platform's own dialogs do, and the dialog stays open.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Runs when the user confirms. A plain name goes on to Qt's own handling; one with "*" or "?"
    // changes what is listed and returns without closing the dialog.
    void accept() override
    {
        // The field is found by the object name Qt gives it. If it is missing, typed is empty and
        // holds no wildcard, so the function returns before nameEdit is used below.
        auto *nameEdit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = nameEdit ? nameEdit->text().trimmed() : QString();
        const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
        const QString name = typed.mid(slash + 1);
        if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) {
            QFileDialog::accept();
            return;
        }
        if (slash >= 0) {
            // A relative folder counts from the one being shown, an absolute one stays as typed.
            // If it does not exist, the mask applies to the current folder.
            const QString folder = QDir(directory()).absoluteFilePath(typed.left(slash + 1));
            if (QFileInfo(folder).isDir())
                setDirectory(folder);
        }
        // The masks go straight to the model behind the list, so the dialog's own choice of file
        // types is not altered.
        if (auto *model = findChild<QFileSystemModel *>())
            model->setNameFilters(name.split(QLatin1Char(';'), Qt::SkipEmptyParts));
        nameEdit->setText(name);
    }
};

// Centred on the screen, frame included, once it is sized to its text.
class ScreenCentredMessageBox : public QMessageBox {
public:
    template <typename... Arguments>
    explicit ScreenCentredMessageBox(Arguments &&...arguments)
        : QMessageBox(std::forward<Arguments>(arguments)...)
    {
        drawOwnFrameWhereToolkitWould(*this);
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        centreFrameOnScreen(*this);
    }
};

std::optional<QString> runFileDialog(QWidget *parent, FileDialogRequest &request,
                                     QFileDialog::AcceptMode mode)
{
    FileDialog dialog(parent, request.title, request.startPath);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Before the dialog goes to the last file's folder, which may be /proc.
    nameFileTypesOnly(dialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The descriptions already show their masks; Qt's own copy would repeat them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList names = nameFilters(request.filters);
    dialog.setNameFilters(names);
    if (request.filterIndex >= 0 && request.filterIndex < names.size())
        dialog.selectNameFilter(names[request.filterIndex]);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    request.fileName = chosen;
    if (const int shown = shownFilterIndex(dialog, request.filters); shown >= 0)
        request.filterIndex = shown;
    return chosen;
}

} // namespace

QtDialogs::QtDialogs(QString applicationTitle, QWidget *parent)
    : title_(std::move(applicationTitle)), parent_(parent)
{
}

void QtDialogs::showMessage(const QString &text)
{
    // The conversion comes first because MessageBox breaks lines at LF and would leave a CR inside
    // a row.
    MessageBox box(title_, displayText(text), parent_);
    box.exec();
}

void QtDialogs::showMessagePos(const QString &text, QPoint topLeft)
{
    MessageBox box(title_, displayText(text), parent_);
    // The position must be stored before exec(), which shows the box and so triggers the placing.
    box.placeFrameAt(topLeft);
    box.exec();
}

// Message texts may hold what came from a file or a web page: never rich text.
bool QtDialogs::confirm(const QString &text)
{
    ScreenCentredMessageBox box(QMessageBox::Warning, QStringLiteral("Avertissement"), displayText(text),
                                QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape and the window's close button count as "&Non", so dismissing the box gives false.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

// Centred on the screen like the other boxes: the toolkit's own place is
// off the middle by the frame, and shows before the main window does.
void QtDialogs::showError(const QString &text)
{
    ScreenCentredMessageBox box(QMessageBox::Critical, title_, displayText(text), QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtDialogs::openFile(FileDialogRequest &request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::saveFile(FileDialogRequest &request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptSave);
}

std::optional<QColor> QtDialogs::chooseColor(const QColor &initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent_);
    // QColorDialog reports a cancel as an invalid colour.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtDialogs::choosePrinter(QPrinter &printer)
{
    // The dialog works on the caller's printer itself, so the accepted settings need no copying
    // back.
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<int> QtDialogs::chooseItem(const QString &title, const QString &label,
                                         const QStringList &items)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(label));
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Wide enough for its longest item (a profile's folder), within the
    // screen; what the screen cannot hold is cut in the middle, never
    // scrolled sideways.
    if (auto *list = dialog.findChild<QListView *>()) {
        int widest = 0;
        for (const QString &item : items)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(item));
        const QScreen *screen = parent_ ? parent_->screen() : QGuiApplication::primaryScreen();
        const int room = screen ? screen->availableGeometry().width() * 9 / 10 - 60 : 1200;
        list->setMinimumWidth(std::min(widest + 2 * list->frameWidth() + 30, room));
        list->setTextElideMode(Qt::ElideMiddle);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const qsizetype chosen = items.indexOf(dialog.textValue());
    return chosen < 0 ? std::nullopt : std::optional(int(chosen));
}

std::optional<QString> QtDialogs::askText(const QString &title, const QString &label, const QString &text)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(label));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    // Room for a page's title as browsers show them.
    dialog.resize(std::max(dialog.sizeHint().width(), 480), dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

} // namespace lantrove
