#include "support/scripteddialogs.h"

#include <QPrinter>

namespace lantrove::testing {

void ScriptedDialogs::showMessage(const QString &text)
{
    shown.push_back({QStringLiteral("message"), text, {}});
    if (whileMessageShown)
        whileMessageShown(text);
}

void ScriptedDialogs::showMessagePos(const QString &text, QPoint topLeft)
{
    shown.push_back({QStringLiteral("messagePos"), text, topLeft});
}

bool ScriptedDialogs::confirm(const QString &text)
{
    shown.push_back({QStringLiteral("confirm"), text, {}});
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::showError(const QString &text)
{
    shown.push_back({QStringLiteral("error"), text, {}});
}

std::optional<QString> ScriptedDialogs::nextFile(const QString &kind, FileDialogRequest &request)
{
    shown.push_back({kind, request.title, {}});
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (answer)
        request.fileName = *answer;
    return answer;
}

std::optional<QString> ScriptedDialogs::openFile(FileDialogRequest &request)
{
    return nextFile(QStringLiteral("open"), request);
}

std::optional<QString> ScriptedDialogs::saveFile(FileDialogRequest &request)
{
    return nextFile(QStringLiteral("save"), request);
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor &initial)
{
    shown.push_back({QStringLiteral("color"), initial.name(), {}});
    colorRequests.push_back(initial);
    if (colorAnswers.empty())
        return std::nullopt;
    std::optional<QColor> answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer)
{
    shown.push_back({QStringLiteral("print"), {}, {}});
    if (printAnswers.empty())
        return false;
    const std::optional<QString> answer = printAnswers.front();
    printAnswers.pop_front();
    if (!answer)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*answer);
    return true;
}

QStringList ScriptedDialogs::textsOf(const QString &kind) const
{
    QStringList texts;
    for (const Shown &entry : shown) {
        if (entry.kind == kind)
            texts << entry.text;
    }
    return texts;
}

std::optional<int> ScriptedDialogs::chooseItem(const QString &, const QString &label,
                                               const QStringList &items)
{
    shown.push_back({QStringLiteral("choose"), label, {}});
    choiceRequests.push_back(items);
    if (choiceAnswers.empty())
        return std::nullopt;
    const std::optional<int> answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::askText(const QString &, const QString &label, const QString &text)
{
    shown.push_back({QStringLiteral("text"), label, {}});
    textRequests.push_back(text);
    if (textAnswers.empty())
        return std::nullopt;
    const std::optional<QString> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
}

} // namespace lantrove::testing
