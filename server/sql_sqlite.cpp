// SQLite's side of the store's statements: one file in WAL, every commit made to last before it returns.
#include <sqlite3.h>

#include "server/sql.h"

static const char *const connection_settings[] = {
    "PRAGMA journal_mode=WAL",
    // A commit is on the disk before the score's 201 goes out.
    "PRAGMA synchronous=FULL",
    "PRAGMA foreign_keys=ON",
};

void *sqlite_connect(const std::string &path, std::string &error)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = "cannot open the SQLite file " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    for (const char *setting : connection_settings) {
        if (sqlite3_exec(db, setting, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = "cannot use the SQLite file " + path + ": " + sqlite3_errmsg(db);
            sqlite3_close(db);
            return nullptr;
        }
    }
    return db;
}

void sqlite_disconnect(void *connection) { sqlite3_close(static_cast<sqlite3 *>(connection)); }

static bool bind_values(sqlite3_stmt *statement, const std::vector<SqlValue> &values)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string name = "$" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0)
            continue;
        const SqlValue &value = values[i];
        int result = SQLITE_OK;
        if (value.kind == SqlValue::integer)
            result = sqlite3_bind_int64(statement, index, value.number);
        else if (value.kind == SqlValue::text)
            result = sqlite3_bind_text(statement, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                                       SQLITE_TRANSIENT);
        else
            result = sqlite3_bind_blob(statement, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                                       SQLITE_TRANSIENT);
        if (result != SQLITE_OK)
            return false;
    }
    return true;
}

static std::vector<std::string> row_values(sqlite3_stmt *statement)
{
    std::vector<std::string> row;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
        const void *bytes = sqlite3_column_type(statement, c) == SQLITE_BLOB ? sqlite3_column_blob(statement, c)
                                                                             : sqlite3_column_text(statement, c);
        const int size = sqlite3_column_bytes(statement, c);
        row.emplace_back(bytes ? static_cast<const char *>(bytes) : "", bytes ? static_cast<std::size_t>(size) : 0);
    }
    return row;
}

bool sqlite_run(void *connection, const std::string &text, const std::vector<SqlValue> &values, SqlRows &rows,
                std::string &error)
{
    sqlite3 *db = static_cast<sqlite3 *>(connection);
    sqlite3_stmt *statement = nullptr;
    rows.clear();
    if (sqlite3_prepare_v2(db, text.c_str(), static_cast<int>(text.size()), &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    bool ok = bind_values(statement, values);
    int step = SQLITE_ROW;
    while (ok && (step = sqlite3_step(statement)) == SQLITE_ROW)
        rows.push_back(row_values(statement));
    ok = ok && step == SQLITE_DONE;
    if (!ok)
        error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return ok;
}
