#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// SQLite's C interface, as thin as it goes: the benchmark makes its data and
// measures its floors with it, on the same file the program uses. Any failure
// ends the benchmark.
namespace BenchSqlite {

class Db {
public:
    // Opens the file with the program's settings: foreign keys, durable commits, a 16 MB cache.
    explicit Db(const QString& path);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const char* sql);
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement, kept for reuse: bind, step, reset.
class Stmt {
public:
    Stmt(const Db& db, const char* sql);
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& bind(int index, qint64 value);
    Stmt& bind(int index, const QByteArray& utf8);
    Stmt& bind(int index, const QVariant& value); // null, integer or text
    Stmt& bindReal(int index, double value);
    // The next row; false at the end, and the statement is reset for its next use.
    bool step();
    // Runs a statement that returns no rows and resets it.
    void run();

    qint64 integer(int column) const;
    double real(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    qint64 lastInsertId() const;

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

} // namespace BenchSqlite
