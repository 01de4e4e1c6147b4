/*
 * Checks what readChromiumSession makes of a session file: the page each window shows, the active
 * window, or the reason there is nothing to show. Small files are built with SessionBytes and
 * listed in tables, where each case carries a sentence that is printed when it fails. Large files
 * come from EndlessSession, a device that makes its bytes while it is read and counts them, so a
 * test can also tell how far the reader went. The last test reads a stored file from the corpus.
 */
#include "capture/sources/chromiumsession.h"
#include "sessionbytes.h"

#include <QFile>
#include <climits>
#include <cstring>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

#include "support/qtprint.h"

namespace lantrove {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// ChromiumWindowPage. With it a failed comparison of windows shows ids, addresses and titles.
inline void PrintTo(const ChromiumWindowPage &window, std::ostream *os)
{
    *os << "{window " << window.windowId << ", \"" << window.page.url.toStdString() << "\", \""
        << window.page.title.toStdString() << "\"}";
}
} // namespace lantrove

using namespace lantrove;
using lantrove::testing::SessionBytes;

namespace {

using Windows = std::vector<ChromiumWindowPage>;

// Two windows as the browser starts them: window 1 with tabs 11 and 12,
// window 2 with tab 21; window 2 was activated last.
SessionBytes twoWindows()
{
    // window() selects place 0 and navigation 0, so window 1 shows A from tab 11. Tab 12 waits at
    // place 1 and has no selected navigation written, yet shows B once a case selects it. Whatever
    // a case appends comes after the marker, as a change to a finished picture.
    return SessionBytes()
        .window(1, 11, "file:///a.html", u"A"_qs)
        .tabWindow(1, 12).tabPlace(12, 1).navigation(12, 0, "file:///b.html", u"B"_qs)
        .activeWindow(1)
        .window(2, 21, "file:///c.html", u"C"_qs)
        .activeWindow(2)
        .marker();
}

} // namespace

// Replays commands that select, move, close and prune, and compares the state at the end. A window
// that has no page to show is missing from the expected list, even if it was activated last; the
// active window is then an earlier one that still shows something.
TEST(ChromiumSession, ReplaysWhatEachWindowShows)
{
    // active stays empty where the file names no active window, which is not an error: the problem
    // is still expected to be none.
    struct Case {
        const char *what;
        QByteArray bytes;
        Windows windows;
        std::optional<qint32> active;
    };
    // Indexes shift when a path is pruned. With pages 0 to 3 and 3 selected, pathPruned(21, 1, 2)
    // takes out 1 and 2, so f.html moves from 3 to 1 and stays selected. With pages 0 to 2 and 2
    // selected, prunedFromFront(21, 2) moves e.html to 0, and the navigation then written at 0
    // replaces its title with E2. A selected index without a page looks forward first: with pages
    // 0 and 4, index 2 gives 4; with pages 0 and 1, index 9 gives 1.
    const Case cases[] = {
        {"the selected tab's selected navigation; the last activated window",
         twoWindows(), {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"another tab selected, the first window activated again",
         SessionBytes(twoWindows()).selectedTab(1, 1).activeWindow(1),
         {{1, {"file:///b.html", "B"}}, {2, {"file:///c.html", "C"}}}, 1},
        {"a navigation committed, written later with its title",
         SessionBytes(twoWindows())
             .selectedNavigation(21, 1).navigation(21, 1, "file:///d.html", {})
             .navigation(21, 0, "file:///c.html", u"C"_qs),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///d.html", ""}}}, 2},
        {"a navigation written again replaces it",
         SessionBytes(twoWindows()).navigation(11, 0, "file:///a.html", u"A, titled"_qs),
         {{1, {"file:///a.html", "A, titled"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"a closed window; activation falls back to the one before",
         SessionBytes(twoWindows()).windowClosed(2), {{1, {"file:///a.html", "A"}}}, 1},
        {"a closed window named again by a tab has its tabs back",
         SessionBytes(twoWindows()).windowClosed(2).tabWindow(2, 21),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 1},
        {"a closed tab: the selected place counts the tabs left",
         SessionBytes(twoWindows())
             .tabWindow(1, 13).tabPlace(13, 2).navigation(13, 0, "file:///e.html", u"E"_qs)
             .tabClosed(12).selectedTab(1, 1),
         {{1, {"file:///e.html", "E"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"the tab strip's order, not the tab ids",
         SessionBytes(twoWindows()).tabPlace(11, 5).selectedTab(1, 0),
         {{1, {"file:///b.html", "B"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"a selected place past the end takes the last tab",
         SessionBytes(twoWindows()).selectedTab(1, 7),
         {{1, {"file:///b.html", "B"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"a window whose last tab closed is gone",
         SessionBytes(twoWindows()).tabClosed(21).selectedTab(2, -1), {{1, {"file:///a.html", "A"}}}, 1},
        {"a tab without a window, a window without a page",
         SessionBytes(twoWindows()).navigation(99, 0, "file:///lone.html", {}).tabWindow(3, 31).activeWindow(3),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"back, then a new page: the forward page pruned",
         SessionBytes(twoWindows())
             .selectedNavigation(21, 1).navigation(21, 1, "file:///d.html", {})
             .selectedNavigation(21, 0).pathPruned(21, 1, 1)
             .selectedNavigation(21, 1).navigation(21, 1, "file:///e.html", {}),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///e.html", ""}}}, 2},
        {"pruned from the back (older form): the selection moves before it",
         SessionBytes(twoWindows())
             .navigation(21, 1, "file:///d.html", {}).navigation(21, 2, "file:///e.html", {})
             .selectedNavigation(21, 2).prunedFromBack(21, 1),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"pruned from the front (older form): the indexes move down",
         SessionBytes(twoWindows())
             .navigation(21, 1, "file:///d.html", {}).navigation(21, 2, "file:///e.html", u"E"_qs)
             .selectedNavigation(21, 2).prunedFromFront(21, 2).navigation(21, 0, "file:///e.html", u"E2"_qs),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///e.html", "E2"}}}, 2},
        {"a path pruned in the middle: later indexes move down",
         SessionBytes(twoWindows())
             .navigation(21, 1, "file:///d.html", {}).navigation(21, 2, "file:///e.html", {})
             .navigation(21, 3, "file:///f.html", {}).selectedNavigation(21, 3).pathPruned(21, 1, 2),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///f.html", ""}}}, 2},
        {"a selected index that names no navigation takes the next one, else the last",
         SessionBytes(twoWindows())
             .navigation(21, 4, "file:///g.html", {}).selectedNavigation(21, 2)
             .navigation(11, 1, "file:///h.html", {}).selectedNavigation(11, 9),
         {{1, {"file:///h.html", ""}}, {2, {"file:///g.html", ""}}}, 2},
        {"unknown commands and ones too short for their payload are skipped",
         SessionBytes(twoWindows())
             .command(14, QByteArray(24, '\x7f')).command(34, "extra data").command(200, {})
             .ints(8, {1}).ints(20, {}).command(6, QByteArray::fromHex("ffffff7f01000000"))
             .command(6, SessionBytes::navigationPayload(11, 0, "file:///x.html", {}).first(14)),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"a last command cut off while the browser writes is left out",
         SessionBytes(twoWindows()).activeWindow(1).bytes().chopped(2),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"a command of size 0 ends what can be read",
         SessionBytes(twoWindows()).bytes() + QByteArray(2, '\0') + SessionBytes().activeWindow(1).bytes().sliced(8),
         {{1, {"file:///a.html", "A"}}, {2, {"file:///c.html", "C"}}}, 2},
        {"an address in UTF-8, a title in UTF-16 with a pair of surrogates",
         SessionBytes().window(4, 41, "https://exemple.fr/caf\xc3\xa9", u"Caf\u00e9 \U0001F600"_qs).marker(),
         {{4, {u"https://exemple.fr/caf\u00e9"_qs, u"Caf\u00e9 \U0001F600"_qs}}}, std::nullopt},
        {"version 1: no marker",
         SessionBytes(1).window(5, 51, "file:///v1.html", u"V1"_qs).activeWindow(5),
         {{5, {"file:///v1.html", "V1"}}}, 5},
        {"ids at the ends of their range",
         SessionBytes().window(INT_MIN, INT_MAX, "file:///ends.html", {}).selectedNavigation(INT_MAX, INT_MIN)
             .pathPruned(INT_MAX, INT_MAX, INT_MAX).prunedFromFront(INT_MAX, INT_MIN).prunedFromBack(INT_MAX, INT_MAX)
             .marker(),
         {{INT_MIN, {"file:///ends.html", ""}}}, std::nullopt},
    };
    // All three results are checked without stopping, so one run reports every case that differs.
    for (const Case &c : cases) {
        const ChromiumSessionReading reading = readChromiumSession(c.bytes);
        EXPECT_EQ(reading.problem, ReadProblem::none) << c.what;
        EXPECT_EQ(reading.session.windows, c.windows) << c.what;
        EXPECT_EQ(reading.session.activeWindow, c.active) << c.what;
    }
}

// Separates a file that holds no session, or not yet, from one that is something else. A beginning
// that still agrees with the signature, such as SNS, counts as the first kind, while the equally
// short MZ counts as the second. In both, the list of windows must stay empty.
TEST(ChromiumSession, TellsWhyThereIsNoPage)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        ReadProblem problem;
    };
    // The version decides before the contents do: versions 2, 4, 5 and 6 are turned away even
    // where readable commands and a marker follow. The copy with version 5 gives its length of 15
    // explicitly, because the literal contains zero bytes that would otherwise end it.
    const Case cases[] = {
        {"an empty file", {}, ReadProblem::noSession},
        {"the first bytes of a file being made", "SNS", ReadProblem::noSession},
        {"the initial picture not finished (no marker yet)",
         SessionBytes().window(1, 11, "file:///a.html"), ReadProblem::noSession},
        {"windows, but none with a page", SessionBytes().tabWindow(1, 11).activeWindow(1).marker(),
         ReadProblem::noSession},
        {"another kind of file", "PK\x03\x04 not a session", ReadProblem::notUnderstood},
        {"a short file of something else", "MZ", ReadProblem::notUnderstood},
        {"an encrypted file (version 2)", SessionBytes(2).window(1, 11, "file:///a.html").marker(),
         ReadProblem::notUnderstood},
        {"an encrypted file with marker (version 4)", SessionBytes(4), ReadProblem::notUnderstood},
        {"the encrypted copy of Chromium 156 (version 5)",
         QByteArray("SNSS\x05\0\0\0#\0\0\0v10", 15), ReadProblem::notUnderstood},
        {"a version to come", SessionBytes(6).window(1, 11, "file:///a.html").marker(),
         ReadProblem::notUnderstood},
    };
    for (const Case &c : cases) {
        const ChromiumSessionReading reading = readChromiumSession(c.bytes);
        EXPECT_EQ(reading.problem, c.problem) << c.what;
        EXPECT_TRUE(reading.session.windows.empty()) << c.what;
    }
}

// Lowers every limit far enough that a few commands pass it, and shows that room is given back
// when a page is replaced or a tab closed.
TEST(ChromiumSession, StopsAtItsLimitsOnHostileFiles)
{
    // The limits are tuned so that a refusal has one cause. Four navigations with addresses of 300
    // bytes take 339 bytes each in the file, well under maxBytes, and make five pages with the
    // first, just within maxNavigationsPerTab; what they exceed is maxKeptBytes.
    ChromiumSessionLimits small;
    small.maxBytes = 4096;
    small.maxWindows = 3;
    small.maxTabs = 4;
    small.maxNavigationsPerTab = 5;
    small.maxKeptBytes = 1500;

    // Begins with one window, one tab and one page, which count towards the limits: three more
    // windows make four against a limit of 3, four more tabs make five against 4, five more
    // navigations make six against 5. The marker comes last, so the excess lies within the initial
    // picture.
    const auto many = [](auto add, int count) {
        SessionBytes bytes;
        bytes.window(1, 11, "file:///a.html");
        for (int i = 0; i < count; ++i)
            add(bytes, i);
        return QByteArray(bytes.marker());
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        ReadProblem problem;
    };
    // For the file's size, each added command takes 1003 bytes, a two-byte size, the id and 1000
    // of payload, so five come to 5015 against 4096. Its id is one the reader skips, so the bytes
    // count though nothing is kept of them. The two cases that expect none write eight long
    // addresses each, more than could be kept together.
    const Case cases[] = {
        {"windows", many([](SessionBytes &b, int i) { b.activeWindow(100 + i); }, 3), ReadProblem::tooLarge},
        {"tabs", many([](SessionBytes &b, int i) { b.tabPlace(100 + i, i); }, 4), ReadProblem::tooLarge},
        {"navigations of a tab",
         many([](SessionBytes &b, int i) { b.navigation(11, 1 + i, "file:///n.html", {}); }, 5),
         ReadProblem::tooLarge},
        {"addresses and titles kept",
         many([](SessionBytes &b, int i) { b.navigation(11, 1 + i, QByteArray(300, 'u'), u"t"_qs); }, 4),
         ReadProblem::tooLarge},
        {"the same navigation written again and again stays within them",
         many([](SessionBytes &b, int) { b.navigation(11, 1, QByteArray(300, 'u'), u"t"_qs); }, 8),
         ReadProblem::none},
        {"closed tabs give their room back",
         many([](SessionBytes &b, int i) { b.navigation(100 + i, 0, QByteArray(300, 'u'), {}).tabClosed(100 + i); }, 8),
         ReadProblem::none},
        {"the file's size", many([](SessionBytes &b, int) { b.command(34, QByteArray(1000, 'x')); }, 5),
         ReadProblem::tooLarge},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readChromiumSession(c.bytes, small).problem, c.problem) << c.what;
}

namespace {

// A session file of any length made as it is read, handed out in pieces as
// from a pipe: the same navigation of the largest size written again and
// again, then the page that ends it.
class EndlessSession : public QIODevice {
public:
    // Slicing off the eight bytes of header from the repeated command and the tail makes them
    // continue the head as one file. The long address gives a payload of 65456 bytes, so the
    // command takes 65459 in the file and still fits its 16-bit size.
    explicit EndlessSession(qint64 commands)
        : EndlessSession(SessionBytes().window(1, 11, "file:///first.html").marker(),
                         // A command's size counts in 16 bits: this one comes near the most.
                         SessionBytes()
                             .navigation(11, 0, "https://exemple.fr/" + QByteArray(65400, 'u'), u"R"_qs)
                             .bytes()
                             .sliced(8),
                         commands,
                         SessionBytes().navigation(11, 0, "file:///last.html", u"Fin"_qs).bytes().sliced(8))
    {
    }
    EndlessSession(QByteArray head, QByteArray repeated, qint64 count, QByteArray tail)
        : head_(std::move(head)), repeated_(std::move(repeated)), tail_(std::move(tail)), remaining_(count)
    {
        // Opened here because QIODevice refuses to read until it is open; a test can pass the
        // object straight to the reader.
        open(QIODevice::ReadOnly);
    }
    // A sequential device has no size to ask for and no way to seek, so the reader has to find the
    // end and apply its limits while it reads.
    bool isSequential() const override { return true; }
    qint64 produced() const { return produced_; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        // Caps each piece at a length that does not fit the commands: 4093 is 372 prunings of 11
        // bytes and one byte over. Pieces therefore end inside commands, and the reader has to
        // join them.
        max = std::min<qint64>(max, 4093);
        qint64 written = 0;
        // One call may run over several short commands, or copy just part of a long one; pending_
        // and at_ carry the rest to the next call.
        while (written < max) {
            if (pending_.isEmpty()) {
                // exchange empties head_ as it is taken, so it is handed out once; the tail works
                // the same way. The order is head, then the repeated command until remaining_
                // reaches 0, then tail.
                if (!head_.isEmpty())
                    pending_ = std::exchange(head_, {});
                else if (remaining_ > 0) {
                    // QByteArray shares its data, so this takes a reference and does not copy 64
                    // KB for every command.
                    pending_ = repeated_;
                    --remaining_;
                }
                else if (!tail_.isEmpty())
                    pending_ = std::exchange(tail_, {});
                else
                    break;
                at_ = 0;
            }
            const qint64 take = std::min<qint64>(max - written, pending_.size() - at_);
            std::memcpy(data + written, pending_.constData() + at_, size_t(take));
            written += take;
            at_ += take;
            if (at_ == pending_.size())
                pending_.clear();
        }
        // Counts what was handed to QIODevice, which may buffer ahead, so it can be somewhat more
        // than the reader has taken.
        produced_ += written;
        return written;
    }
    // QIODevice requires this function; -1 reports that nothing can be written.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray head_, repeated_, tail_, pending_;
    qsizetype at_ = 0;
    qint64 remaining_;
    qint64 produced_ = 0;
};

} // namespace

TEST(ChromiumSession, StreamsAFileOfHundredsOfMegabytes)
{
    // 4000 commands of 64 KB: 256 MB, never all in memory at once.
    EndlessSession session(4000);
    const ChromiumSessionReading reading = readChromiumSession(session);
    // 4000 commands of 65459 bytes come to about 262 million, so passing 250 million shows that
    // the reader did not stop early. Each command rewrites navigation 0 of tab 11, so one page is
    // kept at any time and the tail's page is the one left.
    EXPECT_GT(session.produced(), 250 * 1000 * 1000);
    EXPECT_EQ(reading.problem, ReadProblem::none);
    EXPECT_EQ(reading.session.windows, (Windows{{1, {"file:///last.html", "Fin"}}}));
}

// A crafted file of 1 GB: a tab of 255 pages, then about 91 million
// commands that prune it from the front. The replay's work is bounded: the
// file is refused long before its end.
TEST(ChromiumSession, ACraftedFileOfMillionsOfPruningsIsRefusedEarly)
{
    SessionBytes head;
    head.window(1, 11, "http://a.example/0").activeWindow(1);
    // Adds indexes 1 to 254 to the page at 0, which makes the 255 pages.
    for (int i = 1; i < 255; ++i)
        head.navigation(11, i, "http://a.example/" + QByteArray::number(i), {});
    // Three ways to prune: 1 empties the tab step by step within 255 commands, 0 takes nothing
    // away, and 255 names the whole tab at once. The refusal has to come in each, whether or not
    // pages are left to remove.
    for (const qint32 count : {1, 0, 255}) {
        EndlessSession session(head.bytes(), SessionBytes().prunedFromFront(11, count).bytes().sliced(8),
                               91'000'000, SessionBytes().marker().bytes().sliced(8));
        EXPECT_EQ(readChromiumSession(session).problem, ReadProblem::tooLarge) << count;
        // A pruning takes 11 bytes, so the whole file would be about 1001 million; staying under
        // 100 million means that less than a tenth was read.
        EXPECT_LT(session.produced(), 100 * 1000 * 1000) << count;
    }
}

TEST(ChromiumSession, ReadsAFileChromium156Wrote)
{
    // Written by Debian's chromium 156: two windows, tabs opened, switched,
    // navigated back and forward, then the second window closed. Its last
    // shown page had not had its title written yet.
    QFile file(QStringLiteral(LANTROVE_FUZZ_CORPUS "/chromiumsession/chromium156-two-windows"));
    // Ends the test here if the file is missing, since the comparisons below would then say
    // nothing about the reader.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ChromiumSessionReading reading = readChromiumSession(file);
    EXPECT_EQ(reading.problem, ReadProblem::none);
    // The closed window is gone from the list, and the window left is also the active one.
    EXPECT_EQ(reading.session.windows, (Windows{{1439394365, {"file:///tmp/cx/pages/four.html", ""}}}));
    EXPECT_EQ(reading.session.activeWindow, 1439394365);
}
