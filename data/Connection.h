#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <stdexcept>

// The one place that runs statements on the database in the DB folder.
// Every failure of the engine, or a missing database, becomes a DbError
// carrying the engine's text; the application reports it in one message box.

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

namespace Connection {

// The folder that holds gozidar.db and text.data. Set once at start-up (tests set their own).
void setFolder(const QString& folder);
QString folder();
QString databasePath();

// Closes the connection; the next statement opens it again.
void close();

} // namespace Connection

// One statement: prepared, every value bound, executed at once. Values of
// NULL read as 0, the empty string or false.
class Query {
public:
    explicit Query(const QString& sql, const QVariantList& values = {});

    bool next();
    int toInt(const char* column) const;
    qint64 toInt64(const char* column) const;
    QString text(const char* column) const;
    bool toBool(const char* column) const;
    double toDouble(const char* column) const;
    QVariant value(const char* column) const;
    QVariant at(int index) const;
    int rowsAffected() const { return m_query.numRowsAffected(); }
    QVariant lastInsertId() const { return m_query.lastInsertId(); }

private:
    QSqlQuery m_query;
};

// Runs a statement that returns no rows; returns the number of rows it changed.
int exec(const QString& sql, const QVariantList& values = {});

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
