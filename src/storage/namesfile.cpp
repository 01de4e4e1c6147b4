#include "storage/namesfile.h"

#include "model/addressnames.h"
#include "platform/error.h"
#include "storage/cp1252.h"
#include "storage/linefile.h"

#include <QBuffer>
#include <QStringDecoder>
#include <algorithm>

namespace lantrove {

namespace {

// Each line on its own: a mark first on a line (files joined end to end)
// is no part of the name, as none is of the first one.
std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// False when the line is not UTF-8.
bool addLine(NameTable &names, QByteArrayView line)
{
    const std::optional<QString> text = fromUtf8(line);
    if (!text)
        return false;
    const qsizetype tab = text->indexOf(u'\t');
    if (tab < 0)
        return true;
    QString name = storedName(QStringView(*text).first(tab));
    QString address = namesKey(text->sliced(tab + 1));
    if (!name.isEmpty() && !address.isEmpty())
        names.insert(std::move(address), std::move(name));
    return true;
}

QStringList sortedAddresses(const NameTable &names)
{
    QStringList addresses = names.keys();
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

void writeNames(LineWriter &file, const NameTable &names)
{
    for (const QString &address : sortedAddresses(names)) {
        // Whoever filled the table, a line stays one line of two fields.
        const QString name = storedName(names.value(address));
        const QString key = namesKey(address);
        if (name.isEmpty() || key.isEmpty())
            continue;
        file.append(name.toUtf8());
        file.append("\t");
        file.append(key.toUtf8());
        file.append("\r\n");
    }
}

} // namespace

QString namesKey(const QString &address)
{
    // Nearly every address comes back as it stands, and is not copied.
    if (std::all_of(address.begin(), address.end(),
                    [](QChar c) { return c != u'\r' && c != u'\n' && cp1252::holds(c); }))
        return address;
    QByteArray line;
    appendLine(line, address);
    line.chop(2);
    return cp1252::decode(line);
}

QString storedName(QStringView raw)
{
    // Half of a pair becomes what a read gives for it, and each mark first
    // goes, with the blanks it leaves.
    QString name = cleanName(raw);
    for (;;) {
        QString back = cleanName(QString::fromUtf8(name.toUtf8()));
        if (back == name)
            return name;
        name = std::move(back);
    }
}

std::optional<NameTable> parseNames(QByteArrayView bytes)
{
    NameTable names;
    bool damaged = false;
    forEachLine(bytes, [&](QByteArrayView line, QByteArrayView) {
        if (!damaged && !addLine(names, line))
            damaged = true;
    });
    if (damaged)
        return std::nullopt;
    return names;
}

NameTable readNamesFile(const QString &path, FileStamp *stamp)
{
    NameTable names;
    forEachLineOfFile(
        path,
        [&](QByteArrayView line) {
            if (!addLine(names, line))
                throw Error::damagedFile(path);
        },
        256 * 1024, stamp);
    return names;
}

QByteArray formatNames(const NameTable &names)
{
    return linesInMemory([&](LineWriter &writer) { writeNames(writer, names); });
}

NameTable mergeNames(const NameTable &base, const NameTable &theirs, const NameTable &ours)
{
    NameTable merged;
    const auto take = [&](const QString &address) {
        const NameTable &side = ours.value(address) != base.value(address) ? ours : theirs;
        const auto found = side.constFind(address);
        if (found != side.cend())
            merged.insert(address, *found);
    };
    // Each address is decided by its three names alone.
    for (const NameTable *table : {&base, &theirs, &ours}) {
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            take(it.key());
    }
    return merged;
}

qsizetype namesDropped(const NameTable &had, const NameTable &kept)
{
    qsizetype dropped = 0;
    for (auto it = had.cbegin(); it != had.cend(); ++it)
        dropped += kept.value(it.key()) != it.value();
    return dropped;
}

void writeNamesFile(const QString &path, const NameTable &names, const LineFileWrite &how)
{
    writeLineFileWith(
        path, [&names](LineWriter &file) { writeNames(file, names); }, how);
}

} // namespace lantrove
