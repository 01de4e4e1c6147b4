/*
 * Builds the text of a session store by plain concatenation: fixed members stand as raw literals
 * around the few values a test chooses. The session calls for its windows, each window for its
 * tabs and each tab for its entries, and every level joins the finished pieces of the one below. A
 * position of 0 leaves its member out, so a test can write a store that lacks it. No function
 * keeps state between calls.
 */
#pragma once

// Session stores written the way Firefox writes them, for the tests.

#include "capture/shownpage.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <vector>

namespace lantrove::testing {

struct SessionTab {
    std::vector<ShownPage> entries;
    int index = 0; // 0: not written
};

struct SessionWindow {
    std::vector<SessionTab> tabs;
    int selected = 0; // 0: not written
    std::vector<SessionTab> closedTabs = {};
};

// The title of the Firefox window that shows the page.
inline QString window(const ShownPage &page)
{
    return page.title + QStringLiteral(" \u2014 Mozilla Firefox");
}

// A JSON string as Firefox escapes it.
inline QByteArray quoted(const QString &text)
{
    // Wraps the text in a one-element array, since a QJsonDocument holds an array or an object at
    // its top, then strips the two brackets: ["a"] becomes "a", quotes included. Quotation marks
    // and backslashes in the text come out escaped, so the result can go straight between the
    // literals.
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

// An entry with the members Firefox 153 writes around the address and title.
inline QByteArray entryJson(const ShownPage &page, const QByteArray &children = {})
{
    return R"({"url":)" + quoted(page.url) + R"(,"title":)" + quoted(page.title) +
           R"(,"cacheKey":0,"ID":10,"docshellUUID":"{e2eb68d2-ab37-4150-a950-65d9a9340fd8}",)"
           R"("resultPrincipalURI":null,"principalToInherit_base64":"{\"0\":{\"0\":\"moz-nullprincipal:{abb53458}\"}}",)"
           R"("hasUserInteraction":false,"triggeringPrincipal_base64":"{\"3\":{}}","docIdentifier":11,)"
           R"("transient":false,"navigationKey":"{173332fa}","navigationId":"{55c4938f}")" +
           (children.isEmpty() ? QByteArray() : ",\"children\":[" + children + "]") + "}";
}

inline QByteArray joined(const std::vector<QByteArray> &parts)
{
    // An empty list gives an empty text, so the caller's brackets close as []. The comma depends
    // on what text holds so far, not on the part's place in the list.
    QByteArray text;
    for (const QByteArray &part : parts)
        text += (text.isEmpty() ? "" : ",") + part;
    return text;
}

inline QByteArray tabJson(const SessionTab &tab)
{
    std::vector<QByteArray> entries;
    for (const ShownPage &page : tab.entries)
        entries.push_back(entryJson(page));
    // The index is written as given and not compared with the number of entries, so a test can
    // name an entry that does not exist.
    return R"({"entries":[)" + joined(entries) +
           R"(],"lastAccessed":1797394782383,"hidden":false,"searchMode":null,"userContextId":0,"attributes":{})" +
           (tab.index ? ",\"index\":" + QByteArray::number(tab.index) : QByteArray()) +
           R"(,"requestedIndex":0,"image":null})";
}

inline QByteArray windowJson(const SessionWindow &window)
{
    std::vector<QByteArray> tabs;
    for (const SessionTab &tab : window.tabs)
        tabs.push_back(tabJson(tab));
    std::vector<QByteArray> closed;
    // A closed tab is the same object as an open one, wrapped as the state of a record with its
    // own title and time.
    for (const SessionTab &tab : window.closedTabs)
        closed.push_back(R"({"state":)" + tabJson(tab) + R"(,"title":"","pos":1,"closedAt":1797394782383})");
    return R"({"tabs":[)" + joined(tabs) + R"(],"groups":[],"closedGroups":[])" +
           (window.selected ? ",\"selected\":" + QByteArray::number(window.selected) : QByteArray()) +
           R"(,"_closedTabs":[)" + joined(closed) +
           R"(],"busy":false,"chromeFlags":2167541758,"width":1152,"height":720,"screenX":4,)"
           R"("screenY":4,"sizemode":"maximized","sidebar":{"command":"","panelOpen":false},"zIndex":1})";
}

inline QByteArray sessionJson(const std::vector<SessionWindow> &windows, int selectedWindow,
                              const std::vector<SessionWindow> &closedWindows = {})
{
    std::vector<QByteArray> open;
    for (const SessionWindow &window : windows)
        open.push_back(windowJson(window));
    std::vector<QByteArray> closed;
    for (const SessionWindow &window : closedWindows)
        closed.push_back(windowJson(window));
    return R"({"version":["sessionrestore",1],"windows":[)" + joined(open) + "]" +
           (selectedWindow ? ",\"selectedWindow\":" + QByteArray::number(selectedWindow) : QByteArray()) +
           R"(,"_closedWindows":[)" + joined(closed) +
           R"(],"savedGroups":[],"session":{"lastUpdate":1797394782387,"startTime":1797394762734,)"
           R"("recentCrashes":0},"global":{},"cookies":[]})";
}

} // namespace lantrove::testing
