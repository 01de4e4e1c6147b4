#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char *const kFiles[] = {"favoris.fvx", "WebIni.ini", "Urlcapture.txt"};

// The saving driver as a child process whose output lines we read.
class Saver {
public:
    Saver(const QString &folder, int saves, int firstState)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const QByteArray path = QFile::encodeName(folder);
        const std::string count = std::to_string(saves);
        const std::string first = std::to_string(firstState);
        char *const argv[] = {const_cast<char *>(SAVER), const_cast<char *>(path.constData()),
                              const_cast<char *>(count.c_str()), const_cast<char *>(first.c_str()),
                              nullptr};
        if (posix_spawn(&pid_, SAVER, &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        out_ = out[0];
    }
    ~Saver()
    {
        kill();
        close(out_);
    }

    bool started() const { return pid_ > 0; }

    // The next line the driver says; nothing at its end or after the time.
    std::optional<std::string> line(std::chrono::milliseconds within)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        for (;;) {
            if (const auto end = pending_.find('\n'); end != std::string::npos) {
                std::string said = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                last_ = said;
                return said;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&readable, 1, int(left.count())) <= 0)
                return std::nullopt;
            char buffer[256];
            const ssize_t got = read(out_, buffer, sizeof buffer);
            if (got <= 0)
                return std::nullopt;
            pending_.append(buffer, size_t(got));
        }
    }

    // The last complete line said before now, all output read.
    std::string lastWord()
    {
        while (line(std::chrono::milliseconds(0))) {
        }
        return last_;
    }

    // SIGKILL, then the exit status.
    int kill()
    {
        if (pid_ <= 0)
            return status_;
        ::kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }

    int wait()
    {
        if (pid_ > 0)
            waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    int status_ = 0;
    std::string pending_;
    std::string last_;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The three files as the driver writes them for one state over the other.
std::array<QByteArray, 3> referenceFiles(int state, std::chrono::milliseconds &perSave)
{
    QTemporaryDir folder;
    const auto start = std::chrono::steady_clock::now();
    Saver saver(folder.path(), 3, state);
    EXPECT_EQ(saver.wait(), 0);
    perSave = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start) / 3;
    std::array<QByteArray, 3> files;
    for (size_t i = 0; i < 3; ++i)
        files[i] = contentOf(folder.filePath(QLatin1StringView(kFiles[i])));
    return files;
}

} // namespace

// The program killed at random moments while it saves, again and again:
// after every kill each file is wholly one state or the other, the next
// start reads it.
TEST(CrashSafety, AKillDuringTheSaveLeavesEachFileWholeOldOrNew)
{
    std::chrono::milliseconds perSave{};
    const std::array<QByteArray, 3> states[] = {referenceFiles(0, perSave),
                                                referenceFiles(1, perSave)};
    for (size_t i = 0; i < 3; ++i)
        ASSERT_NE(states[0][i], states[1][i]) << kFiles[i];

    QTemporaryDir folder;
    for (size_t i = 0; i < 3; ++i) {
        QFile file(folder.filePath(QLatin1StringView(kFiles[i])));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(states[0][i]);
    }

    std::mt19937 random(20240611);
    constexpr int kKills = 40;
    int midSave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        Saver saver(folder.path(), -1, kill % 2);
        ASSERT_TRUE(saver.started());
        // Start-up done (it read the files the last kill left); the saves begin.
        ASSERT_EQ(saver.line(std::chrono::seconds(60)), "saving") << "kill " << kill;
        std::uniform_int_distribution<int> delay(0, int(2 * perSave.count()));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        const int status = saver.kill();
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;
        if (saver.lastWord() == "saving")
            ++midSave;

        for (size_t i = 0; i < 3; ++i) {
            const QByteArray now = contentOf(folder.filePath(QLatin1StringView(kFiles[i])));
            EXPECT_TRUE(now == states[0][i] || now == states[1][i])
                << kFiles[i] << " after kill " << kill << ": " << now.size() << " bytes";
        }
        // A kill between the two last steps of a replacement (the finished
        // temporary file linked under a name of its own, then renamed over
        // the file) leaves that name behind: it may only hold a whole file.
        for (const QString &name : QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const qsizetype stem = name.size() - 7;
            const qsizetype file = std::find_if(std::begin(kFiles), std::end(kFiles), [&](const char *f) {
                                       return name == QLatin1StringView(f) ||
                                              (stem > 0 && name[stem] == u'.' && name.first(stem) == QLatin1StringView(f));
                                   }) - std::begin(kFiles);
            ASSERT_LT(file, 3) << name.toStdString();
            if (name != QLatin1StringView(kFiles[file])) {
                const QByteArray stray = contentOf(folder.filePath(name));
                EXPECT_TRUE(stray == states[0][file] || stray == states[1][file]) << name.toStdString();
            }
        }
    }
    std::printf("%d of %d kills inside a save, %lld stray files\n", midSave, kKills,
                QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size() - 3LL);
    // Most kills landed inside a save, not between two.
    EXPECT_GE(midSave, kKills / 2);
}
