#include "app/mainwindow.h"

#include "app/addresslistview.h"
#include "capture/extraction.h"
#include "ui_mainwindow.h"

#include <algorithm>

namespace lantrove {

namespace {

const QString kBrowserService = QStringLiteral("IExplore");
const QString kBrowserNotOpen =
    QStringLiteral("Action impossible, votre navigateur Internet Explorer n'est pas ouvert");
const QString kConnected = QStringLiteral("Connecté");
const QString kNotConnected = QStringLiteral("Non Connecté");

// Blank as the capture sees it: nothing but characters of code 32 and below.
bool isBlank(const QString &reply)
{
    return std::all_of(reply.cbegin(), reply.cend(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

void TForm1::wireCapturePage()
{
    on(ui_->Buttoncapture, &QPushButton::clicked, [this](bool) { ButtoncaptureClick(); });
}

void TForm1::Connection()
{
    if (NavigateurOuvert(externalBrowser_)) {
        ui_->Image2->setVisible(true);
        ui_->Image1->setVisible(false);
        ui_->Image2->setToolTip(kConnected);
    } else {
        showNotConnected();
    }
}

void TForm1::showNotConnected()
{
    ui_->Image1->setVisible(true);
    ui_->Image2->setVisible(false);
    ui_->Image1->setToolTip(kNotConnected);
}

void TForm1::ButtoncaptureClick()
{
    if (NavigateurOuvert(externalBrowser_)) {
        const QString reply = LireInfoFenetre(externalBrowser_, kBrowserService);
        // The test is on the trimmed reply, the cut on the reply as received.
        if (!isBlank(reply))
            ui_->ListBox1->addresses().add(ExtraireUrl(reply));
        // One picture at a time: their backgrounds do not cover each other.
        ui_->Image2->setVisible(true);
        ui_->Image1->setVisible(false);
        ui_->Image2->setToolTip(kConnected);
    } else {
        dialogs_.showMessage(kBrowserNotOpen);
        showNotConnected();
    }
}

} // namespace lantrove
