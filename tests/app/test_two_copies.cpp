#include "platform/launchertoken.h"
#include "platform/singleinstance.h"
#include "platform/x11startup.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>

using namespace lantrove;

// A second copy on the folder asks the first to show its window, and hands
// it the activation token it was started with; what no launcher makes is
// dropped, the request stays.
TEST(TwoCopies, TheSecondHandsTheFirstItsActivationToken)
{
    QTemporaryDir folder;
    SingleInstance first(QFile::encodeName(folder.path()));
    ASSERT_EQ(first.claim(), SingleInstance::Claim::First);
    QSignalSpy requests(&first, &SingleInstance::showRequested);

    const std::pair<QByteArray, QByteArray> tokens[] = {
        {"sway-1702738000-42_abc", "sway-1702738000-42_abc"},
        {"", ""},
        {"two words", ""},
        {QByteArray("ctl\x01", 4), ""},
        {QByteArray(600, 'a'), ""},
    };
    for (const auto &[given, handed] : tokens) {
        SingleInstance second(QFile::encodeName(folder.path()));
        ASSERT_EQ(second.claim(), SingleInstance::Claim::Taken);
        // The asker waits for the holder's answer: the holder's loop runs here.
        std::future<bool> asked =
            std::async(std::launch::async, [&second, given = given] { return second.askHolderToShow(given); });
        ASSERT_TRUE(requests.wait(5000)) << given.constData();
        EXPECT_EQ(requests.takeFirst().at(0).toByteArray(), handed) << given.constData();
        EXPECT_TRUE(asked.get());
    }
    EXPECT_TRUE(requests.isEmpty());
}

// The launcher's token: the activation token where there is one, else the
// startup notification's id, which some launchers hand over alone.
TEST(TwoCopies, TheTokenHandedOverIsTheActivationTokenElseTheStartupId)
{
    struct Case {
        const char *activationToken; // null: not set
        const char *startupId;
        QByteArray handed;
    };
    const Case cases[] = {
        {"wayland-token", nullptr, "wayland-token"},
        {nullptr, "gnome-shell/launch-42_TIME9876", "gnome-shell/launch-42_TIME9876"},
        {"wayland-token", "startup-id", "wayland-token"},
        {"", "startup-id", "startup-id"},
        {nullptr, nullptr, ""},
    };
    const QByteArray kept[] = {qgetenv("XDG_ACTIVATION_TOKEN"), qgetenv("DESKTOP_STARTUP_ID")};
    for (const Case &c : cases) {
        for (const auto &[name, value] : {std::pair{"XDG_ACTIVATION_TOKEN", c.activationToken},
                                          std::pair{"DESKTOP_STARTUP_ID", c.startupId}}) {
            if (value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        EXPECT_EQ(launcherToken(), c.handed) << (c.activationToken ? c.activationToken : "-") << " "
                                             << (c.startupId ? c.startupId : "-");
    }
    qputenv("XDG_ACTIVATION_TOKEN", kept[0]);
    qputenv("DESKTOP_STARTUP_ID", kept[1]);
}

// On X11 the id carries the launch's time, and the message that completes the
// notification goes in pieces of 20 bytes, its end included.
TEST(TwoCopies, AStartupIdGivesItsTimeAndTheMessageThatCompletesIt)
{
    const std::pair<QByteArray, quint32> times[] = {
        {"openbox/xterm/1234-0-host_TIME56789", 56789},
        {"no-time", 0},
        {"bad_TIMEx", 0},
        {"a_TIME1_TIME2", 2},
    };
    for (const auto &[id, time] : times)
        EXPECT_EQ(startupTime(id), time) << id.constData();

    const QList<QByteArray> pieces = startupRemoveMessages("launch\"1\\_TIME42");
    QByteArray whole;
    for (const QByteArray &piece : pieces) {
        EXPECT_EQ(piece.size(), 20);
        whole += piece;
    }
    EXPECT_EQ(QByteArray(whole.constData()), "remove: ID=launch\\\"1\\\\_TIME42");
    EXPECT_EQ(pieces.size(), 2);
    // A text of 20 bytes still ends in a piece of its own.
    EXPECT_EQ(startupRemoveMessages("123456789").size(), 2);
}
