#include <QCoreApplication>
#include <gtest/gtest.h>

// Test programs without a window that still need Qt's event loop (sockets).
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
