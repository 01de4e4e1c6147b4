#pragma once

#include <QObject>

namespace lantrove {

// Shows every tooltip of the application as the program writes its texts:
// a CR breaks the line, the text ends at its first "|", and it is plain text.
class TooltipFilter : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace lantrove
