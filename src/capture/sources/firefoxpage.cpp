#include "capture/sources/firefoxpage.h"

#include "capture/sources/firefoxwindowtitle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lantrove {

namespace {

// A visit this close before the session file's time may be missing from it:
// the browser gathers what it writes a moment before the write.
constexpr qint64 kGatherSlackMs = 1000;
// A file written this long before the process's start time is an earlier
// run's (the start time is known to the second).
constexpr qint64 kStartSlackSecs = 2;

struct SessionFile {
    bool exists = false;
    FirefoxSession session;
    ReadProblem problem = ReadProblem::none;
    QDateTime written;
};

SessionFile readSessionFile(const QString &path, const FirefoxReadLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists())
            return {};
        return {true, {}, ReadProblem::unreadable, {}};
    }
    SessionFile read{true, {}, ReadProblem::none, QFileInfo(file).lastModified()};
    if (file.size() > limits.maxSessionBytes) {
        read.problem = ReadProblem::tooLarge;
        return read;
    }
    const QByteArray compressed = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        read.problem = ReadProblem::unreadable;
        return read;
    }
    file.close();

    MozLz4Decoding json = decodeMozLz4(compressed, limits.maxSessionBytes);
    if (json.problem != ReadProblem::none) {
        read.problem = json.problem;
        return read;
    }
    FirefoxSessionReading session = readFirefoxSession(json.bytes, limits.maxTabs);
    read.problem = session.problem;
    read.session = std::move(session.session);
    return read;
}

// The store, else the previous one while Firefox replaces it: it renames the
// old one away and a new one in, so that for a moment there is none.
SessionFile sessionFileOf(const QString &profileFolder, const FirefoxReadLimits &limits)
{
    const QDir backups(QDir(profileFolder).filePath(QStringLiteral("sessionstore-backups")));
    const QString recovery = backups.filePath(QStringLiteral("recovery.jsonlz4"));
    for (int attempt = 0;; ++attempt) {
        SessionFile file = readSessionFile(recovery, limits);
        if (file.exists)
            return file;
        if (attempt >= limits.absentRetries)
            break;
        QThread::msleep(ulong(limits.absentWait.count()));
    }
    return readSessionFile(backups.filePath(QStringLiteral("recovery.baklz4")), limits);
}

bool writtenInThisRun(const QDateTime &written, const QDateTime &processStart)
{
    return !processStart.isValid() || written >= processStart.addSecs(-kStartSlackSecs);
}

// Problems that tell why nothing was found, against those of a file that
// could not be read: the latter say more.
bool nothingFound(ReadProblem problem)
{
    return problem == ReadProblem::noSession || problem == ReadProblem::noMatchingTitle ||
           problem == ReadProblem::newSessionPending;
}

} // namespace

PageReading firefoxSessionFilePage(const QString &profileFolder, const QString &windowTitle,
                                   const FirefoxReadLimits &limits)
{
    const SessionFile file = sessionFileOf(profileFolder, limits);
    if (!file.exists)
        return PageReading::failed(ReadProblem::noSession);
    if (file.problem != ReadProblem::none)
        return PageReading::failed(file.problem);
    return firefoxSessionPage(file.session, windowTitle);
}

PageReading firefoxShownPage(const QString &profileFolder, const FirefoxWindowView &window,
                             const FirefoxReadLimits &limits)
{
    const SessionFile file = sessionFileOf(profileFolder, limits);
    const bool sessionRead = file.exists && file.problem == ReadProblem::none;
    const bool currentRun = sessionRead && writtenInThisRun(file.written, window.processStart);

    std::vector<PageCandidate> candidates;
    if (sessionRead)
        candidates = firefoxCandidates(file.session, window.title, profileFolder, currentRun);

    // The visits that the store does not hold yet: since it was written, or
    // since the browser started when it is an earlier run's.
    QDateTime since;
    if (currentRun)
        since = file.written.addMSecs(-kGatherSlackMs);
    else if (window.processStart.isValid())
        since = window.processStart.addSecs(-kStartSlackSecs);
    ReadProblem historyProblem = ReadProblem::none;
    const QDateTime historyWritten = firefoxHistoryWritten(profileFolder);
    const bool historyNewer = historyWritten.isValid() && (!since.isValid() || historyWritten >= since);
    if (!window.title.isEmpty() && historyNewer) {
        const FirefoxVisitsReading visits = firefoxVisitsSince(profileFolder, since, limits.maxHistoryBytes);
        historyProblem = visits.problem;
        for (const FirefoxVisit &visit : visits.visits) {
            PageCandidate candidate;
            candidate.page = visit.page;
            candidate.source = PageSource::visit;
            // The history keeps no title for a page without one.
            const bool shows = firefoxPageTitle(window.title).isEmpty() ? visit.page.title.isEmpty()
                                                                        : windowTitleShows(window.title, visit.page);
            candidate.match = shows ? TitleMatch::shows : TitleMatch::differs;
            candidate.profile = profileFolder;
            candidate.lastUsed = visit.time;
            candidates.push_back(std::move(candidate));
        }
    }

    WindowEvidence evidence;
    evidence.privateWindow = firefoxPrivateWindow(window.title);
    evidence.settled = true; // the next write may be 15 s away: not waited for
    if (currentRun && window.windowsOnScreen >= 0)
        evidence.windowsMissingFromFiles = window.windowsOnScreen > qsizetype(file.session.windows.size());
    const PageChoice choice = choosePage(evidence, candidates);
    if (choice.page)
        return PageReading::found(*choice.page);
    if (nothingFound(choice.problem)) {
        if (file.exists && file.problem != ReadProblem::none)
            return PageReading::failed(file.problem);
        if (historyProblem != ReadProblem::none && historyProblem != ReadProblem::noSession)
            return PageReading::failed(historyProblem);
    }
    return PageReading::failed(choice.problem);
}

} // namespace lantrove
