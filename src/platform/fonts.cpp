/*
 * Tells Qt which font families to try when one that the window names is missing, from a table
 * whose comma-separated lists are split on installation.
 */
#include "platform/fonts.h"

#include <QFont>
#include <QStringList>

namespace lantrove {

namespace {

struct Substitute {
    const char *family;
    const char *standIns; // comma-separated, best first
};

constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans,Arimo,DejaVu Sans"},
    {"Arial", "Liberation Sans,Arimo,DejaVu Sans"},
    {"Comic Sans MS", "Comic Neue,Liberation Sans,DejaVu Sans"},
    {"Gill Sans MT", "Liberation Sans,DejaVu Sans"},
    {"Kristen ITC", "Comic Neue,Liberation Sans,DejaVu Sans"},
    {"Georgia", "Gelasio,Liberation Serif,DejaVu Serif"},
};

} // namespace

void installFontSubstitutes()
{
    // The order of a list is the order of preference: for "Comic Sans MS", Qt tries "Comic Neue"
    // before "Liberation Sans".
    for (const Substitute &substitute : kSubstitutes) {
        QFont::insertSubstitutions(QString::fromUtf8(substitute.family),
                                   QString::fromUtf8(substitute.standIns).split(QLatin1Char(',')));
    }
}

} // namespace lantrove
