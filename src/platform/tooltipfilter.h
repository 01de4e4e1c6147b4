#pragma once

#include <QObject>
#include <QString>

namespace lantrove {

// A text as a tooltip shows it plainly: a text that Qt would take for rich
// text ("<b>x</b>") shows its characters as they are, on the same lines.
QString plainTooltip(const QString &text);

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
