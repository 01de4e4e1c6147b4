#pragma once

#include "xtestserver.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>
#include <vector>

namespace lantrove::testing {

// Debian's firefox-esr started as users start it, under openbox and a
// session bus on an Xvfb of the test's own, with a profile folder of its own
// (-profile) and, when the tests run as root, as the user "nobody". Driven
// with xdotool: real keys and clicks through XTest.
class FirefoxDesktop {
public:
    // What this machine lacks for it; empty when nothing.
    static QString missing();

    // userPrefs: lines of the profile's user.js, none when empty.
    explicit FirefoxDesktop(const QStringList &userPrefs = {});
    ~FirefoxDesktop();
    FirefoxDesktop(const FirefoxDesktop &) = delete;
    FirefoxDesktop &operator=(const FirefoxDesktop &) = delete;

    // A local page with this title (none when empty) and body; its address.
    QString page(const QString &name, const QString &title, const QString &body = {});

    // Starts Firefox on an address and waits for its window to show that
    // title; false when it does not within a minute.
    bool start(const QString &url, const QString &windowTitle);

    qint64 pid() const { return browser_.processId(); }
    QString profile() const { return profile_; }

    // The browser windows shown, oldest first.
    std::vector<uint32_t> windows();
    QString windowTitle(uint32_t window);
    // Waits for a browser window other than these to show.
    std::optional<uint32_t> newWindow(const std::vector<uint32_t> &known);
    // Waits for the window to show this title.
    bool waitForTitle(uint32_t window, const QString &title);

    void activate(uint32_t window);
    void keys(const QString &keys);
    // Types an address into the address bar of the active window and goes there.
    void go(const QString &url);
    // Clicks into the page shown by the window.
    void clickPage(uint32_t window);

private:
    QByteArray xdotool(const QStringList &arguments);

    QTemporaryDir work_;
    XvfbServer xvfb_;
    QProcess windowManager_;
    QProcess browser_;
    QString profile_;
    std::unique_ptr<XProbe> probe_;
};

} // namespace lantrove::testing
