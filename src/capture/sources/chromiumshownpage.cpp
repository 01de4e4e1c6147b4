#include "capture/sources/chromiumshownpage.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace lantrove {

namespace {

// Among some windows of the session, the active one, else the only one.
const ChromiumWindowPage *activeOrOnly(const ChromiumSession &session,
                                       const std::vector<const ChromiumWindowPage *> &windows)
{
    for (const ChromiumWindowPage *window : windows) {
        if (window->windowId == session.activeWindow)
            return window;
    }
    return windows.size() == 1 ? windows.front() : nullptr;
}

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

FileStamp stampOf(const QString &path)
{
    const QFileInfo info(path); // a fresh look each time, nothing cached
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}

void pause(const QDeadlineTimer &deadline)
{
    QThread::msleep(std::clamp<qint64>(deadline.remainingTime(), 1, 50));
}

// Once the file changed, a little longer until it holds still: the browser
// writes a batch of commands in several pieces.
bool waitForChange(const QString &path, const FileStamp &before, std::chrono::milliseconds bound)
{
    const QDeadlineTimer deadline(bound);
    FileStamp now = stampOf(path);
    while (now == before) {
        if (deadline.hasExpired())
            return false;
        pause(deadline);
        now = stampOf(path);
    }
    const QDeadlineTimer atMost(std::chrono::milliseconds(500));
    for (QDeadlineTimer quiet(std::chrono::milliseconds(100)); !quiet.hasExpired() && !atMost.hasExpired();) {
        pause(quiet);
        const FileStamp later = stampOf(path);
        if (later != now) {
            now = later;
            quiet.setRemainingTime(100);
        }
    }
    return true;
}

ChromiumPageChoice readAndChoose(const QString &path, const QString &windowTitle,
                                 const ChromiumSessionLimits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {PageReading::failed(ReadProblem::unreadable)};
    const ChromiumSessionReading reading = readChromiumSession(file, limits);
    if (reading.problem != ReadProblem::none)
        return {PageReading::failed(reading.problem)};
    return chooseChromiumPage(reading.session, windowTitle);
}

} // namespace

ChromiumPageChoice chooseChromiumPage(const ChromiumSession &session, const QString &windowTitle)
{
    if (session.windows.empty())
        return {PageReading::failed(ReadProblem::noSession)};
    if (windowTitle.isEmpty()) {
        const ChromiumWindowPage *newest = &session.windows.back(); // ids only grow
        for (const ChromiumWindowPage &window : session.windows) {
            if (window.windowId == session.activeWindow)
                newest = &window;
        }
        return {PageReading::found(newest->page)};
    }

    std::vector<const ChromiumWindowPage *> shown;
    std::vector<const ChromiumWindowPage *> untitled;
    for (const ChromiumWindowPage &window : session.windows) {
        if (windowTitleShows(windowTitle, window.page))
            shown.push_back(&window);
        else if (window.page.title.isEmpty())
            untitled.push_back(&window);
    }
    if (!shown.empty()) {
        const ChromiumWindowPage *window = activeOrOnly(session, shown);
        return {PageReading::found((window ? window : shown.back())->page), true};
    }
    if (const ChromiumWindowPage *window = activeOrOnly(session, untitled))
        return {PageReading::found(window->page)};
    return {PageReading::failed(ReadProblem::noMatchingTitle)};
}

PageReading chromiumPageFromSessionFile(const QString &path, const QString &windowTitle,
                                        std::chrono::milliseconds settle,
                                        const ChromiumSessionLimits &limits)
{
    if (path.isEmpty())
        return PageReading::failed(ReadProblem::noSession);
    const FileStamp before = stampOf(path);
    const ChromiumPageChoice first = readAndChoose(path, windowTitle, limits);
    const ReadProblem problem = first.reading.problem;
    if (first.byTitle || problem == ReadProblem::unreadable || problem == ReadProblem::notUnderstood ||
        problem == ReadProblem::tooLarge)
        return first.reading;
    // A guess, no session yet or no window with that title: what the browser
    // has still to write may change the answer.
    if (!waitForChange(path, before, settle))
        return first.reading;
    return readAndChoose(path, windowTitle, limits).reading;
}

bool waitForNextWrite(const QString &path, std::chrono::milliseconds bound)
{
    return waitForChange(path, stampOf(path), bound);
}

} // namespace lantrove
