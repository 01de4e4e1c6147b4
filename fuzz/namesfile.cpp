// The names file as start-up reads it and a close writes it, through the
// program's own file functions: damaged exactly when the bytes are not
// UTF-8, else each name clean and each address keyed as the lists give it
// back, and what is written reads back the same.
#include "check.h"
#include "check_files.h"
#include "model/addressnames.h"
#include "platform/error.h"
#include "storage/cp1252.h"
#include "storage/linefile.h"
#include "storage/namesfile.h"

#include <QStringDecoder>

using namespace lantrove;

namespace {

// UTF-8 by the plain rule, written apart from the program's decoder: no
// overlong form, no half of a pair, nothing beyond U+10FFFF.
bool isUtf8(const std::string &text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        size_t length = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool keptAsRead(const NameTable &names)
{
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const QString &address = it.key();
        const QString &name = it.value();
        if (name.isEmpty() || name != cleanName(name) || name != storedName(name) || name.size() > kMaxNameLength)
            return false;
        if (address.isEmpty() || address != namesKey(address))
            return false;
        for (const QChar c : address) {
            if (c == u'\r' || c == u'\n' || !cp1252::holds(c))
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);
    const QString path = fuzzing::layFile("noms.txt", bytes);
    const std::optional<NameTable> parsed = parseNames(bytes);
    std::optional<NameTable> read;
    try {
        read = readNamesFile(path);
    } catch (const Error &) {
    }
    FUZZ_CHECK(read == parsed);
    FUZZ_CHECK(parsed.has_value() == isUtf8(fuzzing::toStd(withoutByteOrderMark(bytes).toByteArray())));
    if (!parsed)
        return 0;
    FUZZ_CHECK(keptAsRead(*parsed));

    // Each line with a tab, a name left once stored and an address gives
    // that address a name; the last such line of an address wins.
    NameTable expected;
    for (const std::string &line : fuzzing::referenceLines(bytes)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const QString name = storedName(QString::fromUtf8(line.data(), qsizetype(tab)));
        // A mark after the tab is part of the address.
        const std::string rest = line.substr(tab + 1);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        const QString decoded = decoder.decode(QByteArrayView(rest.data(), qsizetype(rest.size())));
        const QString address = namesKey(decoded);
        if (!name.isEmpty() && !address.isEmpty())
            expected.insert(address, name);
    }
    FUZZ_CHECK(*parsed == expected);

    // Written at close: one line per name, each ended by CR LF, read back
    // the same.
    writeNamesFile(path, *parsed, {});
    const QByteArray written = fuzzing::bytesOfFile(path);
    FUZZ_CHECK(written == formatNames(*parsed));
    FUZZ_CHECK(written.count("\r\n") == parsed->size() && written.count('\r') == parsed->size() &&
               written.count('\n') == parsed->size());
    FUZZ_CHECK(readNamesFile(path) == *parsed);
    return 0;
}
