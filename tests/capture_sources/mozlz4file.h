#pragma once

// Files in Firefox's compressed format, for the tests.

#include <QByteArray>
#include <QtEndian>
#include <lz4.h>

namespace lantrove::testing {

inline QByteArray lz4Block(const QByteArray &bytes)
{
    QByteArray block(LZ4_compressBound(int(bytes.size())), Qt::Uninitialized);
    block.resize(LZ4_compress_default(bytes.constData(), block.data(), int(bytes.size()),
                                      int(block.size())));
    return block;
}

inline QByteArray sizeField(quint32 size)
{
    QByteArray field(4, Qt::Uninitialized);
    qToLittleEndian(size, field.data());
    return field;
}

// The magic, the declared size, the block.
inline QByteArray mozLz4(const QByteArray &block, quint32 declared)
{
    return QByteArray("mozLz40\0", 8) + sizeField(declared) + block;
}

inline QByteArray mozLz4(const QByteArray &bytes)
{
    return mozLz4(lz4Block(bytes), quint32(bytes.size()));
}

} // namespace lantrove::testing
