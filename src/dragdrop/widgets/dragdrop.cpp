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
        data->setData(QString::fromLatin1(kDragSourceMimeType), control_->objectName().toUtf8());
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
            const QString source = dragSourceName(drag->mimeData());
            if (!source.isEmpty() && accept_(source))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString source = dragSourceName(drop->mimeData());
            if (source.isEmpty() || !accept_(source)) {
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
    if (!data || !data->hasFormat(QString::fromLatin1(kDragSourceMimeType)))
        return {};
    return QString::fromUtf8(data->data(QString::fromLatin1(kDragSourceMimeType)));
}

} // namespace lantrove
