// Another X client for the end-to-end scripts: it drags chosen data into the
// program under test, as a browser or a file manager would, and reads the
// clipboard.
//
//   drag_source drag TITLE FORMAT FILE [FORMAT FILE ...]
//     Shows a window titled TITLE. A press of the left button in it drags the
//     bytes of each FILE under its FORMAT, offering a copy, a move and a link
//     with the move proposed, and prints what the target took: "copy",
//     "move", "link" or "none", one line per drag.
//   drag_source clipboard FILE
//     Writes the clipboard's text, in UTF-8, to FILE.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Formats = std::vector<std::pair<QString, QByteArray>>;

const char *actionName(Qt::DropAction action)
{
    switch (action) {
    case Qt::CopyAction: return "copy";
    case Qt::MoveAction: return "move";
    case Qt::LinkAction: return "link";
    default: return "none";
    }
}

class DragWindow : public QWidget {
public:
    explicit DragWindow(Formats formats) : formats_(std::move(formats)) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *data = new QMimeData;
        for (const auto &[format, bytes] : formats_)
            data->setData(format, bytes);
        auto *drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction taken =
            drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
        std::printf("%s\n", actionName(taken));
        std::fflush(stdout);
    }

private:
    Formats formats_;
};

int usage()
{
    std::fprintf(stderr, "usage: drag_source drag TITLE FORMAT FILE [FORMAT FILE ...]\n"
                         "       drag_source clipboard FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("clipboard")) {
        QFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(QGuiApplication::clipboard()->text().toUtf8());
        return 0;
    }
    if (args.size() < 5 || args.size() % 2 == 0 || args[1] != QLatin1String("drag"))
        return usage();

    Formats formats;
    for (qsizetype at = 3; at + 1 < args.size(); at += 2) {
        QFile file(args[at + 1]);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        formats.emplace_back(args[at], file.readAll());
    }
    DragWindow window(std::move(formats));
    window.setWindowTitle(args[2]);
    window.resize(200, 120);
    window.show();
    return app.exec();
}
