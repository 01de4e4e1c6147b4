// The settings file as read at start-up and rewritten at close, and the
// colour number of "Couleur Visuelle".
#include "check.h"
#include "storage/cp1252.h"
#include "storage/inifile.h"
#include "storage/linefile.h"
#include "storage/settings.h"

#include <charconv>
#include <limits>

using namespace lantrove;

namespace {

// A value as a read gives it back: blanks (space, tab) around it dropped, one
// pair of matching quotes dropped, at most 2047 characters.
QString asRead(const QString &written)
{
    qsizetype begin = 0;
    qsizetype end = written.size();
    const auto blank = [&](qsizetype i) { return written[i] == u' ' || written[i] == u'\t'; };
    while (begin < end && blank(begin))
        ++begin;
    while (end > begin && blank(end - 1))
        --end;
    QString value = written.mid(begin, end - begin);
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return value.left(IniFile::kMaxValueLength);
}

// The colour number by the rule, on std::from_chars rather than the
// program's own digit loop.
std::optional<qint32> referenceNumber(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    const std::string s = text.toStdString();
    std::string_view digits = s;
    int base = 10;
    if (s.size() > 2 && (s.starts_with("0x") || s.starts_with("0X"))) {
        digits.remove_prefix(2);
        base = 16;
    } else if (s.starts_with('$')) {
        digits.remove_prefix(1);
        base = 16;
    }
    if (base == 16) {
        // from_chars would take a sign; the rule does not.
        if (digits.empty() || digits.front() == '-' || digits.front() == '+')
            return std::nullopt;
        quint32 value = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value, 16);
        if (error != std::errc() || end != digits.end())
            return std::nullopt;
        return qint32(value);
    }
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.front() == '-' || digits.front() == '+')
        return std::nullopt;
    quint64 magnitude = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), magnitude, 10);
    if (error != std::errc() || end != digits.end())
        return std::nullopt;
    if (magnitude > quint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0))
        return std::nullopt;
    return qint32(negative ? -qint64(magnitude) : qint64(magnitude));
}

bool sameAsRead(const Settings &read, const Settings &written)
{
    return read.pageTitle == asRead(written.pageTitle) &&
           read.pageColor == asRead(written.pageColor) &&
           read.swatchColor == written.swatchColor &&
           read.perso1Edit == asRead(written.perso1Edit) &&
           read.perso2Edit == asRead(written.perso2Edit) &&
           read.perso1Title == asRead(written.perso1Title) &&
           read.perso2Title == asRead(written.perso2Title);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);

    // The whole input as a colour text.
    const QString text = cp1252::decode(bytes);
    FUZZ_CHECK(IniFile::parseInteger(text) == referenceNumber(text));

    // Read untouched, the file gives back its own bytes, but for a leading
    // byte-order mark, which is never written.
    IniFile file = IniFile::fromBytes(bytes);
    FUZZ_CHECK(file.toBytes() == withoutByteOrderMark(bytes));

    const qint32 buttonFace = qint32(0x8000000F);
    const Settings settings = readSettings(file, buttonFace);
    for (const QString *value : {&settings.pageTitle, &settings.pageColor, &settings.perso1Edit,
                                 &settings.perso2Edit, &settings.perso1Title,
                                 &settings.perso2Title})
        FUZZ_CHECK(value->size() <= IniFile::kMaxValueLength);

    // Written at close and read at the next start: each value as a read of
    // what was written, the colour exactly; a second close changes nothing.
    writeSettings(file, settings);
    const QByteArray closed = file.toBytes();
    IniFile next = IniFile::fromBytes(closed);
    FUZZ_CHECK(next.toBytes() == closed);
    FUZZ_CHECK(sameAsRead(readSettings(next, 0), settings));
    writeSettings(next, settings);
    FUZZ_CHECK(next.toBytes() == closed);
    return 0;
}
