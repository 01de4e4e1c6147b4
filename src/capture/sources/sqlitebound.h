#pragma once

#include <functional>

class QSqlDatabase;
struct sqlite3;

namespace lantrove {

// While it lives, the statements of an open SQLite connection stop (their
// step fails as interrupted) once `stop` says so: a hostile database (a view
// that recurses for ever and never yields a row) cannot hold its reader.
// Asked every few thousand of SQLite's own steps.
class SqliteBound {
public:
    SqliteBound(QSqlDatabase &connection, std::function<bool()> stop);
    ~SqliteBound();
    SqliteBound(const SqliteBound &) = delete;
    SqliteBound &operator=(const SqliteBound &) = delete;

    // Whether the driver gave its SQLite handle, so that the bound holds.
    bool holds() const { return handle_ != nullptr; }

private:
    sqlite3 *handle_ = nullptr;
    std::function<bool()> stop_;
};

} // namespace lantrove
