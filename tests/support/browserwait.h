#pragma once

// Waiting for the built-in browser's page loads, for the browser tests.
#include "browser/webbrowser.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <algorithm>
#include <optional>

namespace lantrove::testing {

inline constexpr int kLoadTimeoutMs = 20000;

// Runs an action and waits until the browser has loaded the file at the path.
template <typename Action>
bool loads(WebBrowser &browser, const QString &path, Action action)
{
    QSignalSpy loaded(&browser, &WebBrowser::NavigateComplete2);
    action();
    const QString url = QUrl::fromLocalFile(path).toString();
    return QTest::qWaitFor(
        [&] {
            return std::any_of(loaded.begin(), loaded.end(),
                               [&](const QList<QVariant> &call) { return call.at(0).toString() == url; });
        },
        kLoadTimeoutMs);
}

// What a script of ours finds in the shown page, as text; nothing when the
// engine gives no answer in time. It runs apart from the page's own scripts,
// and runs in local pages too: it sees their document, not their variables.
inline std::optional<QString> pageAnswer(WebBrowser &browser, const QString &script)
{
    auto *view = qobject_cast<QWebEngineView *>(browser.view());
    std::optional<QString> reply;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                [&](const QVariant &result) { reply = result.toString(); });
    (void)QTest::qWaitFor([&] { return reply.has_value(); }, kLoadTimeoutMs);
    return reply;
}

} // namespace lantrove::testing
