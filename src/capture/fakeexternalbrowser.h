#pragma once

#include "capture/externalbrowser.h"

#include <functional>

namespace lantrove {

// An external browser that the tests set up: whether it is open, and what it
// replies. It counts the calls it gets.
class FakeExternalBrowser : public ExternalBrowser {
public:
    bool open = false;
    QString reply;
    ReadProblem problem = ReadProblem::none;
    int raised = 0;
    int asked = 0;
    // Runs where a real browser makes the capture wait (on the reading thread).
    std::function<void()> answering;

    bool findAndRaise() override
    {
        if (open)
            ++raised;
        return open;
    }

    QString windowInformation() override
    {
        ++asked;
        if (answering)
            answering();
        return reply;
    }

    ReadProblem lastProblem() const override { return problem; }

    // Whether the desktop's helper can be enabled, how often it was, and
    // the reply once it is.
    bool helperEnables = false;
    int helperEnabled = 0;
    QString replyOnceEnabled;
    bool enableDesktopHelper() override
    {
        ++helperEnabled;
        if (helperEnables) {
            reply = replyOnceEnabled;
            problem = ReadProblem::none;
        }
        return helperEnables;
    }
};

} // namespace lantrove
