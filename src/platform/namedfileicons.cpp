#include "platform/namedfileicons.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>

namespace lantrove {

namespace {

NamedFileIcons &sharedIcons()
{
    static NamedFileIcons icons;
    return icons;
}

class FileDialogWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // Shown before the event loop runs again: before the list's first names
    // come back from the toolkit's reading thread.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched))
                nameFileTypesOnly(*dialog);
        }
        return false;
    }
};

} // namespace

// Only a regular file is read by the toolkit: a folder, a link's target
// folder and a device are told from their kind alone.
QIcon NamedFileIcons::icon(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::icon(info);
    const QMimeType type = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    QIcon themed = QIcon::fromTheme(type.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(type.genericIconName());
    return themed.isNull() ? QFileIconProvider::icon(QFileIconProvider::File) : themed;
}

QString NamedFileIcons::type(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType type = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return type.comment().isEmpty() ? type.name() : type.comment();
}

void nameFileTypesOnly(QFileDialog &dialog)
{
    if (dialog.iconProvider() != &sharedIcons())
        dialog.setIconProvider(&sharedIcons());
}

void nameFileTypesOnlyInEveryDialog(QApplication &application)
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    application.installEventFilter(new FileDialogWatcher(&application));
}

} // namespace lantrove
