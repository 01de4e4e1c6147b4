/*
 * Answers for a user who is not there: the message calls and confirm() go through write(), which
 * puts one titled text on stderr, while the file, colour and printer questions print nothing and
 * return an empty or false answer at once.
 */
#include "platform/standarderrordialogs.h"

#include <cstdio>

namespace lantrove {

StandardErrorDialogs::StandardErrorDialogs(QString applicationTitle)
    : title_(std::move(applicationTitle))
{
}

// A box's line breaks ("\r") become the output's own.
void StandardErrorDialogs::write(const QString &text) const
{
    QString line = title_ + QStringLiteral(" : ") + text;
    // The pairs go first: the next replacement alone would turn "a\r\nb" into two line breaks.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

void StandardErrorDialogs::showMessage(const QString &text) { write(text); }

void StandardErrorDialogs::showMessagePos(const QString &text, QPoint) { write(text); }

bool StandardErrorDialogs::confirm(const QString &text)
{
    // The output shows the fixed answer beside its question.
    write(text + QStringLiteral(" (non)"));
    return false;
}

void StandardErrorDialogs::showError(const QString &text) { write(text); }

std::optional<QString> StandardErrorDialogs::openFile(FileDialogRequest &) { return std::nullopt; }

std::optional<QString> StandardErrorDialogs::saveFile(FileDialogRequest &) { return std::nullopt; }

std::optional<QColor> StandardErrorDialogs::chooseColor(const QColor &) { return std::nullopt; }

bool StandardErrorDialogs::choosePrinter(QPrinter &) { return false; }

} // namespace lantrove
