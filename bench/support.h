#pragma once

#include "addresses.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>
#include <memory>

namespace lantrove::bench {

// The sizes every figure is taken at.
inline constexpr int kSmall = 1'000;
inline constexpr int kMedium = 100'000;
inline constexpr int kLarge = 1'000'000;

// The favourites file's bytes for the generated favourites of one size, and
// the favourites as loaded from it; each made once per process.
const QByteArray &favoritesFile(int count);
const CategoryAddresses &favorites(int count);

// A program folder holding the three files: the favourites of one size, a
// settings file and a short capture list.
class ProgramFolder {
public:
    explicit ProgramFolder(int favoritesCount);
    QString path() const { return dir_.path(); }
    ProgramLocation location() const;
    QString file(const char *name) const;

private:
    QTemporaryDir dir_;
};

// The main window on a program folder, with scripted dialogs and no external
// browser.
struct Window {
    explicit Window(const ProgramLocation &location);
    testing::ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    std::unique_ptr<TForm1> form;
};

// Shows the window and returns once the shown category's list has been
// painted for the first time.
void showAndWaitForFirstPaint(TForm1 &form);

// Whether the web engine exists in this process: a view of it, or a helper
// process started for it.
bool webEngineCreated(const QWidget &form);

// This process's peak resident memory so far, in bytes (PeakGrowth resets it).
qint64 peakResidentBytes();

// How much memory a step adds at its peak, in bytes: free memory is given
// back first and the peak reset, so that a copy the step makes shows even
// where an earlier figure left room in the heap.
class PeakGrowth {
public:
    void start();
    qint64 stop() const;

private:
    qint64 before_ = 0;
};

} // namespace lantrove::bench
