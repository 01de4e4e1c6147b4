#include "support/windowfixture.h"

#include "dragdrop/widgets/dragdrop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>

namespace lantrove::testing {

void WindowFixture::startWith(const QByteArray &favorites, const QByteArray &captures,
                              std::optional<QByteArray> settings)
{
    folder.write(kFavorites, favorites);
    folder.write(kCaptures, captures);
    if (settings)
        folder.write(kSettings, *settings);
    start();
}

bool WindowFixture::dropOn(QWidget *target, const QString &source)
{
    QWidget *receiver = target;
    if (auto *view = qobject_cast<QAbstractItemView *>(target))
        receiver = view->viewport();
    else if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
        receiver = combo->lineEdit();

    QMimeData data;
    data.setData(QString::fromLatin1(kDragSourceMimeType), source.toUtf8());
    const QPointF at = QPointF(receiver->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
    return drop.isAccepted();
}

} // namespace lantrove::testing
