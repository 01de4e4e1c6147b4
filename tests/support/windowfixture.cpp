#include "support/windowfixture.h"

#include "dragdrop/widgets/dragdrop.h"

#include <QDropEvent>
#include <QScopeGuard>

namespace lantrove::testing {

namespace {

// The widget that the window hands a drag at this point to: the innermost
// one there that takes drops. (A widget that was never shown is no one's
// child here: the control itself gets the drag.)
QWidget *dropReceiver(QWidget *target, QPoint at)
{
    QWidget *receiver = target->childAt(at);
    while (receiver && receiver != target && !receiver->acceptDrops())
        receiver = receiver->parentWidget();
    return receiver ? receiver : target;
}

// Enter, move and drop, as a drag of the mouse delivers them.
Qt::DropAction sendDrag(QWidget *target, const QMimeData &data, QObject *source,
                        Qt::DropActions actions, std::optional<QPoint> at)
{
    const QPoint point = at.value_or(target->rect().center());
    QWidget *receiver = dropReceiver(target, point);
    const QPoint local = receiver->mapFrom(target, point);
    setDragSourceForTests(source);
    const auto noSource = qScopeGuard([] { setDragSourceForTests(nullptr); });

    QDragEnterEvent enter(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(local, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(QPointF(local), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

} // namespace

void WindowFixture::startWith(const QByteArray &favorites, const QByteArray &captures,
                              std::optional<QByteArray> settings)
{
    folder.write(kFavorites, favorites);
    folder.write(kCaptures, captures);
    if (settings)
        folder.write(kSettings, *settings);
    start();
}

bool WindowFixture::dropOn(QWidget *target, const QString &source, std::optional<QPoint> at)
{
    QWidget *control = window->findChild<QWidget *>(source);
    EXPECT_NE(control, nullptr) << source.toStdString();
    // A drop of the program's own acts on the control; the text that other
    // programs get must not count.
    QMimeData data;
    data.setText(QStringLiteral("http://the-drag-text.example/"));
    return sendDrag(target, data, control, Qt::CopyAction | Qt::MoveAction, at) != Qt::IgnoreAction;
}

Qt::DropAction WindowFixture::dropFromOutside(QWidget *target, const QMimeData &data,
                                              std::optional<QPoint> at, QObject *inProcessSource)
{
    return sendDrag(target, data, inProcessSource, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, at);
}

} // namespace lantrove::testing
