#include "platform/screenfit.h"

#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

#include <algorithm>

namespace lantrove {

namespace {

// What a window manager's frame takes, at most, in the screen's pixels.
constexpr QSize kFrameAllowance{16, 48};

// Set in the program started again: it does not start again.
constexpr char kFittedVariable[] = "LANTROVE_SCALED_TO_FIT";

} // namespace

void startAgainScaledToFitScreen(QSize windowSize, char *argv[])
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || qEnvironmentVariableIsSet(kFittedVariable))
        return;
    const qreal ratio = screen->devicePixelRatio();
    const QSize available = screen->availableGeometry().size() * ratio;
    const QSize scaled = windowSize * ratio;
    if (available.isEmpty() ||
        (scaled.width() + kFrameAllowance.width() <= available.width() &&
         scaled.height() + kFrameAllowance.height() <= available.height()))
        return;
    const qreal shrink = std::min(qreal(available.width() - kFrameAllowance.width()) / scaled.width(),
                                  qreal(available.height() - kFrameAllowance.height()) / scaled.height());
    if (shrink <= 0)
        return;
    bool given = false;
    const qreal asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    const qreal factor = (given && asked > 0 ? asked : 1.0) * shrink;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'f', 4));
    qputenv(kFittedVariable, "1");
    ::execv("/proc/self/exe", argv);
}

} // namespace lantrove
