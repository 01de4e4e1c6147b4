#include "platform/standarderrordialogs.h"

#include <cstdio>

namespace lantrove {

StandardErrorDialogs::StandardErrorDialogs(QString applicationTitle) : title_(std::move(applicationTitle)) {}

// One line per box line: "\r" breaks a box's text.
void StandardErrorDialogs::write(const QString &text) const
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QByteArray line = (title_ + QLatin1String(" : ") + shown + u'\n').toLocal8Bit();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}

void StandardErrorDialogs::showMessage(const QString &text)
{
    write(text);
}

void StandardErrorDialogs::showMessagePos(const QString &text, QPoint)
{
    write(text);
}

bool StandardErrorDialogs::confirm(const QString &text)
{
    write(text);
    return false;
}

void StandardErrorDialogs::showError(const QString &text)
{
    write(text);
}

std::optional<QString> StandardErrorDialogs::openFile(FileDialogRequest &)
{
    return std::nullopt;
}

std::optional<QString> StandardErrorDialogs::saveFile(FileDialogRequest &)
{
    return std::nullopt;
}

std::optional<QColor> StandardErrorDialogs::chooseColor(const QColor &)
{
    return std::nullopt;
}

bool StandardErrorDialogs::choosePrinter(QPrinter &)
{
    return false;
}

} // namespace lantrove
