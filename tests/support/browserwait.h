#pragma once

// Waiting for the built-in browser's page loads, for the browser tests.
#include "browser/webbrowser.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <algorithm>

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

} // namespace lantrove::testing
