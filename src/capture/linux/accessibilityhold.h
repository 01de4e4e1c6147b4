#pragma once

#include <QString>
#include <thread>

namespace lantrove {

// The session's accessibility bus held on while the program runs, so that a
// browser that exports its windows only once the bus is on (Firefox, slowly
// the first time in its run, and not again once turned off) is ready at the
// first capture. A bus that was on already (a screen reader) is left alone;
// at the end the bus is turned off again unless a screen reader started
// meanwhile. A run that ended without turning it off (killed) is recognised
// by the note it left in the runtime folder, and its bus turned off at the
// next end.
class AccessibilityHold {
public:
    // Starts the hold in the background: the window's start does not wait.
    explicit AccessibilityHold(bool wanted);
    ~AccessibilityHold();
    AccessibilityHold(const AccessibilityHold &) = delete;
    AccessibilityHold &operator=(const AccessibilityHold &) = delete;

    // The note a hold leaves in this runtime folder.
    static QString notePath(const QString &runtimeFolder);

private:
    void begin();

    std::thread starting_;
    bool turnedOn_ = false;
    QString note_;
};

} // namespace lantrove
