/*
 * Polls the member's meeting, turns each answer into the view the page shows, and posts check-ins
 * and votes, both the member's own and those cast for others by proxy. A vote takes two steps:
 * askVote() or askProxyVote() stores it with its question, and confirmVote() sends it. Writes run
 * through post(), the saver and send(), and a refused one reloads the meeting. The last answer,
 * kept in m_data, is what the vote checks, the notifications and rebuild() read, so loaded()
 * stores it before calling the others.
 */
#include "ui/member_meeting_screen/member_meeting_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/common/toasts.h"

#include <QPointer>
#include <QScopeGuard>

using namespace fields;

namespace {

// The same three words are posted as the choice and used as translation keys, so anything else is
// turned away before it reaches either.
bool isChoice(const QString &choice)
{
    return choice == QLatin1String("yes") || choice == QLatin1String("no") || choice == QLatin1String("abstain");
}

} // namespace

void MemberMeetingScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_loader->setPollInterval(defaultPollMs);
    m_saver = new Saver(this);
    // The signals are connected before begin() below, so that no change of the first load is
    // missed.
    connect(m_loader, &Loader::changed, this, &MemberMeetingScreen::loaded);
    connect(m_loader, &Loader::pollIntervalChanged, this, &MemberMeetingScreen::pollIntervalChanged);
    connect(m_saver, &Saver::busyChanged, this, [this] {
        rebuild();
        emit changed();
    });
    // Until the first answer the view says only that there is no meeting.
    rebuild();
    // The chair changes the meeting from another device: it is followed from the moment the screen
    // exists, shown or not, until the screen goes.
    m_loader->begin();
    m_loader->startPolling();
}

void MemberMeetingScreen::reload()
{
    // Does nothing before start() has made the loader.
    if (m_loader)
        m_loader->reload();
}

QCoro::Task<QVariant> MemberMeetingScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("my_meeting"));
    co_return QVariant(answer);
}

// The loader keeps the latest answer only: a poll answered after a newer load (the one after a vote,
// say) never brings back what the meeting was before.
void MemberMeetingScreen::loaded()
{
    // Without a result, as when the first load fails, m_data stays unset and the page is still
    // told of the change.
    if (m_loader->hasResult()) {
        m_data = m_loader->result().toJsonObject();
        // This runs at each change of the loader, not just for a new answer, so tellNews() relies
        // on seen marks rather than on being called once per answer.
        tellNews();
    }
    rebuild();
    emit changed();
}

// While the member looks elsewhere, a motion the chair opens and proxy votes that fall due are told by a
// desktop notification, each once. What the first answer shows the member sees on opening the screen.
void MemberMeetingScreen::tellNews()
{
    const bool first = !m_followed;
    // Set before the early returns, so a first answer without a meeting or an open motion still
    // counts as the first. A motion opened after it is then announced as news.
    m_followed = true;
    if (!isObject(*m_data, "meeting"))
        return;
    const QJsonObject motion = object(*m_data, "current");
    if (text(motion, "status") != QLatin1String("open"))
        return;
    // Counts the members represented who have not voted yet: three proxies of which one has voted
    // leave 2 due.
    qsizetype due = 0;
    for (const QJsonObject &member : objects(*m_data, "proxies"))
        due += flag(member, "voted") ? 0 : 1;
    Notifications &news = state()->notifications();
    // The keys carry the motion's id, so the next motion is told afresh.
    const QString id = text(motion, "id");
    const QString opened = QStringLiteral("motion:") + id;
    const QString proxies = QStringLiteral("proxies:") + id;
    if (first) {
        news.markSeen(opened);
        // Marked only when some votes are due now. If none are, a proxy given later for this same
        // motion can still be announced.
        if (due > 0)
            news.markSeen(proxies);
        return;
    }
    const QString title = text(motion, "title");
    const QString target = Notifications::meetingTarget;
    if (!news.seen(opened)) {
        QString body = title;
        // One notification covers both pieces of news: the due votes become a second line, and
        // marking their key keeps them from being told again on their own.
        if (due > 0) {
            body += QLatin1Char('\n') + state()->t(QStringLiteral("mm_note_proxies"), {{QStringLiteral("n"), due}});
            news.markSeen(proxies);
        }
        news.notify(opened, state()->t(QStringLiteral("mm_note_open"), {{QStringLiteral("n"), text(motion, "number")}}),
                    body, target);
    } else if (due > 0) {
        // The motion is already known but proxy votes are due, for instance because a proxy was
        // given after it opened.
        news.notify(proxies, state()->t(QStringLiteral("pr_note_due"), {}),
                    state()->t(QStringLiteral("pr_note_due_body"),
                               {{QStringLiteral("title"), title}, {QStringLiteral("n"), due}}),
                    target);
    }
}

std::optional<QString> MemberMeetingScreen::error() const
{
    // An error is passed on only while there is no result to show, so a poll that fails later
    // leaves the last meeting on the page.
    return m_loader && !m_loader->hasResult() ? m_loader->error() : std::nullopt;
}

bool MemberMeetingScreen::loading() const
{
    return m_loader && m_loader->loading();
}

void MemberMeetingScreen::checkIn()
{
    // Checking in is posted at once, without the question that comes before a vote.
    post(Params{{QStringLiteral("action"), QStringLiteral("check_in")}});
}

bool MemberMeetingScreen::canVote() const
{
    // Needs a meeting and the member marked present. Whether the member has voted is not part of
    // this test, because proxy votes may still be cast after the own one.
    if (!m_data || !isObject(*m_data, "meeting") || !flag(*m_data, "present"))
        return false;
    const QJsonObject motion = object(*m_data, "current");
    return text(motion, "status") == QLatin1String("open");
}

void MemberMeetingScreen::askVote(const QString &choice)
{
    if (!isChoice(choice) || !canVote() || flag(object(*m_data, "current"), "mine"))
        return;
    const QString label = state()->t(choice);
    // The motion's id is copied now, so if the chair moves on before the member confirms, the vote
    // still names the motion the question was about. An earlier unanswered question is replaced.
    setPending(Pending{
        Params{{QStringLiteral("action"), QStringLiteral("vote")},
               {QStringLiteral("motion_id"), text(object(*m_data, "current"), "id")},
               {QStringLiteral("choice"), choice}},
        label,
        state()->t(QStringLiteral("mm_vote_q"), {{QStringLiteral("choice"), label}}),
    });
}

void MemberMeetingScreen::askProxyVote(const QString &memberId, const QString &choice)
{
    if (!isChoice(choice) || !canVote())
        return;
    // Only a member listed among the proxies of the latest answer can be voted for; an unknown id
    // ends the loop with nothing asked.
    for (const QJsonObject &member : objects(*m_data, "proxies")) {
        if (text(member, "id") != memberId)
            continue;
        if (flag(member, "voted"))
            return;
        const QString label = state()->t(choice);
        // The request differs from the member's own vote by "for_member", and the question names
        // that person.
        setPending(Pending{
            Params{{QStringLiteral("action"), QStringLiteral("vote")},
                   {QStringLiteral("motion_id"), text(object(*m_data, "current"), "id")},
                   {QStringLiteral("choice"), choice},
                   {QStringLiteral("for_member"), memberId}},
            label,
            state()->t(QStringLiteral("pr_vote_q"),
                       {{QStringLiteral("choice"), label}, {QStringLiteral("name"), text(member, "name")}}),
        });
        return;
    }
}

void MemberMeetingScreen::confirmVote()
{
    if (!m_pending)
        return;
    // Copied out first, because clearing the pending vote destroys the original. Clearing before
    // posting also means a second confirmation finds nothing to send.
    const Params fields = m_pending->fields;
    setPending(std::nullopt);
    post(fields);
}

void MemberMeetingScreen::cancelVote()
{
    setPending(std::nullopt);
}

// The fields are taken by value, since the caller's copy is gone as soon as this coroutine first
// waits.
QCoro::Task<> MemberMeetingScreen::post(Params fields)
{
    QPointer<MemberMeetingScreen> self(this);
    const Saver::Write write = [this, fields] { return send(fields); };
    // False may also come back while the saver is busy with another write; the check below then
    // leaves the reload out. The pointer is tested first, as the screen and its saver may have
    // gone during the wait.
    const bool saved = co_await m_saver->save(write);
    // A refusal too: what the service holds now (present, own vote, proxies, quorum) is shown at once.
    if (self && !saved && !m_saver->busy())
        m_loader->reload();
}

QCoro::Task<QString> MemberMeetingScreen::send(Params fields)
{
    // The meeting answer may carry a form token of its own.
    const QJsonValue own = m_data ? m_data->value(QLatin1String("csrf")) : QJsonValue();
    // A "csrf" that is missing, empty or not a string falls back to the session's token.
    const QString token = own.isString() && !own.toString().isEmpty() ? own.toString() : state()->csrf();
    fields.append({QStringLiteral("csrf_token"), token});
    // The platform is the session's, which outlives every screen.
    Haptics *haptics = state()->platform().haptics;
    const QString path = QStringLiteral("voter/meeting");
    // After this wait only locals in the coroutine frame are used, so the request can finish even
    // when the screen has gone. If the call throws, the haptic tap is skipped.
    const QJsonObject reply = co_await state()->api().form(path, fields);
    if (haptics)
        haptics->impact();
    co_return text(reply, "message");
}

QVariant MemberMeetingScreen::pendingValue() const
{
    // An invalid value reaches the page as undefined, meaning there is no question to show. The
    // fields to post are never exposed to it.
    if (!m_pending)
        return {};
    return QVariantMap{{QStringLiteral("title"), m_pending->title}, {QStringLiteral("text"), m_pending->text}};
}

void MemberMeetingScreen::setPending(std::optional<Pending> pending)
{
    m_pending = std::move(pending);
    emit pendingChanged();
}

// Replaces m_view without emitting anything; the callers that follow a change emit changed()
// themselves.
void MemberMeetingScreen::rebuild()
{
    if (!m_data || !isObject(*m_data, "meeting")) {
        // The other keys are absent in this case, so the page has to look at "hasMeeting" first.
        m_view = QVariantMap{{QStringLiteral("hasMeeting"), false}};
        return;
    }
    const QJsonObject &data = *m_data;
    const QJsonObject quorum = object(data, "quorum");
    const bool present = flag(data, "present");
    const bool met = flag(quorum, "met");
    const double byProxy = number(quorum, "proxies");
    // Names whoever holds this member's proxy. The notice appears only while the member is not
    // present, and points to the button for checking in.
    const QJsonValue myProxy = data.value(QLatin1String("my_proxy"));
    const bool hasMotion = isObject(data, "current");

    m_view = QVariantMap{
        {QStringLiteral("hasMeeting"), true},
        {QStringLiteral("roomName"), text(object(data, "room"), "name").toUpper()},
        {QStringLiteral("title"), text(object(data, "meeting"), "title")},
        {QStringLiteral("presentLine"),
         state()->t(QStringLiteral("mt_present_of"),
                    {{QStringLiteral("p"), formats::fmtNum(number(quorum, "present"))},
                     {QStringLiteral("r"), formats::fmtNum(number(quorum, "required"))}})},
        {QStringLiteral("quorumMet"), met},
        {QStringLiteral("quorumLabel"),
         state()->t(met ? QStringLiteral("mt_quorum_met") : QStringLiteral("mt_quorum_not"))},
        {QStringLiteral("byProxyLine"),
         byProxy > 0 ? state()->t(QStringLiteral("pr_by_proxy"),
                                  {{QStringLiteral("n"), text(quorum.value(QLatin1String("proxies")))}})
                     : QString()},
        {QStringLiteral("present"), present},
        {QStringLiteral("myProxyNotice"),
         !present && !myProxy.isNull() && !myProxy.isUndefined()
             ? state()->t(QStringLiteral("pr_my_proxy"),
                          {{QStringLiteral("name"), text(myProxy)},
                           {QStringLiteral("btn"), state()->t(QStringLiteral("mm_present"))}})
             : QString()},
        {QStringLiteral("hasMotion"), hasMotion},
        {QStringLiteral("motion"), hasMotion ? motionView(object(data, "current"), present) : QVariantMap()},
    };
}

// The motion is passed in, but the proxies are read from m_data, so this may be called only once
// an answer has been stored.
QVariantMap MemberMeetingScreen::motionView(const QJsonObject &motion, bool present) const
{
    const bool open = text(motion, "status") == QLatin1String("open");
    const bool passed = text(motion, "result") == QLatin1String("passed");

    // What the card shows under the motion, in this order of precedence.
    QString shows = QStringLiteral("none");
    // The own vote comes first: a member who has voted sees "voted" even if no longer marked
    // present. Only an open motion, a present member and no vote yet give the buttons.
    if (open && flag(motion, "mine"))
        shows = QStringLiteral("voted");
    else if (open && !present)
        shows = QStringLiteral("presentFirst");
    else if (open)
        shows = QStringLiteral("buttons");

    QVariantList proxies;
    // The same conditions as in canVote(), so proxy rows are not offered when a vote would be
    // turned away.
    if (open && present) {
        for (const QJsonObject &member : objects(*m_data, "proxies")) {
            const QString name = text(member, "name");
            const bool voted = flag(member, "voted");
            proxies.append(QVariantMap{
                {QStringLiteral("id"), text(member, "id")},
                {QStringLiteral("name"), name},
                {QStringLiteral("voted"), voted},
                {QStringLiteral("line"),
                 state()->t(voted ? QStringLiteral("pr_voted_for") : QStringLiteral("pr_vote_for"),
                            {{QStringLiteral("name"), name}})},
            });
        }
    }

    QVariantList bars;
    if (!open) {
        const qint64 yes = whole(motion, "yes");
        const qint64 no = whole(motion, "no");
        const qint64 abstain = whole(motion, "abstain");
        // Abstentions count towards the total: 6 yes, 3 no and 1 abstaining give bars of 60, 30
        // and 10 percent. With no votes each bar is 0, which avoids dividing by zero.
        const qint64 total = yes + no + abstain;
        const auto bar = [&](const char *key, qint64 votes, bool winner) {
            return QVariantMap{{QStringLiteral("label"), state()->t(QLatin1String(key))},
                               {QStringLiteral("percent"), total > 0 ? 100.0 * double(votes) / double(total) : 0.0},
                               {QStringLiteral("votes"), votes},
                               {QStringLiteral("winner"), winner}};
        };
        // Only the "yes" bar can be marked as the winner, so a motion that did not pass shows
        // none.
        bars = {bar("yes", yes, passed), bar("no", no, false), bar("abstain", abstain, false)};
    }

    // A motion that is neither open nor passed is shown as failed, whatever its status or result
    // says.
    return QVariantMap{
        {QStringLiteral("numberLine"),
         state()->t(QStringLiteral("mt_motion_n"), {{QStringLiteral("n"), text(motion, "number")}})},
        {QStringLiteral("title"), text(motion, "title")},
        {QStringLiteral("details"), text(motion, "details")},
        {QStringLiteral("open"), open},
        // "open", "passed" or "failed": the status pill.
        {QStringLiteral("status"), open     ? QStringLiteral("open")
                                   : passed ? QStringLiteral("passed")
                                            : QStringLiteral("failed")},
        {QStringLiteral("statusLabel"), state()->t(open     ? QStringLiteral("mt_status_open")
                                                   : passed ? QStringLiteral("mt_passed")
                                                            : QStringLiteral("mt_failed"))},
        {QStringLiteral("shows"), shows},
        {QStringLiteral("proxies"), proxies},
        {QStringLiteral("bars"), bars},
    };
}
