// Telling at close a stored file nobody touched from one that changed, and
// writing the path itself rather than through a link planted meanwhile.
#include "storage/contenthash.h"
#include "storage/filestamp.h"
#include "storage/linefile.h"
#include "storage/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace lantrove {
namespace {

QByteArray longText()
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 256; ++b)
            bytes += char(b);
    return bytes + "xyz";
}

// The values of the reference XXH64, seed 0: on both sides of the 32-byte
// stripe and of its 8- and 4-byte tails.
TEST(ContentHash, GivesTheReferenceValuesHoweverTheBytesAreCut)
{
    struct Case {
        QByteArray bytes;
        quint64 value;
    };
    const Case cases[] = {
        {"", 0xef46db3751d8e999ull},
        {"a", 0xd24ec4f1a98c6e5bull},
        {"abc", 0x44bc2cf5ad770999ull},
        {"Nobody inspects the spammish repetition", 0xfbcea83c8a378bf1ull},
        {longText(), 0xe146cb31b65bc21aull},
    };
    for (const Case &c : cases) {
        for (const qsizetype piece : {1, 5, 31, 32, 33, 4096}) {
            SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes in pieces of " + std::to_string(piece));
            ContentHash hash;
            for (qsizetype at = 0; at < c.bytes.size(); at += piece)
                hash.add(QByteArrayView(c.bytes).sliced(at, std::min(piece, c.bytes.size() - at)));
            EXPECT_EQ(hash.value(), c.value);
        }
    }
}

class Stamped : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name = "favoris.fvx") const { return dir.filePath(QString::fromLatin1(name)); }
    void writeInPlace(const QString &file, const QByteArray &bytes) const
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray read(const QString &file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<none>");
    }

protected:
    QTemporaryDir dir;
};

// After a read and after a write, the stamp says "untouched" until anything
// of the file changes, a change that keeps the size and the time included.
TEST_F(Stamped, OnlyAnUntouchedFileIsUnchanged)
{
    struct Case {
        const char *name;
        std::function<void(const Stamped &, const QString &)> change;
        bool unchanged;
    };
    const Case cases[] = {
        {"untouched", [](const Stamped &, const QString &) {}, true},
        {"same size and time, other bytes",
         [](const Stamped &t, const QString &file) {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
             t.writeInPlace(file, "F0!b\r\nF3!a\r\n");
             const struct timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
         },
         false},
        {"grown", [](const Stamped &t, const QString &file) { t.writeInPlace(file, "F0!a\r\nF3!b\r\nF4!c\r\n"); },
         false},
        {"deleted", [](const Stamped &, const QString &file) { ASSERT_TRUE(QFile::remove(file)); }, false},
        {"replaced by a link to the same bytes",
         [](const Stamped &t, const QString &file) {
             const QString other = t.path("ailleurs");
             ASSERT_TRUE(QFile::copy(file, other));
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_TRUE(QFile::link(other, file));
         },
         false},
    };
    for (const bool byWrite : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byWrite ? ", after a write" : ", after a read"));
            const QString file = path();
            FileStamp stamp;
            if (byWrite) {
                writeLineFile(file, {"F0!a", "F3!b"}, {true, &stamp});
            } else {
                writeInPlace(file, "F0!a\r\nF3!b\r\n");
                EXPECT_EQ(readLineFile(file, &stamp), (QStringList{"F0!a", "F3!b"}));
            }
            EXPECT_TRUE(unchangedSince(file, stamp));
            c.change(*this, file);
            EXPECT_EQ(unchangedSince(file, stamp), c.unchanged);
            QFile::remove(file);
            QFile::remove(path("ailleurs"));
        }
    }
    EXPECT_FALSE(unchangedSince(path(), FileStamp())); // never read
}

// The mark an editor put first is skipped, but it is part of what was read.
TEST_F(Stamped, AByteOrderMarkIsSkippedAndStillStamped)
{
    const QString file = path();
    writeInPlace(file, "\xEF\xBB\xBF" "a\r\nb");
    for (const qsizetype piece : {1, 2, 4, 64 * 1024}) {
        SCOPED_TRACE(piece);
        FileStamp stamp;
        QStringList lines;
        forEachLineOfFile(
            file, [&lines](QByteArrayView line) { lines << QString::fromLatin1(line); }, piece, &stamp);
        EXPECT_EQ(lines, (QStringList{"a", "b"}));
        EXPECT_TRUE(unchangedSince(file, stamp));
    }
    writeInPlace(file, "\xEF\xBB\xBF");
    EXPECT_EQ(readLineFile(file), QStringList());
    writeInPlace(file, "\xEF\xBB" "a");
    EXPECT_EQ(readLineFile(file), QStringList{QString::fromLatin1("\xEF\xBB" "a")});
}

// Written without replaceLink, a link is written through (the user's own);
// with it, the link gives way and what it led to stays as it was.
TEST_F(Stamped, AWriteThatReplacesALinkLeavesItsTargetAlone)
{
    const QString target = path("cible");
    for (const bool replaceLink : {false, true}) {
        SCOPED_TRACE(replaceLink ? "replacing the link" : "through the link");
        writeInPlace(target, "root:x:0:0\n");
        QFile::remove(path());
        ASSERT_TRUE(QFile::link(target, path()));
        EXPECT_EQ(replaceFile(path(), "F0!a\r\n", replaceLink), ReplaceResult::Replaced);
        EXPECT_EQ(QFileInfo(path()).isSymLink(), !replaceLink);
        EXPECT_EQ(read(target), replaceLink ? QByteArray("root:x:0:0\n") : QByteArray("F0!a\r\n"));
        EXPECT_EQ(read(path()), QByteArray("F0!a\r\n"));
    }
    // A regular file replaced so keeps its permissions.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    EXPECT_EQ(replaceFile(path(), "F0!b\r\n", true), ReplaceResult::Replaced);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(read(path()), QByteArray("F0!b\r\n"));
}

TEST_F(Stamped, OnlyTheLinkThatWasReadMayBeWrittenThrough)
{
    const QString file = path();
    writeInPlace(path("cible"), "F0!a\r\n");
    FileStamp regular;
    writeInPlace(file, "F0!a\r\n");
    readLineFile(file, &regular);
    EXPECT_FALSE(mayWriteThroughLink(file, regular.linkTarget));
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(path("cible"), file));
    EXPECT_FALSE(mayWriteThroughLink(file, regular.linkTarget)); // planted since
    FileStamp linked;
    readLineFile(file, &linked);
    EXPECT_TRUE(mayWriteThroughLink(file, linked.linkTarget));
    QFile::remove(file);
    ASSERT_TRUE(QFile::link(path("autre"), file));
    EXPECT_FALSE(mayWriteThroughLink(file, linked.linkTarget)); // changed since
}

} // namespace
} // namespace lantrove
