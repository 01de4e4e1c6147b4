/*
 * Checks that the window's pictures can be loaded, reach their controls, and do not cover the text
 * beside them. The table from windowPictures() drives two of the tests, pairing a resource with
 * the control that shows it; the third switches the fake browser on and off and sees which
 * connection picture is left showing. For the overlap check, the pixels that are really drawn are
 * measured, not the label's whole rectangle.
 */
#include "app/windowpictures.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace lantrove;

namespace {

class Pictures : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override { startWith({}, {}); }

    QStringList connectionPicturesShown() const
    {
        QStringList shown;
        for (const char *name : {"Image1", "Image2"}) {
            // isHidden() asks for the widget's own state, whereas isVisible() would also need
            // every parent to be on the screen.
            if (!control(name)->isHidden())
                shown << name;
        }
        return shown;
    }
};

// The part of a picture label that its picture draws on, in its parent's
// coordinates (the picture stands at the label's top left corner).
QRect drawnArea(const QLabel *label)
{
    const QImage image = label->pixmap().toImage();
    // The image is measured in device pixels, so dividing by the ratio brings a pixel back to
    // label coordinates: at ratio 2, pixel 31 falls on 15.
    const qreal ratio = label->pixmap().devicePixelRatio();
    QRect drawn;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                drawn |= QRect(int(x / ratio), int(y / ratio), 1, 1);
        }
    }
    // A fully transparent picture leaves the rectangle null, and a null rectangle intersects
    // nothing.
    return drawn.translated(label->geometry().topLeft());
}

} // namespace

TEST_F(Pictures, EveryPictureTheWindowNamesExistsLoadsAndIsShown)
{
    for (const WindowPicture &picture : windowPictures()) {
        QImageReader reader(pictureResource(picture.file));
        // The size is asked for before read(), so a resource that is missing or has a broken
        // header is told apart from one that fails to decode.
        EXPECT_TRUE(reader.size().isValid()) << picture.file;
        EXPECT_FALSE(reader.read().isNull()) << picture.file;

        // A control in the table must be a button or a label, since the second cast below is used
        // without a check.
        QWidget *shown = control(picture.control);
        if (auto *button = qobject_cast<QAbstractButton *>(shown))
            EXPECT_FALSE(button->icon().isNull()) << picture.control;
        else
            EXPECT_FALSE(qobject_cast<QLabel *>(shown)->pixmap().isNull()) << picture.control;
    }
    for (const char *other : {"app-icon", "cursor-multi-drag"})
        EXPECT_FALSE(QImageReader(pictureResource(other)).read().isNull()) << other;
    EXPECT_FALSE(window->windowIcon().isNull());
    // BitmapCursor is the shape Qt reports for a cursor made from a picture.
    EXPECT_EQ(captureList()->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(Pictures, OneConnectionPictureAtATime)
{
    EXPECT_EQ(connectionPicturesShown(), QStringList{"Image1"});
    browser.open = true;
    clickCapture();
    EXPECT_EQ(connectionPicturesShown(), QStringList{"Image2"});
    browser.open = false;
    clickCapture();
    EXPECT_EQ(connectionPicturesShown(), QStringList{"Image1"});
}

TEST_F(Pictures, NoPictureDrawsOverATextBesideIt)
{
    for (int layout = 0; layout < 3; ++layout) {
        for (const WindowPicture &picture : windowPictures()) {
            auto *label = qobject_cast<QLabel *>(control(picture.control));
            if (!label)
                continue;
            // Only siblings are compared, because their geometry shares the parent's coordinates
            // with drawnArea(). Labels without text, the picture labels among them, are passed
            // over.
            for (auto *text : label->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
                if (!text->text().isEmpty())
                    EXPECT_FALSE(drawnArea(label).intersects(text->geometry()))
                        << picture.control << " over " << text->objectName().toStdString() << " in layout "
                        << layout;
            }
        }
        // The click comes last, so the first round checks the layout the window starts with.
        control<QToolButton>("BtnTailleFiche")->click();
    }
}
