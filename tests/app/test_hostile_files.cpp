#include "support/windowfixture.h"

#include "platform/displaytext.h"
#include "platform/tooltipfilter.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QPushButton>
#include <QTabWidget>

using namespace lantrove;
using namespace lantrove::testing;

namespace {

// The plain rule for lines, written apart from the program's reader: CR LF,
// lone CR and lone LF end a line; an end at the very end starts no other.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.append(bytes.mid(start, end - start));
        start = end + (bytes.mid(end, 2) == "\r\n" ? 2 : 1);
    }
    return lines;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// What a close writes back of a favourites file: the lines of the ten codes,
// byte for byte, in category order.
QByteArray keptFavorites(const QByteArray &file)
{
    QList<QByteArray> categories[10];
    for (const QByteArray &line : linesOf(file)) {
        if (line.size() >= 3 && line[0] == 'F' && line[1] >= '0' && line[1] <= '9' && line[2] == '!')
            categories[line[1] - '0'].append(line);
    }
    QByteArray bytes;
    for (const QList<QByteArray> &lines : categories)
        bytes += joined(lines);
    return bytes;
}

// Bytes of every value, the same on every run.
QByteArray junk(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = char(seed >> 23);
    }
    return bytes;
}

// Every byte value that fits in a line.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value) {
        if (value != '\r' && value != '\n')
            bytes += char(value);
    }
    return bytes;
}

class HostileFiles : public lantrove::testing::WindowFixture {
protected:
    // Start-up with the files laid, without any error box.
    void startWith(const QByteArray &favorites, const QByteArray &captures,
                   const QByteArray &settings = kDefaultSettingsFile)
    {
        WindowFixture::startWith(favorites, captures, settings);
        EXPECT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join(u'\n').toStdString();
    }

    // Shown and painted, a category chosen with the mouse, the capture list
    // walked to its end with the keyboard.
    void expectUsable()
    {
        showActive();
        (void)window->grab();
        QTest::mouseClick(window->categoryButton(0), Qt::LeftButton);
        EXPECT_EQ(control<QTabWidget>("PageControl2")->currentWidget(), window->categoryPage(0));
        (void)window->grab();
        QTest::mouseClick(captureList()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(captureList()->itemIndex(), 0);
        QTest::keyClick(captureList(), Qt::Key_End);
        EXPECT_EQ(captureList()->itemIndex(), captureList()->addresses().count() - 1);
        (void)window->grab();
    }

    void closeAndExpect(const QByteArray &favorites, const QByteArray &captures)
    {
        ASSERT_TRUE(window->FormClose());
        EXPECT_TRUE(folder.read(kFavorites) == favorites) << "favourites differ";
        EXPECT_TRUE(folder.read(kCaptures) == captures) << "capture list differs";
    }
};

} // namespace

TEST_F(HostileFiles, FiftyMegabytesOfFavourites)
{
    QByteArray favorites;
    favorites.reserve(52 * 1024 * 1024);
    for (int i = 0; favorites.size() < 50 * 1024 * 1024; ++i) {
        favorites += 'F' + QByteArray::number(i % 10) + "!http://adresse-" + QByteArray::number(i) +
                     ".example/un/chemin/assez/long/pour/faire/une/ligne/de/cent/octets?caf\xe9=\x80\r\n";
        if (i % 1000 == 0)
            favorites += "G1!ignorée\r\nf0!aussi\r\nsans point\r\n\r\n";
    }
    startWith(favorites, "a\r\nb\r\n");
    EXPECT_GT(window->categoryList(0)->addresses().count(), 40000);
    expectUsable();
    closeAndExpect(keptFavorites(favorites), "a\r\nb\r\n");
}

TEST_F(HostileFiles, AMillionCapturedAddresses)
{
    QByteArray captures;
    for (int i = 0; i < 1000000; ++i)
        captures += "http://capture.example/" + QByteArray::number(i % 1000) + (i % 3 ? "\r\n" : "\n");
    captures += "\r\n\r\nderni\xe8re";
    startWith({}, captures);
    EXPECT_EQ(captureList()->addresses().count(), 1000003);
    expectUsable();
    closeAndExpect({}, joined(linesOf(captures)));
}

TEST_F(HostileFiles, ATenMegabyteLine)
{
    // No line end, and no "|" that would end the tooltip early.
    const QByteArray line = junk(10 * 1024 * 1024, 7).replace('\r', 'r').replace('\n', 'n').replace('|', '/');
    const QByteArray favorites = "F3!" + line + "\r\nF3!apr\xe8s\r\n";
    startWith(favorites, line);
    EXPECT_EQ(window->categoryList(3)->addresses().count(), 2);
    expectUsable();

    // Chosen, the address becomes the list's tooltip, shown cut.
    TooltipFilter tooltips;
    qApp->installEventFilter(&tooltips);
    QTest::mouseClick(window->categoryButton(3), Qt::LeftButton);
    AddressListView *list = window->categoryList(3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(list->toolTip(), list->addresses().at(0));
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list, &hover);
    EXPECT_EQ(QToolTip::text(), list->addresses().at(0).left(kMaxShownLength));
    QToolTip::hideText();
    qApp->removeEventFilter(&tooltips);

    closeAndExpect(favorites, line + "\r\n");
}

TEST_F(HostileFiles, NulBytesEveryByteValueAndBinaryJunk)
{
    const QByteArray every = everyByte();
    const QByteArray favorites = "F0!" + every + "\r\nF9!" + QByteArray(100, '\0') + "\n" +
                                 junk(1024 * 1024, 1) + "\rF5!" + every;
    const QByteArray captures = every + "\r\n" + QByteArray(3, '\0') + "\r\r\n" + junk(1024 * 1024, 2);
    QByteArray settings = junk(1024 * 1024, 3);
    startWith(favorites, captures, settings);
    int kept = 0;
    for (int row = 0; row < 10; ++row)
        kept += window->categoryList(row)->addresses().count();
    EXPECT_EQ(kept, int(keptFavorites(favorites).count("\r\n")));
    expectUsable();
    closeAndExpect(keptFavorites(favorites), joined(linesOf(captures)));
    // The junk stays as it was; the two sections come after it.
    if (!settings.endsWith('\r') && !settings.endsWith('\n'))
        settings += "\r\n";
    EXPECT_TRUE(folder.read(kSettings) == settings + kDefaultSettingsFile);
}

// A hundred thousand keys around the program's seven, the seven with absurd
// values: the seven take values as a read gives them, every other line comes
// back byte for byte.
TEST_F(HostileFiles, ASettingsFileWithAHundredThousandKeys)
{
    const QByteArray longTitle = QByteArray(5 * 1024 * 1024, 't');
    QList<QByteArray> lines;
    lines << "; un fichier \xe9" "crit \xe0 la main" << "[General]";
    for (int i = 0; i < 40000; ++i)
        lines << "Cl\xe9" + QByteArray::number(i) + "=valeur " + QByteArray::number(i) + " \x80\x81";
    const qsizetype titleAt = lines.size();
    lines << "Titre Page Html=" + longTitle;
    const qsizetype colourAt = lines.size();
    lines << "Couleur Page Html=" + QByteArray("#\0\x01\x7f\xff", 5);
    const qsizetype swatchAt = lines.size();
    lines << "Couleur Visuelle=99999999999999999999999999999";
    for (int i = 0; i < 20000; ++i)
        lines << "Autre" + QByteArray::number(i) + "=" + QByteArray(i % 50, 'v');
    lines << "[Section vide]" << "[Favoris]";
    const qsizetype perso1At = lines.size();
    lines << "  rubrique perso1  =   \"" + QByteArray(3000, 'p') + "\"  ";
    for (int i = 0; i < 40000; ++i)
        lines << "Fav" + QByteArray::number(i) + "=x=y=z";
    lines << "[Reste]" << "Couleur Visuelle=0" << "sans égal";
    QByteArray settings;
    for (const QByteArray &line : lines)
        settings += line + "\r\n";
    ASSERT_GT(settings.count('='), 100000);

    startWith({}, "a\r\nb\r\n", settings);
    EXPECT_EQ(control<QLineEdit>("Edit1")->text(), QString(longTitle.left(2047)));
    EXPECT_EQ(control<QLineEdit>("editperso1")->text(), QString(2047, u'p'));
    expectUsable();
    ASSERT_TRUE(window->FormClose());

    // Keys found in place are rewritten in place; the missing ones are added
    // at the end of their section.
    lines[titleAt] = "Titre Page Html=" + longTitle.left(2047);
    lines[colourAt] = "Couleur Page Html=" + QByteArray("#\0\x01\x7f\xff", 5);
    lines[swatchAt] = "Couleur Visuelle=-2147483633";
    lines[perso1At] = "Rubrique Perso1=" + QByteArray(2047, 'p');
    const qsizetype favoritesEnd = lines.indexOf("[Reste]");
    for (const char *added : {"Titre Rubrique Perso2=", "Titre Rubrique Perso1=", "Rubrique Perso2="})
        lines.insert(favoritesEnd, added);
    EXPECT_TRUE(folder.read(kSettings) == joined(lines)) << "settings differ";
}
