#pragma once

// Printing the answers of the page sources in GoogleTest
// assertions.

#include "capture/shownpage.h"

#include <iterator>
#include <ostream>

namespace lantrove {

inline void PrintTo(ReadProblem problem, std::ostream *os)
{
    static const char *const names[] = {"none", "noSession", "unreadable", "notUnderstood",
                                        "tooLarge", "noMatchingTitle", "privateWindow",
                                        "severalPages", "newSessionPending", "unknownWindow",
                                        "windowUsedLastUnknown", "desktopHelperAbsent",
                                        "desktopHelperNeedsLogin", "desktopHelperDisabled",
                                        "shownPageUntold", "severalUntitledPages", "noWebPage"};
    if (std::size_t(problem) < std::size(names))
        *os << names[int(problem)];
    else
        *os << "problem " << int(problem);
}

inline void PrintTo(const ShownPage &page, std::ostream *os)
{
    *os << '{' << page.url.toStdString() << ", \"" << page.title.toStdString() << "\"}";
}

inline void PrintTo(const PageReading &reading, std::ostream *os)
{
    if (reading.page)
        PrintTo(*reading.page, os);
    else
        PrintTo(reading.problem, os);
}

} // namespace lantrove
