#pragma once

#include "capture/externalbrowser.h"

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

    bool findAndRaise() override
    {
        if (open)
            ++raised;
        return open;
    }

    QString windowInformation() override
    {
        ++asked;
        return reply;
    }

    ReadProblem lastProblem() const override { return problem; }
};

} // namespace lantrove
