/*
 * Cleans the text of line edits through a validator that rewrites its input in place and then
 * accepts it, rather than turning the edit down. Line breaks go first, then, where asked,
 * characters outside the code page. An edit holds one validator at a time, so if both functions
 * are given the same edit, the later call decides.
 */
#include "app/onelineedits.h"

#include "storage/cp1252.h"
#include "storage/linefile.h"

#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

namespace lantrove {

namespace {

class OneLineValidator : public QValidator {
public:
    // The edit is also the parent, so the validator is deleted with it.
    OneLineValidator(QLineEdit *edit, bool codePageOnly) : QValidator(edit), edit_(edit), codePageOnly_(codePageOnly)
    {
    }

    State validate(QString &input, int &position) const override
    {
        if (input.contains(u'\r') || input.contains(u'\n')) {
            // The cursor stays after what was typed or pasted before it.
            position = int(onOneLine(QStringView(input).first(position)).size());
            input = onOneLine(input);
        }
        if (codePageOnly_)
            keepToTheCodePage(input, position);
        // QLineEdit drops a change that its validator calls Invalid, and the cleaned text would be
        // lost with it.
        return Acceptable;
    }

private:
    void keepToTheCodePage(QString &input, int &position) const
    {
        QString kept, refused;
        int keptBeforeCursor = 0;
        for (qsizetype at = 0; at < input.size(); ++at) {
            const QChar c = input[at];
            if (cp1252::holds(c)) {
                kept += c;
                // Only kept characters move the cursor: in "aЖb" with the cursor at 3, Ж is
                // refused and the cursor ends at 2.
                keptBeforeCursor += at < position;
            } else if (!c.isLowSurrogate() && !refused.contains(c)) {
                // A pair beyond the basic plane is shown whole.
                refused += input.mid(at, c.isHighSurrogate() ? 2 : 1);
            }
        }
        if (refused.isEmpty())
            return;
        input = kept;
        position = keptBeforeCursor;
        QToolTip::showText(edit_->mapToGlobal(QPoint(0, edit_->height())), refusedCharactersText(refused), edit_);
    }

    QLineEdit *edit_;
    bool codePageOnly_;
};

} // namespace

void keepEditsOnOneLine(QWidget &window)
{
    for (QLineEdit *edit : window.findChildren<QLineEdit *>())
        edit->setValidator(new OneLineValidator(edit, false));
}

void keepEditsToTheSettingsFile(std::initializer_list<QLineEdit *> edits)
{
    for (QLineEdit *edit : edits)
        edit->setValidator(new OneLineValidator(edit, true));
}

QString refusedCharactersText(const QString &refused)
{
    return QStringLiteral("Caractère refusé (impossible à enregistrer) : %1").arg(refused);
}

} // namespace lantrove
