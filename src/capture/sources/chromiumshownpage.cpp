#include "capture/sources/chromiumshownpage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lantrove {

namespace {

// Compared by all four members, and in lists also by order and length, so a file that appears,
// vanishes or is replaced under another path counts as a change just as a write does.
struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

using Stamps = std::vector<FileStamp>;

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path); // a fresh look each time, nothing cached
    if (!info.exists())
        return {path, false, 0, {}};
    return {path, true, info.size(), info.lastModified()};
}

Stamps stampsOf(const QStringList &paths)
{
    Stamps stamps;
    for (const QString &path : paths)
        stamps.push_back(stampOf(path));
    return stamps;
}

void pause(const QDeadlineTimer &deadline)
{
    // Sleeps 50 ms at most so that changes are noticed soon, and 1 ms at least so that a nearly
    // spent deadline does not turn the caller's loop into a busy one.
    QThread::msleep(std::clamp<qint64>(deadline.remainingTime(), 1, 50));
}

// Once a file changed, a little longer until they hold still: the browser
// writes a batch of commands in several pieces.
bool waitForChange(const SessionFilesLookup &files, const Stamps &before, std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    Stamps now = stampsOf(files());
    // The stamps are compared before the deadline is looked at, so a change made before the call
    // is found even with a bound of zero.
    while (now == before) {
        if (deadline.hasExpired())
            return false;
        pause(deadline);
        now = stampsOf(files());
    }
    // This time comes on top of the caller's bound: a change seen at 2.9 s of 3 s can still hold
    // the return until about 3.4 s.
    const QDeadlineTimer atMost(std::chrono::milliseconds(500));
    for (QDeadlineTimer quiet(std::chrono::milliseconds(100)); !quiet.hasExpired() && !atMost.hasExpired();) {
        pause(quiet);
        const Stamps later = stampsOf(files());
        if (later != now) {
            now = later;
            // Each further change starts the 100 ms of quiet anew; atMost ends the wait if the
            // writes never pause that long.
            quiet.setRemainingTime(100);
        }
    }
    return true;
}

struct Readings {
    std::vector<ChromiumFileReading> files;
    ReadProblem problem = ReadProblem::none; // one that no write will mend
};

Readings readAll(const QStringList &paths, const ChromiumSessionLimits &limits)
{
    Readings readings;
    for (const QString &path : paths) {
        // Stamped before the read: a write during it can leave an older time beside newer content,
        // never a newer time beside older content.
        const FileStamp stamp = stampOf(path);
        QFile device(path);
        if (!device.open(QIODevice::ReadOnly)) {
            readings.problem = ReadProblem::unreadable;
            return readings;
        }
        ChromiumSessionReading reading = readChromiumSession(device, limits);
        const ReadProblem problem = reading.problem;
        if (problem == ReadProblem::unreadable || problem == ReadProblem::notUnderstood ||
            problem == ReadProblem::tooLarge) {
            readings.problem = problem;
            return readings;
        }
        // A file with no window yet holds nothing to choose from.
        if (problem == ReadProblem::none)
            readings.files.push_back({path, stamp.modified, std::move(reading.session)});
    }
    return readings;
}

// The profile folder of a session file: the one above its Sessions folder.
QString profileOf(const QString &path)
{
    // For example, "p/Default/Sessions/Session_1" gives "p/Default".
    return QFileInfo(QFileInfo(path).path()).path();
}

// A write begun this close after a change may not hold it yet; the browser
// writes a change some 2.5 s after it, never this soon.
constexpr std::chrono::milliseconds kChangeGatherSlack{500};

bool writtenInThisRun(const QDateTime &written, const QDateTime &processStart)
{
    // With a start at 10:00:05, a file written at 10:00:03 still belongs to this run and one from
    // 10:00:02 does not. An unknown start lets every file pass.
    return !processStart.isValid() || written >= processStart.addSecs(-qint64(kStartTimeSlack.count()));
}

// Whether every file was written after this change, by more than the
// moment the browser takes to gather what it writes.
bool writtenSince(const std::vector<ChromiumFileReading> &files, const QDateTime &change)
{
    if (!change.isValid() || files.empty())
        return false;
    const QDateTime after = change.addMSecs(kChangeGatherSlack.count());
    return std::all_of(files.begin(), files.end(),
                       [&](const ChromiumFileReading &file) { return file.written > after; });
}

PageReading readingOf(const PageChoice &choice)
{
    if (choice.page)
        return PageReading::found(*choice.page);
    return PageReading::failed(choice.problem);
}

} // namespace

PageChoice chooseChromiumPage(const std::vector<ChromiumFileReading> &files,
                              const std::vector<ChromiumFileReading> &before, const ChromiumWindowView &window,
                              bool settled)
{
    std::vector<PageCandidate> candidates;
    int windowsInFiles = 0;
    for (const ChromiumFileReading &file : files) {
        const bool currentRun = writtenInThisRun(file.written, window.processStart);
        // Windows left in an earlier run's file are not on screen, and counting them could hide
        // that a present window is missing.
        if (currentRun)
            windowsInFiles += int(file.session.windows.size());
        // The same file with more activations than before the wait.
        const bool activated = std::any_of(before.begin(), before.end(), [&](const ChromiumFileReading &earlier) {
            return earlier.path == file.path && file.session.activations > earlier.session.activations;
        });
        for (PageCandidate &candidate :
             chromiumCandidates(file.session, window.title, profileOf(file.path), currentRun)) {
            // The count is kept per file, not per window, so a rise is credited only to the window
            // that file names as last used. A file absent from the earlier readings gets no
            // credit.
            candidate.activatedDuringCapture = activated && candidate.windowUsedLast;
            candidates.push_back(std::move(candidate));
        }
    }
    WindowEvidence evidence;
    evidence.settled = settled;
    // Three windows on screen against two in the files means one is missing. The -1 of an unknown
    // count never exceeds the sum, and files without current windows leave this false.
    evidence.windowsMissingFromFiles = windowsInFiles > 0 && window.windowsOnScreen > windowsInFiles;
    return choosePage(evidence, candidates);
}

TitleMatch chromiumTitleMatch(const QString &windowTitle, const ShownPage &page)
{
    if (windowTitle.isEmpty())
        return TitleMatch::unknown;
    // Tested before the empty page title below, so that an untitled page can still match by what
    // the window shows.
    if (windowTitleShows(windowTitle, page))
        return TitleMatch::shows;
    return page.title.isEmpty() ? TitleMatch::unknown : TitleMatch::differs;
}

std::vector<PageCandidate> chromiumCandidates(const ChromiumSession &session, const QString &windowTitle,
                                              const QString &profile, bool currentRun)
{
    std::vector<PageCandidate> candidates;
    for (const ChromiumWindowPage &window : session.windows) {
        PageCandidate candidate;
        candidate.page = window.page;
        candidate.source = PageSource::session;
        candidate.match = chromiumTitleMatch(windowTitle, window.page);
        candidate.profile = profile;
        candidate.window = window.windowId;
        // An empty activeWindow equals no id, so without an activation this stays false for all
        // windows and the fallback after the loop decides.
        candidate.windowUsedLast = session.activeWindow == window.windowId;
        candidate.currentRun = currentRun;
        candidates.push_back(std::move(candidate));
    }
    // No window activated yet: the newest (ids only grow).
    if (!session.activeWindow && !candidates.empty())
        candidates.back().windowUsedLast = true;
    return candidates;
}

PageReading chromiumShownPage(const SessionFilesLookup &files, const ChromiumWindowView &window,
                              std::chrono::milliseconds settle, const ChromiumSessionLimits &limits)
{
    QStringList paths = files();
    const Stamps before = stampsOf(paths);
    const Readings first = readAll(paths, limits);
    if (first.problem != ReadProblem::none)
        return PageReading::failed(first.problem);
    // Files written after the window's last change hold it: no write is
    // waited for.
    const PageChoice early = chooseChromiumPage(first.files, {}, window, writtenSince(first.files, window.lastChange));
    if (early.page || !early.nextWriteMayTell)
        return readingOf(early);
    if (!waitForChange(files, before, settle))
        return readingOf(chooseChromiumPage(first.files, {}, window, true));
    paths = files();
    const Readings second = readAll(paths, limits);
    if (second.problem != ReadProblem::none)
        return PageReading::failed(second.problem);
    return readingOf(chooseChromiumPage(second.files, first.files, window, true));
}

PageReading chromiumPageFromSessionFile(const QString &path, const QString &windowTitle,
                                        std::chrono::milliseconds settle, const ChromiumSessionLimits &limits)
{
    const auto files = [&path] { return path.isEmpty() ? QStringList() : QStringList{path}; };
    // Start time and window count stay unknown here, so the file counts as this run's and no
    // window is reported missing.
    ChromiumWindowView window;
    window.title = windowTitle;
    return chromiumShownPage(files, window, settle, limits);
}

bool waitForNextWrite(const QString &path, std::chrono::milliseconds bound)
{
    const auto files = [&path] { return QStringList{path}; };
    // The starting stamp is taken at the call, so a write that came earlier does not count.
    return waitForChange(files, stampsOf(files()), bound);
}

} // namespace lantrove
