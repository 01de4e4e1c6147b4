// The find box: one keystroke typed into it, with every list full; the
// matches of all lists found and shown.
#include "benchmarks.h"
#include "support.h"

#include "app/addresslistview.h"

#include <QApplication>
#include <QLineEdit>
#include <QKeyEvent>
#include <chrono>

namespace lantrove::bench {

namespace {

// Every filed address named, as bookmarks brought in from a browser are:
// the names are searched too.
void nameEveryAddress(TForm1 &form, int count)
{
    int n = 0;
    for (const QStringList &category : favorites(count)) {
        for (const QString &address : category)
            form.nameArrived(address, QStringLiteral("Page n\u00b0%1 \u2013 Cr\u00e8me et caf\u00e9").arg(++n));
    }
}

void findKeystroke(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    nameEveryAddress(*window.form, count);
    window.form->Rechercher();
    auto *text = window.form->findChild<QLineEdit *>(QStringLiteral("FindText"));
    // A part of a filed address, typed a letter at a time: the first
    // letters match nearly everything, the last few addresses.
    const QStringList &delphi = favorites(count)[kStartCategory];
    const QString typed = delphi[delphi.size() / 2].mid(8, 10);
    qsizetype next = 0;
    for (auto _ : state) {
        if (next == typed.size()) {
            state.PauseTiming();
            text->clear();
            QApplication::processEvents();
            next = 0;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(typed[next++]));
        QApplication::sendEvent(text, &press);
        QApplication::processEvents(); // the matches painted
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// An address filed into the largest category while the box is open and
// shows the matches of a text: from the filing to the matches shown anew.
// The address is taken out again untimed.
void findAfterAListChanged(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    window.form->Rechercher();
    auto *text = window.form->findChild<QLineEdit *>(QStringLiteral("FindText"));
    text->setText(QStringLiteral("cafe"));
    QApplication::processEvents();
    AddressList &delphi = window.form->categoryList(kStartCategory)->addresses();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        delphi.add(QStringLiteral("https://www.cafe.example/nouveau"));
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        delphi.removeAt(delphi.count() - 1);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

void registerSearchBenchmarks()
{
    atSizes(benchmark::RegisterBenchmark("find_keystroke", findKeystroke), Clock::Manual);
    atSizes(benchmark::RegisterBenchmark("find_after_list_change", findAfterAListChanged), Clock::Manual);
}

} // namespace lantrove::bench
