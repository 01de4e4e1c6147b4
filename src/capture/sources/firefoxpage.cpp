#include "capture/sources/firefoxpage.h"

#include "capture/sources/firefoxwindowtitle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lantrove {

namespace {

// A visit this close before the session file's time may be missing from it,
// or be there without its title yet: Firefox gathers what it writes from its
// tabs over its 15 s between writes.
constexpr qint64 kGatherSlackMs = 16000;
// A file written this long before the process's start time is an earlier
// run's (the start time is known to the second).
constexpr qint64 kStartSlackSecs = 2;
// A store begun this close after a change may not hold it yet.
constexpr qint64 kChangeSlackMs = 500;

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

QDateTime firefoxVisitsMatterSince(const FirefoxSession *session, const QDateTime &written,
                                   const QDateTime &processStart)
{
    if (session && writtenInThisRun(written, processStart))
        return written.addMSecs(-kGatherSlackMs);
    if (processStart.isValid())
        return processStart.addSecs(-kStartSlackSecs);
    return {};
}

PageChoice chooseFirefoxPage(const FirefoxSession *session, const QDateTime &written,
                             const std::vector<FirefoxVisit> &visits, const FirefoxWindowView &window)
{
    std::vector<PageCandidate> candidates;
    const bool currentRun = session && writtenInThisRun(written, window.processStart);
    if (session)
        candidates = firefoxCandidates(*session, window.title, {}, currentRun);
    const bool untitled = firefoxPageTitle(window.title).isEmpty();
    for (const FirefoxVisit &visit : visits) {
        PageCandidate candidate;
        candidate.page = visit.page;
        candidate.source = PageSource::visit;
        // The history keeps no title for a page without one.
        const bool shows = untitled ? visit.page.title.isEmpty() : windowTitleShows(window.title, visit.page);
        candidate.match = window.title.isEmpty() ? TitleMatch::unknown
                          : shows                ? TitleMatch::shows
                                                 : TitleMatch::differs;
        candidate.lastUsed = visit.time;
        candidates.push_back(std::move(candidate));
    }

    WindowEvidence evidence;
    evidence.privateWindow = firefoxPrivateWindow(window.title);
    evidence.settled = true; // the next write may be 15 s away: not waited for
    evidence.untitledPage = !window.title.isEmpty() && untitled;
    // A tab switch is written at Firefox's next save only: a store written
    // before the window's last change names a shown tab that may be old.
    evidence.filesBehindWindow =
        window.lastChange.isValid() && (!session || written <= window.lastChange.addMSecs(kChangeSlackMs));
    if (currentRun && window.windowsOnScreen >= 0)
        evidence.windowsMissingFromFiles = window.windowsOnScreen > qsizetype(session->windows.size());
    return choosePage(evidence, candidates);
}

PageReading firefoxShownPage(const QString &profileFolder, const FirefoxWindowView &window,
                             const FirefoxReadLimits &limits)
{
    const SessionFile file = sessionFileOf(profileFolder, limits);
    const FirefoxSession *session = file.exists && file.problem == ReadProblem::none ? &file.session : nullptr;

    // The visits that the store does not hold yet. The history is copied
    // only when it was written since.
    const QDateTime since = firefoxVisitsMatterSince(session, file.written, window.processStart);
    FirefoxVisitsReading visits;
    const QDateTime historyWritten = firefoxHistoryWritten(profileFolder);
    if (!window.title.isEmpty() && historyWritten.isValid() && (!since.isValid() || historyWritten >= since))
        visits = firefoxVisitsSince(profileFolder, since, limits.maxHistoryBytes);

    const PageChoice choice = chooseFirefoxPage(session, file.written, visits.visits, window);
    if (choice.page)
        return PageReading::found(*choice.page);
    if (nothingFound(choice.problem)) {
        if (file.exists && file.problem != ReadProblem::none)
            return PageReading::failed(file.problem);
        if (visits.problem != ReadProblem::none && visits.problem != ReadProblem::noSession)
            return PageReading::failed(visits.problem);
    }
    return PageReading::failed(choice.problem);
}

} // namespace lantrove
