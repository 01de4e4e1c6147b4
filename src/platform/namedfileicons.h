#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

class QApplication;
class QFileDialog;

namespace lantrove {

// The icons and type names of a file dialog's list, told from the names
// alone. The toolkit's own provider reads a file's first bytes to tell its
// type, on the window's thread: a file that never answers a read (/proc/kmsg,
// a pipe behind a regular name, a hung network mount) froze the window for good.
class NamedFileIcons : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
    using QFileIconProvider::icon;

private:
    QMimeDatabase types_;
};

// Gives a dialog the provider above (one for the whole program).
void nameFileTypesOnly(QFileDialog &dialog);

// Does the same for every file dialog the toolkit opens by itself, such as
// the print dialog's choice of a file, as each one is shown. Once per program.
void nameFileTypesOnlyInEveryDialog(QApplication &application);

} // namespace lantrove
