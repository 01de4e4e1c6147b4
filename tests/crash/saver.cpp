// Test driver for the crash-safety test: the main window in the program
// folder given, closed again and again (its save of the three files) with
// two large states in turn. It says "saving" before each save and "saved"
// after it, so that the test knows where its kills land.
// Usage: crash_saver FOLDER SAVES FIRST_STATE   (SAVES < 0: without end)
#include "app/addresslistview.h"
#include "app/colorswatch.h"
#include "app/mainwindow.h"
#include "capture/fakeexternalbrowser.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace lantrove;

namespace {

// Two states that differ in every file, in size as in content.
void setState(TForm1 &window, int state)
{
    const int perCategory = state == 0 ? 4000 : 3000;
    for (int row = 0; row < int(kCategoryCount); ++row) {
        QStringList addresses;
        addresses.reserve(perCategory);
        for (int i = 0; i < perCategory; ++i)
            addresses.append(QStringLiteral("http://état-%1.example/rubrique/%2/page-%3?€=%4")
                                 .arg(state).arg(row).arg(i).arg(i * 7919));
        window.categoryList(row)->addresses().assign(addresses);
    }
    QStringList captures;
    const int captureCount = state == 0 ? 30000 : 20000;
    captures.reserve(captureCount);
    for (int i = 0; i < captureCount; ++i)
        captures.append(QStringLiteral("file:///capture/%1/%2 «texte»").arg(state).arg(i));
    window.findChild<AddressListView *>(QStringLiteral("ListBox1"))->addresses().assign(captures);

    const QString tag = state == 0 ? QStringLiteral("premier") : QStringLiteral("second état");
    for (const char *name : {"Edit1", "color", "editperso1", "editperso2"})
        window.findChild<QLineEdit *>(QLatin1StringView(name))->setText(tag + u' ' + QLatin1StringView(name));
    for (const char *name : {"BtnPer1", "BtnPer2"})
        window.findChild<QPushButton *>(QLatin1StringView(name))->setText(tag + u' ' + QLatin1StringView(name));
    window.findChild<ColorSwatch *>(QStringLiteral("Panel1"))->setColorValue(state == 0 ? 0xFFCC00 : 0x00CCFF);
}

void say(const char *word)
{
    std::fputs(word, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int saves = std::atoi(argv[2]);
    const int first = std::atoi(argv[3]);

    lantrove::testing::ScriptedDialogs dialogs;
    FakeExternalBrowser browser;
    TForm1 window(ProgramLocation::inFolder(QString::fromLocal8Bit(argv[1])), dialogs, browser);
    for (int i = 0; saves < 0 || i < saves; ++i) {
        setState(window, (first + i) % 2);
        say("saving");
        if (!window.FormClose())
            return 1;
        say("saved");
    }
    return 0;
}
