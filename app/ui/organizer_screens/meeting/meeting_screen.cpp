/*
 * Loads the "meeting" answer, derives the view map, motion rows and past list from it, and posts
 * changes to one admin page. Each answer reaches take() through the loader's changed signal, and
 * take() stores it in m_answer before building the rest. Writes run from act() through the saver
 * to send(), which takes the form token from that same stored answer. The no-argument start() must
 * run first, because it creates the loader, saver and model that the other methods use.
 */
#include "ui/organizer_screens/meeting/meeting_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"

using namespace fields;

void MeetingScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_loader->setPollInterval(defaultPollMs);
    m_saver = new Saver(this);
    m_saver->setSettles(true);
    // "id" is passed as the key beside the three roles. motionTitle() looks rows up by it and
    // firstIn() reads it back from a row.
    m_motions = new MapListModel(
        {QStringLiteral("number"), QStringLiteral("title"), QStringLiteral("state"), QStringLiteral("twoThirds")},
        QStringLiteral("id"), this);
    connect(m_saver, &Saver::busyChanged, this, &MeetingScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &MeetingScreen::take);
}

void MeetingScreen::setPollInterval(int ms)
{
    // Writing the value already in force stops here, so a binding that writes back what it read
    // sets off no second signal.
    if (ms == m_loader->pollInterval())
        return;
    m_loader->setPollInterval(ms);
    emit pollIntervalChanged();
}

bool MeetingScreen::live() const
{
    return isObject(m_answer, "meeting");
}

QCoro::Task<QVariant> MeetingScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("meeting"));
    co_return QVariant(answer);
}

// A new answer: what both views show. Polling runs only while a meeting does.
void MeetingScreen::take()
{
    // Without a result the last view, rows and polling state stay as they are.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    // A poll that brings nothing new ends here, so the model is not refilled and no signal goes
    // out. The m_view test lets the first answer through even when it is an empty object, which
    // would equal the initial m_answer. Once built, m_view has fixed keys and is not empty again.
    if (answer == m_answer && !m_view.isEmpty())
        return;
    // Stored before the view is built, because live() reads m_answer and not the local copy.
    m_answer = answer;

    const meeting_rules::Quorum q = meeting_rules::quorum(answer);
    // These keys are in the map for every answer, live or not. "proxies" comes from the quorum
    // result, while "proxyCount" is the length of the answer's own proxies array.
    QVariantMap view{
        {QStringLiteral("live"), live()},
        {QStringLiteral("title"), text(object(answer, "meeting"), "title")},
        {QStringLiteral("membersTotal"), whole(answer, "members_total")},
        {QStringLiteral("present"), q.present},
        {QStringLiteral("proxies"), q.proxies},
        {QStringLiteral("represented"), q.represented},
        {QStringLiteral("required"), q.required},
        {QStringLiteral("met"), q.met},
        {QStringLiteral("share"), meeting_rules::quorumShare(q)},
        {QStringLiteral("proxyCount"), qint64(answer.value(QLatin1String("proxies")).toArray().size())},
        {QStringLiteral("shortfall"), meeting_rules::shortfall(answer)},
    };
    // Without a "current" object the key is left out of the map altogether, so a reader has to
    // test for it first.
    if (isObject(answer, "current")) {
        const QJsonObject c = object(answer, "current");
        // Read once up front, because each of the three shares below needs all three counts.
        const qint64 yes = whole(c, "yes"), no = whole(c, "no"), abstain = whole(c, "abstain");
        view.insert(QStringLiteral("current"),
                    QVariantMap{{QStringLiteral("id"), text(c, "id")},
                                {QStringLiteral("number"), text(c, "number")},
                                {QStringLiteral("title"), text(c, "title")},
                                {QStringLiteral("details"), text(c, "details")},
                                {QStringLiteral("state"), meeting_rules::motionState(c)},
                                {QStringLiteral("voted"), whole(c, "voted")},
                                {QStringLiteral("yes"), yes},
                                {QStringLiteral("no"), no},
                                {QStringLiteral("abstain"), abstain},
                                {QStringLiteral("yesShare"), meeting_rules::percentOf(yes, yes, no, abstain)},
                                {QStringLiteral("noShare"), meeting_rules::percentOf(no, yes, no, abstain)},
                                {QStringLiteral("abstainShare"), meeting_rules::percentOf(abstain, yes, no, abstain)}});
    }
    m_view = view;

    QList<QVariantMap> rows;
    for (const QJsonObject &m : objects(answer, "motions")) {
        // Only the exact text "two_thirds" sets the flag; any other majority, or a missing one,
        // gives false.
        rows.append({{QStringLiteral("id"), text(m, "id")},
                     {QStringLiteral("number"), text(m, "number")},
                     {QStringLiteral("title"), text(m, "title")},
                     {QStringLiteral("state"), meeting_rules::motionState(m)},
                     {QStringLiteral("twoThirds"), text(m, "majority") == QLatin1String("two_thirds")}});
    }
    m_motions->setRows(rows);

    QVariantList past;
    for (const QJsonObject &p : objects(answer, "past")) {
        past.append(QVariantMap{{QStringLiteral("id"), text(p, "id")},
                                {QStringLiteral("title"), text(p, "title")},
                                {QStringLiteral("startedAt"), orNull(p.value(QLatin1String("started_at")))},
                                {QStringLiteral("present"), whole(p, "present")},
                                {QStringLiteral("total"), whole(p, "total")}});
    }
    m_past = past;

    // Decided from the new answer, so the first one without a meeting ends the polling, and the
    // one loaded after a start begins it. While a meeting is live, startPolling() is called again
    // for each changed answer.
    if (live())
        m_loader->startPolling();
    else
        m_loader->stopPolling();
    // Comes last, so that a listener reading answer(), view() or past() finds all of them from the
    // same answer. ProxyScreen reads answer() right inside this signal.
    emit changed();
}

QCoro::Task<bool> MeetingScreen::act(Params fields)
{
    if (busy())
        co_return false;
    // The lambda holds its own copy of the fields and hands a fresh copy to send() on each call.
    // The token is not in it yet: send() adds that when the saver calls.
    const Saver::Write write = [this, fields] { return send(fields); };
    const bool done = co_await m_saver->save(write);
    co_return done;
}

QCoro::Task<QString> MeetingScreen::send(Params fields)
{
    // m_answer is read when the write goes out, so the token is the one from the latest answer
    // taken, not from when the button was pressed.
    const Params form = meeting_rules::withToken(std::move(fields), text(m_answer, "csrf"), state()->csrf());
    co_return co_await state()->api().page(QStringLiteral("admin/meeting"), form);
}

QString MeetingScreen::quorumDefault(const QString &type) const
{
    return meeting_rules::quorumDefault(type, whole(m_answer, "members_total"));
}

// This overload posts the start of a meeting; the one without arguments sets the screen up. The
// returned task is dropped, as in the other actions here: a QCoro task runs from the call on and
// needs no holder.
void MeetingScreen::start(const QString &title, const QString &quorumType, const QString &quorumValue,
                          const QString &proxyMax)
{
    act(meeting_rules::start(title, quorumType, quorumValue, proxyMax));
}

void MeetingScreen::addMotion(const QString &title, const QString &details, const QString &majority)
{
    addMotionNow(title, details, majority);
}

// By-value parameters live in the coroutine's own frame, so the texts outlast the call from
// addMotion() that passed them by reference.
QCoro::Task<bool> MeetingScreen::addMotionNow(QString title, QString details, QString majority)
{
    // A title of nothing but spaces counts as empty. The trim serves this test only; the title is
    // handed on as typed.
    if (title.trimmed().isEmpty())
        co_return false;
    const bool done = co_await act(meeting_rules::addMotion(title, details, majority));
    co_return done;
}

void MeetingScreen::openMotion(const QString &id)
{
    act(meeting_rules::openMotion(id));
}

void MeetingScreen::closeMotion(const QString &id, const QString &yes, const QString &no, const QString &abstain)
{
    act(meeting_rules::closeMotion(id, yes, no, abstain));
}

void MeetingScreen::deleteMotion(const QString &id)
{
    act(meeting_rules::deleteMotion(id));
}

void MeetingScreen::end()
{
    act(meeting_rules::end());
}

QString MeetingScreen::motionTitle(const QString &id) const
{
    // A poll can drop a motion while its id is still held elsewhere, so a negative row is a normal
    // case and gives an empty title.
    const int row = m_motions->indexOf(id);
    return row < 0 ? QString() : m_motions->get(row).value(QStringLiteral("title")).toString();
}

// The first motion of the list in that state ("" when none is).
static QString firstIn(const MapListModel *motions, QLatin1String state)
{
    // Rows stand in the order of the answer's motions. With the states passed, open, draft, draft,
    // nextDraft() gives the id of row 2 and openMotionId() that of row 1.
    for (int row = 0; row < motions->count(); ++row) {
        const QVariantMap motion = motions->get(row);
        if (motion.value(QStringLiteral("state")).toString() == state)
            return motion.value(QStringLiteral("id")).toString();
    }
    return {};
}

QString MeetingScreen::nextDraft() const
{
    return firstIn(m_motions, QLatin1String("draft"));
}

QString MeetingScreen::openMotionId() const
{
    return firstIn(m_motions, QLatin1String("open"));
}

void MeetingScreen::minutes(const QString &meetingId)
{
    // The id goes into a path: only a whole number is taken.
    bool ok = false;
    const qint64 id = meetingId.toLongLong(&ok);
    if (!ok)
        return;
    // The path gets the parsed number printed anew, not the text passed in: "007" becomes pdf=7,
    // and "7&x=1" has already been turned away.
    web_page::openLoggedIn(state(), this, toasts(), QStringLiteral("admin/meeting?pdf=") + QString::number(id), {});
}

QString MeetingScreen::shareText() const
{
    // The rules get a callback for the translated text, so they need no app state; the title fills
    // the parameter "t" of that text.
    return meeting_rules::shareText(m_answer, [this](const QString &title) {
        return state()->t(QStringLiteral("mt_share_text"), {{QStringLiteral("t"), title}});
    });
}

void MeetingScreen::share()
{
    // The message is built from m_answer, which is still empty before the first result.
    if (!m_loader->hasResult())
        return;
    web_page::open(*state(), web_page::whatsAppLink(shareText()));
}
