#include "capture/sources/sqlitebound.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

#include <utility>

namespace lantrove {

namespace {

constexpr int kStepsBetweenLooks = 10000;

extern "C" int onSqliteProgress(void *stop)
{
    return (*static_cast<const std::function<bool()> *>(stop))() ? 1 : 0;
}

} // namespace

SqliteBound::SqliteBound(QSqlDatabase &connection, std::function<bool()> stop) : stop_(std::move(stop))
{
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    handle_ = *static_cast<sqlite3 *const *>(handle.constData());
    if (handle_)
        sqlite3_progress_handler(handle_, kStepsBetweenLooks, onSqliteProgress, &stop_);
}

SqliteBound::~SqliteBound()
{
    if (handle_)
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
}

} // namespace lantrove
