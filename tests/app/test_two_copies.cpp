#include "platform/singleinstance.h"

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
