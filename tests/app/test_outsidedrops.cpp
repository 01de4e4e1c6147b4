#include "support/windowfixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QUrl>

using namespace lantrove;

namespace {

constexpr int kProg = 0, kDelp = 3;

// Drops from other programs, and from another copy of this one, onto each
// drop target of the window.
class OutsideDrops : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        startWith("F3!http://d/b\r\nF3!http://d/d\r\nF0!http://p/a\r\n", "http://c/1\r\nhttp://c/2\r\n");
        addressBox()->addItems({QStringLiteral("http://h/1"), QStringLiteral("http://h/2")});
        addressBox()->setCurrentIndex(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    }

    QStringList items(AddressListView *list) const { return list->addresses().items(); }
    AddressListView *list(int row) const { return window->categoryList(row); }
    QPushButton *button(int row) const { return window->categoryButton(row); }
    QLineEdit *greenBox() const { return control<QLineEdit>("Edit3"); }
    QComboBox *addressBox() const { return control<QComboBox>("ComboBoxUrl"); }
    QStringList history() const
    {
        QStringList entries;
        for (int entry = 0; entry < addressBox()->count(); ++entry)
            entries << addressBox()->itemText(entry);
        return entries;
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    QString shownPage() const { return control<QTabWidget>("PageControl2")->currentWidget()->objectName(); }

    // Everything a drop could change, to see that one changed nothing.
    QStringList state() const
    {
        QStringList all = items(captureList()) + history();
        for (int row = 0; row < int(kCategoryCount); ++row)
            all += items(list(row));
        return all << greenBox()->text() << clipboard() << addressBox()->currentText() << shownPage();
    }
};

std::unique_ptr<QMimeData> text(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// A browser's links, with a plain text that must not count beside them.
std::unique_ptr<QMimeData> links(const QByteArray &uriList, bool withText = true)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/uri-list"), uriList);
    if (withText)
        data->setText(QStringLiteral("http://not-the-list.example/"));
    return data;
}

const QByteArray kTwoLinks = "# two links\r\nhttp://x/2\r\nhttp://x/1\r\n";

} // namespace

TEST_F(OutsideDrops, TheCaptureListTakesThemAtItsEndButStillRefusesTheProgramsOwn)
{
    EXPECT_EQ(dropFromOutside(captureList(), *links(kTwoLinks)), Qt::CopyAction);
    EXPECT_EQ(items(captureList()), (QStringList{"http://c/1", "http://c/2", "http://x/2", "http://x/1"}));

    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/Mes notes.txt"))});
    dropFromOutside(captureList(), file);
    EXPECT_EQ(items(captureList()).last(), "file:///tmp/Mes%20notes.txt");

    list(kDelp)->setItemIndex(0);
    captureList()->setItemIndex(0);
    for (const char *source : {"ListBox1", "ListDelp", "Edit3"})
        EXPECT_FALSE(dropOn(captureList(), QString::fromLatin1(source))) << source;
    EXPECT_EQ(items(captureList()).size(), 5);
}

TEST_F(OutsideDrops, ACategoryListOrButtonFilesThemInItsCategory)
{
    captureList()->setItemIndex(0);
    EXPECT_EQ(dropFromOutside(list(kDelp), *links(kTwoLinks)), Qt::CopyAction);
    EXPECT_EQ(items(list(kDelp)), (QStringList{"http://d/b", "http://d/d", "http://x/2", "http://x/1"}));

    // On another category's button: filed there, the shown category stays.
    EXPECT_EQ(dropFromOutside(button(kProg), *text("  http://x/3  \n\nhttp://x/0\n")), Qt::CopyAction);
    EXPECT_EQ(items(list(kProg)), (QStringList{"http://p/a", "http://x/3", "http://x/0"}));
    EXPECT_EQ(shownPage(), "Fav3");

    // Sorting on: each at its alphabetical place.
    control<QCheckBox>("CheckTri")->click();
    dropFromOutside(list(kDelp), *text("http://d/c\nhttp://d/a"));
    dropFromOutside(button(kProg), *text("http://p/0"));
    EXPECT_EQ(items(list(kDelp)),
              (QStringList{"http://d/a", "http://d/b", "http://d/c", "http://d/d", "http://x/1", "http://x/2"}));
    EXPECT_EQ(items(list(kProg)).first(), "http://p/0");
    EXPECT_EQ(items(captureList()).size(), 2);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(OutsideDrops, TheGreenBoxPutsThemOnTheClipboardOnePerLine)
{
    EXPECT_EQ(dropFromOutside(greenBox(), *links(kTwoLinks)), Qt::CopyAction);
    EXPECT_EQ(clipboard(), "http://x/2\nhttp://x/1");
    // The box is one line: it shows them side by side.
    EXPECT_EQ(greenBox()->text(), "http://x/2 http://x/1");

    // A click on the box copies them again.
    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("Edit3")));
    EXPECT_EQ(clipboard(), "http://x/2\nhttp://x/1");
    EXPECT_EQ(items(captureList()).size(), 2);
}

TEST_F(OutsideDrops, TheAddressBoxPutsThemAtTheTopOfItsHistoryAndShowsTheFirst)
{
    EXPECT_EQ(dropFromOutside(addressBox(), *links(kTwoLinks)), Qt::CopyAction);
    EXPECT_EQ(history(), (QStringList{"http://x/2", "http://x/1", "http://h/1", "http://h/2"}));
    EXPECT_EQ(addressBox()->currentIndex(), 0);
    EXPECT_EQ(addressBox()->currentText(), "http://x/2");
}

TEST_F(OutsideDrops, ADropThatGivesNoAddressIsRefusedAndChangesNothing)
{
    QMimeData nothing;
    QMimeData htmlOnly;
    htmlOnly.setHtml(QStringLiteral("<a href=\"http://x/\">x</a>"));
    const std::unique_ptr<QMimeData> unusable[] = {
        text(QString()), text(QStringLiteral(" \r\n\t\n")), text(QStringLiteral("bell\a\nescape\x1b")),
        text(QStringLiteral("x").repeated(64 * 1024 + 1)), links("# only a comment\r\n", false),
    };
    const QString before = state().join('|');
    for (QWidget *target : {static_cast<QWidget *>(captureList()), static_cast<QWidget *>(list(kDelp)),
                            static_cast<QWidget *>(button(kProg)), static_cast<QWidget *>(greenBox()),
                            static_cast<QWidget *>(addressBox())}) {
        EXPECT_EQ(dropFromOutside(target, nothing), Qt::IgnoreAction) << target->objectName().toStdString();
        EXPECT_EQ(dropFromOutside(target, htmlOnly), Qt::IgnoreAction) << target->objectName().toStdString();
        for (const auto &data : unusable)
            EXPECT_EQ(dropFromOutside(target, *data), Qt::IgnoreAction) << target->objectName().toStdString();
    }
    EXPECT_EQ(state().join('|'), before);
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_TRUE(dialogs.shown.empty());
}

// Another copy of the program drags with the same control names; its drag is
// an outside drop whatever it is called, and only its text counts.
TEST_F(OutsideDrops, ADragFromAnotherCopyGivesItsAddressNotThisWindowsSelection)
{
    const std::unique_ptr<QMimeData> fromOtherCopy = text(QStringLiteral("http://other-copy/"));

    // Nothing selected here: no list-index error.
    captureList()->setItemIndex(-1);
    dropFromOutside(list(kDelp), *fromOtherCopy);
    EXPECT_EQ(items(list(kDelp)).last(), "http://other-copy/");

    captureList()->setItemIndex(1);
    dropFromOutside(greenBox(), *fromOtherCopy);
    EXPECT_EQ(greenBox()->text(), "http://other-copy/");
    EXPECT_EQ(clipboard(), "http://other-copy/");

    list(kDelp)->setItemIndex(0);
    dropFromOutside(button(kProg), *fromOtherCopy);
    EXPECT_EQ(items(list(kProg)).last(), "http://other-copy/");
    EXPECT_EQ(items(list(kDelp)).first(), "http://d/b");

    dropFromOutside(addressBox(), *fromOtherCopy);
    EXPECT_EQ(addressBox()->currentText(), "http://other-copy/");
    EXPECT_TRUE(dialogs.errors().isEmpty());

    // Its status line carries nothing: refused, and the address box keeps
    // what it shows.
    addressBox()->setCurrentIndex(2);
    QMimeData statusLine;
    EXPECT_EQ(dropFromOutside(addressBox(), statusLine), Qt::IgnoreAction);
    EXPECT_EQ(addressBox()->currentIndex(), 2);
}

// A drag that begins in this process but not on one of the program's drag
// sources (an edit's selected text, a link of the built-in browser's page) is
// taken by its data too.
TEST_F(OutsideDrops, ADragFromAnotherWidgetOfTheProgramIsTakenByItsData)
{
    auto *nameEdit = control<QLineEdit>("editperso1");
    EXPECT_EQ(dropFromOutside(list(kDelp), *text(QStringLiteral("http://typed/")), {}, nameEdit), Qt::CopyAction);
    EXPECT_EQ(items(list(kDelp)).last(), "http://typed/");
    EXPECT_EQ(dropFromOutside(captureList(), *text(QStringLiteral("http://typed/")), {}, nameEdit), Qt::CopyAction);
}

// The drop goes to whatever part of the control is under the pointer.
TEST_F(OutsideDrops, EveryPartOfAControlTakesDrops)
{
    QStringList many;
    for (int item = 0; item < 100; ++item)
        many << QStringLiteral("http://many/%1").arg(item);
    list(kDelp)->addresses().appendAll(many);
    captureList()->addresses().appendAll(many);
    showActive();

    captureList()->setItemIndex(0);
    for (AddressListView *target : {list(kDelp), captureList()}) {
        QScrollBar *bar = target->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        const QPoint onBar = bar->mapTo(target, bar->rect().center());
        const QPoint onFrame(0, target->height() / 2);
        ASSERT_NE(target->childAt(onFrame), target->viewport());
        for (const QPoint at : {onBar, onFrame}) {
            const int before = target->addresses().count();
            EXPECT_EQ(dropFromOutside(target, *text(QStringLiteral("http://outside/")), at), Qt::CopyAction);
            EXPECT_EQ(target->addresses().count(), before + 1);
            EXPECT_EQ(target->addresses().items().last(), "http://outside/");
            EXPECT_EQ(dropOn(target, QStringLiteral("ListBox1"), at), target == list(kDelp));
        }
    }
    EXPECT_EQ(items(list(kDelp)).size(), 106);
    EXPECT_EQ(items(list(kDelp)).last(), "http://c/1");

    // The address box's arrow.
    QStyleOptionComboBox option;
    option.initFrom(addressBox());
    option.editable = true;
    const QPoint onArrow = addressBox()->style()
                               ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, addressBox())
                               .center();
    ASSERT_FALSE(addressBox()->lineEdit()->geometry().contains(onArrow));
    EXPECT_EQ(dropFromOutside(addressBox(), *text(QStringLiteral("http://arrow/")), onArrow), Qt::CopyAction);
    EXPECT_EQ(addressBox()->currentText(), "http://arrow/");
    list(kDelp)->setItemIndex(0);
    EXPECT_TRUE(dropOn(addressBox(), QStringLiteral("ListDelp"), onArrow));
    EXPECT_EQ(addressBox()->currentText(), "http://d/b");
}

// The green box holds no more than 32767 characters, and shows less: the
// clipboard gets the address whole all the same.
TEST_F(OutsideDrops, TheGreenBoxCopiesAnAddressOfMegabytesWhole)
{
    const QString huge = QStringLiteral("http://long.example/?q=") + QStringLiteral("0123456789").repeated(500'000);
    captureList()->addresses().add(huge);
    captureList()->setItemIndex(2);
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("ListBox1")));
    EXPECT_EQ(clipboard().size(), huge.size());
    EXPECT_TRUE(clipboard() == huge);
    EXPECT_TRUE(huge.startsWith(greenBox()->text()));

    QGuiApplication::clipboard()->setText(QStringLiteral("elsewhere"));
    EXPECT_TRUE(dropOn(greenBox(), QStringLiteral("Edit3")));
    EXPECT_TRUE(clipboard() == huge);
}

// The address box's edit, like the green box, would cut a text at 32,767
// characters: a long favourite reaches it whole.
TEST_F(OutsideDrops, ALongFavouriteReachesTheAddressBoxWhole)
{
    const QString address = QStringLiteral("http://long.example/") + QString(100000, u'a');
    list(kDelp)->addresses().add(address);
    list(kDelp)->setItemIndex(int(items(list(kDelp)).size()) - 1);
    EXPECT_TRUE(dropOn(addressBox(), QStringLiteral("ListDelp")));
    EXPECT_EQ(addressBox()->currentText(), address);
    EXPECT_EQ(addressBox()->lineEdit()->text(), address);
}

namespace {

// Bytes as a drop from another program gives them: a QMimeData of its own
// would read a text/uri-list as URLs and lose them.
class RawDrop : public QMimeData {
public:
    RawDrop(const char *format, QByteArray bytes) : format_(QString::fromLatin1(format)), bytes_(std::move(bytes)) {}
    QStringList formats() const override { return {format_}; }

protected:
    QVariant retrieveData(const QString &format, QMetaType) const override
    {
        return format == format_ ? QVariant(bytes_) : QVariant();
    }

private:
    QString format_;
    QByteArray bytes_;
};

} // namespace

// The files are Windows-1252: what a drop brings beyond it is stored, and
// shown, as a browser writes it, and comes back the same at the next start.
TEST_F(OutsideDrops, WhatTheFilesCannotHoldIsFiledAsABrowserWritesIt)
{
    auto scripts = text(QStringLiteral("http://ru.example/Москва\nhttp://jp.example/例え\nhttp://fr.example/été€"));
    EXPECT_EQ(dropFromOutside(button(kProg), *scripts), Qt::CopyAction);
    QByteArray twoPairs;
    for (const QChar c : QStringLiteral("http://москва.рф/\nМосква\nhttp://x/3\nTrois"))
        twoPairs += char(c.unicode() & 0xFF), twoPairs += char(c.unicode() >> 8);
    auto mozUrl = links("http://xn--80adxhks.xn--p1ai/\r\n", false);
    mozUrl->setData(QStringLiteral("text/x-moz-url"), twoPairs);
    EXPECT_EQ(dropFromOutside(captureList(), *mozUrl), Qt::CopyAction);
    EXPECT_EQ(dropFromOutside(captureList(), RawDrop("text/uri-list", "file:///home/marie/a\xFF" "b.txt\r\n")),
              Qt::CopyAction);

    const QStringList filed{"http://p/a", "http://ru.example/%D0%9C%D0%BE%D1%81%D0%BA%D0%B2%D0%B0",
                            "http://jp.example/%E4%BE%8B%E3%81%88", QStringLiteral("http://fr.example/été€")};
    const QStringList captured{"http://c/1", "http://c/2", "http://xn--80adxhks.xn--p1ai/", "http://x/3",
                               "file:///home/marie/a%FFb.txt"};
    EXPECT_EQ(items(list(kProg)), filed);
    EXPECT_EQ(items(captureList()), captured);

    ASSERT_TRUE(window->close());
    EXPECT_TRUE(folder.read(lantrove::testing::kFavorites).contains("F0!http://fr.example/\xE9t\xE9\x80\r\n"));
    start();
    EXPECT_EQ(items(list(kProg)), filed);
    EXPECT_EQ(items(captureList()), captured);
}

TEST_F(OutsideDrops, TheNamesADropGivesArriveWithTheAddressesItFiles)
{
    const auto browserLinks = [](const QString &pairs) {
        auto data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/x-moz-url"), QByteArray(reinterpret_cast<const char *>(pairs.utf16()),
                                                                   pairs.size() * 2));
        data->setData(QStringLiteral("text/html"), "<a href='http://n/3'>Texte du lien</a>");
        return data;
    };
    window->nameArrived(QStringLiteral("http://n/2"), QStringLiteral("Donné avant"));

    dropFromOutside(captureList(), *browserLinks("http://n/1\nPremière page\nhttp://n/2\nDeuxième page"));
    dropFromOutside(button(kProg), *browserLinks("http://n/3\n\nhttp://n/4\nhttp://n/4"));
    dropFromOutside(greenBox(), *browserLinks("http://n/5\nRien à garder"));
    dropFromOutside(addressBox(), *browserLinks("http://n/6\nNon plus"));

    EXPECT_EQ(items(captureList()).mid(2), (QStringList{"http://n/1", "http://n/2"}));
    EXPECT_EQ(items(list(kProg)).mid(1), (QStringList{"http://n/3", "http://n/4"}));
    // The name given before stays; the empty title lets the link's text name
    // it; a title that is the address names nothing; the boxes keep none.
    const QHash<QString, QString> expected{{"http://n/1", QStringLiteral("Première page")},
                                           {"http://n/2", QStringLiteral("Donné avant")},
                                           {"http://n/3", "Texte du lien"}};
    EXPECT_EQ(window->names().all(), expected);
}
