#include "storage/linefile.h"

#include "platform/error.h"
#include "storage/regularfile.h"
#include "storage/wholefile.h"
#include "support/qtprint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <functional>
#include <sys/resource.h>

namespace lantrove {
namespace {

TEST(SplitLines, LineEndsAndEmptyLines)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"no end after the last line", "a\r\nb", {"a", "b"}},
        {"end at the very end", "a\r\n", {"a"}},
        {"empty input", "", {}},
        {"one CR LF", "\r\n", {""}},
        {"only line ends", "\r\n\n\r", {"", "", ""}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"empty line inside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"empty last line", "a\r\n\r\n", {"a", ""}},
        {"blanks kept", " a \r\n\t\r\n", {" a ", "\t"}},
        {"NUL inside a line", QByteArray("a\0b", 3), {QString::fromUtf16(u"a\0b", 3)}},
        {"decoded as Windows-1252", "caf\xE9\r\x80\x81\n\x9F", {"café", "€\u0081", "Ÿ"}},
        // An editor's UTF-8 mark is no part of the first line; further on it is text.
        {"byte-order mark first", "\xEF\xBB\xBF" "a\r\nb", {"a", "b"}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"byte-order marks in a row", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", {"a"}},
        {"byte-order mark further on", "a\r\n\xEF\xBB\xBF" "b", {"a", "ï»¿b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitLines(c.bytes), c.lines);
    }
}

TEST(SplitLines, LongLineIsKeptWhole)
{
    const QByteArray line(100000, 'x');
    EXPECT_EQ(splitLines(line + "\r\n" + line), QStringList({QString(line), QString(line)}));
}

// A file read in pieces gives the lines of the whole, wherever a piece ends:
// inside a CR LF, right after a CR, inside a line longer than a piece.
TEST(LinesOfFile, SameLinesWhateverThePieceSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("lines.txt"));
    const QByteArray cases[] = {
        "", "a", "a\r\nb\r\n", "a\rb\r", "a\nb\n", "a\r\nb\rc\nd", "\r\n\n\r", "a\r\r\nb",
        "a\n\rb", "\r", "\n\n", "ab\r\ncd\r\nef", "\xEF\xBB\xBF\r\nb", "\xEF\xBB\xBF" "a\r\n\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB", QByteArray(700, 'x') + "\r\n" + QByteArray(300, 'y'),
    };
    for (const QByteArray &bytes : cases) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        for (const qsizetype piece : {1, 2, 3, 5, 64 * 1024}) {
            SCOPED_TRACE(bytes.left(20).toStdString() + " in pieces of " + std::to_string(piece));
            QStringList lines;
            forEachLineOfFile(
                file, [&lines](QByteArrayView line) { lines << QString::fromLatin1(line); }, piece);
            EXPECT_EQ(lines, splitLines(bytes));
        }
    }
}

// Only Error is caught, so any other exception still fails the test. An action that throws nothing
// gives a text that no expected message equals.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Error &error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

class LineFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and so cannot
    // stand in a function that returns bytes.
    static QByteArray bytesOf(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return f.readAll();
    }

    static void putBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Hidden and System entries are listed too, so a leftover with a dot name or a dangling link
    // would show.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

TEST_F(LineFile, WritesExactBytesAndReadsThemBack)
{
    struct Case {
        const char *name;
        QStringList written;
        QByteArray bytes;
        QStringList readBack;
    };
    const Case cases[] = {
        {"no line", {}, "", {}},
        {"two lines", {"a", "b"}, "a\r\nb\r\n", {"a", "b"}},
        {"one empty line", {""}, "\r\n", {""}},
        {"empty last item", {"a", ""}, "a\r\n\r\n", {"a", ""}},
        {"empty lines first", {"", "", "x"}, "\r\n\r\nx\r\n", {"", "", "x"}},
        {"Windows-1252 and blanks", {"café €", "  b  "}, "caf\xE9 \x80\r\n  b  \r\n", {"café €", "  b  "}},
        {"no Windows-1252 form", {"a\u4E2Db"}, "a?b\r\n", {"a?b"}},
        // Whatever an item holds, it stays one line of the file.
        {"line breaks inside an item", {"a\r\nF0!x", "b\rc\nd"}, "a%0D%0AF0!x\r\nb%0Dc%0Ad\r\n",
         {"a%0D%0AF0!x", "b%0Dc%0Ad"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("lines.txt"));
        writeLineFile(file, c.written);
        EXPECT_EQ(bytesOf(file), c.bytes);
        EXPECT_EQ(readLineFile(file), c.readBack);
    }
    EXPECT_EQ(entries(), QStringList{"lines.txt"}); // no temporary file left behind
}

TEST_F(LineFile, ReplacesTheWholeOldContent)
{
    const QString file = path(QStringLiteral("lines.txt"));
    // The old content is 5007 bytes and the new one 5, so a write over the start alone would leave
    // a tail.
    putBytes(file, QByteArray(5000, 'o') + "\r\nold\r\n");
    writeLineFile(file, {"new"});
    EXPECT_EQ(bytesOf(file), "new\r\n");
}

TEST_F(LineFile, ReadFailuresNameTheFullPath)
{
    const QString missing = path(QStringLiteral("absent.txt"));
    EXPECT_EQ(errorOf([&] { readLineFile(missing); }),
              QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(missing));

    const QString folder = path(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(errorOf([&] { readLineFile(folder); }),
              QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(folder));
}

// Only a regular file is read: a pipe would block the start for good, a
// device or a huge file would fill the memory.
TEST_F(LineFile, OnlyARegularFileOfSaneSizeIsRead)
{
    const QString fifo = path(QStringLiteral("pipe.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = path(QStringLiteral("zero.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString huge = path(QStringLiteral("huge.txt"));
    {
        QFile sparse(huge);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size to refuse. Resizing sets the length without
        // writing the content, so the file takes next to no disk space where the file system keeps
        // holes.
        ASSERT_TRUE(sparse.resize(kMaxStoredFileSize + 1));
    }
    for (const QString &file : {fifo, zero, huge}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(errorOf([&] { readLineFile(file); }),
                  QStringLiteral("Impossible d'ouvrir le fichier %1.").arg(file));
        // The same refusal comes without an exception here: readWholeFile answers nullopt where
        // readLineFile throws.
        EXPECT_EQ(readWholeFile(file), std::nullopt);
    }

    const QString regular = path(QStringLiteral("lines.txt"));
    putBytes(regular, "a\r\nb\r\n");
    const QString link = path(QStringLiteral("link.txt"));
    // A link to a regular file is read, while the link to a device above is refused: what counts
    // is the target, not the link.
    ASSERT_TRUE(QFile::link(regular, link));
    EXPECT_EQ(readLineFile(link), (QStringList{"a", "b"}));
    EXPECT_EQ(readWholeFile(link), QByteArray("a\r\nb\r\n"));
}

TEST_F(LineFile, CreateFailuresNameTheFullPath)
{
    const QString folder = path(QStringLiteral("folder.txt"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(errorOf([&] { writeLineFile(folder, {"a"}); }),
              QStringLiteral("Impossible de créer le fichier %1.").arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QString inMissingFolder = path(QStringLiteral("nowhere/lines.txt"));
    EXPECT_EQ(errorOf([&] { writeLineFile(inMissingFolder, {"a"}); }),
              QStringLiteral("Impossible de créer le fichier %1.").arg(inMissingFolder));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("nowhere"))));
}

// Lowers this process's file size limit, which holds for root too, so that a
// write really fails half way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // Past the limit the kernel sends SIGXFSZ, which by default ends the process; with the
        // signal ignored, the write fails with an error that the code under test can report.
        savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit drops. The hard limit stays, since a process without privilege could
        // not raise it again in the destructor.
        lowered.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedHandler_);
    }
    bool ok() const { return ok_; }

private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
    bool ok_ = false;
};

TEST_F(LineFile, FailedWriteLeavesTheOldFileWhole)
{
    const QString file = path(QStringLiteral("lines.txt"));
    const QByteArray old = "F0!old\r\nF3!kept\r\n";
    putBytes(file, old);

    // 2000 lines of 1000 characters plus CR LF make 2,004,000 bytes, far over the limit of 65,536
    // set below.
    const QStringList big(2000, QString(1000, u'x'));
    QString error;
    {
        // The limit holds for the whole process, so the block ends it before the checks, whose
        // reports may go to a file.
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.ok());
        error = errorOf([&] { writeLineFile(file, big); });
    }
    EXPECT_EQ(error, QStringLiteral("Impossible d'écrire dans %1.").arg(file));
    EXPECT_EQ(bytesOf(file), old);
    EXPECT_EQ(entries(), QStringList{"lines.txt"});
}

} // namespace
} // namespace lantrove
