// The X screen as the user sees it, for the end-to-end scripts:
//   screen_grab OUT.png      saves the whole screen
//   screen_grab X Y [X Y...] prints the colour (#rrggbb) at each point
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (screen.isNull())
        return 1;
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1)
        return screen.save(args[0]) ? 0 : 1;
    if (args.isEmpty() || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: screen_grab OUT.png | screen_grab X Y [X Y...]\n");
        return 2;
    }
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QColor colour = screen.pixelColor(args[i].toInt(), args[i + 1].toInt());
        std::printf("%s\n", qPrintable(colour.name()));
    }
    return 0;
}
