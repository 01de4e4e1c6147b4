#pragma once

#include <QCheckBox>

namespace lantrove {

// A check box that takes a click anywhere in its area: the toolkit's own
// takes it only on the mark and the text, which leaves a wide box with a
// short text mostly dead.
class WholeAreaCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint &position) const override { return rect().contains(position); }
};

} // namespace lantrove
