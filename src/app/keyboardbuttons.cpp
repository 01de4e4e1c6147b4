/*
 * Turns Enter and Escape into button clicks and reports whether one was made, so that the caller
 * can pass on a key that pressed nothing.
 */
#include "app/keyboardbuttons.h"

#include <QKeyEvent>
#include <QPushButton>

namespace lantrove {

namespace {

bool pressIfShown(QAbstractButton *button)
{
    // isVisible() is also false when a parent is hidden, so a button on a tab page not shown is
    // left alone.
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace

KeyboardButtons::KeyboardButtons(QAbstractButton *defaultButton, QAbstractButton *cancelButton)
    : default_(defaultButton), cancel_(cancelButton)
{
}

bool KeyboardButtons::handle(QKeyEvent *event, QWidget *focused) const
{
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused push button decides alone: if disabled, the default button is not tried.
        if (auto *button = qobject_cast<QPushButton *>(focused))
            return pressIfShown(button);
        return pressIfShown(default_);
    case Qt::Key_Escape:
        return pressIfShown(cancel_);
    default:
        return false;
    }
}

} // namespace lantrove
