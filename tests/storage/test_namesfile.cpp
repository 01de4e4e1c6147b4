#include "storage/namesfile.h"

#include "model/addressnames.h"
#include "platform/error.h"
#include "storage/linefile.h"
#include "support/qtprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

inline void PrintTo(const lantrove::NameTable &names, std::ostream *os)
{
    *os << '{';
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        *os << " \"" << it.key().toStdString() << "\": \"" << it.value().toStdString() << '"';
    *os << " }";
}

namespace lantrove {
namespace {

TEST(NamesFile, ReadingTakesEachNameOfItsAddress)
{
    const QByteArray longNameLine = "\x01" + QByteArray(1024 * 1024, 'n') + "\tlong\r\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        NameTable expected;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"the name first, the address after the first tab",
         "Page d'accueil\thttp://a.test/\r\nAutre\thttp://b.test/?q=1\tx\r\n",
         {{"http://a.test/", "Page d'accueil"}, {"http://b.test/?q=1\tx", "Autre"}}},
        {"lines end at CR LF, CR or LF, the last one may have none", "A\ta\r\nB\tb\rC\tc\nD\td",
         {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}}},
        {"a mark first is skipped, the first name is read without it", "\xEF\xBB\xBFNom\ta\r\n", {{"a", "Nom"}}},
        {"the name cleaned, the address as it stands", "  \x01Le\x7F   nom\x1B \t a  \r\n", {{" a  ", "Le nom"}}},
        {"a 1 MB name is bounded", longNameLine, {{"long", QString(kMaxNameLength, u'n')}}},
        {"lines without a tab, an empty name or an empty address are skipped",
         "sans tabulation\r\n\ta\r\n \x02 \tb\r\nNom\t\r\n\r\nBon\tc\r\n", {{"c", "Bon"}}},
        {"a mark first on a later line (files joined) is no part of its name, one after the tab is of the address",
         "A\ta\r\n\xEF\xBB\xBF" "B\tb\r\nC\t\xEF\xBB\xBF" "c\r\n", {{"a", "A"}, {"b", "B"}, {"?c", "C"}}},
        {"a later line for the same address wins", "Premier\ta\r\nSecond\ta\r\n", {{"a", "Second"}}},
        {"UTF-8 in both fields", "Caf\xC3\xA9 \xE2\x82\xAC\thttp://x.test/\xC3\xA9t\xC3\xA9\r\n",
         {{"http://x.test/\u00e9t\u00e9", "Caf\u00e9 \u20ac"}}},
        // The capture list gives it back with "?" where the character was.
        {"an address with no Windows-1252 form is keyed as the lists give it back",
         "Coche\thttp://x.test/\xE2\x9C\x93\r\nAutre\thttp://x.test/?\r\n", {{"http://x.test/?", "Autre"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseNames(c.bytes), std::optional(c.expected));
    }
}

// A file that is not UTF-8 was not written by the program nor saved as
// UTF-8: none of it is taken, so that no name is read wrong.
TEST(NamesFile, BytesThatAreNotUtf8MakeTheFileDamaged)
{
    const QByteArray cases[] = {
        "A\ta\r\nWindows-1252 \xE9t\xE9\tb\r\n",
        "A\ta\r\nsans tabulation \xFF\r\n",
        "A\thttp://x.test/\xC3",             // cut in a character, at the very end
        "A\ta\xE2\x82\r\nB\tb\r\n",          // cut in a character, before a line end
        "A\t\xC0\xAF\r\n",                   // an overlong form
        "A\t\xED\xA0\x80\r\n",               // half of a pair, coded alone
        "A\t\xF4\x90\x80\x80\r\n",           // beyond the last character
        "\xEF\xBB\xBF\xEF\xBB\r\nA\ta\r\n", // a mark cut short
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_EQ(parseNames(bytes), std::nullopt);
    }
}

TEST(NamesFile, WritingGivesSortedUtf8LinesThatReadBackTheSame)
{
    const NameTable names{{"http://b.test/", "Bé"},
                          {"http://a.test/\tonglet", "Avec\ttabulation"},
                          {"http://c.test/\u2713", "Coche"},
                          {"http://d.test/\r\nF0!x", "Deux\nlignes"},
                          {"http://e.test/", " \x01 "},
                          {"http://f.test/", "\uFEFF Marque"}};
    const QByteArray expected("Avec tabulation\thttp://a.test/\tonglet\r\n"
                              "B\xC3\xA9\thttp://b.test/\r\n"
                              "Coche\thttp://c.test/?\r\n"
                              "Deux lignes\thttp://d.test/%0D%0AF0!x\r\n"
                              "Marque\thttp://f.test/\r\n");
    EXPECT_EQ(formatNames(names), expected);
    const NameTable readBack{{"http://a.test/\tonglet", "Avec tabulation"},
                             {"http://b.test/", "Bé"},
                             {"http://c.test/?", "Coche"},
                             {"http://d.test/%0D%0AF0!x", "Deux lignes"},
                             {"http://f.test/", "Marque"}};
    EXPECT_EQ(parseNames(expected), std::optional(readBack));
    EXPECT_EQ(formatNames(readBack), expected);
    EXPECT_EQ(formatNames({}), QByteArray());
}

TEST(NamesFile, MergeTakesOursWhereWeChangedANameAndTheirsElsewhere)
{
    struct Case {
        const char *name;
        NameTable base, theirs, ours, merged;
    };
    const Case cases[] = {
        {"nothing changed on disk: ours", {{"a", "A"}}, {{"a", "A"}}, {{"a", "A2"}, {"b", "B"}},
         {{"a", "A2"}, {"b", "B"}}},
        {"their addition, renaming and removal", {{"a", "A"}, {"b", "B"}}, {{"a", "A2"}, {"c", "C"}},
         {{"a", "A"}, {"b", "B"}}, {{"a", "A2"}, {"c", "C"}}},
        {"both renamed: ours", {{"a", "A"}}, {{"a", "Leur"}}, {{"a", "Notre"}}, {{"a", "Notre"}}},
        {"we took a name away, they renamed it: taken away", {{"a", "A"}}, {{"a", "Leur"}}, {}, {}},
        {"they took a name away, we renamed it: ours", {{"a", "A"}}, {}, {{"a", "Notre"}}, {{"a", "Notre"}}},
        {"both gave a first name: ours", {}, {{"a", "Leur"}}, {{"a", "Notre"}}, {{"a", "Notre"}}},
        {"changes on other addresses meet", {{"a", "A"}, {"b", "B"}}, {{"a", "A"}, {"b", "B2"}},
         {{"a", "A2"}, {"b", "B"}}, {{"a", "A2"}, {"b", "B2"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mergeNames(c.base, c.theirs, c.ours), c.merged);
    }
    EXPECT_EQ(namesDropped({{"a", "A"}, {"b", "B"}, {"c", "C"}}, {{"a", "A"}, {"b", "B2"}}), 2);
}

QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// The file is read in pieces: a line end and a character may fall across
// a piece's edge.
TEST(NamesFile, TheFileReadsAsItsBytesAndADamagedOneIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QString::fromLatin1(kNamesFileName));
    const auto lay = [&path](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    EXPECT_EQ(errorOf([&] { readNamesFile(path); }), Error::cannotOpen(path).message());

    QByteArray large;
    NameTable expected;
    for (int i = 0; i < 20000; ++i) {
        const QString address = QStringLiteral("http://x.test/%1/\u00e9").arg(i);
        expected.insert(address, QStringLiteral("Caf\u00e9 \u20ac %1").arg(i));
        large += expected.value(address).toUtf8() + '\t' + address.toUtf8() + (i % 2 ? "\r\n" : "\r");
    }
    lay(large);
    EXPECT_EQ(readNamesFile(path), expected);

    lay(large + "\xE9t\xE9\tz\r\n");
    EXPECT_EQ(errorOf([&] { readNamesFile(path); }),
              QStringLiteral("Le fichier %1 est endommagé : il n'a pas été lu.").arg(path));

    writeNamesFile(path, expected, {});
    EXPECT_EQ(readNamesFile(path), expected);
}

} // namespace
} // namespace lantrove
