#include "platform/error.h"

#include "platform/nativepath.h"

namespace lantrove {

// message_ is declared before utf8_ and so is ready when utf8_ is made from it. Keeping the bytes
// in a member lets what() return a pointer that outlives the call.
Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

Error Error::cannotOpen(const QString &path)
{
    return Error(QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(shownPath(path)));
}

Error Error::cannotCreate(const QString &path)
{
    return Error(QStringLiteral("Impossible de créer le fichier %1.").arg(shownPath(path)));
}

Error Error::cannotWrite(const QString &path)
{
    return Error(QStringLiteral("Impossible d'écrire dans %1.").arg(shownPath(path)));
}

Error Error::damagedFile(const QString &path)
{
    return Error(QStringLiteral("Le fichier %1 est endommagé : il n'a pas été lu.").arg(shownPath(path)));
}

Error Error::listIndexOutOfBounds(int index)
{
    return Error(QStringLiteral("Indice de liste hors limites (%1)").arg(index));
}

Error Error::outOfMemory()
{
    return Error(QStringLiteral("Mémoire insuffisante."));
}

Error Error::unexpected()
{
    return Error(QStringLiteral("Une erreur inattendue a interrompu l'opération."));
}

} // namespace lantrove
