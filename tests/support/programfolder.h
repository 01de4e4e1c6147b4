#pragma once

#include "platform/programfolder.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace lantrove::testing {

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
