/*
 * Checks what one-line edits make of text they cannot hold as it is: line breaks become blanks,
 * and characters outside Windows-1252 are refused with a tooltip. Text reaches the edits through
 * the clipboard, through key events or through a simulated drag, and is read back from the
 * widgets. Closing the window then writes the settings file, which is compared as raw bytes, in
 * one test also after a second start. The window is made active first because pasting and typing
 * work on the focused edit.
 */
#include "support/windowfixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

// What a user copies from a text of several lines, and what a one-line edit
// then holds.
const QString kPasted = QStringLiteral("Jeux\r\n[Favoris]\rTitre Rubrique Perso2=pirate\nfin");
// The pair \r\n counts as one break, as do the lone \r and the lone \n, so four lines are joined
// by three blanks. The middle lines look like a section and a key of the settings file.
const QString kOnOneLine = QStringLiteral("Jeux [Favoris] Titre Rubrique Perso2=pirate fin");

class PastedLines : public WindowFixture {
protected:
    void SetUp() override
    {
        startWith({}, {});
        showActive();
    }

    static void paste(QLineEdit *edit, const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        edit->setFocus();
        // End drops any selection and puts the cursor behind the existing text, so the paste adds
        // to the text and does not replace it.
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // Typed character by character, whatever the keyboard.
    static void type(QLineEdit *edit, const QString &text)
    {
        for (const QChar c : text) {
            // The edit inserts the text the event carries, so no key code is needed for letters
            // such as Ж. One event holds one UTF-16 unit: a character made of two units, such as
            // an emoji, would arrive in halves, so those are pasted.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    static void drop(QLineEdit *edit, const QString &text)
    {
        QMimeData data;
        data.setText(text);
        const QPoint at = edit->rect().center();
        // Enter, move and drop follow each other as in a real drag. The data is a local object,
        // which works because sendEvent has finished with each event before the function returns.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &dropped);
    }
};

} // namespace

TEST_F(PastedLines, EveryOneLineEditTakesEachLineBreakAsABlank)
{
    QLineEdit *addressBox = control<QComboBox>("ComboBoxUrl")->lineEdit();
    ASSERT_NE(addressBox, nullptr);
    for (QLineEdit *edit : {control<QLineEdit>("Edit1"), control<QLineEdit>("editperso1"),
                            control<QLineEdit>("editperso2"), addressBox}) {
        // An edit without an object name is reported under the combo box's name.
        SCOPED_TRACE(edit->objectName().isEmpty() ? "ComboBoxUrl" : edit->objectName().toStdString());
        edit->clear();
        paste(edit, kPasted);
        EXPECT_EQ(edit->text(), kOnOneLine);
        // The cursor stays after the pasted text, where typing goes on.
        QTest::keyClicks(edit, QStringLiteral("!"));
        // A cursor left anywhere but at the end would put the mark inside the text.
        EXPECT_EQ(edit->text(), kOnOneLine + u'!');
    }
    // Text dropped from another program (the address box takes the
    // program's own drops only).
    for (const char *name : {"Edit1", "editperso1", "editperso2"}) {
        auto *edit = control<QLineEdit>(name);
        edit->clear();
        drop(edit, QStringLiteral("a\r\nb"));
        EXPECT_EQ(edit->text(), "a b") << name;
    }
}

TEST_F(PastedLines, APastedNameNeverBreaksALineOfTheSettingsFile)
{
    for (const char *name : {"Edit1", "editperso1", "editperso2"})
        paste(control<QLineEdit>(name), kPasted);
    // Return confirms the first name only. The second edit is left unconfirmed, so its text is
    // written to Rubrique Perso2 below while Titre Rubrique Perso2, the button's caption, stays
    // empty.
    QTest::keyClick(control("editperso1"), Qt::Key_Return);
    EXPECT_EQ(control<QPushButton>("BtnPer1")->text(), kOnOneLine);

    ASSERT_TRUE(window->close());
    const QByteArray written = folder.read(kSettings);
    // The whole file is compared, so a section or key slipped in by the pasted text would show up
    // as an extra line.
    EXPECT_EQ(written, QByteArray("[General]\r\n"
                                  "Titre Page Html=Jeux [Favoris] Titre Rubrique Perso2=pirate fin\r\n"
                                  "Couleur Page Html=\r\n"
                                  "Couleur Visuelle=-2147483633\r\n"
                                  "[Favoris]\r\n"
                                  "Rubrique Perso1=Jeux [Favoris] Titre Rubrique Perso2=pirate fin\r\n"
                                  "Rubrique Perso2=Jeux [Favoris] Titre Rubrique Perso2=pirate fin\r\n"
                                  "Titre Rubrique Perso1=Jeux [Favoris] Titre Rubrique Perso2=pirate fin\r\n"
                                  "Titre Rubrique Perso2=\r\n"));

    // The next start reads every value back, and no other.
    start();
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), kOnOneLine);
    EXPECT_EQ(control<QPushButton>("BtnPer1")->text(), kOnOneLine);
    EXPECT_EQ(control<QPushButton>("BtnPer2")->text(), QString());
    ASSERT_TRUE(window->close());
    // Closing again without a change must give the same bytes, so reading and writing undo each
    // other.
    EXPECT_EQ(folder.read(kSettings), written);
}

// The settings file is Windows-1252: what it cannot keep never enters.
TEST_F(PastedLines, TheTitleAndNamesRefuseWhatTheSettingsFileCannotKeepAndSayWhy)
{
    // The shown text is the typed text plus the pasted one, without the refused characters. For
    // Edit1 "Été Ж" leaves "Été " and the paste adds " à €5 ", hence the two blanks in the middle;
    // the last case also turns its line break into a blank.
    const struct {
        const char *name;
        QString typed, pasted, shown, refused;
    } cases[] = {
        {"Edit1", QStringLiteral("Été Ж"), QStringLiteral(" à €5 Москва"), QStringLiteral("Été  à €5 "),
         QStringLiteral("Москва")},
        {"editperso1", QStringLiteral("ab"), QStringLiteral("😀œ"), QStringLiteral("abœ"), QStringLiteral("😀")},
        {"editperso2", QStringLiteral("Jeux"), QStringLiteral("\r\nΩ!"), QStringLiteral("Jeux !"),
         QStringLiteral("Ω")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *edit = control<QLineEdit>(c.name);
        edit->clear();
        // Asks a tooltip of the previous case to go, so that the one looked at below belongs to
        // this edit.
        QToolTip::hideText();
        edit->setFocus();
        type(edit, c.typed);
        paste(edit, c.pasted);
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_TRUE(QToolTip::isVisible());
        // The paste comes last, so its refused characters are the ones looked for, not those
        // refused while typing.
        EXPECT_TRUE(QToolTip::text().contains(c.refused)) << QToolTip::text().toStdString();
        // Typing goes on where the cursor stood.
        QTest::keyClicks(edit, QStringLiteral("z"));
        EXPECT_EQ(edit->text(), c.shown + u'z');
    }
    QTest::keyClick(control("editperso1"), Qt::Key_Return);
    EXPECT_EQ(control<QPushButton>("BtnPer1")->text(), QStringLiteral("abœz"));

    ASSERT_TRUE(window->close());
    const QByteArray written = folder.read(kSettings);
    // These are Windows-1252 bytes, one for each accented letter and one for the euro sign. The
    // literal is split before the 5 because a hex escape takes in every hex digit that follows it.
    EXPECT_TRUE(written.contains("Titre Page Html=\xC9t\xE9  \xE0 \x80" "5 z\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("Titre Rubrique Perso1=ab\x9Cz\r\n")) << written.constData();
    // Qt's encoders commonly put a question mark for a character they cannot write, so none may
    // appear.
    EXPECT_FALSE(written.contains('?'));
}
