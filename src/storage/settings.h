#pragma once

#include "storage/inifile.h"

#include <QString>

namespace lantrove {

inline constexpr const char *kSettingsFileName = "WebIni.ini";
inline constexpr const char *kCaptureListFileName = "Urlcapture.txt";

// The seven values of the settings file.
struct Settings {
    QString pageTitle;     // [General] Titre Page Html
    QString pageColor;     // [General] Couleur Page Html
    qint32 swatchColor = 0; // [General] Couleur Visuelle
    QString perso1Edit;    // [Favoris] Rubrique Perso1
    QString perso2Edit;    // [Favoris] Rubrique Perso2
    QString perso1Title;   // [Favoris] Titre Rubrique Perso1
    QString perso2Title;   // [Favoris] Titre Rubrique Perso2

    bool operator==(const Settings &) const = default;
};

// Missing values read as empty texts, and the swatch colour as the given one.
Settings readSettings(const IniFile &file, qint32 swatchColorFallback);
// Writes the seven values in their order, keeping the rest of the file.
void writeSettings(IniFile &file, const Settings &settings);
// For a file changed on disk since it was read: only the values that differ
// from what was read are written; every other line of the file stays.
void writeChangedSettings(IniFile &file, const Settings &read, const Settings &current);
// How many of the seven values the file holds, and how many of those that
// had holds now lacks.
int settingsHeld(const IniFile &file);
int settingsDropped(const IniFile &had, const IniFile &now);

} // namespace lantrove
