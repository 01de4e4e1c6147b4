/*
 * Moves settings between a Settings struct and an IniFile, driven by one table that ties each
 * section and key to a struct member. Reading, writing and counting all loop over that table, so a
 * changed row reaches every one of them. Nothing here touches the disk: the functions query or
 * change the IniFile they are given.
 */
#include "storage/settings.h"

#include <algorithm>
#include <array>

namespace lantrove {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kFavorites = QStringLiteral("Favoris");

// The seven values in the file's order; each is stored as the text of its
// line, the swatch colour (the one without a text member) in signed decimal.
struct Field {
    // Refers to kGeneral or kFavorites, which must stay defined above kFields so that they are
    // constructed first.
    const QString &section;
    QString key;
    QString Settings::*text;

    QString textOf(const Settings &settings) const
    {
        return text ? settings.*text : QString::number(settings.swatchColor);
    }
};

const std::array<Field, 7> kFields{{
    {kGeneral, QStringLiteral("Titre Page Html"), &Settings::pageTitle},
    {kGeneral, QStringLiteral("Couleur Page Html"), &Settings::pageColor},
    {kGeneral, QStringLiteral("Couleur Visuelle"), nullptr},
    {kFavorites, QStringLiteral("Rubrique Perso1"), &Settings::perso1Edit},
    {kFavorites, QStringLiteral("Rubrique Perso2"), &Settings::perso2Edit},
    {kFavorites, QStringLiteral("Titre Rubrique Perso1"), &Settings::perso1Title},
    {kFavorites, QStringLiteral("Titre Rubrique Perso2"), &Settings::perso2Title},
}};

} // namespace

Settings readSettings(const IniFile &file, qint32 swatchColorFallback)
{
    Settings settings;
    for (const Field &value : kFields) {
        if (value.text)
            settings.*value.text = file.readString(value.section, value.key, {});
        else
            settings.swatchColor = file.readInteger(value.section, value.key, swatchColorFallback);
    }
    return settings;
}

void writeSettings(IniFile &file, const Settings &settings)
{
    for (const Field &value : kFields)
        file.writeString(value.section, value.key, value.textOf(settings));
}

// Values are compared as text. With a swatch colour read as 5 and now 7, "7" replaces what the
// file holds; with 5 on both sides the file keeps its own value, even a newer one.
void writeChangedSettings(IniFile &file, const Settings &read, const Settings &current)
{
    for (const Field &value : kFields) {
        const QString text = value.textOf(current);
        if (text != value.textOf(read))
            file.writeString(value.section, value.key, text);
    }
}

// A key with an empty value still counts as held; only a missing key or section does not.
int settingsHeld(const IniFile &file)
{
    return int(std::count_if(kFields.begin(), kFields.end(),
                             [&](const Field &value) { return file.value(value.section, value.key).has_value(); }));
}

// Compared key by key: a value that only now holds does not make up for a lost one.
int settingsDropped(const IniFile &had, const IniFile &now)
{
    return int(std::count_if(kFields.begin(), kFields.end(), [&](const Field &value) {
        return had.value(value.section, value.key) && !now.value(value.section, value.key);
    }));
}

} // namespace lantrove
