#include "storage/settings.h"

#include <array>

namespace lantrove {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kFavorites = QStringLiteral("Favoris");

// The seven values in the file's order; each is stored as the text of its
// line, the swatch colour in signed decimal.
struct Field {
    const QString &section;
    QString key;
    QString (*text)(const Settings &);
};

const std::array<Field, 7> kFields{{
    {kGeneral, QStringLiteral("Titre Page Html"), [](const Settings &s) { return s.pageTitle; }},
    {kGeneral, QStringLiteral("Couleur Page Html"), [](const Settings &s) { return s.pageColor; }},
    {kGeneral, QStringLiteral("Couleur Visuelle"),
     [](const Settings &s) { return QString::number(s.swatchColor); }},
    {kFavorites, QStringLiteral("Rubrique Perso1"), [](const Settings &s) { return s.perso1Edit; }},
    {kFavorites, QStringLiteral("Rubrique Perso2"), [](const Settings &s) { return s.perso2Edit; }},
    {kFavorites, QStringLiteral("Titre Rubrique Perso1"), [](const Settings &s) { return s.perso1Title; }},
    {kFavorites, QStringLiteral("Titre Rubrique Perso2"), [](const Settings &s) { return s.perso2Title; }},
}};

const Field &field(int index)
{
    return kFields[std::size_t(index)];
}

} // namespace

Settings readSettings(const IniFile &file, qint32 swatchColorFallback)
{
    const auto text = [&file](int index) {
        return file.readString(field(index).section, field(index).key, {});
    };
    Settings settings;
    settings.pageTitle = text(0);
    settings.pageColor = text(1);
    settings.swatchColor = file.readInteger(field(2).section, field(2).key, swatchColorFallback);
    settings.perso1Edit = text(3);
    settings.perso2Edit = text(4);
    settings.perso1Title = text(5);
    settings.perso2Title = text(6);
    return settings;
}

void writeSettings(IniFile &file, const Settings &settings)
{
    for (const Field &value : kFields)
        file.writeString(value.section, value.key, value.text(settings));
}

void writeChangedSettings(IniFile &file, const Settings &read, const Settings &current)
{
    for (const Field &value : kFields) {
        const QString text = value.text(current);
        if (text != value.text(read))
            file.writeString(value.section, value.key, text);
    }
}

} // namespace lantrove
