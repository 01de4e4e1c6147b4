#include "platform/desktopentry.h"

#include <QFile>

namespace lantrove {

namespace {

QString unescaped(QStringView value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default: out += u'\\'; out += next; // the Exec quoting's own escapes
        }
    }
    return out;
}

// Splits an Exec line: blanks separate arguments; inside double quotes a
// backslash keeps the next character. Each argument comes with whether it
// was quoted, where field codes are not replaced.
std::optional<std::vector<std::pair<QString, bool>>> split(QStringView line)
{
    std::vector<std::pair<QString, bool>> words;
    QString word;
    bool inWord = false, quoted = false, inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == u'"')
                inQuotes = false;
            else if (c == u'\\' && i + 1 < line.size())
                word += line[++i];
            else
                word += c;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord)
                words.emplace_back(word, quoted);
            word.clear();
            inWord = quoted = false;
        } else if (c == u'"') {
            inWord = quoted = inQuotes = true;
        } else {
            inWord = true;
            word += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inWord)
        words.emplace_back(word, quoted);
    return words;
}

} // namespace

std::optional<DesktopEntry> readDesktopEntry(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    DesktopEntry entry;
    bool inGroup = false, seen = false;
    const QList<QByteArray> lines = in.readAll().split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line == QLatin1StringView("[Desktop Entry]");
            seen = seen || inGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = unescaped(QStringView(line).mid(equals + 1).trimmed());
        if (key == u"Name") entry.name = value;
        else if (key == u"Exec") entry.exec = value;
        else if (key == u"TryExec") entry.tryExec = value;
        else if (key == u"Icon") entry.icon = value;
        else if (key == u"Path") entry.path = value;
        else if (key == u"Type") entry.type = value;
        else if (key == u"Hidden") entry.hidden = value == u"true";
    }
    return seen ? std::optional(entry) : std::nullopt;
}

std::optional<DesktopCommand> commandFor(const DesktopEntry &entry, const QString &entryFile, const QUrl &url)
{
    const auto words = split(entry.exec);
    if (!words || words->empty())
        return std::nullopt;
    const QString address = url.toString(QUrl::FullyEncoded);
    const QString file = url.isLocalFile() ? url.toLocalFile() : address;
    bool given = false;
    QStringList arguments;
    for (const auto &[word, quoted] : *words) {
        if (quoted) {
            arguments << word;
            continue;
        }
        if (word == u"%i") {
            if (!entry.icon.isEmpty())
                arguments << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString out;
        bool dropped = false;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 == word.size()) {
                out += word[i];
                continue;
            }
            const QChar code = word[++i];
            switch (code.unicode()) {
            case 'u': case 'U': out += address; given = true; break;
            case 'f': case 'F': out += file; given = true; break;
            case 'c': out += entry.name; break;
            case 'k': out += entryFile; break;
            case '%': out += u'%'; break;
            default: dropped = true; // %d, %D, %n, %N, %v, %m and unknown codes
            }
        }
        if (!(dropped && out.isEmpty()))
            arguments << out;
    }
    if (!given)
        arguments << address;
    const QString program = arguments.takeFirst();
    return DesktopCommand{program, arguments, entry.path};
}

} // namespace lantrove
