#pragma once

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace lantrove {

// The window's default and cancel buttons, as a dialog has them: Enter that no
// control used presses the focused push button, else the default button while
// it shows; Escape presses the cancel button while it shows.
class KeyboardButtons {
public:
    KeyboardButtons(QAbstractButton *defaultButton, QAbstractButton *cancelButton);

    // Handles a key that reached the window unused; true when it pressed a button.
    bool handle(QKeyEvent *event, QWidget *focused) const;

private:
    QAbstractButton *default_;
    QAbstractButton *cancel_;
};

} // namespace lantrove
