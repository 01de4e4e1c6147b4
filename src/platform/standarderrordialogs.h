#pragma once

#include "platform/dialogs.h"

namespace lantrove {

// Boxes for when nobody is there to answer them (the session is ending):
// their texts go to the standard error output, each after the application's
// title, and every question gets the answer that does nothing.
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
