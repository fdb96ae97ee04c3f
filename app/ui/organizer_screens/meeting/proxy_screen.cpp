/*
 * Shows the proxies found in a MeetingScreen's answer and sends changes through that screen's
 * act(), so it loads nothing itself. takeFrom() keeps a copy of the answer in m_data, which the
 * limit, the pickers and the checks read. The add, remove and limit actions check their input and
 * end in run(), which marks the screen busy until act() is over. start() has to create m_rows
 * before an answer is taken.
 */
#include "ui/organizer_screens/meeting/proxy_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"

using namespace fields;

void ProxyScreen::start()
{
    m_rows = new MapListModel({QStringLiteral("giver"), QStringLiteral("holder"), QStringLiteral("holderPresent")},
                              QStringLiteral("id"), this);
}

void ProxyScreen::setMeeting(MeetingScreen *meeting)
{
    if (meeting == m_meeting)
        return;
    // Cuts every connection from the former meeting; otherwise its later answers would still
    // overwrite the rows.
    if (m_meeting)
        disconnect(m_meeting, nullptr, this, nullptr);
    m_meeting = meeting;
    if (m_meeting) {
        connect(m_meeting, &MeetingScreen::changed, this, [this] {
            const QJsonObject answer = m_meeting->answer();
            // An answer without a meeting is passed over, so when the meeting ends the last
            // proxies stay on show. ready() makes no such test and takes whatever answer is there.
            if (isObject(answer, "meeting"))
                takeFrom(answer);
        });
        connect(m_meeting, &MeetingScreen::busyChanged, this, &ProxyScreen::busyChanged);
    }
    emit meetingChanged();
    // A meeting set before the screen is ready is left for ready() to pick up; one set later is
    // taken at once.
    if (isReady())
        ready();
}

void ProxyScreen::ready()
{
    if (m_meeting)
        takeFrom(m_meeting->answer());
}

void ProxyScreen::takeFrom(const QJsonObject &answer)
{
    // While m_data is empty the comparison does not count, so even an empty first answer fills the
    // rows and emits changed().
    if (!m_data.isEmpty() && answer == m_data)
        return;
    m_data = answer;
    QList<QVariantMap> rows;
    for (const QJsonObject &p : objects(m_data, "proxies")) {
        // The giver's number serves as the row id in text form, and remove() parses it back into a
        // number.
        rows.append({{QStringLiteral("id"), QString::number(whole(p, "giver_id"))},
                     {QStringLiteral("giver"), text(p, "giver")},
                     {QStringLiteral("holder"), text(p, "holder")},
                     {QStringLiteral("holderPresent"), flag(p, "holder_present")}});
    }
    m_rows->setRows(rows);
    emit changed();
}

int ProxyScreen::limit() const
{
    return meeting_rules::limitShown(meeting_rules::proxyLimit(m_data));
}

static QVariantList choices(const QList<QJsonObject> &members)
{
    QVariantList out;
    for (const QJsonObject &m : members) {
        out.append(QVariantMap{{QStringLiteral("id"), QString::number(whole(m, "id"))},
                               {QStringLiteral("name"), meeting_rules::memberName(m)}});
    }
    return out;
}

QVariantList ProxyScreen::givers() const
{
    return choices(meeting_rules::possibleGivers(m_data));
}

QVariantList ProxyScreen::holders() const
{
    return choices(meeting_rules::possibleHolders(m_data));
}

bool ProxyScreen::canAdd()
{
    if (busy())
        return false;
    // One empty list is enough to refuse, since a proxy needs both a giver and a holder. The busy
    // case above answers false without a toast.
    if (meeting_rules::possibleGivers(m_data).isEmpty() || meeting_rules::possibleHolders(m_data).isEmpty()) {
        toast(state()->t(QStringLiteral("pr_need_both")), false);
        return false;
    }
    return true;
}

void ProxyScreen::setLimit(int limit)
{
    setLimitNow(limit);
}

void ProxyScreen::add(const QString &giverId, const QString &holderId)
{
    addNow(giverId, holderId);
}

void ProxyScreen::remove(const QString &giverId)
{
    bool ok = false;
    // Text that is not a whole number is dropped without a message.
    const qint64 id = giverId.toLongLong(&ok);
    if (ok)
        removeNow(id);
}

QCoro::Task<bool> ProxyScreen::setLimitNow(int limit)
{
    // Compared with the limit in the answer, not with the one limit() shows. With 2 in force, 2
    // sends nothing, 3 is posted and 6 is refused. If the answer's limit lies outside 0 to 5,
    // every choice counts as a change.
    if (limit < 0 || limit > 5 || limit == meeting_rules::proxyLimit(m_data))
        co_return false;
    co_return co_await run(meeting_rules::setProxyLimit(limit));
}

QCoro::Task<bool> ProxyScreen::addNow(QString giverId, QString holderId)
{
    // An empty id means one side was not chosen, and nothing is posted.
    if (giverId.isEmpty() || holderId.isEmpty())
        co_return false;
    co_return co_await run(meeting_rules::addProxy(giverId, holderId));
}

QCoro::Task<bool> ProxyScreen::removeNow(qint64 giverId)
{
    co_return co_await run(meeting_rules::removeProxy(giverId));
}

// Every change: busy until the meeting action has ended, which includes loading the meeting again.
QCoro::Task<bool> ProxyScreen::run(Params fields)
{
    if (!m_meeting || busy())
        co_return false;
    // Local guarded pointer: m_meeting may be set to another screen while this call waits.
    QPointer<MeetingScreen> meeting = m_meeting;
    // Set before act() is called, so busy() turns a second change away from here on.
    m_running = true;
    emit busyChanged();
    QPointer<ProxyScreen> self(this);
    const bool done = co_await meeting->act(std::move(fields));
    // The screen can be destroyed during the wait. Then only the result is returned and no member
    // is touched.
    if (!self)
        co_return done;
    m_running = false;
    emit busyChanged();
    co_return done;
}
