// The read on the accessibility bus against a bus of the test's own, where
// a small service answers as the bus launcher and a browser do: the bus's
// switch, the registry, an application with its frames and documents.
#include "capture/linux/accessibilitybus.h"
#include "capture/linux/accessibilityhold.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace lantrove;

namespace {

struct Reference {
    QString service;
    QDBusObjectPath path;
};

struct Relation {
    uint type = 0;
    QList<Reference> targets;
};

} // namespace

Q_DECLARE_METATYPE(Reference)
Q_DECLARE_METATYPE(Relation)

namespace {

QDBusArgument &operator<<(QDBusArgument &argument, const Reference &reference)
{
    argument.beginStructure();
    argument << reference.service << reference.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Reference &reference)
{
    argument.beginStructure();
    argument >> reference.service >> reference.path;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const Relation &relation)
{
    argument.beginStructure();
    argument << relation.type << relation.targets;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, Relation &relation)
{
    argument.beginStructure();
    argument >> relation.type >> relation.targets;
    argument.endStructure();
    return argument;
}

// A browser's windows as it exports them: frame N embeds document N.
struct Frame {
    QString title;
    QString url;
    QString pageTitle;
};

class FakeAccessibility : public QDBusVirtualObject {
public:
    QString address;
    QString ownName;
    bool enabled = false;
    QList<bool> setTo;       // each value the switch was set to
    int registryAsked = 0;
    int exportAfter = 0;     // the registry shows the browser after this many asks
    int othersAfter = 0;     // its frames after the first, after this many asks
    bool screenReader = false;
    std::vector<Frame> frames;

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QString path = message.path();
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        QVariant answer;
        if (member == u"GetAddress") {
            answer = address;
        } else if (member == u"Get" && arguments.value(1).toString() == u"IsEnabled") {
            answer = QVariant::fromValue(QDBusVariant(enabled));
        } else if (member == u"Get" && arguments.value(1).toString() == u"ScreenReaderEnabled") {
            answer = QVariant::fromValue(QDBusVariant(screenReader));
        } else if (member == u"Set" && arguments.value(1).toString() == u"IsEnabled") {
            enabled = arguments.value(2).value<QDBusVariant>().variant().toBool();
            setTo.append(enabled);
            connection.send(message.createReply());
            return true;
        } else if (path == u"/org/a11y/atspi/accessible/root" && member == u"GetChildren") {
            QList<Reference> children;
            if (enabled && ++registryAsked > exportAfter)
                children.append({ownName, QDBusObjectPath(QStringLiteral("/app"))});
            answer = QVariant::fromValue(children);
        } else if (path == u"/app" && member == u"GetChildren") {
            QList<Reference> children;
            const std::size_t shown = registryAsked > othersAfter ? frames.size() : std::min<std::size_t>(frames.size(), 1);
            for (std::size_t i = 0; i < shown; ++i)
                children.append({ownName, QDBusObjectPath(QStringLiteral("/frame%1").arg(i))});
            answer = QVariant::fromValue(children);
        } else if (path.startsWith(u"/frame") && member == u"GetRelationSet") {
            const QString index = path.mid(6);
            answer = QVariant::fromValue(QList<Relation>{
                {7, {{ownName, QDBusObjectPath(QStringLiteral("/app"))}}},
                {13, {{ownName, QDBusObjectPath(QStringLiteral("/doc") + index)}}},
            });
        } else if (path.startsWith(u"/frame") && member == u"Get") {
            answer = QVariant::fromValue(QDBusVariant(frames.at(path.mid(6).toUInt()).title));
        } else if (path.startsWith(u"/doc") && member == u"GetAttributeValue" && arguments.value(0).toString() == u"DocURL") {
            answer = frames.at(path.mid(4).toUInt()).url;
        } else if (path.startsWith(u"/doc") && member == u"Get") {
            answer = QVariant::fromValue(QDBusVariant(frames.at(path.mid(4).toUInt()).pageTitle));
        } else {
            return false;
        }
        connection.send(message.createReply(answer));
        return true;
    }
};

class AccessibilityBusService : public ::testing::Test {
protected:
    // One bus for all: the program's session bus is the first it meets.
    static void SetUpTestSuite()
    {
        qDBusRegisterMetaType<Reference>();
        qDBusRegisterMetaType<QList<Reference>>();
        qDBusRegisterMetaType<Relation>();
        qDBusRegisterMetaType<QList<Relation>>();
        daemon_ = new QProcess;
        daemon_->start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_->waitForStarted() && daemon_->waitForReadyRead(10000))
            address_ = QString::fromLatin1(daemon_->readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLatin1());
    }

    static void TearDownTestSuite()
    {
        daemon_->kill();
        daemon_->waitForFinished();
        delete daemon_;
    }

    void SetUp() override
    {
        if (address_.isEmpty())
            GTEST_SKIP() << "no dbus-daemon here";
        fake_.address = address_;
        QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("fake-a11y"));
        ASSERT_TRUE(service.isConnected());
        fake_.ownName = service.baseService();
        ASSERT_TRUE(service.registerService(QStringLiteral("org.a11y.Bus")));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.a11y.atspi.Registry")));
        ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/"), &fake_, QDBusConnection::SubPath));
    }

    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("fake-a11y")); }

    // Read on a thread of its own, as the capture does, while this one
    // answers as the browser.
    AccessibleReading readWindows(const QString &title, std::chrono::milliseconds wait = std::chrono::seconds(3))
    {
        AccessibleReading reading;
        QThread *reader = QThread::create([&] { reading = accessibleShownPage(::getpid(), title, wait); });
        reader->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader->isFinished(); }, 20000));
        reader->wait();
        delete reader;
        return reading;
    }
    std::optional<ShownPage> read(const QString &title, std::chrono::milliseconds wait = std::chrono::seconds(3))
    {
        return readWindows(title, wait).page;
    }
    // Runs on a thread of its own while this one answers as the bus.
    void aside(const std::function<void()> &work)
    {
        QThread *thread = QThread::create(work);
        thread->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 20000));
        thread->wait();
        delete thread;
    }

    static inline QProcess *daemon_ = nullptr;
    static inline QString address_;
    FakeAccessibility fake_;
};

} // namespace

// The bus is off: turned on for the read, off again as it ends, and the
// page of the window with the title is read, once the browser exports it.
TEST_F(AccessibilityBusService, AnOffBusIsTurnedOnForTheReadAndOffAgain)
{
    fake_.frames = {{"Alpha — Mozilla Firefox", "https://a.example/", "Alpha"},
                    {"Bravo — Mozilla Firefox", "https://b.example/chemin?q=1", "Bravo"}};
    fake_.exportAfter = 3;
    EXPECT_EQ(read(QStringLiteral("Bravo — Mozilla Firefox")), (ShownPage{"https://b.example/chemin?q=1", "Bravo"}));
    EXPECT_EQ(fake_.setTo, (QList<bool>{true, false}));
    EXPECT_FALSE(fake_.enabled);
}

// A screen reader's bus is on: it is read and left on.
TEST_F(AccessibilityBusService, AScreenReadersBusIsLeftOn)
{
    fake_.enabled = true;
    fake_.frames = {{"Alpha — Mozilla Firefox", "https://a.example/", "Alpha"}};
    EXPECT_EQ(read(QString()), (ShownPage{"https://a.example/", "Alpha"}));
    EXPECT_TRUE(fake_.setTo.isEmpty());
    EXPECT_TRUE(fake_.enabled);
}

// A browser that never tells, or no window with the title: nothing after
// the wait, and the bus is off again.
TEST_F(AccessibilityBusService, NothingToldIsNothingReadAndTheBusIsOffAgain)
{
    fake_.frames = {{"Alpha — Mozilla Firefox", "https://a.example/", "Alpha"}};
    fake_.exportAfter = 1000000;
    EXPECT_EQ(read(QStringLiteral("Alpha — Mozilla Firefox"), std::chrono::milliseconds(300)), std::nullopt);
    fake_.exportAfter = 0;
    EXPECT_EQ(read(QStringLiteral("Charlie — Mozilla Firefox"), std::chrono::milliseconds(300)), std::nullopt);
    EXPECT_EQ(fake_.setTo, (QList<bool>{true, false, true, false}));
    EXPECT_FALSE(fake_.enabled);
}

// Without a title, one window tells the page only when it is the only one:
// a browser that exports its windows one after the other as the bus comes
// on shows its first alone for a moment.
TEST_F(AccessibilityBusService, WithoutATitleOnlyTheOnlyWindowTells)
{
    fake_.frames = {{"Alpha — Mozilla Firefox", "https://a.example/", "Alpha"},
                    {"Bravo — Mozilla Firefox", "https://b.example/", "Bravo"}};
    fake_.othersAfter = 1;
    const AccessibleReading twoWindows = readWindows(QString());
    EXPECT_EQ(twoWindows.page, std::nullopt);
    EXPECT_EQ(twoWindows.windows, 2);

    fake_.frames.pop_back();
    fake_.registryAsked = 0;
    const AccessibleReading oneWindow = readWindows(QString());
    EXPECT_EQ(oneWindow.page, (ShownPage{"https://a.example/", "Alpha"}));
    EXPECT_EQ(oneWindow.windows, 1);
    EXPECT_FALSE(fake_.enabled);
}

// Held on while the program runs: turned on at its start and off at its
// end; a bus that was on (a screen reader) is left alone, and one that a
// screen reader needs by the end stays on. A run that was killed left its
// note: the next run turns the bus off at its end.
TEST_F(AccessibilityBusService, TheBusIsHeldOnWhileTheProgramRunsAndLeftAsFound)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString note = AccessibilityHold::notePath(runtime.path());
    struct Case {
        const char *what;
        bool onAtStart;
        bool screenReaderAtEnd;
        bool killedRunsNote;
        QList<bool> setTo;
    };
    const Case cases[] = {
        {"off at the start", false, false, false, {true, false}},
        {"a screen reader's", true, false, false, {}},
        {"a screen reader started meanwhile", false, true, false, {true}},
        {"left on by a run that was killed", true, false, true, {false}},
    };
    for (const Case &c : cases) {
        fake_.enabled = c.onAtStart;
        fake_.screenReader = false;
        fake_.setTo.clear();
        if (c.killedRunsNote) {
            QProcess gone;
            gone.start(QStringLiteral("true"));
            gone.waitForFinished();
            QFile file(note);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::number(gone.processId()));
        }
        std::unique_ptr<AccessibilityHold> hold;
        aside([&] { hold = std::make_unique<AccessibilityHold>(true); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake_.enabled; }, 5000)) << c.what;
        fake_.screenReader = c.screenReaderAtEnd;
        aside([&] { hold.reset(); });
        EXPECT_EQ(fake_.setTo, c.setTo) << c.what;
        EXPECT_FALSE(QFile::exists(note)) << c.what;
    }
    qunsetenv("XDG_RUNTIME_DIR");
}
