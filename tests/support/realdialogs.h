#pragma once

// The main window with the program's real dialogs, answered with keys by a
// ModalSteps script, as a user at the keyboard answers them.
#include "app/addresslistview.h"
#include "app/mainwindow.h"
#include "browser/webbrowser.h"
#include "capture/fakeexternalbrowser.h"
#include "platform/qtdialogs.h"
#include "support/browserwait.h"
#include "support/modalsteps.h"
#include "support/programfolder.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace lantrove::testing {

class RealDialogsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.write(kFavorites, {});
        folder.write(kCaptures, {});
        folder.write(kSettings, kDefaultSettingsFile);
        window = std::make_unique<TForm1>(folder.location(), dialogs, browser);
        dialogs.setParent(window.get());
        window->show();
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        return window->findChild<T *>(QLatin1StringView(name));
    }

    static QFileDialog *fileDialog(QWidget *dialog)
    {
        auto *file = qobject_cast<QFileDialog *>(dialog);
        EXPECT_NE(file, nullptr) << "not a file dialog: " << dialog->metaObject()->className();
        return file;
    }
    static QLineEdit *nameBox(QFileDialog *dialog)
    {
        return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    }
    static QComboBox *filterBox(QFileDialog *dialog)
    {
        return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    }
    // The dialog as the active window, its name box with the keyboard focus.
    static void takeKeys(QFileDialog *dialog)
    {
        QApplication::setActiveWindow(dialog);
        nameBox(dialog)->setFocus();
    }
    // Types a name over the one shown and presses Enter.
    static void typeName(QFileDialog *dialog, const QString &name)
    {
        takeKeys(dialog);
        QLineEdit *box = nameBox(dialog);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, name);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Moves the filter list to an entry with the arrow keys.
    static void chooseFilter(QFileDialog *dialog, int index)
    {
        QComboBox *box = filterBox(dialog);
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }
    static void press(QWidget *dialog, Qt::Key key) { QTest::keyClick(dialog, key); }
    AddressListView *captureList() const { return control<AddressListView>("ListBox1"); }

    std::optional<QString> shownPage(const QString &script)
    {
        return pageAnswer(window->webBrowser(), script);
    }

    TempProgramFolder folder;
    QtDialogs dialogs{QStringLiteral("Lantrove")};
    FakeExternalBrowser browser;
    std::unique_ptr<TForm1> window;
    ModalSteps user;
};

} // namespace lantrove::testing
