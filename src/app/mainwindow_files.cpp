#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "app/buttoncaption.h"
#include "app/colorswatch.h"
#include "platform/error.h"
#include "storage/cp1252.h"
#include "storage/favoritesfile.h"
#include "storage/inifile.h"
#include "storage/linefile.h"
#include "storage/settings.h"
#include "storage/wholefile.h"
#include "ui_mainwindow.h"

#include <QFileInfo>

namespace lantrove {

namespace {

// Reads a stored file, remembering whether it stood there but could not be read.
template <typename Read>
auto readStored(const QString &path, bool &keepFile, Read read)
{
    keepFile = QFileInfo::exists(path);
    auto contents = read(path);
    keepFile = false;
    return contents;
}

} // namespace

void TForm1::ChargerFavoris()
{
    const CategoryAddresses addresses = readStored(location_.file(kFavoritesFileName),
                                                   keepFavoritesFile_, readFavoritesFile);
    for (std::size_t row = 0; row < kCategories.size(); ++row)
        categories_[row].list->addresses().appendAll(addresses[row]);
}

void TForm1::SauverFavoris()
{
    if (keepFavoritesFile_)
        return;
    CategoryAddresses addresses;
    for (std::size_t row = 0; row < kCategories.size(); ++row)
        addresses[row] = categories_[row].list->addresses().items();
    writeFavoritesFile(location_.file(kFavoritesFileName), addresses);
}

void TForm1::ChargerUrl()
{
    ui_->ListBox1->addresses().assign(
        readStored(location_.file(kCaptureListFileName), keepCaptureListFile_, readLineFile));
}

void TForm1::SauverUrl()
{
    if (keepCaptureListFile_)
        return;
    writeLineFile(location_.file(kCaptureListFileName), ui_->ListBox1->addresses().items());
}

// A missing settings file is no error: every value takes its default.
void TForm1::LireReglages()
{
    const QString path = location_.file(kSettingsFileName);
    IniFile file;
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> bytes = readWholeFile(path);
        keepSettingsFile_ = !bytes;
        if (bytes)
            file = IniFile::fromBytes(*bytes);
    }
    const Settings settings = readSettings(file, ui_->Panel1->colorValue());
    ui_->Edit1->setText(settings.pageTitle);
    ui_->color->setText(settings.pageColor);
    ui_->Panel1->setColorValue(settings.swatchColor);
    ui_->editperso1->setText(settings.perso1Edit);
    ui_->editperso2->setText(settings.perso2Edit);
    setCaption(ui_->BtnPer1, settings.perso1Title);
    setCaption(ui_->BtnPer2, settings.perso2Title);
}

void TForm1::EcrireReglages()
{
    if (keepSettingsFile_)
        return;
    const QString path = location_.file(kSettingsFileName);
    // The other sections and lines of the file stay as they are.
    IniFile file;
    if (QFileInfo::exists(path)) {
        const std::optional<QByteArray> bytes = readWholeFile(path);
        if (!bytes)
            throw Error::cannotWrite(path);
        file = IniFile::fromBytes(*bytes);
    }
    Settings settings;
    settings.pageTitle = ui_->Edit1->text();
    settings.pageColor = ui_->color->text();
    settings.swatchColor = ui_->Panel1->colorValue();
    settings.perso1Edit = ui_->editperso1->text();
    settings.perso2Edit = ui_->editperso2->text();
    settings.perso1Title = captionOf(ui_->BtnPer1);
    settings.perso2Title = captionOf(ui_->BtnPer2);
    writeSettings(file, settings);
    if (replaceFile(path, file.toBytes()) != ReplaceResult::Replaced)
        throw Error::cannotWrite(path);
}

} // namespace lantrove
