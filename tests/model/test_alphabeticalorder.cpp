#include "model/addresslist.h"
#include "model/alphabeticalorder.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace lantrove;

namespace {

// The order lists have always had: the French collator, letter case aside.
QCollator frenchCollator()
{
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

// Texts whose order is easy to get wrong: case, accents (precomposed and
// combining), digits, punctuation and blanks the collator weighs, controls
// it ignores, texts it finds equal, "l·", ligatures, other scripts, halves
// of a pair, and the empty text.
const QStringList kTricky{
    "", "a", "A", "à", "a\u0300", "á", "b", "B", "ab", "Ab", "aB", "a b", "a-b", "a'b", "a’b", "a_b",
    "a.b", "a/b", "ab-", "-ab", "co-op", "coop", "co op", "côte", "cote", "coté", "côté", "Cote",
    "a1", "a10", "a2", "a02", "1a", "10", "9", "½", "²", "a\x01" "b", "\x01", "\x01\x02", "\x01" "a",
    "a\tb", "a\nb", "a\rb", "a~", "~", "\x7f", "http://x", "https://x", "HTTP://X", "https://x/",
    "https://x/é", "https://x/e", "https://x/E", "https://x/f", "https://www.x.fr/a?b=1&c=2",
    "https://www.x.fr/a?b=1&c=3", "https://www.x.fr/a#z", "file:///home/moi/Été.html",
    "file:///home/moi/ete.html", "file:///home/moi/Etf.html", "lb", "l·a", "l·", "la", "ŀa", "L·A",
    "œuvre", "oeuvre", "Œuvre", "ovre", "straße", "strasse", "strasze", "ß", "ss", "æ", "ae",
    "пример", "Пример", "пример.рф", "primer", "ελληνικά", "Ελληνικά", "日本", "中文", "한국어",
    "עברית", "عربي", "😀", "a😀", "a\U0001F600b", QString(QChar(0xD800)), "a" + QString(QChar(0xDC00)),
    "x@y", "x#y", "x%20y", "x+y", "x=y", "x&y", "x?y", "x:y", "x;y", "x,y", "(x)", "[x]", "{x}",
    "x|y", "x\\y", "x^y", "x`y", "x$y", "x*y", "x!y", "x\"y", "x<y", "x>y", "€", "x€", "x\u00a0y",
    "zz", "Z", "z", "Zèbre", "zebre", "zèbre",
};

// The tricky texts' characters, to make up many more texts.
QString alphabet()
{
    QString all;
    for (const QString &text : kTricky)
        all += text;
    all += QStringLiteral("aaaaeeeettttt/////.....");
    return all;
}

QStringList collatorSorted(QStringList items)
{
    const QCollator collator = frenchCollator();
    std::stable_sort(items.begin(), items.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return items;
}

} // namespace

TEST(AlphabeticalOrder, EveryPairOfTrickyTextsComparesAsTheCollatorSays)
{
    const QCollator collator = frenchCollator();
    const AlphabeticalOrder order;
    for (const QString &a : kTricky) {
        for (const QString &b : kTricky)
            EXPECT_EQ(sign(order.compare(a, b)), sign(collator.compare(a, b))) << a.toStdString() << " | " << b.toStdString();
    }
}

// Addresses made of the tricky characters, most with a common beginning as
// addresses have: sorted as the collator sorts them, equal ones in their
// order; a list sorted as before.
TEST(AlphabeticalOrder, SortsManyMadeUpTextsAsTheCollatorWithEqualOnesInOrder)
{
    const QString characters = alphabet();
    QRandomGenerator random(20260102);
    const QStringList beginnings{"", "https://www.", "http://", "file:///home/moi/", "HTTPS://WWW."};
    QStringList texts;
    for (int i = 0; i < 20000; ++i) {
        QString text = beginnings[random.bounded(int(beginnings.size()))];
        for (int length = random.bounded(8); length > 0; --length)
            text += characters[random.bounded(int(characters.size()))];
        texts.append(text);
    }
    texts += kTricky;
    texts += kTricky;
    const QStringList expected = collatorSorted(texts);

    QStringList sorted = texts;
    AlphabeticalOrder().sort(sorted);
    EXPECT_EQ(sorted, expected);

    AddressList list;
    list.appendAll(texts);
    list.setSorted(true);
    EXPECT_EQ(list.items(), expected);

    // Several lists switched on at once are sorted side by side, each as alone.
    AddressList parts[4];
    std::vector<AddressList *> lists;
    for (AddressList &part : parts) {
        part.appendAll(texts.sliced(lists.size() * 5000, 5000));
        lists.push_back(&part);
    }
    int changed = 0;
    for (AddressList &part : parts)
        QObject::connect(&part, &QAbstractItemModel::layoutChanged, [&changed] { ++changed; });
    AddressList::setAllSorted(lists, true);
    EXPECT_EQ(changed, 4);
    for (std::size_t i = 0; i < lists.size(); ++i)
        EXPECT_EQ(parts[i].items(), collatorSorted(texts.sliced(qsizetype(i) * 5000, 5000))) << i;
}
