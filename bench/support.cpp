#include "support.h"

#include "app/addresslistview.h"
#include "model/categorytable.h"
#include "storage/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QWebEngineView>
#include <malloc.h>
#include <map>
#include <stdexcept>

namespace lantrove::bench {

const QByteArray &favoritesFile(int count)
{
    static std::map<int, QByteArray> made;
    auto found = made.find(count);
    if (found == made.end())
        found = made.emplace(count, favoritesFileBytes(generateFavorites(count))).first;
    return found->second;
}

// Read back from the file, as the program holds them once loaded: the
// generator's own strings lie scattered in memory, which no list in the
// program ever sees.
const CategoryAddresses &favorites(int count)
{
    static std::map<int, CategoryAddresses> made;
    auto found = made.find(count);
    if (found == made.end())
        found = made.emplace(count, parseFavorites(favoritesFile(count))).first;
    return found->second;
}

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

ProgramFolder::ProgramFolder(int favoritesCount)
{
    writeFile(file(kFavoritesFileName), favoritesFile(favoritesCount));
    writeFile(file(kSettingsFileName), settingsFileBytes());
    QByteArray captures;
    for (const QString &address : generateAddresses(20, 7))
        captures += address.toLatin1() + "\r\n";
    writeFile(file(kCaptureListFileName), captures);
}

ProgramLocation ProgramFolder::location() const { return ProgramLocation::inFolder(path()); }

QString ProgramFolder::file(const char *name) const
{
    return QDir(path()).filePath(QLatin1StringView(name));
}

Window::Window(const ProgramLocation &location)
    : form(std::make_unique<TForm1>(location, dialogs, browser))
{
}

namespace {

class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void showAndWaitForFirstPaint(TForm1 &form)
{
    QWidget *shownList = form.categoryList(kStartCategory)->viewport();
    PaintWatcher watcher;
    shownList->installEventFilter(&watcher);
    form.show();
    QElapsedTimer waited;
    waited.start();
    while (!watcher.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (waited.elapsed() > 60'000)
            throw std::runtime_error("the window was never painted");
    }
    shownList->removeEventFilter(&watcher);
}

bool webEngineCreated(const QWidget &form)
{
    if (!form.findChildren<QWebEngineView *>().isEmpty())
        return true;
    // The engine's helper processes are children of this one.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return true;
    }
    return false;
}

namespace {

// A line of /proc/self/status, in bytes.
qint64 statusBytes(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

qint64 peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

void PeakGrowth::start()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // the peak starts again from what is resident now
    before_ = statusBytes("VmRSS:");
}

qint64 PeakGrowth::stop() const
{
    return statusBytes("VmHWM:") - before_;
}

} // namespace lantrove::bench
