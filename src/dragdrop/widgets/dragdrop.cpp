#include "dragdrop/widgets/dragdrop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>

namespace lantrove {

namespace {

const QString kDragSourceFormat = QString::fromLatin1(kDragSourceMimeType);

// Item views and combo boxes get their mouse and drop events on an inner
// widget.
QWidget *eventReceiver(QWidget *control)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(control))
        return view->viewport();
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->lineEdit())
            return combo->lineEdit();
    }
    return control;
}

class DragSourceFilter : public QObject {
public:
    DragSourceFilter(QWidget *control, DragStart start)
        : QObject(control), control_(control), start_(start)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            if (start_ == DragStart::OnPress) {
                startDrag();
                return true;
            }
            pressedAt_ = mouse->position().toPoint();
            pressed_ = true;
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!pressed_ || !(mouse->buttons() & Qt::LeftButton))
                break;
            const QPoint moved = mouse->position().toPoint() - pressedAt_;
            if (qAbs(moved.x()) >= kDragThreshold || qAbs(moved.y()) >= kDragThreshold) {
                pressed_ = false;
                startDrag();
                return true;
            }
            return true; // no rubber band or row sweeping while the drag may start
        }
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void startDrag()
    {
        auto *drag = new QDrag(control_);
        auto *data = new QMimeData;
        data->setData(kDragSourceFormat, control_->objectName().toUtf8());
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    }

    QWidget *control_;
    DragStart start_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

class DropTargetFilter : public QObject {
public:
    DropTargetFilter(QWidget *control, std::function<bool(const QString &)> accept,
                     std::function<void(const QString &)> drop)
        : QObject(control), accept_(std::move(accept)), drop_(std::move(drop))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (acceptedSource(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString source = acceptedSource(drop->mimeData());
            if (source.isEmpty()) {
                drop->ignore();
                return true;
            }
            drop->acceptProposedAction();
            drop_(source);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // The dragging control's name when this target takes its drop, else empty.
    QString acceptedSource(const QMimeData *data) const
    {
        const QString source = dragSourceName(data);
        return !source.isEmpty() && accept_(source) ? source : QString();
    }

    std::function<bool(const QString &)> accept_;
    std::function<void(const QString &)> drop_;
};

} // namespace

void makeDragSource(QWidget *control, DragStart start)
{
    eventReceiver(control)->installEventFilter(new DragSourceFilter(control, start));
}

void makeDropTarget(QWidget *control, std::function<bool(const QString &)> accept,
                    std::function<void(const QString &)> drop)
{
    QWidget *receiver = eventReceiver(control);
    control->setAcceptDrops(true);
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(new DropTargetFilter(control, std::move(accept), std::move(drop)));
}

QString dragSourceName(const QMimeData *data)
{
    if (!data || !data->hasFormat(kDragSourceFormat))
        return {};
    return QString::fromUtf8(data->data(kDragSourceFormat));
}

} // namespace lantrove
