#include "bookmarks/chromiumbookmarks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lantrove {

namespace {

// Depth first, without recursion: each entry waits with its folder's title
// and its depth.
BookmarkReading walk(const std::vector<std::pair<QString, QJsonObject>> &roots, const ReadingBound &bound)
{
    struct Waiting {
        QJsonObject node;
        QString folder;
        int depth;
    };
    BookmarkReading reading;
    std::vector<Waiting> stack;
    for (auto root = roots.rbegin(); root != roots.rend(); ++root)
        stack.push_back({root->second, root->first, 0});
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
            reading.bookmarks.push_back({waiting.folder, waiting.node.value(u"url").toString()});
            continue;
        }
        if (type != u"folder")
            continue;
        if (waiting.depth >= kMaxFolderDepth)
            return BookmarkReading::failed(BookmarkProblem::tooDeep);
        const QString title = waiting.node.value(u"name").toString();
        const QJsonArray children = waiting.node.value(u"children").toArray();
        for (auto child = children.end(); child != children.begin();) {
            --child;
            stack.push_back({child->toObject(), title, waiting.depth + 1});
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
    std::vector<std::pair<QString, QJsonObject>> ordered;
    static const QStringList kKnown{QStringLiteral("bookmark_bar"), QStringLiteral("other"),
                                    QStringLiteral("synced")};
    for (const QString &name : kKnown) {
        if (roots.value(name).isObject())
            ordered.emplace_back(QString(), roots.value(name).toObject());
    }
    for (auto root = roots.begin(); root != roots.end(); ++root) {
        if (!kKnown.contains(root.key()) && root.value().isObject())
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
