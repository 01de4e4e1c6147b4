#include "bookmarks/chromiumbookmarks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace lantrove {

namespace {

// Depth first, without recursion: each entry waits with the titles of its
// folders and its depth.
// A root goes by the title it is given, or its own when none.
BookmarkReading walk(const std::vector<std::pair<QString, QJsonObject>> &roots, const ReadingBound &bound)
{
    struct Waiting {
        QJsonObject node;
        QStringList folders;
        int depth;
        QString rootTitle;
    };
    BookmarkReading reading;
    std::vector<Waiting> stack;
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.push_back({root->second, {}, 0, root->first});
    qsizetype steps = 0;
    while (!stack.empty()) {
        if (const BookmarkProblem stop = bound.reachedAfterStep(steps); stop != BookmarkProblem::none)
            return BookmarkReading::failed(stop);
        Waiting waiting = std::move(stack.back());
        stack.pop_back();
        const QString type = waiting.node.value(u"type").toString();
        if (type == u"url") {
            if (reading.bookmarks.size() >= std::size_t(kMaxBookmarks))
                return BookmarkReading::failed(BookmarkProblem::tooMany);
            reading.bookmarks.push_back({std::move(waiting.folders), waiting.node.value(u"name").toString().trimmed(),
                                         waiting.node.value(u"url").toString()});
            continue;
        }
        if (type != u"folder")
            continue;
        if (waiting.depth >= kMaxFolderDepth)
            return BookmarkReading::failed(BookmarkProblem::tooDeep);
        QStringList folders = std::move(waiting.folders);
        folders.append(waiting.rootTitle.isEmpty() ? waiting.node.value(u"name").toString().trimmed()
                                                   : waiting.rootTitle);
        const QJsonArray children = waiting.node.value(u"children").toArray();
        for (auto child = children.end(); child != children.begin();) {
            --child;
            stack.push_back({child->toObject(), folders, waiting.depth + 1, {}});
        }
    }
    return reading;
}

} // namespace

BookmarkReading readChromiumBookmarks(QByteArrayView bytes, const ReadingBound &bound)
{
    if (bytes.size() > kMaxBookmarkFileBytes)
        return BookmarkReading::failed(BookmarkProblem::tooLarge);
    // The parser takes a NUL inside a string; no browser writes one.
    if (bytes.contains('\0'))
        return BookmarkReading::failed(BookmarkProblem::damaged);
    QJsonParseError error;
    // The parse itself cannot be stopped; it takes a fraction of a second
    // at the size bound.
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error == QJsonParseError::DeepNesting)
        return BookmarkReading::failed(BookmarkProblem::tooDeep);
    if (error.error != QJsonParseError::NoError)
        return BookmarkReading::failed(BookmarkProblem::damaged);
    const QJsonValue rootsValue = document.object().value(u"roots");
    if (!rootsValue.isObject())
        return BookmarkReading::failed(BookmarkProblem::notBookmarks);
    const QJsonObject roots = rootsValue.toObject();
    // The browser shows its own roots by these names, whatever language
    // wrote the file.
    static const std::pair<QString, QString> kKnown[] = {
        {QStringLiteral("bookmark_bar"), QStringLiteral("Barre de favoris")},
        {QStringLiteral("other"), QStringLiteral("Autres favoris")},
        {QStringLiteral("synced"), QStringLiteral("Favoris sur mobile")},
    };
    const auto isKnown = [](const QString &key) {
        return std::any_of(std::begin(kKnown), std::end(kKnown), [&](const auto &known) { return known.first == key; });
    };
    std::vector<std::pair<QString, QJsonObject>> ordered;
    for (const auto &[key, title] : kKnown) {
        if (roots.value(key).isObject())
            ordered.emplace_back(title, roots.value(key).toObject());
    }
    for (auto root = roots.begin(); root != roots.end(); ++root) {
        if (!isKnown(root.key()) && root.value().isObject())
            ordered.emplace_back(QString(), root.value().toObject());
    }
    if (const BookmarkProblem stop = bound.reached(); stop != BookmarkProblem::none)
        return BookmarkReading::failed(stop);
    return walk(ordered, bound);
}

BookmarkReading readChromiumBookmarksAt(const QString &path, const ReadingBound &bound)
{
    return readBookmarksAt(path, readChromiumBookmarks, bound);
}

} // namespace lantrove
