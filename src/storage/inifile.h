#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lantrove {

// A settings file in the INI form, read and written the way the classic
// profile functions do: "[Section]" lines open sections, "key=value" lines
// give values. Names are found whatever their letter case and the blanks
// around them; writing a value leaves every other line as it was.
class IniFile {
public:
    // The longest value a read returns; longer ones are cut.
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    // From Windows-1252 file bytes (line ends: CR LF, lone CR, lone LF).
    static IniFile fromBytes(QByteArrayView bytes);
    // The file's bytes: untouched lines keep their own line ends, new lines
    // end with CR LF.
    QByteArray toBytes() const;

    // The value of a key: after the first "=", blanks around it removed, one
    // pair of matching quotes (" or ') removed, cut to kMaxValueLength.
    // Nothing when the section or key is missing.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Whether any line opens a section: a file without one holds no value.
    bool hasSection() const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // "0x…" (longer than two characters) and "$…" are hexadecimal, anything
    // else a signed decimal; a text that is no such number or does not fit in
    // 32 bits gives the fallback.
    qint32 readInteger(const QString &section, const QString &key, qint32 fallback) const;

    // Sets "key=value" in the section, replacing the key's line or adding it
    // at the end of the section; a missing section is added at the end. Each
    // line break in the names or the value is written as one blank.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint32 value);

    // The number as a read of "Couleur Visuelle"-style values takes it.
    static std::optional<qint32> parseInteger(const QString &text);

private:
    struct Line {
        QString text;
        QByteArray ending; // "\r\n", "\r", "\n" or empty for a last line without one
    };
    std::vector<Line> lines_;
};

} // namespace lantrove
