#include "app/windowpictures.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QWidget>

// The pictures are compiled into a static library: register them by hand.
static void registerPictures()
{
    Q_INIT_RESOURCE(lantrove);
}

namespace lantrove {

namespace {

struct Picture {
    const char *control;
    const char *file;
};

// Buttons show their picture as an icon; labels (beacons and the connection
// indicator) at their top left corner, unstretched, at the picture's own size.
constexpr Picture kPictures[] = {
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

QString resource(const char *file)
{
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1StringView(file));
}

QSize naturalSize(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    return sizes.isEmpty() ? QSize(32, 32) : sizes.constFirst();
}

} // namespace

void applyWindowPictures(QWidget &window)
{
    registerPictures();
    window.setWindowIcon(QIcon(resource("app-icon")));
    for (const Picture &picture : kPictures) {
        QWidget *control = window.findChild<QWidget *>(QLatin1StringView(picture.control));
        if (!control)
            continue;
        const QIcon icon(resource(picture.file));
        if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            button->setIcon(icon);
        } else if (auto *label = qobject_cast<QLabel *>(control)) {
            label->setPixmap(icon.pixmap(naturalSize(icon), label->devicePixelRatioF()));
        }
    }
    if (auto *captureList = window.findChild<QWidget *>(QStringLiteral("ListBox1"))) {
        const QIcon cursor(resource("cursor-multi-drag"));
        captureList->setCursor(QCursor(cursor.pixmap(QSize(32, 32)), 1, 1));
    }
}

} // namespace lantrove
