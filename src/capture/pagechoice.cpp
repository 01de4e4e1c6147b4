#include "capture/pagechoice.h"

#include <algorithm>

namespace lantrove {

namespace {

using Candidates = std::vector<const PageCandidate *>;

// What the rules look at, sorted out once.
struct Facts {
    const WindowEvidence &window;
    Candidates endpoint;  // in the endpoint's order
    Candidates visits;    // newer than the session, showing the window's title
    Candidates stale;     // from files an earlier run left
    Candidates shown;     // current session pages whose title the window shows
    Candidates untold;    // current shown tabs whose title is not written yet
    Candidates current;   // every current session page
};

Facts factsOf(const WindowEvidence &window, const std::vector<PageCandidate> &candidates)
{
    Facts facts{window, {}, {}, {}, {}, {}, {}};
    for (const PageCandidate &candidate : candidates) {
        switch (candidate.source) {
        case PageSource::endpoint:
            facts.endpoint.push_back(&candidate);
            break;
        case PageSource::visit:
            if (candidate.match == TitleMatch::shows)
                facts.visits.push_back(&candidate);
            break;
        case PageSource::session:
            if (!candidate.currentRun) {
                facts.stale.push_back(&candidate);
                break;
            }
            facts.current.push_back(&candidate);
            if (candidate.match == TitleMatch::shows)
                facts.shown.push_back(&candidate);
            else if (candidate.match == TitleMatch::unknown && candidate.selectedTab)
                facts.untold.push_back(&candidate);
            break;
        }
    }
    return facts;
}

// The addresses among some candidates, each once.
std::vector<QString> addresses(const Candidates &candidates)
{
    std::vector<QString> urls;
    for (const PageCandidate *candidate : candidates) {
        if (std::find(urls.begin(), urls.end(), candidate->page.url) == urls.end())
            urls.push_back(candidate->page.url);
    }
    return urls;
}

template <typename Keep>
Candidates only(const Candidates &candidates, Keep keep)
{
    Candidates kept;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(kept), keep);
    return kept;
}

PageChoice found(const PageCandidate *candidate)
{
    return {candidate->page, ReadProblem::none};
}

PageChoice failed(ReadProblem problem, bool nextWriteMayTell = false)
{
    return {std::nullopt, problem, "", nextWriteMayTell};
}

// The one page of some candidates, or several pages.
PageChoice oneOf(const Candidates &candidates)
{
    if (addresses(candidates).size() == 1)
        return found(candidates.front());
    return failed(ReadProblem::severalPages);
}

using Rule = std::optional<PageChoice> (*)(const Facts &);

struct RuleRow {
    const char *name;
    Rule rule;
};

// Checked in this order; the first that decides, decides.
constexpr RuleRow kRules[] = {
    {"a private window leaves no trace",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (f.window.privateWindow)
             return failed(ReadProblem::privateWindow);
         return std::nullopt;
     }},
    {"the endpoint lists what the browser shows now, the page used last first",
     [](const Facts &f) -> std::optional<PageChoice> {
         for (const PageCandidate *candidate : f.endpoint) {
             if (candidate->match == TitleMatch::shows)
                 return found(candidate);
         }
         const bool noTitle = std::all_of(f.endpoint.begin(), f.endpoint.end(), [](const PageCandidate *c) {
             return c->match == TitleMatch::unknown;
         });
         if (!f.endpoint.empty() && noTitle)
             return found(f.endpoint.front());
         return std::nullopt;
     }},
    {"nothing was read",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (f.current.empty() && f.visits.empty() && f.stale.empty())
             return failed(ReadProblem::noSession, true);
         return std::nullopt;
     }},
    {"the files are an earlier run's",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (f.current.empty() && f.visits.empty())
             return failed(ReadProblem::newSessionPending, true);
         return std::nullopt;
     }},
    // A page visited since the session was written: the session's own pages
    // with the same title may be the shown one as well.
    {"visits the session does not hold yet",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (f.visits.empty())
             return std::nullopt;
         const std::vector<QString> visited = addresses(f.visits);
         const Candidates others = only(f.shown, [&](const PageCandidate *c) {
             return std::find(visited.begin(), visited.end(), c->page.url) == visited.end();
         });
         if (visited.size() == 1 && others.empty())
             return found(f.visits.front());
         return failed(ReadProblem::severalPages);
     }},
    // A file read before the browser's next write may be behind the window.
    {"what was read before the browser's write may be old",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (!f.window.settled)
             return failed(ReadProblem::noSession, true);
         return std::nullopt;
     }},
    // The capture raised the window; the browser wrote which window that was.
    {"the window activated during the capture",
     [](const Facts &f) -> std::optional<PageChoice> {
         const Candidates activated =
             only(f.current, [](const PageCandidate *c) { return c->activatedDuringCapture && c->selectedTab; });
         if (activated.empty())
             return std::nullopt;
         const Candidates agreeing =
             only(activated, [](const PageCandidate *c) { return c->match != TitleMatch::differs; });
         if (agreeing.empty())
             return failed(ReadProblem::noMatchingTitle);
         return oneOf(agreeing);
     }},
    // Every shown tab's title is written: the title tells, a shown tab
    // before the tabs behind.
    {"the title names the page",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (f.shown.empty() || !f.untold.empty())
             return std::nullopt;
         // A tab switched since the files were written: the tab they name
         // shown may be another one of the same title.
         if (f.window.filesBehindWindow)
             return oneOf(f.shown);
         const Candidates selected = only(f.shown, [](const PageCandidate *c) { return c->selectedTab; });
         return oneOf(selected.empty() ? f.shown : selected);
     }},
    {"a window the files do not hold",
     [](const Facts &f) -> std::optional<PageChoice> {
         if (f.window.windowsMissingFromFiles)
             return failed(ReadProblem::unknownWindow);
         return std::nullopt;
     }},
    {"the window used last of the one file",
     [](const Facts &f) -> std::optional<PageChoice> {
         const Candidates last = only(f.current, [](const PageCandidate *c) {
             return c->windowUsedLast && c->selectedTab && c->match != TitleMatch::differs;
         });
         if (last.empty())
             return std::nullopt;
         if (addresses(last).size() == 1)
             return found(last.front());
         return failed(ReadProblem::unknownWindow);
     }},
    {"no page fits",
     [](const Facts &) -> std::optional<PageChoice> { return failed(ReadProblem::noMatchingTitle, true); }},
};

} // namespace

PageChoice choosePage(const WindowEvidence &window, const std::vector<PageCandidate> &candidates)
{
    const Facts facts = factsOf(window, candidates);
    for (const RuleRow &row : kRules) {
        if (std::optional<PageChoice> choice = row.rule(facts)) {
            choice->rule = row.name;
            // Pages without a title share no title the user could tell.
            if (choice->problem == ReadProblem::severalPages && window.untitledPage)
                choice->problem = ReadProblem::severalUntitledPages;
            return *choice;
        }
    }
    return failed(ReadProblem::noMatchingTitle); // the last row always decides
}

} // namespace lantrove
