#include "app/windowpictures.h"
#include "support/windowfixture.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImageReader>
#include <QLabel>

using namespace lantrove;

namespace {

class Pictures : public lantrove::testing::WindowFixture {
protected:
    void SetUp() override { startWith({}, {}); }
};

} // namespace

TEST_F(Pictures, EveryPictureTheWindowNamesExistsLoadsAndIsShown)
{
    for (const WindowPicture &picture : windowPictures()) {
        QImageReader reader(pictureResource(picture.file));
        EXPECT_TRUE(reader.size().isValid()) << picture.file;
        EXPECT_FALSE(reader.read().isNull()) << picture.file;

        QWidget *shown = control(picture.control);
        if (auto *button = qobject_cast<QAbstractButton *>(shown))
            EXPECT_FALSE(button->icon().isNull()) << picture.control;
        else
            EXPECT_FALSE(qobject_cast<QLabel *>(shown)->pixmap().isNull()) << picture.control;
    }
    for (const char *other : {"app-icon", "cursor-multi-drag"})
        EXPECT_FALSE(QImageReader(pictureResource(other)).read().isNull()) << other;
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_EQ(captureList()->cursor().shape(), Qt::BitmapCursor);
}
