#include "app/onelineedits.h"

#include "storage/linefile.h"

#include <QLineEdit>
#include <QValidator>

namespace lantrove {

namespace {

class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &position) const override
    {
        if (!input.contains(u'\r') && !input.contains(u'\n'))
            return Acceptable;
        // The cursor stays after what was typed or pasted before it.
        position = int(onOneLine(QStringView(input).first(position)).size());
        input = onOneLine(input);
        return Acceptable;
    }
};

} // namespace

void keepEditsOnOneLine(QWidget &window)
{
    for (QLineEdit *edit : window.findChildren<QLineEdit *>())
        edit->setValidator(new OneLineValidator(edit));
}

} // namespace lantrove
