#pragma once

#include "platform/dialogs.h"

namespace lantrove {

// Boxes for a time when no one can answer them (the session ending): their
// texts go to the standard error output, every question is answered "&Non"
// and every dialog cancelled.
class StandardErrorDialogs : public Dialogs {
public:
    explicit StandardErrorDialogs(QString applicationTitle);

    void showMessage(const QString &text) override;
    void showMessagePos(const QString &text, QPoint topLeft) override;
    bool confirm(const QString &text) override;
    void showError(const QString &text) override;
    std::optional<QString> openFile(FileDialogRequest &request) override;
    std::optional<QString> saveFile(FileDialogRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    bool choosePrinter(QPrinter &printer) override;

private:
    void write(const QString &text) const;

    QString title_;
};

} // namespace lantrove
