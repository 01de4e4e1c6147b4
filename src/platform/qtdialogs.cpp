#include "platform/qtdialogs.h"

#include "platform/displaytext.h"
#include "platform/messagebox.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

namespace lantrove {

namespace {

QString filterString(const std::vector<FileFilter> &filters)
{
    QStringList parts;
    for (const FileFilter &filter : filters) {
        QString masks = filter.masks;
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        parts << QStringLiteral("%1 (%2)").arg(filter.description, masks);
    }
    return parts.join(QStringLiteral(";;"));
}

std::optional<QString> runFileDialog(QWidget *parent, FileDialogRequest &request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, request.startPath);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The descriptions already show their masks; Qt's own copy would repeat them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QString filters = filterString(request.filters);
    dialog.setNameFilter(filters);
    const QStringList names = dialog.nameFilters();
    if (request.filterIndex >= 0 && request.filterIndex < names.size())
        dialog.selectNameFilter(names[request.filterIndex]);
    dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString chosen = dialog.selectedFiles().constFirst();
    request.fileName = chosen;
    request.filterIndex = int(names.indexOf(dialog.selectedNameFilter()));
    return chosen;
}

} // namespace

QtDialogs::QtDialogs(QString applicationTitle, QWidget *parent)
    : title_(std::move(applicationTitle)), parent_(parent)
{
}

void QtDialogs::showMessage(const QString &text)
{
    MessageBox box(title_, displayText(text), parent_);
    box.exec();
}

void QtDialogs::showMessagePos(const QString &text, QPoint topLeft)
{
    MessageBox box(title_, displayText(text), parent_);
    box.placeFrameAt(topLeft);
    box.exec();
}

// Message texts may hold what came from a file or a web page: never rich text.
bool QtDialogs::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Avertissement"), displayText(text),
                    QMessageBox::NoButton, parent_);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::showError(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title_, displayText(text), QMessageBox::Ok, parent_);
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
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtDialogs::choosePrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent_);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lantrove
