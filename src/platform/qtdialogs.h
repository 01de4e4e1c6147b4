#pragma once

#include "platform/dialogs.h"

class QWidget;

namespace lantrove {

// The real boxes and dialogs, on Qt Widgets.
class QtDialogs : public Dialogs {
public:
    QtDialogs(QString applicationTitle, QWidget *parent = nullptr);

    // Only swaps the bare pointer: this class does not learn of the widget's destruction, so pass
    // another widget or null first.
    void setParent(QWidget *parent) { parent_ = parent; }

    void showMessage(const QString &text) override;
    void showMessagePos(const QString &text, QPoint topLeft) override;
    bool confirm(const QString &text) override;
    void showError(const QString &text) override;
    std::optional<QString> openFile(FileDialogRequest &request) override;
    std::optional<QString> saveFile(FileDialogRequest &request) override;
    std::optional<QColor> chooseColor(const QColor &initial) override;
    bool choosePrinter(QPrinter &printer) override;
    std::optional<int> chooseItem(const QString &title, const QString &label,
                                  const QStringList &items) override;
    std::optional<QString> askText(const QString &title, const QString &label, const QString &text) override;

private:
    QString title_;
    QWidget *parent_;
};

} // namespace lantrove
