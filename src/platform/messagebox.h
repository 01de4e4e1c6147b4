#pragma once

#include <QDialog>
#include <optional>

class QFont;
class QLabel;

namespace lantrove {

// The program's plain message: the application's title, no icon, one "OK",
// centred on the screen unless placed.
// The box is sized to its text: a line breaks where the text breaks it, and
// only a line wider than half the screen is wrapped. The text shows as plain
// text, whatever it holds.
class MessageBox : public QDialog {
    Q_OBJECT

public:
    // Lines broken by LF.
    MessageBox(const QString &title, const QString &text, QWidget *parent = nullptr);

    // Puts the box's outer top-left corner, title bar and border included, at
    // a screen position each time it shows; call before the box is shown.
    void placeFrameAt(QPoint topLeft);

    // The text with the rows the box shows it in.
    QString shownText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *label_;
    std::optional<QPoint> frameAt_;
};

// The rows of a text, each line of it wrapped to the width (at a word
// boundary where there is one) only when it is wider.
QString wrappedText(const QString &text, const QFont &font, int width);

} // namespace lantrove
