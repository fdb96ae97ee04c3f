#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <stdexcept>

// A failed statement: a fault of the sandbox itself, answered as an internal error.
struct DbError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The sandbox's one SQLite database (a file, or in memory) and small helpers around statements with
// positional `?` parameters. Every helper throws DbError when the statement fails.
class Db
{
public:
    bool open(const QString &file, QString *error);
    bool hasSchema() const;
    void createSchema();
    void dropAll();

    void run(const QString &sql, const QVariantList &binds = {}) const;
    qint64 insert(const QString &sql, const QVariantList &binds = {}) const;
    // The first row, or an empty map when there is none.
    QVariantMap one(const QString &sql, const QVariantList &binds = {}) const;
    QList<QVariantMap> all(const QString &sql, const QVariantList &binds = {}) const;
    // The first column of the first row, or `fallback` when there is no row.
    QVariant value(const QString &sql, const QVariantList &binds = {}, const QVariant &fallback = {}) const;
    qint64 count(const QString &sql, const QVariantList &binds = {}) const;

    void begin() const;
    void commit() const;
    void rollback() const;

private:
    QString m_connection = QStringLiteral("sandbox");
};

// Runs a group of writes as one transaction; rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(const Db &db);
    ~Transaction();
    void commit();

private:
    const Db &m_db;
    bool m_done = false;
};
