#pragma once

#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/programfolder.h"
#include "support/qtprint.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace lantrove::testing {

// The main window in a temporary program folder, with scripted dialogs and a
// fake external browser. Lay the files in the folder, then start(), or let
// startWith() do both.
class WindowFixture : public ::testing::Test {
protected:
    void start() { window = std::make_unique<TForm1>(folder.location(), dialogs, browser); }

    // Without settings, no settings file is laid: the program's own defaults.
    void startWith(const QByteArray &favorites, const QByteArray &captures,
                   std::optional<QByteArray> settings = {});

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1StringView(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A click on the capture button, then the wait for the capture's answer.
    void clickCapture()
    {
        QTest::mouseClick(control<QPushButton>("Buttoncapture"), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->capturing(); }, 30000));
    }

    AddressListView *captureList() const { return control<AddressListView>("ListBox1"); }

    void showActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Drops a drag of the program's own, from the control of that name, on a
    // control (at its centre, or at a point of it). Returns whether the
    // target took the drop.
    bool dropOn(QWidget *target, const QString &source, std::optional<QPoint> at = {});

    // Drops the data of another program on a control; inProcessSource, when
    // given, is a widget of this process that is no drag source of the
    // program (a web page, an edit's selected text). Returns the action the
    // target took, Qt::IgnoreAction when it refused the drop.
    Qt::DropAction dropFromOutside(QWidget *target, const QMimeData &data, std::optional<QPoint> at = {},
                                   QObject *inProcessSource = nullptr);

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    std::unique_ptr<TForm1> window;
};

} // namespace lantrove::testing
