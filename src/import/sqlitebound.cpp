#include "import/sqlitebound.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace lantrove {

namespace {

constexpr int kStepsBetweenLooks = 10000;

extern "C" int onSqliteProgress(void *bound)
{
    return static_cast<const ReadingBound *>(bound)->reached() != BookmarkProblem::none ? 1 : 0;
}

} // namespace

SqliteBound::SqliteBound(QSqlDatabase &connection, const ReadingBound &bound) : bound_(bound)
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    handle_ = *static_cast<sqlite3 *const *>(handle.constData());
    if (handle_)
        sqlite3_progress_handler(handle_, kStepsBetweenLooks, onSqliteProgress,
                                 const_cast<ReadingBound *>(&bound_));
}

SqliteBound::~SqliteBound()
{
    if (handle_)
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
}

} // namespace lantrove
