#pragma once

#include "platform/programfolder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace lantrove::testing {

// The three files beside the program, named here apart from the program's own
// constants so that the tests pin the names.
inline const QString kFavorites = QStringLiteral("favoris.fvx");
inline const QString kCaptures = QStringLiteral("Urlcapture.txt");
inline const QString kSettings = QStringLiteral("WebIni.ini");

// The settings file as a close writes it when nothing was ever set.
inline const QByteArray kDefaultSettingsFile("[General]\r\n"
                                             "Titre Page Html=\r\n"
                                             "Couleur Page Html=\r\n"
                                             "Couleur Visuelle=-2147483633\r\n"
                                             "[Favoris]\r\n"
                                             "Rubrique Perso1=\r\n"
                                             "Rubrique Perso2=\r\n"
                                             "Titre Rubrique Perso1=\r\n"
                                             "Titre Rubrique Perso2=\r\n");

// A settings file with every value set, as a test lays it.
inline const QByteArray kLaidSettingsFile("[General]\r\n"
                                          "Titre Page Html=  Mes liens  \r\n"
                                          "Couleur Page Html=#FF0000\r\n"
                                          "Couleur Visuelle=255\r\n"
                                          "[Favoris]\r\n"
                                          "Rubrique Perso1=Jeux\r\n"
                                          "Rubrique Perso2=Tap\xe9\r\n"
                                          "Titre Rubrique Perso1=Jeux\r\n"
                                          "Titre Rubrique Perso2=Cuisine\r\n");

// A fresh, empty program folder for one test, with helpers to lay files in it
// and read them back as bytes.
class TempProgramFolder {
public:
    TempProgramFolder() { dir_.setAutoRemove(true); }

    ProgramLocation location() const { return ProgramLocation::inFolder(dir_.path()); }
    QString path(const QString &name) const { return dir_.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool exists(const QString &name) const { return QFile::exists(path(name)); }

private:
    QTemporaryDir dir_;
};

} // namespace lantrove::testing
