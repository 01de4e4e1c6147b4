// The X screen as the user sees it, for the end-to-end scripts:
//   screen_grab OUT.png      saves the whole screen
//   screen_grab X Y [X Y...] prints the colour (#rrggbb) at each point
//   screen_grab --last-line X Y W H prints the lowest line of the rectangle
//                             that is not of one colour (from 0; -1 for none):
//                             where the text of a list ends
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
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
    if (args.size() == 5 && args[0] == QLatin1String("--last-line")) {
        const QImage part = screen.copy(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt())
                                .convertToFormat(QImage::Format_RGB32);
        int last = -1;
        for (int y = 0; y < part.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(part.constScanLine(y));
            if (std::any_of(line, line + part.width(), [&](QRgb pixel) { return pixel != line[0]; }))
                last = y;
        }
        std::printf("%d\n", last);
        return 0;
    }
    if (args.isEmpty() || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: screen_grab OUT.png | screen_grab X Y [X Y...]"
                             " | screen_grab --last-line X Y W H\n");
        return 2;
    }
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QColor colour = screen.pixelColor(args[i].toInt(), args[i + 1].toInt());
        std::printf("%s\n", qPrintable(colour.name()));
    }
    return 0;
}
