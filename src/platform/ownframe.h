#pragma once

#include <QMargins>
#include <QStringView>
#include <QWidget>

#include <functional>

namespace lantrove {

// Where the desktop draws no window frames (GNOME on Wayland), Qt's Wayland
// platform draws one itself, and always with a minimise and a maximise
// button, whatever the window's flags. A window that must not have them draws
// its own title bar instead: its title and a close box, no other button.

// Whether the toolkit draws that window's frame: on Wayland, a frame with
// margins around the contents.
bool toolkitDrawsFrame(QStringView platform, QMargins platformFrame);

// The title bar of a window that draws its own frame: the window's title, a
// close box; pressing it elsewhere moves the window, through the desktop.
class TitleBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 28;

    explicit TitleBar(QWidget &window);

    QSize sizeHint() const override { return {0, kHeight}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// Once the window is about to show its first frame, if the toolkit draws it:
// the window becomes frameless, a title bar of its own takes its top, and
// makeRoom is called with the title bar's height so that the contents move
// below it. Without makeRoom the window's contents margins make the room, as
// a window laid out by a layout needs.
void drawOwnFrameWhereToolkitWould(QWidget &window, std::function<void(int)> makeRoom = {});

// The same at once, wherever the window is: the window drops the toolkit's
// frame and shows its own title bar.
void drawOwnFrame(QWidget &window, const std::function<void(int)> &makeRoom = {});

} // namespace lantrove
