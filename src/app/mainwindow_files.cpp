#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/buttoncaption.h"
#include "app/colorswatch.h"
#include "platform/error.h"
#include "storage/cp1252.h"
#include "storage/favoritesfile.h"
#include "storage/filestamp.h"
#include "storage/inifile.h"
#include "storage/linefile.h"
#include "storage/linemerge.h"
#include "storage/namesfile.h"
#include "storage/settings.h"
#include "storage/wholefile.h"
#include "ui_mainwindow.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace lantrove {

namespace {

// The settings file is written whole; any failure is told as a write.
void writeSettingsFile(const QString &path, const QByteArray &bytes, bool replaceLink)
{
    if (replaceFile(path, bytes, replaceLink) != ReplaceResult::Replaced)
        throw Error::cannotWrite(path);
}

// Reads a stored file, remembering whether it stood there but could not be read.
template <typename Read>
auto readStored(const QString &path, bool &keepFile, Read read)
{
    keepFile = QFileInfo::exists(path);
    auto contents = read(path);
    keepFile = false;
    return contents;
}

// What the disk holds now of a file read at start-up: nothing when it is
// gone (nothing to merge with), an error when it stands there unreadable.
template <typename Read>
auto readAgain(const QString &path, Read read) -> std::optional<decltype(read(path))>
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return read(path);
}

// Where the run's version of a file that must not be replaced is written:
// "<name>.nouveau", or with a number when an earlier run left one there.
QString besideName(const QString &path)
{
    const auto taken = [](const QString &candidate) {
        const QFileInfo info(candidate);
        return info.exists() || info.isSymLink();
    };
    QString candidate = path + QStringLiteral(".nouveau");
    for (int number = 2; taken(candidate); ++number)
        candidate = path + QStringLiteral(".nouveau-%1").arg(number);
    return candidate;
}

// Each box is shown once what it tells is done.
const QString kKeptBeside = QStringLiteral(
    "Le fichier %1 n'a pas pu être lu : il est laissé tel quel.\r"
    "%2 de cette session sont %3 dans le fichier %4.");
const QString kTheirsBeside = QStringLiteral(
    "Le fichier %1 a été modifié pendant la session : le fusionner en aurait retiré la plupart des lignes.\r"
    "%2 de cette session y ont été %3 ; sa version modifiée a été gardée dans le fichier %4.");

bool anyAddress(const CategoryAddresses &categories)
{
    return std::any_of(categories.begin(), categories.end(),
                       [](const QStringList &list) { return !list.isEmpty(); });
}

qsizetype lineCount(const QStringList &lines) { return lines.size(); }

// How a list file is read, merged and written, and how its items count.
template <typename Items>
struct StoredList {
    std::function<Items(const QString &path, FileStamp *stamp)> read;
    std::function<Items(const Items &base, const Items &theirs, const Items &ours)> merge;
    std::function<void(const QString &path, const Items &items, const LineFileWrite &how)> write;
    std::function<qsizetype(const Items &items)> count;
    std::function<qsizetype(const Items &had, const Items &kept)> dropped;
};

const StoredList<CategoryAddresses> kFavoritesList{
    readFavoritesFile, mergeFavorites,
    [](const QString &path, const CategoryAddresses &categories, const LineFileWrite &how) {
        writeFavoritesFile(path, categories, how);
    },
    favoritesCount, favoritesDropped};
const StoredList<QStringList> kCaptureList{readLineFile, mergeLines, writeLineFile, lineCount, linesDropped};

// The names of the addresses the lists hold, found by the lists' items:
// lists far longer than the names are walked once, with no copy.
NameTable listedOnly(const NameTable &names, const CategoryAddresses &categories, const QStringList &captures)
{
    NameTable listed;
    if (names.isEmpty())
        return listed;
    const auto look = [&](const QStringList &addresses) {
        for (const QString &address : addresses) {
            const QString key = namesKey(address);
            const auto found = names.constFind(key);
            if (found != names.cend())
                listed.insert(key, *found);
        }
    };
    for (const QStringList &list : categories)
        look(list);
    look(captures);
    return listed;
}

using WriteBeside = std::function<void(const QString &beside)>;

// What a list file at close gets instead of a merge.
enum class Outcome { Merged, Ours, OursAndTheirsBeside };

// A file emptied elsewhere, or holding no line of the format, is taken as
// gone: what was filed must not go with it. A merge that drops most of the
// user's lines keeps the window's version, theirs going beside it.
template <typename Items>
Outcome outcomeOf(const StoredList<Items> &file, const std::optional<Items> &theirs, const Items &ours,
                  Items &merged, const Items &lastRead)
{
    if (!theirs || file.count(*theirs) == 0)
        return Outcome::Ours;
    merged = file.merge(lastRead, *theirs, ours);
    if (dropsMost(file.dropped(ours, merged), file.count(ours)))
        return Outcome::OursAndTheirsBeside;
    return Outcome::Merged;
}

// A list file at close: written at once when nobody touched it since it was
// last read or written (stamp), else merged with what changed on disk during
// the run; never replaced when it cannot be read, the run's items (if any)
// going beside it instead. lastRead becomes what was written from. Returns
// what the file now holds; nothing when it was left as it was or some of
// the user's lines went beside it.
template <typename Items>
std::optional<Items> saveStoredList(const QString &path, const StoredList<Items> &file, const Items &ours,
                                    Items &lastRead, FileStamp &stamp, bool unreadAtStart, bool anyItem,
                                    const std::function<void(const WriteBeside &)> &keepBeside,
                                    const std::function<QString(bool replaceLink)> &keepTheirsBeside,
                                    const std::function<void(const QString &beside)> &reportTheirsBeside)
{
    const auto writeBeside = [&]() -> std::optional<Items> {
        if (anyItem)
            keepBeside([&](const QString &beside) { file.write(beside, ours, {true, nullptr}); });
        return std::nullopt;
    };
    if (unreadAtStart)
        return writeBeside();
    const bool replaceLink = !mayWriteThroughLink(path, stamp.linkTarget);
    if (unchangedSince(path, stamp)) {
        file.write(path, ours, {replaceLink, &stamp});
        lastRead = ours;
        return ours;
    }
    std::optional<Items> theirs;
    try {
        theirs = readAgain(path, [&file](const QString &again) { return file.read(again, nullptr); });
    } catch (const Error &) {
        return writeBeside();
    }
    Items merged;
    const Outcome outcome = outcomeOf(file, theirs, ours, merged, lastRead);
    const QString theirsBeside = outcome == Outcome::OursAndTheirsBeside ? keepTheirsBeside(replaceLink) : QString();
    // A merge holds lines the window does not show: the next close merges
    // again, from what the window held.
    FileStamp written;
    file.write(path, outcome == Outcome::Merged ? merged : ours, {replaceLink, &written});
    stamp = outcome == Outcome::Merged ? FileStamp() : written;
    lastRead = ours;
    if (!theirsBeside.isEmpty())
        reportTheirsBeside(theirsBeside);
    if (outcome == Outcome::OursAndTheirsBeside)
        return std::nullopt;
    return outcome == Outcome::Merged ? merged : ours;
}

} // namespace

void TForm1::keepBeside(const QString &path, const StoredWhat &what,
                        const std::function<void(const QString &beside)> &write)
{
    // Each close of the run writes the same file beside.
    QString &beside = besideWritten_[path];
    if (beside.isEmpty())
        beside = besideName(path);
    write(beside);
    closeReports_->showMessage(kKeptBeside.arg(path, what.items, what.saved, beside));
}

QString TForm1::keepTheirsBeside(const QString &path, bool replaceLink)
{
    const QString beside = besideName(path);
    // A link planted during the run goes beside as it is: what it leads to
    // is neither copied nor touched.
    if (replaceLink && QFileInfo(path).isSymLink()) {
        if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(beside).constData()) != 0)
            throw Error::cannotCreate(beside);
        return beside;
    }
    // Their bytes as they stand: nothing of theirs is re-lined or re-coded.
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        throw Error::cannotOpen(path);
    if (replaceFile(beside, *bytes, true) != ReplaceResult::Replaced)
        throw Error::cannotCreate(beside);
    return beside;
}

void TForm1::reportTheirsBeside(const QString &path, const StoredWhat &what, const QString &beside)
{
    closeReports_->showMessage(kTheirsBeside.arg(path, what.items, what.saved, beside));
}

void TForm1::ChargerFavoris()
{
    // The user's own link counts even when what it leads to is missing.
    favoritesStamp_ = {};
    favoritesStamp_.linkTarget = linkTargetOf(location_.file(kFavoritesFileName));
    favoritesRead_ = readStored(location_.file(kFavoritesFileName), keepFavoritesFile_,
                                [this](const QString &path) { return readFavoritesFile(path, &favoritesStamp_); });
    for (std::size_t row = 0; row < kCategories.size(); ++row)
        categories_[row].list->addresses().appendAll(favoritesRead_[row]);
}

void TForm1::SauverFavoris()
{
    const QString path = location_.file(kFavoritesFileName);
    CategoryAddresses ours;
    for (std::size_t row = 0; row < kCategories.size(); ++row)
        ours[row] = categories_[row].list->addresses().items();
    const StoredWhat what{QStringLiteral("Les favoris"), QStringLiteral("enregistrés")};
    favoritesWritten_ = saveStoredList(
        path, kFavoritesList, ours, favoritesRead_, favoritesStamp_, keepFavoritesFile_, anyAddress(ours),
        [&](const auto &write) { keepBeside(path, what, write); },
        [&](bool replaceLink) { return keepTheirsBeside(path, replaceLink); },
        [&](const QString &beside) { reportTheirsBeside(path, what, beside); });
}

void TForm1::ChargerUrl()
{
    capturesStamp_ = {};
    capturesStamp_.linkTarget = linkTargetOf(location_.file(kCaptureListFileName));
    capturesRead_ = readStored(location_.file(kCaptureListFileName), keepCaptureListFile_,
                               [this](const QString &path) { return readLineFile(path, &capturesStamp_); });
    ui_->ListBox1->addresses().assign(capturesRead_);
}

void TForm1::SauverUrl()
{
    const QString path = location_.file(kCaptureListFileName);
    const QStringList ours = ui_->ListBox1->addresses().items();
    const StoredWhat what{QStringLiteral("Les adresses capturées"), QStringLiteral("enregistrées")};
    capturesWritten_ = saveStoredList(
        path, kCaptureList, ours, capturesRead_, capturesStamp_, keepCaptureListFile_, !ours.isEmpty(),
        [&](const auto &write) { keepBeside(path, what, write); },
        [&](bool replaceLink) { return keepTheirsBeside(path, replaceLink); },
        [&](const QString &beside) { reportTheirsBeside(path, what, beside); });
}

// A missing names file is no error: no address has a name yet. Names of
// addresses no list holds are kept until the close: a list file left unread
// may hold them.
void TForm1::ChargerNoms()
{
    const QString path = location_.file(kNamesFileName);
    namesStamp_ = {};
    namesStamp_.linkTarget = linkTargetOf(path);
    namesRead_ = {};
    keepNamesFile_ = false;
    if (!QFileInfo::exists(path))
        return;
    namesRead_ = readStored(path, keepNamesFile_,
                            [this](const QString &file) { return readNamesFile(file, &namesStamp_); });
    names_.assign(namesRead_);
}

// After the list files: only the names of addresses they were just written
// with are kept, a name whose address left every list goes with it. While a
// list file is left as it was, what it holds is unknown and no name goes.
void TForm1::SauverNoms()
{
    const QString path = location_.file(kNamesFileName);
    // Taken, not kept: the lists may change after this close.
    const std::optional<CategoryAddresses> favorites = std::exchange(favoritesWritten_, std::nullopt);
    const std::optional<QStringList> captures = std::exchange(capturesWritten_, std::nullopt);
    const auto kept = [&](const NameTable &names) {
        return favorites && captures ? listedOnly(names, *favorites, *captures) : names;
    };
    // Two addresses the lists give back alike share one key: the first in
    // address order keeps its name, so that each close writes the same.
    QStringList addresses = names_.all().keys();
    std::sort(addresses.begin(), addresses.end());
    NameTable ours;
    for (const QString &address : addresses) {
        const QString key = namesKey(address);
        if (!ours.contains(key))
            ours.insert(key, storedName(names_.name(address)));
    }
    ours = kept(ours);
    if (ours.isEmpty() && !QFileInfo::exists(path))
        return;

    const StoredList<NameTable> file{
        readNamesFile,
        [&kept](const NameTable &base, const NameTable &theirs, const NameTable &mine) {
            return kept(mergeNames(base, theirs, mine));
        },
        writeNamesFile, [](const NameTable &names) { return names.size(); }, namesDropped};
    const StoredWhat what{QStringLiteral("Les noms"), QStringLiteral("enregistrés")};
    saveStoredList(
        path, file, ours, namesRead_, namesStamp_, keepNamesFile_, !ours.isEmpty(),
        [&](const auto &write) { keepBeside(path, what, write); },
        [&](bool replaceLink) { return keepTheirsBeside(path, replaceLink); },
        [&](const QString &beside) { reportTheirsBeside(path, what, beside); });
}

// A missing settings file is no error: every value takes its default.
void TForm1::LireReglages()
{
    const QString path = location_.file(kSettingsFileName);
    IniFile file;
    settingsBytesRead_.reset();
    settingsLink_ = linkTargetOf(path);
    if (QFileInfo::exists(path)) {
        // Kept unless read to its end: memory may run out on the way.
        keepSettingsFile_ = true;
        settingsBytesRead_ = readWholeFile(path);
        if (settingsBytesRead_)
            file = IniFile::fromBytes(*settingsBytesRead_);
        keepSettingsFile_ = !settingsBytesRead_;
    }
    settingsRead_ = readSettings(file, ui_->Panel1->colorValue());
    ui_->Edit1->setText(settingsRead_.pageTitle);
    ui_->color->setText(settingsRead_.pageColor);
    ui_->Panel1->setColorValue(settingsRead_.swatchColor);
    ui_->editperso1->setText(settingsRead_.perso1Edit);
    ui_->editperso2->setText(settingsRead_.perso2Edit);
    setCaption(ui_->BtnPer1, settingsRead_.perso1Title);
    setCaption(ui_->BtnPer2, settingsRead_.perso2Title);
}

// The other sections and lines of the file stay as they are. When the file
// changed on disk during the run, only the values changed in the window are
// written into the disk's version.
void TForm1::EcrireReglages()
{
    const QString path = location_.file(kSettingsFileName);
    Settings settings;
    settings.pageTitle = ui_->Edit1->text();
    settings.pageColor = ui_->color->text();
    settings.swatchColor = ui_->Panel1->colorValue();
    settings.perso1Edit = ui_->editperso1->text();
    settings.perso2Edit = ui_->editperso2->text();
    settings.perso1Title = captionOf(ui_->BtnPer1);
    settings.perso2Title = captionOf(ui_->BtnPer2);

    const StoredWhat what{QStringLiteral("Les réglages"), QStringLiteral("enregistrés")};
    const bool exists = QFileInfo::exists(path);
    const std::optional<QByteArray> disk = exists ? readWholeFile(path) : std::nullopt;
    if (keepSettingsFile_ || (exists && !disk)) {
        if (settings != settingsRead_)
            keepBeside(path, what, [&settings](const QString &beside) {
                IniFile fresh;
                writeSettings(fresh, settings);
                writeSettingsFile(beside, fresh.toBytes(), true);
            });
        return;
    }
    // Only through the link that stood there at start-up.
    const bool replaceLink = !mayWriteThroughLink(path, settingsLink_);
    // Deleted, emptied or junk: the window's values over the file as read,
    // whose other lines stay.
    const IniFile read = settingsBytesRead_ ? IniFile::fromBytes(*settingsBytesRead_) : IniFile();
    IniFile file = read;
    QString theirsBeside;
    bool merging = false;
    if (disk && disk != settingsBytesRead_) {
        // Changed elsewhere: only the values changed in the window go into
        // their version, unless most of the values read are gone from it;
        // the window's version then goes over the file as read, theirs
        // beside it.
        IniFile theirs = IniFile::fromBytes(*disk);
        if (theirs.hasSection()) {
            if (dropsMost(settingsDropped(read, theirs), settingsHeld(read))) {
                theirsBeside = keepTheirsBeside(path, replaceLink);
            } else {
                file = std::move(theirs);
                merging = true;
            }
        }
    }
    if (merging)
        writeChangedSettings(file, settingsRead_, settings);
    else
        writeSettings(file, settings);
    QByteArray bytes = file.toBytes();
    writeSettingsFile(path, bytes, replaceLink);
    settingsRead_ = settings;
    settingsBytesRead_ = std::move(bytes);
    settingsLink_ = linkTargetOf(path);
    if (!theirsBeside.isEmpty())
        reportTheirsBeside(path, what, theirsBeside);
}

} // namespace lantrove
