#pragma once

#include "capture/shownpage.h"

#include <QByteArray>
#include <QByteArrayView>

namespace lantrove {

// The most a Firefox file may decode to. Session stores of a few hundred tabs
// with long histories reach tens of megabytes.
constexpr qint64 kMaxMozLz4Decoded = 256 * 1024 * 1024;

// A decoded file, or why it is not one.
struct MozLz4Decoding {
    QByteArray bytes;
    ReadProblem problem = ReadProblem::none;
};

// Decodes Firefox's compressed file format: the magic "mozLz40\0", the decoded
// size (32 bits, little-endian), then one LZ4 block. A declared size above
// maxDecoded gives tooLarge; a wrong magic, a size that the block could not
// reach, or a damaged block gives notUnderstood. Never allocates more than
// maxDecoded, whatever the header says.
MozLz4Decoding decodeMozLz4(QByteArrayView file, qint64 maxDecoded = kMaxMozLz4Decoded);

} // namespace lantrove
