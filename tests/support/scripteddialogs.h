#pragma once

#include "platform/dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>

namespace lantrove::testing {

// Dialogs that answer from a script and record what the window showed.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "messagePos", "confirm", "error", "open", "save", "color", "print", "choose", "text"
        QString text;
        QPoint position;
    };

    // Answers given in order; when a queue runs dry, confirmations say "&Non"
    // and file and colour dialogs are cancelled.
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    // A print answer is the PDF file that the printer writes to.
    std::deque<std::optional<QString>> printAnswers;
    // A choice is the index of the item chosen; nothing cancels.
    std::deque<std::optional<int>> choiceAnswers;
    // A typed text; nothing cancels. textRequests keeps the text offered.
    std::deque<std::optional<QString>> textAnswers;
    QStringList textRequests;

    // Runs while a message box is open, as a signal or a session's save
    // that comes in the box's own event loop would.
    std::function<void(const QString &text)> whileMessageShown;

    std::vector<Shown> shown;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<QColor> colorRequests;
    std::vector<QStringList> choiceRequests; // the items offered

    QStringList errors() const { return textsOf(QStringLiteral("error")); }
    QStringList messages() const { return textsOf(QStringLiteral("message")); }
    QStringList confirmations() const { return textsOf(QStringLiteral("confirm")); }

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
    QStringList textsOf(const QString &kind) const;
    std::optional<QString> nextFile(const QString &kind, FileDialogRequest &request);
};

} // namespace lantrove::testing
