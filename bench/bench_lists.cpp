// A category list with the sort option on: one address dropped into its
// place, and the option switched on with all ten lists full.
#include "benchmarks.h"
#include "support.h"

#include "app/addresslistview.h"

#include <QCheckBox>
#include <chrono>

namespace lantrove::bench {

namespace {

// One address at a time into the shown list of a shown window, as a drop
// does, the list already sorted; the address is taken out again untimed.
void sortedInsertion(benchmark::State &state)
{
    const int count = int(state.range(0));
    AddressListView list;
    AddressList &addresses = list.addresses();
    addresses.appendAll(generateAddresses(count, 11));
    addresses.setSorted(true);
    list.show();
    int insertedAt = -1;
    QObject::connect(&addresses, &QAbstractItemModel::rowsInserted,
                     [&insertedAt](const QModelIndex &, int first, int) { insertedAt = first; });
    const QStringList dropped = generateAddresses(1000, 13);
    qsizetype next = 0;
    for (auto _ : state) {
        const QString &address = dropped[next++ % dropped.size()];
        const auto start = std::chrono::steady_clock::now();
        addresses.add(address);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        addresses.removeAt(insertedAt);
    }
    state.SetItemsProcessed(state.iterations());
}

// The sort option switched on in a shown window whose ten lists hold the
// favourites; the lists get their file order back untimed.
void sortSwitchOn(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    auto *option = window.form->findChild<QCheckBox *>(QStringLiteral("CheckTri"));
    for (auto _ : state) {
        option->setChecked(true);
        window.form->CheckTriClick();
        state.PauseTiming();
        option->setChecked(false);
        window.form->CheckTriClick();
        for (int row = 0; row < int(kCategoryCount); ++row)
            window.form->categoryList(row)->addresses().assign(favorites(count)[row]);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

void registerListBenchmarks()
{
    atSizes(benchmark::RegisterBenchmark("sorted_insertion", sortedInsertion), Clock::Manual);
    atSizes(benchmark::RegisterBenchmark("sort_switch_on", sortSwitchOn));
}

} // namespace lantrove::bench
