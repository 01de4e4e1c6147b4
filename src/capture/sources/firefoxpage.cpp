#include "capture/sources/firefoxpage.h"

#include "capture/sources/firefoxwindowtitle.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace lantrove {

namespace {

// A session file's page, or nullopt when there is no such file.
std::optional<PageReading> sessionFilePage(const QString &path, const QString &windowTitle,
                                           const FirefoxReadLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return std::nullopt;
        return PageReading::failed(ReadProblem::unreadable);
    }
    if (file.size() > limits.maxSessionBytes)
        return PageReading::failed(ReadProblem::tooLarge);
    const QByteArray compressed = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return PageReading::failed(ReadProblem::unreadable);
    file.close();

    MozLz4Decoding json = decodeMozLz4(compressed, limits.maxSessionBytes);
    if (json.problem != ReadProblem::none)
        return PageReading::failed(json.problem);
    const FirefoxSessionReading session = readFirefoxSession(json.bytes, limits.maxTabs);
    if (session.problem != ReadProblem::none)
        return PageReading::failed(session.problem);
    return firefoxSessionPage(session.session, windowTitle);
}

// What the history cannot tell for the session's sake is the session's to
// say, and what goes wrong with the history itself is the history's.
ReadProblem tellingProblem(ReadProblem session, ReadProblem history)
{
    const auto nothingFound = [](ReadProblem problem) {
        return problem == ReadProblem::noSession || problem == ReadProblem::noMatchingTitle;
    };
    return nothingFound(session) && !nothingFound(history) ? history : session;
}

} // namespace

PageReading firefoxSessionFilePage(const QString &profileFolder, const QString &windowTitle,
                                   const FirefoxReadLimits &limits)
{
    const QDir backups(QDir(profileFolder).filePath(QStringLiteral("sessionstore-backups")));
    const QString recovery = backups.filePath(QStringLiteral("recovery.jsonlz4"));
    for (int attempt = 0;; ++attempt) {
        if (std::optional<PageReading> reading = sessionFilePage(recovery, windowTitle, limits))
            return *reading;
        if (attempt >= limits.absentRetries)
            break;
        QThread::msleep(ulong(limits.absentWait.count()));
    }
    const QString previous = backups.filePath(QStringLiteral("recovery.baklz4"));
    if (std::optional<PageReading> reading = sessionFilePage(previous, windowTitle, limits))
        return *reading;
    return PageReading::failed(ReadProblem::noSession);
}

PageReading firefoxShownPage(const QString &profileFolder, const QString &windowTitle,
                             const FirefoxReadLimits &limits)
{
    const PageReading session = firefoxSessionFilePage(profileFolder, windowTitle, limits);
    if (session.page)
        return session;
    const QString pageTitle = firefoxPageTitle(windowTitle);
    if (pageTitle.isEmpty())
        return session;
    const PageReading history = newestFirefoxVisit(profileFolder, pageTitle, limits.maxHistoryBytes);
    if (history.page)
        return history;
    return PageReading::failed(tellingProblem(session.problem, history.problem));
}

} // namespace lantrove
