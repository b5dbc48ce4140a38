// The statements' values and the choice of database for each connection.
#include "server/sql.h"

SqlValue sql_integer(std::int64_t number) { return SqlValue{SqlValue::integer, number, ""}; }
SqlValue sql_text(const std::string &text) { return SqlValue{SqlValue::text, 0, text}; }
SqlValue sql_blob(const std::string &bytes) { return SqlValue{SqlValue::blob, 0, bytes}; }

void *sql_connect(StoreKind kind, const std::string &where, std::string &error)
{
    return kind == store_sqlite ? sqlite_connect(where, error) : postgres_connect(where, error);
}

void sql_disconnect(StoreKind kind, void *connection)
{
    if (kind == store_sqlite)
        sqlite_disconnect(connection);
    else
        postgres_disconnect(connection);
}

bool sql_run(StoreKind kind, void *connection, const std::string &statement, const std::vector<SqlValue> &values,
             SqlRows &rows, std::string &error)
{
    return kind == store_sqlite ? sqlite_run(connection, statement, values, rows, error)
                                : postgres_run(connection, statement, values, rows, error);
}
