#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

class QPrinter;

namespace lantrove {

// A file-type filter: its description and its masks ("*.htm;*.html").
struct FileFilter {
    QString description;
    QString masks;
};

// What an open or save dialog is shown with; the dialog may update fileName
// and filterIndex so that the next showing starts from the last choice.
struct FileDialogRequest {
    QString title;
    QString startPath;
    QString fileName;
    std::vector<FileFilter> filters;
    int filterIndex = 0;
};

// Every modal box and common dialog of the program. The window reaches them
// only through this seam, so tests answer them from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A plain message: application title, no icon, one "OK", centred.
    virtual void showMessage(const QString &text) = 0;
    // The same with its top left corner at a fixed screen position.
    virtual void showMessagePos(const QString &text, QPoint topLeft) = 0;
    // A warning titled "Avertissement" with "&Oui" (default) and "&Non"
    // (Escape); true only for "&Oui".
    virtual bool confirm(const QString &text) = 0;
    // The top-level error box: application title, error icon, one "OK".
    virtual void showError(const QString &text) = 0;

    // The chosen file's full path, or nothing when cancelled.
    virtual std::optional<QString> openFile(FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFile(FileDialogRequest &request) = 0;
    // The confirmed colour, or nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &initial) = 0;
    // The print dialog, which sets up the printer; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer) = 0;
    // A choice among items, the first one preselected: the index chosen,
    // or nothing when cancelled (the default: nobody to ask).
    virtual std::optional<int> chooseItem(const QString &title, const QString &label,
                                          const QStringList &items)
    {
        (void)title, (void)label, (void)items;
        return std::nullopt;
    }
    // A line of text to type, shown with its current text selected: the
    // text confirmed, or nothing when cancelled (the default: nobody to ask).
    virtual std::optional<QString> askText(const QString &title, const QString &label, const QString &text)
    {
        (void)title, (void)label, (void)text;
        return std::nullopt;
    }
};

} // namespace lantrove
