#include "platform/desktopentry.h"
#include "platform/mimeapps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lantrove;

namespace {

const QString kHttp = QStringLiteral("x-scheme-handler/http");

class Folders {
public:
    void write(const QString &name, const QByteArray &text)
    {
        const QString path = root_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString path(const QString &name) const { return root_.filePath(name); }
    QProcessEnvironment environment(const QByteArray &desktop = {}) const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), path(QStringLiteral("etc")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_DATA_DIRS"), path(QStringLiteral("usr1")) + u':' + path(QStringLiteral("usr2")));
        if (!desktop.isEmpty())
            env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(desktop));
        return env;
    }

private:
    QTemporaryDir root_;
};

QByteArray entry(const char *exec, const char *extra = "")
{
    return QByteArray("[Desktop Entry]\nType=Application\nName=B\nExec=") + exec + "\n" + extra;
}

} // namespace

// Which entry wins, each case a set of files in the test's own folders.
TEST(DefaultBrowser, FoundAsTheDesktopFindsIt)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, QByteArray>> files;
        QByteArray desktop;
        const char *expected; // the entry's path below the folders, or nothing
    };
    const QByteArray defaults = "[Default Applications]\nx-scheme-handler/http=";
    const Case cases[] = {
        {"the user's default over the system's",
         {{"usr1/applications/a.desktop", entry("a %u")}, {"usr1/applications/b.desktop", entry("b %u")},
          {"config/mimeapps.list", defaults + "b.desktop\n"}, {"etc/mimeapps.list", defaults + "a.desktop\n"}},
         {}, "usr1/applications/b.desktop"},
        {"the desktop's own list first",
         {{"usr1/applications/a.desktop", entry("a %u")}, {"usr1/applications/b.desktop", entry("b %u")},
          {"config/mimeapps.list", defaults + "b.desktop\n"}, {"config/xfce-mimeapps.list", defaults + "a.desktop\n"}},
         "XFCE", "usr1/applications/a.desktop"},
        {"a missing default gives way to the next listed",
         {{"usr2/applications/b.desktop", entry("b %u")}, {"data/applications/mimeapps.list",
                                                              defaults + "gone.desktop;b.desktop;\n"}},
         {}, "usr2/applications/b.desktop"},
        {"the user's own entry hides the system's of the same id",
         {{"usr1/applications/b.desktop", entry("b %u")}, {"data/applications/b.desktop", entry("mine %u")},
          {"etc/mimeapps.list", defaults + "b.desktop\n"}},
         {}, "data/applications/b.desktop"},
        {"a hidden entry does not count",
         {{"usr1/applications/b.desktop", entry("b %u", "Hidden=true\n")},
          {"usr1/applications/c.desktop", entry("c %u", "MimeType=text/html;x-scheme-handler/http;\n")},
          {"etc/mimeapps.list", defaults + "b.desktop\n"}},
         {}, "usr1/applications/c.desktop"},
        {"an id with a dash in a subfolder",
         {{"usr1/applications/kde/b.desktop", entry("b %u")}, {"etc/mimeapps.list", defaults + "kde-b.desktop\n"}},
         {}, "usr1/applications/kde/b.desktop"},
        {"an added association, less a removed one",
         {{"usr1/applications/a.desktop", entry("a %u")}, {"usr1/applications/b.desktop", entry("b %u")},
          {"config/mimeapps.list",
           "[Added Associations]\nx-scheme-handler/http=a.desktop;b.desktop;\n"
           "[Removed Associations]\nx-scheme-handler/http=a.desktop;\n"}},
         {}, "usr1/applications/b.desktop"},
        {"an entry whose program is missing",
         {{"usr1/applications/b.desktop", entry("b %u", "TryExec=/no/such/program\n")},
          {"etc/mimeapps.list", defaults + "b.desktop\n"}},
         {}, nullptr},
        {"no handler at all", {{"usr1/applications/t.desktop", entry("t %f", "MimeType=text/plain;\n")}}, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Folders folders;
        for (const auto &[name, text] : c.files)
            folders.write(QString::fromLatin1(name), text);
        const std::optional<QString> found = defaultHandlerEntry(kHttp, folders.environment(c.desktop));
        if (c.expected)
            EXPECT_EQ(found.value_or(QString()), folders.path(QString::fromLatin1(c.expected)));
        else
            EXPECT_FALSE(found) << found->toStdString();
    }
}

// The Exec line as arguments, the address in one piece whatever it holds.
TEST(DefaultBrowser, ExecLineExpandedWithoutShell)
{
    struct Case {
        const char *exec;
        const char *url;
        QStringList command; // program first
    };
    const Case cases[] = {
        {"browser %u", "http://a.example/x?a=1&b=2", {"browser", "http://a.example/x?a=1&b=2"}},
        {"browser %U", "file:///etc/hostname", {"browser", "file:///etc/hostname"}},
        {"browser %F", "file:///tmp/a%20b", {"browser", "/tmp/a b"}},
        {"browser --new-window", "http://a.example/", {"browser", "--new-window", "http://a.example/"}},
        {"\"/opt/my browser/run\" --x=\"a\\\"b\" %u", "http://a.example/",
         {"/opt/my browser/run", "--x=a\"b", "http://a.example/"}},
        {"browser %i %c %% %d --url=%u", "http://a.example/$(x)",
         {"browser", "--icon", "web", "B", "%", "--url=http://a.example/$(x)"}},
        {"env A=1 browser\\s%u", "http://a.example/;rm", {"env", "A=1", "browser", "http://a.example/;rm"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.exec);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("b.desktop"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(entry(c.exec, "Icon=web\nName[fr]=Nom\n"));
        out.close();
        const std::optional<DesktopEntry> read = readDesktopEntry(file);
        ASSERT_TRUE(read);
        const std::optional<DesktopCommand> command = commandFor(*read, file, QUrl(QString::fromUtf8(c.url)));
        ASSERT_TRUE(command);
        EXPECT_EQ(QStringList{command->program} + command->arguments, c.command);
    }
    // Quotes left open: no command.
    DesktopEntry open;
    open.exec = QStringLiteral("browser \"%u");
    EXPECT_FALSE(commandFor(open, {}, QUrl(QStringLiteral("http://a.example/"))));
}
