#include "app/menuletters.h"

#include <QSet>

namespace lantrove {

QStringList withShortcutLetters(const QStringList &names)
{
    QSet<QString> taken;
    QStringList texts;
    for (const QString &name : names) {
        QString text;
        bool marked = false;
        for (const QChar c : name) {
            const QString letter = QString(c).toCaseFolded();
            if (!marked && c.isLetterOrNumber() && !taken.contains(letter)) {
                taken.insert(letter);
                text += u'&';
                marked = true;
            }
            text += c == u'&' ? QStringLiteral("&&") : QString(c);
        }
        texts << text;
    }
    return texts;
}

} // namespace lantrove
