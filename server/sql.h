// The two databases' connections and statements, with bound parameters only: what store.cpp runs its SQL through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


// The two databases the world table can be kept in.
enum StoreKind { store_sqlite, store_postgres };

struct SqlValue {
    enum Kind { integer, text, blob } kind;
    std::int64_t number;
    std::string bytes;  // the text or the blob
};
SqlValue sql_integer(std::int64_t number);
SqlValue sql_text(const std::string &text);
SqlValue sql_blob(const std::string &bytes);

// Each row's values as text (numbers in decimal, blobs as their bytes).
using SqlRows = std::vector<std::vector<std::string>>;

// A new connection to where, or nullptr with one line in error.
void *sql_connect(StoreKind kind, const std::string &where, std::string &error);
void sql_disconnect(StoreKind kind, void *connection);
// Runs one statement whose parameters are written $1, $2, ... with the values bound to them, and
// gives its rows. False with one line in error when the statement fails.
bool sql_run(StoreKind kind, void *connection, const std::string &statement, const std::vector<SqlValue> &values,
             SqlRows &rows, std::string &error);

// Each database's own side of the three above.
void *sqlite_connect(const std::string &path, std::string &error);
void sqlite_disconnect(void *connection);
bool sqlite_run(void *connection, const std::string &statement, const std::vector<SqlValue> &values, SqlRows &rows,
                std::string &error);
void *postgres_connect(const std::string &address, std::string &error);
void postgres_disconnect(void *connection);
bool postgres_run(void *connection, const std::string &statement, const std::vector<SqlValue> &values, SqlRows &rows,
                  std::string &error);
