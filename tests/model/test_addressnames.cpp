#include "model/addressnames.h"

#include <gtest/gtest.h>

using namespace lantrove;

// What a name is kept as, the same whether the text is taken as it is (most
// names are clean already) or rebuilt.
TEST(AddressNames, ANameIsKeptOnOneLineWithSingleBlanksAndBounded)
{
    const QChar high = QChar::highSurrogate(0x1F600), low = QChar::lowSurrogate(0x1F600);
    const struct {
        QString raw, kept;
    } cases[] = {
        {QStringLiteral("Le Monde \u2013 Actualit\u00e9s"), QStringLiteral("Le Monde \u2013 Actualit\u00e9s")},
        {QStringLiteral("  deux  blancs\t\tet\r\nlignes "), QStringLiteral("deux blancs et lignes")},
        {QStringLiteral("ins\u00e9cable\u00a0et\u2028s\u00e9parateur\u3000id\u00e9ographique"),
         QStringLiteral("ins\u00e9cable et s\u00e9parateur id\u00e9ographique")},
        {QStringLiteral("contr\u00f4le\u0007\u0085\u009f"), QStringLiteral("contr\u00f4le")},
        {QStringLiteral(" \t\r\n "), QString()},
        {QString(kMaxNameLength + 5, u'x'), QString(kMaxNameLength, u'x')},
        {QString(kMaxNameLength - 1, u'x') + high + low, QString(kMaxNameLength - 1, u'x')},
        {QStringLiteral("smiley ") + high + low, QStringLiteral("smiley ") + high + low},
        {QStringLiteral("<b>gras</b> & \"cit\u00e9\""), QStringLiteral("<b>gras</b> & \"cit\u00e9\"")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(cleanName(c.raw), c.kept) << c.raw.left(40).toStdString();
        EXPECT_EQ(cleanName(QStringView(c.raw)), c.kept) << c.raw.left(40).toStdString();
    }
}

TEST(AddressNames, AnOfferLeavesANameThereAndAnEmptyNameTakesItAway)
{
    AddressNames names;
    names.offer(QStringLiteral("a"), QStringLiteral(" Premier "));
    names.offer(QStringLiteral("a"), QStringLiteral("Second"));
    EXPECT_EQ(names.name(QStringLiteral("a")), QStringLiteral("Premier"));
    names.set(QStringLiteral("a"), QStringLiteral("Choisi"));
    EXPECT_EQ(names.name(QStringLiteral("a")), QStringLiteral("Choisi"));
    names.set(QStringLiteral("a"), QStringLiteral("\t"));
    EXPECT_FALSE(names.has(QStringLiteral("a")));
}
