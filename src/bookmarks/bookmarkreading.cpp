#include "bookmarks/bookmarkreading.h"

#include "platform/nativepath.h"
#include "storage/regularfile.h"

#include <QFile>
#include <QFileInfo>

namespace lantrove {

BookmarkReading readBookmarksAt(const QString &path,
                                BookmarkReading (*read)(QByteArrayView bytes, const ReadingBound &bound),
                                const ReadingBound &bound)
{
    QFile file;
    if (!openRegularFileForReading(file, path)) {
        const QFileInfo info(path);
        return BookmarkReading::failed(info.isFile() && info.size() > kMaxBookmarkFileBytes
                                           ? BookmarkProblem::tooLarge
                                           : BookmarkProblem::unreadable);
    }
    if (file.size() > kMaxBookmarkFileBytes)
        return BookmarkReading::failed(BookmarkProblem::tooLarge);
    // A file that grows meanwhile is read no further than the bound.
    const QByteArray bytes = file.read(kMaxBookmarkFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return BookmarkReading::failed(BookmarkProblem::unreadable);
    return read(bytes, bound);
}

QString bookmarkProblemText(BookmarkProblem problem, const QString &path)
{
    const QString shown = shownPath(path);
    QString text;
    switch (problem) {
    case BookmarkProblem::none:
    case BookmarkProblem::cancelled:
        return {};
    case BookmarkProblem::unreadable:
        text = QStringLiteral("Impossible de lire les favoris de %1.").arg(shown);
        break;
    case BookmarkProblem::tooLarge:
        text = QStringLiteral("Les favoris de %1 sont trop volumineux (plus de %2 Mo).")
                   .arg(shown, QString::number(kMaxBookmarkFileBytes / (1024 * 1024)));
        break;
    case BookmarkProblem::notBookmarks:
        text = QStringLiteral("%1 n'est pas un fichier de favoris reconnu.").arg(shown);
        break;
    case BookmarkProblem::damaged:
        text = QStringLiteral("Les favoris de %1 sont endommagés ou incomplets.").arg(shown);
        break;
    case BookmarkProblem::tooDeep:
        text = QStringLiteral("Les favoris de %1 ont des dossiers imbriqués trop profondément "
                              "(plus de %2 niveaux).")
                   .arg(shown, QString::number(kMaxFolderDepth));
        break;
    case BookmarkProblem::tooMany:
        text = QStringLiteral("Les favoris de %1 comptent trop d'adresses (plus de %2).")
                   .arg(shown, QString::number(kMaxBookmarks));
        break;
    case BookmarkProblem::tooSlow:
        text = QStringLiteral("La lecture des favoris de %1 a pris trop de temps (plus de %2 secondes).")
                   .arg(shown, QString::number(std::chrono::duration_cast<std::chrono::seconds>(kMaxReadingTime).count()));
        break;
    }
    return text + QStringLiteral("\rAucune adresse n'a été ajoutée.");
}

} // namespace lantrove
