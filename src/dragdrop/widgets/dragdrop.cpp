#include "dragdrop/widgets/dragdrop.h"

#include "dragdrop/outsidedrop.h"
#include "dragdrop/widgets/rawdropdata.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <optional>
#include <utility>
#include <vector>

namespace lantrove {

namespace {

QPointer<QObject> dragSourceForTests;

// While a drag of the program's own runs, the pointer and the keyboard are
// the drag's: a box that a drop opens (the list-index error) would take no
// key and no click, and the window behind it no close. The program's drops
// are handled once the drag is over.
bool ownDragRunning = false;
std::vector<std::function<void()>> afterOwnDrag;

// Item views and combo boxes get their mouse events, and most of their drop
// events, on an inner widget.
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

    void setText(std::function<QString()> text) { text_ = std::move(text); }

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
    // Drops in this program act on the control itself; the text is for the
    // others.
    void startDrag()
    {
        auto *drag = new QDrag(control_);
        auto *data = new QMimeData;
        if (const QString text = text_ ? text_() : QString(); !text.isEmpty())
            data->setText(text);
        drag->setMimeData(data);
        ownDragRunning = true;
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        ownDragRunning = false;
        for (const std::function<void()> &handle : std::exchange(afterOwnDrag, {}))
            handle();
    }

    QWidget *control_;
    DragStart start_;
    std::function<QString()> text_;
    QPoint pressedAt_;
    bool pressed_ = false;
};

// The filter of the given kind that a control owns, if any.
template <typename Filter>
Filter *filterOf(const QObject *control)
{
    for (QObject *child : control->children()) {
        if (auto *filter = dynamic_cast<Filter *>(child))
            return filter;
    }
    return nullptr;
}

// The program's drag source that the drop comes from, or nullptr for an
// outside drop.
QWidget *ownDragSource(const QDropEvent *event)
{
    QObject *source = event->source();
    if (!source)
        source = dragSourceForTests;
    auto *control = qobject_cast<QWidget *>(source);
    return control && filterOf<DragSourceFilter>(control) ? control : nullptr;
}

// Another program keeps what it gave: a copy where it offers one.
void acceptAsCopy(QDropEvent *event)
{
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    event->accept();
}

// What a drag from another program carries, read once for the whole drag
// where the platform tells one drag from the next (else once per entry into
// a control): its source may be slow, or never answer, and each question
// would hold the window for the toolkit's whole bound.
struct OutsideReading {
    const QMimeData *data = nullptr;
    std::optional<quint64> drag;
    DroppedAddresses addresses;
};
std::optional<OutsideReading> lastReading;

// Qt on X11 shows a text/x-moz-url as a text/uri-list of its first link: the
// source is asked for the type itself, first. A source that does not answer
// it is asked nothing more.
DroppedAddresses readAddresses(const QMimeData &data)
{
    const QString uriList = QStringLiteral("text/uri-list");
    // Elsewhere the toolkit gives the type as it came.
    if (!data.hasFormat(uriList) || !outsideDragNumber())
        return namedAddressesFromDrop(data);
    const std::optional<QByteArray> mozUrl = rawDropData(QStringLiteral("text/x-moz-url"));
    if (!mozUrl)
        return {};
    return namedAddressesFromDrop(data, mozUrl);
}

// A drag of this process (a link of the built-in browser's page) is read
// as it is: its data is at hand, and a new drag may reuse the same address.
DroppedAddresses addressesOf(const QDropEvent &event)
{
    const QMimeData &data = *event.mimeData();
    if (event.source())
        return namedAddressesFromDrop(data);
    const std::optional<quint64> drag = outsideDragNumber();
    if (lastReading && lastReading->data == &data && drag && lastReading->drag == drag)
        return lastReading->addresses;
    if (lastReading && !drag && lastReading->data == &data)
        return lastReading->addresses;
    lastReading = OutsideReading{&data, drag, readAddresses(data)};
    return lastReading->addresses;
}

// Where drags are not told apart, the reading lasts for one entry only.
void forgetReadingOfEntry()
{
    if (!outsideDragNumber())
        lastReading.reset();
}

class DropTargetFilter : public QObject {
public:
    using QObject::QObject;

    std::function<bool(const QString &)> accept;
    std::function<void(const QString &)> drop;
    std::function<void(const DroppedAddresses &)> dropOutside;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (QWidget *source = ownDragSource(drag)) {
                if (accept && accept(source->objectName()))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                return true;
            }
            if (event->type() == QEvent::DragEnter)
                outsideTaken_ = dropOutside && !addressesOf(*drag).addresses.isEmpty();
            if (outsideTaken_)
                acceptAsCopy(drag);
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *dropped = static_cast<QDropEvent *>(event);
            if (QWidget *source = ownDragSource(dropped)) {
                const QString name = source->objectName();
                if (!accept || !accept(name)) {
                    dropped->ignore();
                    return true;
                }
                dropped->acceptProposedAction();
                if (ownDragRunning)
                    afterOwnDrag.push_back([drop = drop, name] { drop(name); });
                else
                    drop(name);
                return true;
            }
            const DroppedAddresses addresses = dropOutside ? addressesOf(*dropped) : DroppedAddresses();
            lastReading.reset();
            if (addresses.addresses.isEmpty()) {
                dropped->ignore();
                return true;
            }
            acceptAsCopy(dropped);
            dropOutside(addresses);
            return true;
        }
        case QEvent::DragLeave:
            forgetReadingOfEntry();
            return QObject::eventFilter(watched, event);
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    bool outsideTaken_ = false;
};

// The control's drop filter, made at first use. It watches the control and
// its inner receiver: the parts of the control that take no drops of their
// own (a combo box's arrow, a list's frame and scroll bars) hand their drops
// to the control itself.
DropTargetFilter *dropTargetFilterOf(QWidget *control)
{
    if (auto *filter = filterOf<DropTargetFilter>(control))
        return filter;
    auto *filter = new DropTargetFilter(control);
    QWidget *inner = eventReceiver(control);
    for (QWidget *receiver : {control, inner}) {
        receiver->setAcceptDrops(true);
        receiver->installEventFilter(filter);
        if (inner == control)
            break;
    }
    return filter;
}

} // namespace

void makeDragSource(QWidget *control, DragStart start, std::function<QString()> text)
{
    auto *filter = new DragSourceFilter(control, start);
    if (text)
        filter->setText(std::move(text));
    eventReceiver(control)->installEventFilter(filter);
}

void makeDropTarget(QWidget *control, std::function<bool(const QString &)> accept,
                    std::function<void(const QString &)> drop)
{
    DropTargetFilter *filter = dropTargetFilterOf(control);
    filter->accept = std::move(accept);
    filter->drop = std::move(drop);
}

void takeOutsideDrops(QWidget *control, std::function<void(const DroppedAddresses &)> drop)
{
    // Drags are counted from now on.
    (void)outsideDragNumber();
    dropTargetFilterOf(control)->dropOutside = std::move(drop);
}

void setDragSourceForTests(QObject *source)
{
    dragSourceForTests = source;
}

} // namespace lantrove
