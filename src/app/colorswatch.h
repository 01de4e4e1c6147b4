#pragma once

#include <QFrame>

namespace lantrove {

// A panel showing a colour value (explicit or system colour); it keeps the
// value itself, so that a system colour is stored back as the same number.
class ColorSwatch : public QFrame {
    Q_OBJECT

public:
    explicit ColorSwatch(QWidget *parent = nullptr);

    qint32 colorValue() const { return value_; }
    void setColorValue(qint32 value);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    qint32 value_;
};

} // namespace lantrove
