#include "platform/tooltipfilter.h"
#include "support/menusteps.h"
#include "support/windowfixture.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolTip>

using namespace lantrove;
using lantrove::testing::chooseInMenu;

namespace {

const QString kEncoded = QStringLiteral("https://xn--ptisserie-b2a.example.fr/%C3%A9clair");

class Names : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override
    {
        QByteArray favorites = "F3!http://delphi.example/a\r\nF3!" + kEncoded.toLatin1() + "\r\n";
        QByteArray captures;
        for (int i = 0; i < 12; ++i)
            captures += "http://capture.example/" + QByteArray::number(i) + "\r\n";
        startWith(favorites, captures);
        showActive();
        window->nameArrived(QStringLiteral("http://delphi.example/a"), QStringLiteral("Alpha"));
        for (int i = 0; i < 12; ++i)
            window->nameArrived(capture(i), QStringLiteral("Capture %1").arg(i));
    }

    static QString capture(int i) { return QStringLiteral("http://capture.example/%1").arg(i); }
    AddressListView *delphi() const { return window->categoryList(kStartCategory); }
    QString nameOf(const QString &address) const { return window->names().name(address); }
    void undo() { window->Annuler(); }
    void redo() { window->Retablir(); }
};

} // namespace

TEST_F(Names, FollowTheirAddressAndGoWithItsLastCopyUntilTheStepIsTakenBack)
{
    const QString alpha = QStringLiteral("http://delphi.example/a");
    // Filed from the capture list, then taken out of it: the copy keeps it.
    captureList()->setItemIndex(0);
    window->ClasserDans(kStartCategory);
    dialogs.confirmAnswers = {true};
    window->ListBox1DblClick();
    EXPECT_FALSE(captureList()->addresses().items().contains(capture(0)));
    EXPECT_EQ(nameOf(capture(0)), QStringLiteral("Capture 0"));

    // Moved to another category: still its name.
    delphi()->setItemIndex(0);
    window->DeplacerVers(kStartCategory, 0);
    EXPECT_EQ(nameOf(alpha), QStringLiteral("Alpha"));

    // Its last copy deleted: the name goes; undo brings both back, redo takes
    // both again, and so on.
    window->categoryList(0)->setItemIndex(0);
    dialogs.confirmAnswers = {true};
    window->ListCategorieDblClick(0);
    EXPECT_FALSE(window->names().has(alpha));
    for (int round = 0; round < 2; ++round) {
        undo();
        EXPECT_EQ(window->categoryList(0)->addresses().items(), QStringList{alpha});
        EXPECT_EQ(nameOf(alpha), QStringLiteral("Alpha"));
        redo();
        EXPECT_FALSE(window->names().has(alpha));
    }
    undo();

    // A clearing takes many at once; a name whose address is still filed stays.
    dialogs.confirmAnswers = {true};
    window->BtnViderlisteClick();
    ASSERT_EQ(captureList()->addresses().count(), 0);
    EXPECT_EQ(nameOf(capture(0)), QStringLiteral("Capture 0"));
    for (int i = 1; i < 12; ++i)
        EXPECT_FALSE(window->names().has(capture(i))) << i;
    undo();
    EXPECT_EQ(nameOf(capture(11)), QStringLiteral("Capture 11"));

    // Undoing a filing takes out the copy: the name stays with the other.
    captureList()->setItemIndex(5);
    window->ClasserDans(kStartCategory);
    undo();
    EXPECT_EQ(nameOf(capture(5)), QStringLiteral("Capture 5"));
}

TEST_F(Names, ANameArrivingLeavesTheOneThereAndIsCleaned)
{
    window->nameArrived(QStringLiteral("http://delphi.example/a"), QStringLiteral("Autre"));
    EXPECT_EQ(nameOf(QStringLiteral("http://delphi.example/a")), QStringLiteral("Alpha"));
    window->nameArrived(kEncoded, QStringLiteral("  P\u00e2tisserie\t\r\n  \u00ab fine \u00bb\u0007 "));
    EXPECT_EQ(nameOf(kEncoded), QStringLiteral("P\u00e2tisserie \u00ab fine \u00bb"));
    window->nameArrived(QStringLiteral("http://delphi.example/b"), QString(1'000'000, u'x'));
    EXPECT_EQ(nameOf(QStringLiteral("http://delphi.example/b")).size(), kMaxNameLength);
}

TEST_F(Names, RenamingByTheMenuOrF2SetsChangesAndRemovesANameAndCanBeUndone)
{
    const QString alpha = QStringLiteral("http://delphi.example/a");
    delphi()->setItemIndex(0);
    dialogs.textAnswers = {QStringLiteral("  Mon <b>site</b>\n pr\u00e9f\u00e9r\u00e9 ")};
    const auto seen = chooseInMenu(
        [this] {
            delphi()->setFocus();
            QTest::keyClick(delphi(), Qt::Key_F10, Qt::ShiftModifier);
        },
        QStringLiteral("Renommer"));
    ASSERT_TRUE(seen.shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.textRequests.size() == 1; }));
    EXPECT_EQ(dialogs.textRequests, QStringList{QStringLiteral("Alpha")}); // the name there, to change
    EXPECT_EQ(nameOf(alpha), QStringLiteral("Mon <b>site</b> pr\u00e9f\u00e9r\u00e9"));

    // F2 on the list: an empty name takes it away; cancelled, nothing changes.
    dialogs.textAnswers = {QString()};
    delphi()->setFocus();
    QTest::keyClick(delphi(), Qt::Key_F2);
    EXPECT_FALSE(window->names().has(alpha));
    dialogs.textAnswers = {std::nullopt};
    QTest::keyClick(delphi(), Qt::Key_F2);
    EXPECT_FALSE(window->names().has(alpha));

    undo();
    EXPECT_EQ(nameOf(alpha), QStringLiteral("Mon <b>site</b> pr\u00e9f\u00e9r\u00e9"));
    undo();
    EXPECT_EQ(nameOf(alpha), QStringLiteral("Alpha"));
    redo();
    EXPECT_EQ(nameOf(alpha), QStringLiteral("Mon <b>site</b> pr\u00e9f\u00e9r\u00e9"));
}

TEST_F(Names, ARowsTooltipShowsItsNameThenItsAddressAsABrowserShowsIt)
{
    window->nameArrived(kEncoded, QStringLiteral("<b>P\u00e2tisserie</b>"));
    EXPECT_EQ(delphi()->rowTooltip(1),
              QStringLiteral("<b>P\u00e2tisserie</b>\nhttps://p\u00e2tisserie.example.fr/\u00e9clair"));
    EXPECT_EQ(delphi()->rowTooltip(0), QStringLiteral("Alpha\nhttp://delphi.example/a"));

    // Shown over the row as plain text; over no row, the list's own tooltip.
    delphi()->setItemIndex(0);
    window->ListCategorieClick(kStartCategory);
    QWidget *viewport = delphi()->viewport();
    const auto hover = [&](QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        return QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000) ? QToolTip::text() : QString();
    };
    const QString overRow = hover(delphi()->visualRect(delphi()->model()->index(1, 0)).center());
    EXPECT_EQ(overRow, plainTooltip(delphi()->rowTooltip(1)));
    EXPECT_TRUE(overRow.contains(QStringLiteral("&lt;b&gt;"))) << overRow.toStdString();
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    EXPECT_EQ(hover(QPoint(5, viewport->height() - 3)), QStringLiteral("http://delphi.example/a"));
}

TEST_F(Names, TheFindBoxFindsAnAddressByItsNameAndShowsItBesideIt)
{
    delphi()->setFocus();
    QTest::keyClick(delphi(), Qt::Key_F, Qt::ControlModifier);
    auto *box = window->findChild<QWidget *>(QStringLiteral("FindBox"));
    ASSERT_NE(box, nullptr);
    auto *text = box->findChild<QLineEdit *>(QStringLiteral("FindText"));
    auto *matches = box->findChild<QTableView *>(QStringLiteral("FindMatches"));
    const auto found = [&](const QString &typed) {
        text->clear();
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(text, &press);
        }
        QApplication::processEvents();
        QStringList rows;
        for (int row = 0; row < matches->model()->rowCount(); ++row)
            rows << matches->model()->index(row, 1).data().toString() + u'|' +
                        matches->model()->index(row, 2).data().toString();
        return rows;
    };
    EXPECT_EQ(found(QStringLiteral("alpha")), QStringList{QStringLiteral("http://delphi.example/a|Alpha")});
    EXPECT_EQ(found(QStringLiteral("creme")), QStringList{});

    // Renamed while the box is open: found by its new name at once.
    delphi()->setItemIndex(1);
    dialogs.textAnswers = {QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e")};
    window->Renommer(kEncoded);
    EXPECT_EQ(found(QStringLiteral("CREME BRULEE")), QStringList{kEncoded + QStringLiteral("|Cr\u00e8me br\u00fbl\u00e9e")});
    EXPECT_EQ(matches->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nom"));
}
