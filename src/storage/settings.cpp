#include "storage/settings.h"

namespace lantrove {

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kFavorites = QStringLiteral("Favoris");
const QString kPageTitle = QStringLiteral("Titre Page Html");
const QString kPageColor = QStringLiteral("Couleur Page Html");
const QString kSwatchColor = QStringLiteral("Couleur Visuelle");
const QString kPerso1Edit = QStringLiteral("Rubrique Perso1");
const QString kPerso2Edit = QStringLiteral("Rubrique Perso2");
const QString kPerso1Title = QStringLiteral("Titre Rubrique Perso1");
const QString kPerso2Title = QStringLiteral("Titre Rubrique Perso2");

} // namespace

Settings readSettings(const IniFile &file, qint32 swatchColorFallback)
{
    Settings settings;
    settings.pageTitle = file.readString(kGeneral, kPageTitle, {});
    settings.pageColor = file.readString(kGeneral, kPageColor, {});
    settings.swatchColor = file.readInteger(kGeneral, kSwatchColor, swatchColorFallback);
    settings.perso1Edit = file.readString(kFavorites, kPerso1Edit, {});
    settings.perso2Edit = file.readString(kFavorites, kPerso2Edit, {});
    settings.perso1Title = file.readString(kFavorites, kPerso1Title, {});
    settings.perso2Title = file.readString(kFavorites, kPerso2Title, {});
    return settings;
}

void writeSettings(IniFile &file, const Settings &settings)
{
    file.writeString(kGeneral, kPageTitle, settings.pageTitle);
    file.writeString(kGeneral, kPageColor, settings.pageColor);
    file.writeInteger(kGeneral, kSwatchColor, settings.swatchColor);
    file.writeString(kFavorites, kPerso1Edit, settings.perso1Edit);
    file.writeString(kFavorites, kPerso2Edit, settings.perso2Edit);
    file.writeString(kFavorites, kPerso1Title, settings.perso1Title);
    file.writeString(kFavorites, kPerso2Title, settings.perso2Title);
}

} // namespace lantrove
