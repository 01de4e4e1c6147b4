/*
 * Checks that text from settings, web pages and file names is shown character by character and not
 * taken as markup or as a button mnemonic. Helper functions work out what a user would see on a
 * label, a button, a tooltip or a modal box, and the tests compare that with the raw text. The
 * fixture starts the window with names and an address full of tags and ampersands. The message box
 * tests need no window: they open the real dialogs and also look at where long lines are broken.
 */
#include "platform/messagebox.h"
#include "platform/qtdialogs.h"
#include "platform/tooltipfilter.h"
#include "support/windowfixture.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

const QString kMarkedUp = QStringLiteral("<u>Jeux</u> & <b>Cie</b>");

// The characters a label shows: rich text is rendered, plain text as it is.
QString seenText(const QLabel *label)
{
    // AutoText is decided by the same Qt function that a label uses. A label left on AutoText with
    // tags in its text therefore loses them here, and the comparison fails.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// A button's caption as shown: "&" marks the next letter and is not shown,
// "&&" shows one "&".
QString seenCaption(const QAbstractButton *button)
{
    QString seen;
    const QString text = button->text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Steps over the marker and takes the character behind it, so "A&B" gives "AB" and "A&&B"
        // gives "A&B". A marker at the very end has nothing behind it, and the loop stops before
        // reading past the text.
        if (text[i] == u'&' && ++i == text.size())
            break;
        seen += text[i];
    }
    return seen;
}

// The tooltip label that shows after the pointer rests on a control, as the
// program's own tooltip handling makes it.
QString hoverText(QWidget *control)
{
    TooltipFilter tooltips;
    // Installed on the application, the filter sees the event before the control does; it is taken
    // off again at once so that it affects nothing else.
    qApp->installEventFilter(&tooltips);
    const QPoint at = control->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &hover);
    qApp->removeEventFilter(&tooltips);
    QString seen;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // The tooltip label is a private Qt class, so it is found by its class name among the
        // top-level widgets. With no tooltip showing, the result stays empty.
        if (top->inherits("QTipLabel") && top->isVisible())
            seen = seenText(static_cast<QLabel *>(top));
    }
    QToolTip::hideText();
    return seen;
}

// Shows the pages that hold a control: the pointer can rest on it only there.
void showPagesOf(QWidget *control)
{
    for (QWidget *child = control; child->parentWidget(); child = child->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stacked widget, so it is the page's
        // grandparent. The walk goes on to the top, so pages nested in other pages are all turned.
        // The grandparent may be null, which the cast passes on as null.
        auto *pages = qobject_cast<QTabWidget *>(child->parentWidget()->parentWidget());
        if (pages && pages->indexOf(child) >= 0)
            pages->setCurrentWidget(child);
    }
}

class ShownText : public WindowFixture {
protected:
    void SetUp() override
    {
        const QByteArray name = kMarkedUp.toUtf8();
        // The address has a part behind a bar, which its tooltip must leave out. The second
        // personal name has no Titre line, so only its label has text at the start.
        startWith("F3!<b>gras</b> & <i>co</i>|reste\r\n", {},
                  "[Favoris]\r\nRubrique Perso1=" + name + "\r\nTitre Rubrique Perso1=" + name +
                      "\r\nRubrique Perso2=<i>x</i>\r\n");
    }
};

// Runs a modal box of the real dialogs and returns the text its label shows.
template <typename Show>
QString boxText(Show show)
{
    QString seen;
    // The timer has to be set before show(), which does not return until the box is closed; it
    // fires inside the box's own event loop, reads the text and closes the box. The last label
    // with text wins, and without a modal box the result stays empty.
    QTimer::singleShot(0, [&seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                seen = seenText(label);
        }
        box->close();
    });
    show();
    return seen;
}

} // namespace

TEST_F(ShownText, NamesFromTheSettingsShowAsTyped)
{
    EXPECT_EQ(seenText(control<QLabel>("StaticText1")), "rubrique " + kMarkedUp);
    EXPECT_EQ(seenText(control<QLabel>("StaticText2")), "rubrique <i>x</i>");
    EXPECT_EQ(seenCaption(control<QPushButton>("BtnPer1")), kMarkedUp);
    // A lone ampersand in the caption would have given the button a shortcut; in "A&B" further
    // down it would be Alt+B.
    EXPECT_TRUE(control<QPushButton>("BtnPer1")->shortcut().isEmpty());

    auto *edit = control<QLineEdit>("editperso2");
    edit->setText(QStringLiteral("A&B <br>C"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(seenText(control<QLabel>("StaticText2")), "A&B <br>C");
    EXPECT_EQ(seenCaption(control<QPushButton>("BtnPer2")), "A&B <br>C");
    EXPECT_TRUE(control<QPushButton>("BtnPer2")->shortcut().isEmpty());

    // The names are stored as typed.
    ASSERT_TRUE(window->close());
    // The doubling of ampersands belongs to the caption only and must not reach the file.
    const QByteArray settings = folder.read(kSettings);
    EXPECT_TRUE(settings.contains("Titre Rubrique Perso1=" + kMarkedUp.toUtf8() + "\r\n"));
    EXPECT_TRUE(settings.contains("Titre Rubrique Perso2=A&B <br>C\r\n"));
}

TEST_F(ShownText, TheStatusLineShowsWhatAPageSaysAsItSaysIt)
{
    auto *status = control<QLabel>("Labadresse");
    // The handler is called directly, in the place of a page that sets its status text.
    window->WebBrowser1StatusTextChange(QStringLiteral("<h1>titre</h1>"));
    EXPECT_EQ(seenText(status), "<h1>titre</h1>");
    window->WebBrowser1BeforeNavigate2(QStringLiteral("file:///<b>x</b>.html"));
    EXPECT_EQ(seenText(status), "file:///<b>x</b>.html Page en cours de chargement");
}

TEST_F(ShownText, AnAddressTooltipShowsItsCharactersUpToTheBar)
{
    AddressListView *list = window->categoryList(3);
    showActive();
    // The click chooses the entry first, because hoverText() rests the pointer on the middle of
    // the viewport and not on the entry itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->addresses().index(0)).center());
    EXPECT_EQ(hoverText(list->viewport()), "<b>gras</b> & <i>co</i>");
}

TEST_F(ShownText, TooltipsBreakTheirLinesWhereTheirTextDoes)
{
    const struct {
        const char *control;
        const char *lines;
    } tooltips[] = {
        {"Buttoncapture", "Capturer l'adresse URL du Navigateur       \n        pour l'afficher dans la liste"},
        {"Panel1", "Selectionner la couleur de fond \n        de votre page Web"},
        {"BtnConvertHtml", "Choisissez d'abord une des\n      2 listes à convertir"},
        {"CheckTri", "    si l'option est activée, le Tri se fait \nautomatiquement à chaque fois que vous \n"
                     "  ajoutez une adresse dans une rubrique"},
        {"BtnCaptadresses", "Capturer toutes les adresses \n      de la page en cours"},
    };
    showActive();
    for (const auto &tooltip : tooltips) {
        QWidget *shown = control(tooltip.control);
        // The tooltip can only be asked for where the control is on a visible page, and the
        // controls are spread over several.
        showPagesOf(shown);
        // The comparison is exact, so the blanks before and after each line break count too.
        EXPECT_EQ(hoverText(shown), QString::fromUtf8(tooltip.lines)) << tooltip.control;
    }
}

TEST(MessageBoxes, ShowTheirTextAsPlainText)
{
    QtDialogs dialogs(QStringLiteral("Lantrove"));
    const QString text = QStringLiteral("Impossible d'ouvrir le fichier /home/<b>moi</b>/favoris.fvx.\r<i>fin</i>");
    // Differs from the text above in one place: the carriage return is shown as a line break,
    // while the tags stay as they are.
    const QString seen = QStringLiteral("Impossible d'ouvrir le fichier /home/<b>moi</b>/favoris.fvx.\n<i>fin</i>");
    EXPECT_EQ(boxText([&] { dialogs.showError(text); }), seen);
    EXPECT_EQ(boxText([&] { dialogs.showMessage(text); }), seen);
    EXPECT_EQ(boxText([&] { dialogs.showMessagePos(text, {10, 10}); }), seen);
    EXPECT_EQ(boxText([&] { dialogs.confirm(text); }), seen);
}

TEST(MessageBoxes, BreakOnlyTheLinesWiderThanHalfTheScreen)
{
    const QString narrow = QStringLiteral("- une ligne courte");
    const QString wide = QStringLiteral("des mots ").repeated(100).trimmed();
    // Without a blank anywhere, this line can only be broken in the middle of a word.
    const QString address = QStringLiteral("http://") + QString(600, u'a') + QStringLiteral(".example/");
    MessageBox box(QStringLiteral("Lantrove"), narrow + u'\n' + wide + u'\n' + address);
    const QFontMetrics metrics(box.font());
    const int half = box.screen()->geometry().width() / 2;

    const QStringList rows = box.shownText().split(u'\n');
    // Three lines go in, so more than three rows means that at least one was broken.
    ASSERT_GT(rows.size(), 3);
    EXPECT_EQ(rows.first(), narrow);
    for (const QString &row : rows)
        EXPECT_LE(metrics.horizontalAdvance(row), half) << row.toStdString();
    // The pattern has to match a whole row, and the first match is the row where the address
    // begins. An index above 1 means that rows of the wide line lie between it and the narrow one.
    const qsizetype addressRow = rows.indexOf(QRegularExpression(QStringLiteral("http.*")));
    ASSERT_GT(addressRow, 1);
    // Between words the break takes the place of the blank, so joining with blanks gives the line
    // back. The address is cut without adding or losing a character, so its rows are joined with
    // nothing between them.
    EXPECT_EQ(rows.mid(1, addressRow - 1).join(u' '), wide);
    EXPECT_EQ(rows.mid(addressRow).join(QString()), address);
}
