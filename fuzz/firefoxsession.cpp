// Text claimed to be a Firefox session store: the streaming read keeps what a
// full JSON parse of the same text finds, and the window title of any tab's
// page leads to a page with that title.
#include "capture/sources/firefoxsession.h"
#include "capture/sources/firefoxwindowtitle.h"
#include "check.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <climits>
#include <cmath>

using namespace lantrove;

namespace {

// What the read takes for a number: a whole one within int's range.
int wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (number >= INT_MIN && number <= INT_MAX && number == std::trunc(number))
        return int(number);
    return 0;
}

// The session as the layout describes it, read from the whole document.
FirefoxSession expectedSession(const QJsonObject &root)
{
    FirefoxSession session;
    for (const QJsonValue &windowValue : root.value(u"windows").toArray()) {
        const QJsonObject windowObject = windowValue.toObject();
        FirefoxWindow window;
        for (const QJsonValue &tabValue : windowObject.value(u"tabs").toArray()) {
            const QJsonObject tab = tabValue.toObject();
            const QJsonArray entries = tab.value(u"entries").toArray();
            FirefoxTab read;
            const double lastAccessed = tab.value(u"lastAccessed").toDouble();
            if (lastAccessed > 0 && lastAccessed < 253402300800000.0)
                read.lastAccessed = qint64(lastAccessed);
            if (entries.isEmpty()) {
                window.tabs.push_back(read);
                continue;
            }
            const int count = int(entries.size());
            const int index = wholeNumber(tab.value(u"index"));
            const int current = index == 0 ? count : std::clamp(index, 1, count);
            const QJsonObject entry = entries.at(current - 1).toObject();
            read.page = ShownPage{entry.value(u"url").toString(), entry.value(u"title").toString()};
            window.tabs.push_back(read);
        }
        window.selected = wholeNumber(windowObject.value(u"selected"));
        session.windows.push_back(std::move(window));
    }
    session.selectedWindow = wholeNumber(root.value(u"selectedWindow"));
    return session;
}

void checkAgainstDocument(const QByteArray &json, const FirefoxSessionReading &reading)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || reading.problem == ReadProblem::notUnderstood)
        return;
    // Both take it for JSON, and the read for a session: an object.
    FUZZ_CHECK(document.isObject());
    FUZZ_CHECK(reading.problem == ReadProblem::none);
    FUZZ_CHECK(reading.session == expectedSession(document.object()));
}

void checkChoice(const FirefoxSession &session)
{
    const PageReading unnamed = firefoxSessionPage(session, QString());
    FUZZ_CHECK(unnamed.page.has_value() == (unnamed.problem == ReadProblem::none));
    FUZZ_CHECK(unnamed.page || unnamed.problem == ReadProblem::noSession ||
               unnamed.problem == ReadProblem::noMatchingTitle);
    for (const FirefoxWindow &window : session.windows) {
        for (const FirefoxTab &tab : window.tabs) {
            if (!tab.page || tab.page->title.isEmpty())
                continue;
            const QString windowTitle = tab.page->title + QStringLiteral(" \u2014 Mozilla Firefox");
            const PageReading reading = firefoxSessionPage(session, windowTitle);
            // The page, or why not: its title on several pages, or a title
            // that reads as a private window's.
            FUZZ_CHECK(reading.page || reading.problem == ReadProblem::severalPages ||
                       reading.problem == ReadProblem::privateWindow);
            FUZZ_CHECK(!reading.page || windowTitleShows(windowTitle, *reading.page));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json = fuzzing::bytesOf(data, size).toByteArray();
    const FirefoxSessionReading reading = readFirefoxSession(json);
    checkAgainstDocument(json, reading);
    if (reading.problem == ReadProblem::none)
        checkChoice(reading.session);

    // What the full parser took, written back as plain JSON, is read the same.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isObject()) {
        const QByteArray plain = document.toJson(QJsonDocument::Compact);
        const FirefoxSessionReading again = readFirefoxSession(plain);
        FUZZ_CHECK(again.problem == ReadProblem::none);
        FUZZ_CHECK(again.session == expectedSession(QJsonDocument::fromJson(plain).object()));
    }
    return 0;
}
