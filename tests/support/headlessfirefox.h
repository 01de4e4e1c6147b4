#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace lantrove::testing {

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Debian's firefox-esr, headless, on a fresh profile that imports a bookmark
// file at its first start; as root it runs as "nobody". Nothing leaves the
// machine: every connection goes to a closed local port.
class HeadlessFirefox {
public:
    explicit HeadlessFirefox(const QString &bookmarkFile)
    {
        QFile::setPermissions(work_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther);
        QDir work(work_.path());
        work.mkpath(QStringLiteral("home"));
        work.mkpath(QStringLiteral("profile"));
        profile_ = work.filePath(QStringLiteral("profile"));
        const QString file = work.filePath(QStringLiteral("bookmarks.html"));
        QFile::copy(bookmarkFile, file);
        writeFile(QDir(profile_).filePath(QStringLiteral("user.js")),
                  QStringLiteral("user_pref(\"browser.places.importBookmarksHTML\", true);\n"
                                 "user_pref(\"browser.bookmarks.file\", \"%1\");\n"
                                 "user_pref(\"network.proxy.type\", 1);\n"
                                 "user_pref(\"network.proxy.http\", \"127.0.0.1\");\n"
                                 "user_pref(\"network.proxy.http_port\", 9);\n"
                                 "user_pref(\"network.proxy.ssl\", \"127.0.0.1\");\n"
                                 "user_pref(\"network.proxy.ssl_port\", 9);\n"
                                 "user_pref(\"network.proxy.socks_remote_dns\", true);\n"
                                 "user_pref(\"app.update.enabled\", false);\n"
                                 "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                                 "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                                 "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n")
                      .arg(file)
                      .toUtf8());
        QStringList command{QStringLiteral("env"), "HOME=" + work.filePath(QStringLiteral("home")),
                            QStringLiteral("firefox-esr"), QStringLiteral("--headless"),
                            QStringLiteral("--no-remote"), QStringLiteral("-profile"), profile_,
                            QStringLiteral("about:blank")};
        if (geteuid() == 0) {
            for (const QString &path : {work.filePath(QStringLiteral("home")), profile_, file,
                                        QDir(profile_).filePath(QStringLiteral("user.js"))})
                QProcess::execute(QStringLiteral("chown"), {QStringLiteral("65534:65534"), path});
            command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                                  QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} +
                      command;
        }
        browser_.setStandardOutputFile(work.filePath(QStringLiteral("firefox.log")));
        browser_.setStandardErrorFile(work.filePath(QStringLiteral("firefox.log")));
        browser_.start(command.takeFirst(), command);
        browser_.waitForStarted(10000);
    }
    ~HeadlessFirefox()
    {
        browser_.terminate();
        if (!browser_.waitForFinished(20000))
            browser_.kill();
        browser_.waitForFinished();
    }
    QString profile() const { return profile_; }

private:
    QTemporaryDir work_;
    QString profile_;
    QProcess browser_;
};

} // namespace lantrove::testing
