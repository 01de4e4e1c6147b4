#include "app/windowpictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QWidget>

// The pictures are compiled into a static library: register them by hand,
// once.
static void registerPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(lantrove);
        return true;
    }();
    (void)registered;
}

namespace lantrove {

namespace {

// Buttons show their picture as an icon; labels (beacons and the connection
// indicator) at their top left corner, unstretched, at the picture's own size.
constexpr WindowPicture kPictures[] = {
    {"BtnTailleFiche", "screen"},        {"BtnParcourir", "open-folder"},
    {"BtnPrecedent", "hand-left"},       {"BtnSuivant", "hand-right"},
    {"BtnArreter", "stop"},              {"BtnActualiser", "refresh"},
    {"BtnImpression", "print"},          {"BtnSauverPage", "save-page"},
    {"BtnCaptadresses", "capture-links"}, {"BtnConvertHtml", "convert-html"},
    {"BtnValider", "ok-tick"},           {"BtnViderliste", "cancel-cross"},
    {"borne1", "beacon"},                {"borne2", "beacon"},
    {"borne3", "beacon"},                {"borne4", "beacon"},
    {"borne5", "beacon"},                {"Image1", "not-connected"},
    {"Image2", "connected"},
};

// A picture at its own size, sharp on a screen with more pixels per point.
QPixmap naturalPixmap(const QString &path, qreal pixelRatio)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    reader.setScaledSize(size * pixelRatio);
    QPixmap pixmap = QPixmap::fromImage(reader.read());
    pixmap.setDevicePixelRatio(pixelRatio);
    return pixmap;
}

} // namespace

std::span<const WindowPicture> windowPictures()
{
    return kPictures;
}

QString pictureResource(const char *file)
{
    registerPictures();
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1StringView(file));
}

void applyWindowPictures(QWidget &window)
{
    window.setWindowIcon(QIcon(pictureResource("app-icon")));
    for (const WindowPicture &picture : kPictures) {
        QWidget *control = window.findChild<QWidget *>(QLatin1StringView(picture.control));
        if (!control)
            continue;
        const QString path = pictureResource(picture.file);
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            button->setIcon(QIcon(path));
        else if (auto *label = qobject_cast<QLabel *>(control))
            label->setPixmap(naturalPixmap(path, label->devicePixelRatioF()));
    }
    if (auto *captureList = window.findChild<QWidget *>(QStringLiteral("ListBox1"))) {
        const QPixmap cursor = naturalPixmap(pictureResource("cursor-multi-drag"), 1.0);
        captureList->setCursor(QCursor(cursor, 1, 1));
    }
}

} // namespace lantrove
