#pragma once

#include <QProcess>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace lantrove::testing {

// An Xvfb of the test's own on a display that the server picks free.
class XvfbServer {
public:
    XvfbServer();
    ~XvfbServer();

    bool running() const { return !display_.isEmpty(); }
    QString display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

// The test's own look at an X server, independent of the code under test.
class XProbe {
public:
    explicit XProbe(const QString &display);
    ~XProbe();
    XProbe(const XProbe &) = delete;
    XProbe &operator=(const XProbe &) = delete;

    bool connected() const;
    // A shown top-level window of that process, by its _NET_WM_PID.
    std::optional<uint32_t> shownWindowOf(qint64 pid);
    QString windowName(uint32_t window);
    // A window of our own covering the screen, on top of the others.
    uint32_t coverScreen();
    void raise(uint32_t window);
    // Whether one top-level window is stacked above another.
    bool isAbove(uint32_t upper, uint32_t lower);
    // The windows named by the _NET_ACTIVE_WINDOW requests sent to the root
    // since the last call, with their source indication.
    std::vector<std::pair<uint32_t, uint32_t>> activationRequests();

private:
    std::vector<uint32_t> rootChildren();
    uint32_t atom(const char *name);

    xcb_connection_t *connection_ = nullptr;
    uint32_t root_ = 0;
    uint32_t activeWindowAtom_ = 0;
};

} // namespace lantrove::testing
