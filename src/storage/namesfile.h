#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

namespace lantrove {

inline constexpr const char *kNamesFileName = "noms.txt";

// The name of each address (the key, see namesKey), as the names file holds
// them.
using NameTable = QHash<QString, QString>;

// The address as the list files give it back at the next start: they are
// Windows-1252, so a character without a form there comes back as "?", and a
// line break inside as "%0D" or "%0A". A name kept under this key finds its
// address again after a restart.
QString namesKey(const QString &address);

// The name as the file gives it back: cleaned (cleanName), then as UTF-8
// reads it, which drops a mark first on a line.
QString storedName(QStringView name);

// From the file's bytes (UTF-8, a leading mark skipped, lines as forEachLine
// cuts them): each line "<name>TAB<address>" names the address; the name is
// stored (storedName), the address is everything after the first tab, as a
// key. Lines without a tab, with an empty name or address are skipped; a
// later line for the same address wins. Nothing when the bytes are not
// UTF-8: the file is damaged, and none of it is taken.
std::optional<NameTable> parseNames(QByteArrayView bytes);

struct FileStamp;
struct LineFileWrite;

// The same from the file, read in pieces. Throws Error::cannotOpen(path)
// when it cannot be read, Error::damagedFile(path) when it is not UTF-8.
NameTable readNamesFile(const QString &path, FileStamp *stamp = nullptr);

// The file's bytes: one line per name, "<name>TAB<address>" in UTF-8 ended
// by CR LF, sorted by address so that the file changes no more than the
// names do.
QByteArray formatNames(const NameTable &names);

// Three-way merge for a file that changed on disk while the program held it:
// an address whose name we changed since base (given, changed or taken away)
// takes ours, any other theirs.
NameTable mergeNames(const NameTable &base, const NameTable &theirs, const NameTable &ours);

// How many of had's names are gone or different in kept.
qsizetype namesDropped(const NameTable &had, const NameTable &kept);

// Replaces the file, with the errors of writeLineFile.
void writeNamesFile(const QString &path, const NameTable &names, const LineFileWrite &how);

} // namespace lantrove
