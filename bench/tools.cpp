// Whole-process helpers for bench/compare-buku.sh: lay one generated set of
// favourites in a folder (with a copy for buku), and export it to an HTML
// page the way the window does.
#include "benchmarks.h"
#include "support.h"

#include "app/addresslistview.h"
#include "platform/fonts.h"
#include "storage/linefile.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QSet>
#include <cstring>
#include <cstdio>

namespace lantrove::bench {

namespace {

QString option(int argc, char **argv, const char *name)
{
    const std::size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) == 0)
            return QString::fromLocal8Bit(argv[i] + length);
    }
    return {};
}

// buku keeps each address once: the set is made of distinct addresses, cut
// to the count in the proportions of the categories.
int writeFavorites(int count, const QString &folder)
{
    const CategoryAddresses generated = generateFavorites(count + count / 10);
    CategoryAddresses kept;
    QSet<QString> seen;
    qsizetype total = 0;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        for (const QString &address : generated[row]) {
            if (!seen.contains(address)) {
                seen.insert(address);
                kept[row].append(address);
                ++total;
            }
        }
    }
    if (total < count) {
        std::fprintf(stderr, "only %lld distinct addresses\n", qlonglong(total));
        return 1;
    }
    const qsizetype excess = total - count;
    qsizetype removed = 0;
    for (QStringList &addresses : kept) {
        const qsizetype cut = excess * addresses.size() / total;
        addresses.resize(addresses.size() - cut);
        removed += cut;
    }
    kept[3].resize(kept[3].size() - (excess - removed)); // the largest category
    QByteArray forBuku;
    for (std::size_t row = 0; row < kCategoryCount; ++row) {
        // One line per address: the category's caption as its tag, a tab, the address.
        const QByteArray tag = QByteArray(kCategories[row].defaultCaption).toLower();
        for (const QString &address : kept[row])
            forBuku += tag + '\t' + address.toUtf8() + '\n';
    }
    writeFileBytes(folder + QStringLiteral("/favoris.fvx"), formatFavorites(kept));
    writeFileBytes(folder + QStringLiteral("/WebIni.ini"), settingsFileBytes());
    writeFileBytes(folder + QStringLiteral("/Urlcapture.txt"), {});
    writeFileBytes(folder + QStringLiteral("/buku-import.tsv"), forBuku);
    return 0;
}

// Start-up with the folder's files, "Convertir" with all categories, and the
// page buffer written to the file as "Enregistrer" writes it. The built-in
// browser that "Enregistrer" then opens on the page is left out: it is no
// part of exporting.
int exportPage(int argc, char **argv, const QString &folder, const QString &page)
{
    QApplication app(argc, argv);
    installFontSubstitutes();
    Window window(ProgramLocation::inFolder(folder));
    showAndWaitForFirstPaint(*window.form);
    window.form->findChild<QRadioButton *>(QStringLiteral("ConvFavoris"))->setChecked(true);
    window.form->BtnConvertHtmlClick();
    writeFileBytes(page, window.form->pageBuffer());
    return 0;
}

} // namespace

int runTool(int argc, char **argv)
{
    const QString folder = option(argc, argv, "--folder=");
    if (const QString count = option(argc, argv, "--write-favorites="); !count.isEmpty())
        return writeFavorites(count.toInt(), folder);
    if (const QString page = option(argc, argv, "--export-page="); !page.isEmpty())
        return exportPage(argc, argv, folder, page);
    return -1;
}

} // namespace lantrove::bench
