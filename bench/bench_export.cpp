// The HTML page of all categories: built and written alone, and through the
// window's Convert and Save buttons; the bookmark file for a browser, from
// the category menu.
#include "benchmarks.h"
#include "support.h"

#include "app/addresslistview.h"
#include "browser/webbrowser.h"
#include "bookmarks/browserbookmarks.h"
#include "export/htmlpage.h"
#include "storage/linefile.h"
#include "storage/wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <vector>

namespace lantrove::bench {

namespace {

void setRates(benchmark::State &state, int count)
{
    state.SetItemsProcessed(state.iterations() * count);
}

std::vector<PageCategory> pageCategories(int count)
{
    std::vector<PageCategory> categories;
    for (std::size_t row = 0; row < kCategoryCount; ++row)
        categories.push_back({QLatin1StringView(kCategories[row].defaultCaption),
                              favorites(count)[row]});
    return categories;
}

void pageBuildAndWrite(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::vector<PageCategory> categories = pageCategories(count);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("favoris.html"));
    qsizetype size = 0;
    for (auto _ : state) {
        writeLineFileWith(path, [&categories](LineWriter &file) {
            writeCategoriesPage(QStringLiteral("Mes adresses"), QStringLiteral("#FFFFCC"),
                                categories, [&file](QStringView line) { file.appendLine(line); });
        });
    }
    size = QFileInfo(path).size();
    setRates(state, count);
    state.SetBytesProcessed(state.iterations() * size);
}

// The user's path: "Convertir" with all categories chosen, then "Enregistrer"
// into a file, which the built-in browser is then sent to (the engine is
// made before timing; its loading of the page is not waited for).
void pageConvertAndSaveInWindow(benchmark::State &state)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    window.form->findChild<QRadioButton *>(QStringLiteral("ConvFavoris"))->setChecked(true);
    window.form->webBrowser();
    const QString path = QDir(folder.path()).filePath(QStringLiteral("favoris.html"));
    for (auto _ : state) {
        window.dialogs.fileAnswers.push_back(path);
        window.form->BtnConvertHtmlClick();
        window.form->BtnEnregHtmlClick();
    }
    window.form->webBrowser().Stop();
    setRates(state, count);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// The bookmark file for a browser made from the ten categories and written,
// replaced atomically.
void bookmarksBuildAndWrite(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::vector<BookmarkFolder> folders;
    for (const PageCategory &category : pageCategories(count))
        folders.push_back({category.caption, category.addresses});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("favoris-navigateur.html"));
    for (auto _ : state) {
        const ReplaceResult written = replaceFileWith(
            path, [&folders](QIODevice &file) { return writeBrowserBookmarks(folders, file); });
        if (written != ReplaceResult::Replaced)
            state.SkipWithError("the file could not be written");
    }
    setRates(state, count);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

// "Exporter pour un navigateur…" in a shown window whose ten lists hold the
// favourites: from the chosen file name to the file written. Named: every
// favourite has a name, as after an import from a browser, and each
// bookmark goes out under it.
void exportInWindow(benchmark::State &state, bool named)
{
    const int count = int(state.range(0));
    const ProgramFolder folder(count);
    Window window(folder.location());
    showAndWaitForFirstPaint(*window.form);
    for (int row = 0; named && row < int(kCategoryCount); ++row) {
        for (const QString &address : window.form->categoryList(row)->addresses().items())
            window.form->nameArrived(address, QStringLiteral("Recette « %1 » & crème").arg(address.size()));
    }
    const QString path = QDir(folder.path()).filePath(QStringLiteral("favoris-navigateur.html"));
    for (auto _ : state) {
        window.dialogs.fileAnswers.push_back(path);
        window.form->ExporterPourNavigateur();
    }
    setRates(state, count);
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}

void bookmarksExportInWindow(benchmark::State &state)
{
    exportInWindow(state, false);
}

void bookmarksNamedExportInWindow(benchmark::State &state)
{
    exportInWindow(state, true);
}

} // namespace

void registerExportBenchmarks()
{
    atSizes(benchmark::RegisterBenchmark("page_build_and_write", pageBuildAndWrite));
    atSizes(benchmark::RegisterBenchmark("page_convert_and_save_in_window",
                                         pageConvertAndSaveInWindow));
    atSizes(benchmark::RegisterBenchmark("bookmarks_build_and_write", bookmarksBuildAndWrite));
    atSizes(benchmark::RegisterBenchmark("bookmarks_export_in_window", bookmarksExportInWindow));
    atSizes(benchmark::RegisterBenchmark("bookmarks_named_export_in_window", bookmarksNamedExportInWindow));
}

} // namespace lantrove::bench
