#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace lantrove {

// How long a drag source is waited for: the toolkit's own bound on X11.
inline constexpr int kDragSourceBoundMs = 5000;

// The data of a format of the drop under way from another program, as that
// program sends it. Qt on X11 hides some formats behind others (it offers a
// text/x-moz-url as a text/uri-list of its first link only); this asks the
// source itself. Empty when the source does not offer the format or the
// platform is not X11; nothing when the source does not answer within the
// bound.
std::optional<QByteArray> rawDropData(const QString &format);

// Counts the drags from other programs that entered the program's windows,
// where the platform tells (X11): the same number for the whole of one drag,
// however many controls it crosses. Nothing where the platform does not tell.
std::optional<quint64> outsideDragNumber();

} // namespace lantrove
