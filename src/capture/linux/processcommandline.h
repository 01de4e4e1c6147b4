#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace lantrove {

// The items of a zero-separated /proc list (cmdline, environ), empty ones
// left out.
QStringList nulSeparated(const QByteArray &bytes);

// The arguments of a process from its /proc command line. A browser that
// renames its process (Chromium does, once it has a session bus) leaves one
// string joined by spaces: that one is split at its spaces.
QStringList processArguments(const QByteArray &commandLine);

// The value of a switch ("--name=value" or "-name=value", the last one
// wins, none after a lone "--"). In a command line split at its spaces the
// value may go on over the next words: the longest run of them naming a
// folder that exists (relative ones from base) is taken.
std::optional<QString> switchValue(const QStringList &arguments, QStringView name,
                                   const QString &base = {});

} // namespace lantrove
