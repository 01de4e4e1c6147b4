#include "firefoxdesktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <unistd.h>

namespace lantrove::testing {

namespace {

constexpr uid_t kNobody = 65534;

bool asRoot()
{
    return ::geteuid() == 0;
}

// Hands a folder to the user Firefox runs as.
void giveToBrowserUser(const QString &path)
{
    if (asRoot() && ::chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0)
        qWarning("cannot hand %s to nobody", qPrintable(path));
}

} // namespace

QString FirefoxDesktop::missing()
{
    for (const char *tool : {"firefox-esr", "Xvfb", "openbox", "dbus-launch", "xdotool", "setpriv"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1StringView(tool));
    }
    return {};
}

FirefoxDesktop::FirefoxDesktop(const QStringList &userPrefs)
{
    // The work folder must be reachable by nobody; the profile and home are
    // nobody's own.
    QFile::setPermissions(work_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup);
    QDir work(work_.path());
    work.mkpath(QStringLiteral("home"));
    work.mkpath(QStringLiteral("profile"));
    profile_ = work.filePath(QStringLiteral("profile"));
    if (!userPrefs.isEmpty()) {
        QFile prefs(QDir(profile_).filePath(QStringLiteral("user.js")));
        if (prefs.open(QIODevice::WriteOnly))
            prefs.write(userPrefs.join(u'\n').toUtf8() + '\n');
    }
    giveToBrowserUser(work.filePath(QStringLiteral("home")));
    giveToBrowserUser(profile_);
    giveToBrowserUser(QDir(profile_).filePath(QStringLiteral("user.js")));

    if (!xvfb_.running())
        return;
    probe_ = std::make_unique<XProbe>(xvfb_.display());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb_.display());
    windowManager_.setProcessEnvironment(environment);
    windowManager_.setStandardOutputFile(QProcess::nullDevice());
    windowManager_.setStandardErrorFile(QProcess::nullDevice());
    windowManager_.start(QStringLiteral("openbox"), {});
    windowManager_.waitForStarted();
    QTest::qWait(1000);
}

FirefoxDesktop::~FirefoxDesktop()
{
    for (QProcess *process : {&browser_, &windowManager_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(20000))
            process->kill();
        process->waitForFinished();
    }
}

QString FirefoxDesktop::page(const QString &name, const QString &title, const QString &body)
{
    const QString path = QDir(work_.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\">" +
                   (title.isEmpty() ? QByteArray() : "<title>" + title.toUtf8() + "</title>") +
                   "</head><body>" + body.toUtf8() + "</body></html>");
    }
    return QUrl::fromLocalFile(path).toString();
}

bool FirefoxDesktop::start(const QString &url, const QString &title)
{
    if (!probe_ || !probe_->connected())
        return false;
    QStringList command{QStringLiteral("env"),
                        QStringLiteral("HOME=") + QDir(work_.path()).filePath(QStringLiteral("home")),
                        QStringLiteral("DISPLAY=") + xvfb_.display(),
                        QStringLiteral("dbus-launch"),
                        QStringLiteral("--exit-with-session"),
                        QStringLiteral("firefox-esr"),
                        QStringLiteral("-profile"),
                        profile_,
                        url};
    // Each one hands over to the next, so that the process is Firefox's own.
    if (asRoot()) {
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} +
                  command;
    }
    browser_.setStandardOutputFile(QDir(work_.path()).filePath(QStringLiteral("firefox.log")));
    browser_.setStandardErrorFile(QDir(work_.path()).filePath(QStringLiteral("firefox.log")));
    browser_.start(command.takeFirst(), command);
    if (!browser_.waitForStarted(10000))
        return false;
    return QTest::qWaitFor(
        [&] {
            const std::vector<uint32_t> shownWindows = windows();
            return !shownWindows.empty() && windowTitle(shownWindows.front()) == title;
        },
        60000);
}

QByteArray FirefoxDesktop::xdotool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), xvfb_.display());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    QByteArray output = process.readAllStandardOutput();
    return output.isNull() ? QByteArray("") : output;
}

std::vector<uint32_t> FirefoxDesktop::windows()
{
    std::vector<uint32_t> found;
    const QByteArray list = xdotool({"search", "--all", "--onlyvisible", "--pid",
                                     QString::number(pid()), "--classname", "Navigator"});
    for (const QByteArray &line : list.split('\n')) {
        if (!line.trimmed().isEmpty())
            found.push_back(line.trimmed().toUInt());
    }
    std::sort(found.begin(), found.end());
    return found;
}

QString FirefoxDesktop::windowTitle(uint32_t window)
{
    return probe_->windowName(window);
}

std::optional<uint32_t> FirefoxDesktop::newWindow(const std::vector<uint32_t> &known)
{
    std::optional<uint32_t> fresh;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (const uint32_t window : windows()) {
                if (std::find(known.begin(), known.end(), window) == known.end())
                    fresh = window;
            }
            return fresh.has_value();
        },
        20000);
    return shown ? fresh : std::nullopt;
}

bool FirefoxDesktop::waitForTitle(uint32_t window, const QString &title)
{
    return QTest::qWaitFor([&] { return windowTitle(window) == title; }, 20000);
}

void FirefoxDesktop::activate(uint32_t window)
{
    xdotool({"windowactivate", "--sync", QString::number(window)});
}

void FirefoxDesktop::keys(const QString &keys)
{
    xdotool({"key", "--delay", "50", keys});
}

void FirefoxDesktop::go(const QString &url)
{
    keys(QStringLiteral("ctrl+l"));
    QTest::qWait(300);
    xdotool({"type", "--delay", "10", url});
    keys(QStringLiteral("Return"));
}

void FirefoxDesktop::clickPage(uint32_t window)
{
    xdotool({"mousemove", "--window", QString::number(window), "--sync", "600", "450", "click", "1"});
}

} // namespace lantrove::testing
