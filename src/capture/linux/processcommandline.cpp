#include "capture/linux/processcommandline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lantrove {

QStringList nulSeparated(const QByteArray &bytes)
{
    QStringList items;
    for (const QByteArray &item : bytes.split('\0')) {
        if (!item.isEmpty())
            items.append(QFile::decodeName(item));
    }
    return items;
}

QStringList processArguments(const QByteArray &commandLine)
{
    QStringList arguments = nulSeparated(commandLine);
    if (arguments.size() == 1 && arguments.first().contains(u' '))
        arguments = arguments.first().split(u' ', Qt::SkipEmptyParts);
    return arguments;
}

std::optional<QString> switchValue(const QStringList &arguments, QStringView name, const QString &base)
{
    std::optional<QString> value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QStringView argument(arguments[i]);
        if (argument == u"--")
            break;
        if (argument.startsWith(u"--"))
            argument = argument.mid(2);
        else if (argument.startsWith(u'-'))
            argument = argument.mid(1);
        else
            continue;
        if (!argument.startsWith(name) || !argument.mid(name.size()).startsWith(u'='))
            continue;
        QString words = argument.mid(name.size() + 1).toString();
        value = words;
        for (qsizetype j = i + 1; j < arguments.size() && !arguments[j].startsWith(u'-'); ++j) {
            words += u' ' + arguments[j];
            if (QFileInfo(QDir(base).absoluteFilePath(words)).isDir())
                value = words;
        }
    }
    return value;
}

} // namespace lantrove
