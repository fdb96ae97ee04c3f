#include "db.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Rooms are both kinds of voting room: "public" (an award, voted by phone) and "private" (a members'
// election). Members of a private room and registered voters of an award are accounts of type "voter".
const char *const schema[] = {
    R"(CREATE TABLE rooms(
        id INTEGER PRIMARY KEY, type TEXT NOT NULL, name TEXT NOT NULL, organization TEXT NOT NULL DEFAULT '',
        code TEXT NOT NULL UNIQUE, uuid TEXT NOT NULL UNIQUE, logo TEXT,
        nomination_start TEXT, nomination_end TEXT, voting_start TEXT, voting_end TEXT,
        live_results INTEGER NOT NULL DEFAULT 1, free_votes INTEGER NOT NULL DEFAULT 1,
        voters_only INTEGER NOT NULL DEFAULT 0, archived INTEGER NOT NULL DEFAULT 0, owner_id INTEGER,
        member_limit INTEGER))",
    R"(CREATE TABLE accounts(
        id INTEGER PRIMARY KEY, type TEXT NOT NULL, name TEXT NOT NULL, phone TEXT, email TEXT, password TEXT,
        room_id INTEGER, status TEXT NOT NULL DEFAULT 'registered'))",
    "CREATE INDEX accounts_phone ON accounts(phone)",
    "CREATE INDEX accounts_room ON accounts(room_id)",
    R"(CREATE TABLE devices(
        token TEXT PRIMARY KEY, account_id INTEGER, csrf TEXT NOT NULL, label TEXT,
        created TEXT NOT NULL, flash_text TEXT, flash_ok INTEGER))",
    "CREATE TABLE choices(key TEXT PRIMARY KEY, device TEXT NOT NULL, account_id INTEGER NOT NULL, expires TEXT NOT "
    "NULL)",
    R"(CREATE TABLE web_links(key TEXT PRIMARY KEY, account_id INTEGER, path TEXT NOT NULL, expires TEXT NOT NULL,
        used INTEGER NOT NULL DEFAULT 0, lang TEXT NOT NULL DEFAULT 'sw'))",
    // A browser signed in through a one-time link, known by its cookie.
    "CREATE TABLE web_sessions(key TEXT PRIMARY KEY, account_id INTEGER, lang TEXT NOT NULL, created TEXT NOT NULL)",
    R"(CREATE TABLE positions(id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL, name TEXT NOT NULL,
        sort INTEGER NOT NULL DEFAULT 0, active INTEGER NOT NULL DEFAULT 1, description TEXT))",
    R"(CREATE TABLE candidates(
        id INTEGER PRIMARY KEY, position_id INTEGER NOT NULL, name TEXT NOT NULL, photo TEXT, code TEXT,
        status TEXT NOT NULL DEFAULT 'approved', sort INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TABLE ballots(member_id INTEGER NOT NULL, position_id INTEGER NOT NULL, candidate_id INTEGER NOT NULL,
        at TEXT NOT NULL, PRIMARY KEY(member_id, position_id)))",
    R"(CREATE TABLE public_votes(id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL, category_id INTEGER NOT NULL,
        candidate_id INTEGER NOT NULL, phone TEXT NOT NULL, at TEXT NOT NULL, UNIQUE(phone, category_id)))",
    "CREATE INDEX public_votes_room ON public_votes(room_id)",
    "CREATE INDEX public_votes_candidate ON public_votes(candidate_id)",
    // Whether each of an award's voters has voted is looked up by phone.
    "CREATE INDEX public_votes_phone ON public_votes(phone)",
    R"(CREATE TABLE sms_codes(
        id INTEGER PRIMARY KEY, device TEXT NOT NULL, purpose TEXT NOT NULL, phone TEXT NOT NULL, code TEXT NOT NULL,
        subject TEXT NOT NULL, created TEXT NOT NULL, expires TEXT NOT NULL, tries INTEGER NOT NULL DEFAULT 0,
        state TEXT NOT NULL DEFAULT 'pending'))",
    "CREATE TABLE sms_outbox(id INTEGER PRIMARY KEY, phone TEXT NOT NULL, text TEXT NOT NULL, code TEXT, at TEXT NOT "
    "NULL)",
    // A meeting's quorum is `quorum_percent` of the room's members (rounded up) when set, else `required`
    // members. Once ended it keeps how many could attend (`total`) and its minutes as made then.
    R"(CREATE TABLE meetings(id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL, title TEXT NOT NULL,
        status TEXT NOT NULL, started_at TEXT, ended_at TEXT, required INTEGER NOT NULL DEFAULT 0,
        quorum_percent INTEGER, proxy_max INTEGER NOT NULL DEFAULT 1, total INTEGER, minutes TEXT))",
    R"(CREATE TABLE attendance(meeting_id INTEGER NOT NULL, member_id INTEGER NOT NULL, at TEXT NOT NULL,
        PRIMARY KEY(meeting_id, member_id)))",
    R"(CREATE TABLE proxies(meeting_id INTEGER NOT NULL, giver_id INTEGER NOT NULL, holder_id INTEGER NOT NULL,
        PRIMARY KEY(meeting_id, giver_id)))",
    // A closed motion keeps its totals (`yes`, `no`, `abstain`: the members' votes and the show of hands,
    // `hand_*`, together).
    R"(CREATE TABLE motions(id INTEGER PRIMARY KEY, meeting_id INTEGER NOT NULL, number INTEGER NOT NULL,
        title TEXT NOT NULL, details TEXT, majority TEXT NOT NULL DEFAULT 'simple', status TEXT NOT NULL,
        result TEXT, opened_at TEXT, closed_at TEXT, hand_yes INTEGER NOT NULL DEFAULT 0,
        hand_no INTEGER NOT NULL DEFAULT 0, hand_abstain INTEGER NOT NULL DEFAULT 0, yes INTEGER, no INTEGER,
        abstain INTEGER))",
    R"(CREATE TABLE motion_votes(motion_id INTEGER NOT NULL, member_id INTEGER NOT NULL, choice TEXT NOT NULL,
        cast_by INTEGER NOT NULL, at TEXT NOT NULL, PRIMARY KEY(motion_id, member_id)))",
    R"(CREATE TABLE decisions(id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL, question TEXT NOT NULL, details TEXT,
        audience TEXT NOT NULL, opens_at TEXT, closes_at TEXT, show_results TEXT NOT NULL DEFAULT 'live',
        closed_at TEXT))",
    "CREATE TABLE decision_options(id INTEGER PRIMARY KEY, decision_id INTEGER NOT NULL, label TEXT NOT NULL, sort "
    "INTEGER NOT NULL DEFAULT 0)",
    R"(CREATE TABLE decision_votes(decision_id INTEGER NOT NULL, voter_key TEXT NOT NULL, option_id INTEGER NOT NULL,
        device TEXT, at TEXT NOT NULL, PRIMARY KEY(decision_id, voter_key)))",
    // Pictures sent by the organizer (nominees' photos), served under "media/<name>".
    "CREATE TABLE uploads(name TEXT PRIMARY KEY, type TEXT NOT NULL, data BLOB NOT NULL)",
    // An award room's ticketed event and its tickets; a ticket is used once, at `used_at`.
    R"(CREATE TABLE ticket_events(id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL UNIQUE, title TEXT NOT NULL,
        venue TEXT, date TEXT))",
    R"(CREATE TABLE tickets(id INTEGER PRIMARY KEY, event_id INTEGER NOT NULL, code TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL, tier TEXT, used_at TEXT))",
    // A room's paid plan (none: the free plan of its kind), the orders placed for plans and the payments
    // tried for them: prompts to a payer's phone and manual transfer details.
    "CREATE TABLE room_plans(room_id INTEGER PRIMARY KEY, plan_id INTEGER NOT NULL, max INTEGER, until TEXT)",
    R"(CREATE TABLE orders(id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL, plan_id INTEGER NOT NULL,
        count INTEGER NOT NULL, amount INTEGER NOT NULL, code TEXT NOT NULL, status TEXT NOT NULL DEFAULT 'pending',
        created TEXT NOT NULL))",
    R"(CREATE TABLE pay_prompts(reference TEXT PRIMARY KEY, order_id INTEGER NOT NULL, phone TEXT NOT NULL,
        status TEXT NOT NULL DEFAULT 'pending', outcome TEXT NOT NULL, after INTEGER NOT NULL, message TEXT,
        checks INTEGER NOT NULL DEFAULT 0, created TEXT NOT NULL))",
    R"(CREATE TABLE pay_manual(id INTEGER PRIMARY KEY, order_id INTEGER NOT NULL, transaction_id TEXT NOT NULL,
        sender_name TEXT NOT NULL, sender_phone TEXT NOT NULL, at TEXT NOT NULL))",
    // What the payers of the next prompts do (one row, set by "_sandbox/payment").
    "CREATE TABLE pay_script(id INTEGER PRIMARY KEY, outcome TEXT NOT NULL, after INTEGER NOT NULL, message TEXT)",
};

QSqlQuery prepared(const QString &connection, const QString &sql, const QVariantList &binds)
{
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(("prepare: " + query.lastError().text() + " in " + sql).toStdString());
    for (const QVariant &bind : binds) {
        // An empty text is a text: the driver would store a null QString as NULL.
        if (bind.typeId() == QMetaType::QString && bind.toString().isNull())
            query.addBindValue(QString(QLatin1String("")));
        else
            query.addBindValue(bind);
    }
    if (!query.exec())
        throw DbError(("exec: " + query.lastError().text() + " in " + sql).toStdString());
    return query;
}

QVariantMap rowOf(const QSqlQuery &query)
{
    QVariantMap row;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i), query.value(i));
    return row;
}

} // namespace

bool Db::open(const QString &file, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    if (!db.open()) {
        *error = db.lastError().text();
        return false;
    }
    run(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    return true;
}

bool Db::hasSchema() const
{
    // The newest table and column stand for the whole schema: a file made by an older sandbox starts afresh.
    return count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='web_sessions'")) > 0 &&
           count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('rooms') WHERE name='member_limit'")) > 0 &&
           count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('meetings') WHERE name='minutes'")) > 0;
    // The newest table stands for the whole schema: a file made by an older sandbox starts afresh.
    return count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='tickets'")) > 0;
    return count(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='pay_script'")) > 0;
}

void Db::createSchema()
{
    Transaction tx(*this);
    for (const char *statement : schema)
        run(QString::fromUtf8(statement));
    tx.commit();
}

void Db::dropAll()
{
    const auto tables = all(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    for (const QVariantMap &table : tables)
        run(QStringLiteral("DROP TABLE \"%1\"").arg(table.value(QStringLiteral("name")).toString()));
}

void Db::run(const QString &sql, const QVariantList &binds) const
{
    prepared(m_connection, sql, binds);
}

qint64 Db::insert(const QString &sql, const QVariantList &binds) const
{
    return prepared(m_connection, sql, binds).lastInsertId().toLongLong();
}

QVariantMap Db::one(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery query = prepared(m_connection, sql, binds);
    return query.next() ? rowOf(query) : QVariantMap();
}

QList<QVariantMap> Db::all(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery query = prepared(m_connection, sql, binds);
    QList<QVariantMap> rows;
    while (query.next())
        rows.append(rowOf(query));
    return rows;
}

QVariant Db::value(const QString &sql, const QVariantList &binds, const QVariant &fallback) const
{
    QSqlQuery query = prepared(m_connection, sql, binds);
    return query.next() ? query.value(0) : fallback;
}

qint64 Db::count(const QString &sql, const QVariantList &binds) const
{
    return value(sql, binds, 0).toLongLong();
}

void Db::begin() const
{
    run(QStringLiteral("BEGIN"));
}

void Db::commit() const
{
    run(QStringLiteral("COMMIT"));
}

void Db::rollback() const
{
    run(QStringLiteral("ROLLBACK"));
}

Transaction::Transaction(const Db &db)
    : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            m_db.rollback();
        } catch (const DbError &) {
        }
    }
}

void Transaction::commit()
{
    m_db.commit();
    m_done = true;
}
