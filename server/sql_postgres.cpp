// PostgreSQL's side of the store's statements, through libpq: parameters sent apart from the statement, bounded waits.
#include <libpq-fe.h>

#include <memory>

#include "server/sql.h"

void *postgres_connect(const std::string &address, std::string &error)
{
    // A database that does not answer is given up on in seconds, and so is a statement.
    const char *keys[] = {"dbname", "connect_timeout", "options", "application_name", nullptr};
    const char *values[] = {address.c_str(), "3", "-c statement_timeout=10000 -c client_min_messages=warning", "kolvane-server", nullptr};
    PGconn *connection = PQconnectdbParams(keys, values, 1);
    if (PQstatus(connection) != CONNECTION_OK) {
        error = std::string("cannot reach the PostgreSQL database: ") + PQerrorMessage(connection);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
            error.pop_back();
        for (char &c : error)
            if (c == '\n')
                c = ' ';
        PQfinish(connection);
        return nullptr;
    }
    return connection;
}

void postgres_disconnect(void *connection) { PQfinish(static_cast<PGconn *>(connection)); }

// libpq's text of a bytea column ("\x" and hex digits) as its bytes.
static std::string bytea_bytes(const char *text)
{
    std::size_t size = 0;
    unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
    if (!bytes)
        return "";
    std::string result(reinterpret_cast<char *>(bytes), size);
    PQfreemem(bytes);
    return result;
}

constexpr Oid bytea_type = 17;

bool postgres_run(void *connection, const std::string &text, const std::vector<SqlValue> &values, SqlRows &rows,
                  std::string &error)
{
    PGconn *pg = static_cast<PGconn *>(connection);
    std::vector<std::string> numbers(values.size());
    std::vector<const char *> pointers(values.size());
    std::vector<int> lengths(values.size()), formats(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SqlValue &value = values[i];
        if (value.kind == SqlValue::integer) {
            numbers[i] = std::to_string(value.number);
            pointers[i] = numbers[i].c_str();
        } else {
            pointers[i] = value.bytes.data();
        }
        lengths[i] = static_cast<int>(value.kind == SqlValue::integer ? numbers[i].size() : value.bytes.size());
        formats[i] = value.kind == SqlValue::blob ? 1 : 0;
    }
    std::unique_ptr<PGresult, void (*)(PGresult *)> result(
        PQexecParams(pg, text.c_str(), static_cast<int>(values.size()), nullptr, pointers.data(), lengths.data(),
                     formats.data(), 0),
        PQclear);
    rows.clear();
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        error = PQerrorMessage(pg);
        while (!error.empty() && error.back() == '\n')
            error.pop_back();
        return false;
    }
    const int columns = PQnfields(result.get());
    for (int r = 0; r < PQntuples(result.get()); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            const char *value = PQgetvalue(result.get(), r, c);
            row.push_back(PQftype(result.get(), c) == bytea_type ? bytea_bytes(value) : std::string(value));
        }
        rows.push_back(std::move(row));
    }
    return true;
}
