#pragma once

#include <QToolButton>

namespace lantrove {

// A tool button whose caption stands above its picture (Qt's own styles only
// put the text beside or under the icon).
class CaptionAboveButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace lantrove
