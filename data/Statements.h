#pragma once

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// Statements and transactions on the open connection (see Connection).

// A statement of the open connection, kept prepared by its text: taken when
// it is needed, reset and handed back afterwards, so that a statement run again
// is not prepared again.
class Prepared {
public:
    explicit Prepared(const QString& sql);
    ~Prepared();
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    sqlite3_stmt* get() const { return m_stmt; }

private:
    QString m_sql;
    sqlite3_stmt* m_stmt = nullptr;
    quint64 m_connection = 0;
};

// One statement: prepared, every value bound, executed at once. Values of
// NULL read as 0, the empty string or false. Columns are read by name, or by
// place (at and the typed ...At, for many rows).
class Query {
public:
    explicit Query(const QString& sql, const QVariantList& values = {});

    bool next();
    int toInt(const char* column) const;
    QString text(const char* column) const;
    bool toBool(const char* column) const;
    QVariant value(const char* column) const;
    QVariant at(int index) const;

    int intAt(int index) const;
    qint64 int64At(int index) const;
    double realAt(int index) const;
    QString textAt(int index) const;
    bool isNullAt(int index) const;

    int rowsAffected() const { return m_changes; }
    QVariant lastInsertId() const { return m_lastId; }

private:
    int indexOf(const char* column) const;
    bool step();

    Prepared m_stmt;
    bool m_row = false;     // a row is there to read
    bool m_pending = false; // the row read at once, not yet handed out by next()
    int m_changes = 0;
    qint64 m_lastId = 0;
};

// A statement run once for each of many rows, on values bound by type: the
// rows of one list written in one transaction.
class Repeated {
public:
    explicit Repeated(const QString& sql) : m_stmt(sql) {}

    Repeated& bind(int index, qint64 value);
    Repeated& bind(int index, double value);
    Repeated& bind(int index, const QString& value);
    // Runs it with the values bound; they stay bound for the next run.
    // Returns the number of rows it changed.
    int run();

private:
    Prepared m_stmt;
};

// Runs a statement that returns no rows; returns the number of rows it changed.
int exec(const QString& sql, const QVariantList& values = {});

// Runs a write of rows that must be there: one that changes no row is a
// DbError, as any other failure (the row went, under another copy of the
// program or the screen, and nothing was stored).
void change(const QString& sql, const QVariantList& values = {});

// The first column of the first row as an integer; 0 when there is no row or it is NULL.
qint64 scalar(const QString& sql, const QVariantList& values = {});

// All or nothing: commits in commit(), rolls back when left without it.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    bool m_done = false;
};
