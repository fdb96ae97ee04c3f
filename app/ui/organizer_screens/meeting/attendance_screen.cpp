/*
 * Shows one of the meeting's two member lists, filtered by the search, and sends marks through the
 * meeting screen. Data comes in by ready or takeFrom, which keep the whole answer and the two
 * lists cut from it. Whatever alters the visible rows, be it new lists, the search, the chosen
 * list or a pending mark, ends in rebuild. That needs the row model made in start.
 */
#include "ui/organizer_screens/meeting/attendance_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/file_export.h"
#include "ui/common/formats.h"
#include "ui/organizer_screens/meeting/attendance_export.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"

#include <QDate>

using namespace fields;

void AttendanceScreen::start()
{
    m_rows = new MapListModel(
        {QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("present"), QStringLiteral("pending")},
        QStringLiteral("id"), this);
    m_searchQuery = new SearchQuery(this);
    connect(m_searchQuery, &SearchQuery::textChanged, this, [this] {
        const QString trimmed = m_searchQuery->text().trimmed();
        // Only the trimmed text counts, so typing a space after "asha" does not make the rows
        // again.
        if (trimmed == m_search)
            return;
        m_search = trimmed;
        rebuild();
    });
}

void AttendanceScreen::setMeeting(MeetingScreen *meeting)
{
    if (meeting == m_meeting)
        return;
    // The old meeting must be disconnected first, or its later answers would still overwrite the
    // lists taken from the new one.
    if (m_meeting)
        disconnect(m_meeting, nullptr, this, nullptr);
    m_meeting = meeting;
    if (m_meeting) {
        connect(m_meeting, &MeetingScreen::changed, this, [this] { takeFrom(m_meeting->answer()); });
        connect(m_meeting, &MeetingScreen::busyChanged, this, &AttendanceScreen::busyChanged);
    }
    emit meetingChanged();
    // A meeting set after the screen became ready has to be read here. One set earlier is left for
    // ready to pick up.
    if (isReady())
        ready();
}

// The screen starts with the meeting data its opener holds.
void AttendanceScreen::ready()
{
    if (!m_meeting)
        return;
    // The answer is taken as it stands, without the check for a running meeting that takeFrom
    // makes.
    m_data = m_meeting->answer();
    m_absent = objects(m_data, "absent_list");
    m_present = objects(m_data, "present_list");
    rebuild();
}

void AttendanceScreen::takeFrom(const QJsonObject &answer)
{
    // The meeting screen signals only a changed answer. Most polls change a motion's count, not who is
    // here: the lists of a large room are then not made again.
    if (!isObject(answer, "meeting"))
        return;
    // The comparison has to come before m_data is replaced, as it sets the new lists against the
    // old ones.
    const bool sameLists = answer.value(QLatin1String("absent_list")) == m_data.value(QLatin1String("absent_list")) &&
                           answer.value(QLatin1String("present_list")) == m_data.value(QLatin1String("present_list"));
    m_data = answer;
    if (sameLists) {
        // The signal is still needed when the lists are equal, because the quorum line and its met
        // flag are read from m_data and may have moved.
        emit changed();
        return;
    }
    m_absent = objects(m_data, "absent_list");
    m_present = objects(m_data, "present_list");
    rebuild();
}

void AttendanceScreen::setShowPresent(bool present)
{
    if (present == m_showPresent)
        return;
    m_showPresent = present;
    rebuild();
}

void AttendanceScreen::rebuild()
{
    QList<QVariantMap> rows;
    const QList<QJsonObject> &list = m_showPresent ? m_present : m_absent;
    for (const QJsonObject &m : list) {
        if (!meeting_rules::passes(m, m_search))
            continue;
        const qint64 id = whole(m, "id");
        // The id goes out as text, and mark parses it back to a number when the page returns it.
        rows.append({{QStringLiteral("id"), QString::number(id)},
                     {QStringLiteral("name"), meeting_rules::memberName(m)},
                     {QStringLiteral("phone"), text(m, "phone")},
                     {QStringLiteral("present"), m_showPresent},
                     {QStringLiteral("pending"), m_pending.contains(id)}});
    }
    // The rows hold only the members that match the search, while absentCount and presentCount go
    // on counting the full lists.
    m_rows->setRows(rows);
    emit changed();
}

QString AttendanceScreen::quorumLine() const
{
    const QJsonObject q = object(m_data, "quorum");
    return state()->t(QStringLiteral("mt_present_of"),
                      {{QStringLiteral("p"), formats::fmtNum(double(whole(q, "present")))},
                       {QStringLiteral("r"), formats::fmtNum(double(whole(q, "required")))}});
}

bool AttendanceScreen::quorumMet() const
{
    return flag(object(m_data, "quorum"), "met");
}

void AttendanceScreen::mark(const QString &memberId, bool present)
{
    bool ok = false;
    const qint64 id = memberId.toLongLong(&ok);
    // Text that is not a whole number sends nothing.
    if (ok)
        markNow(id, present);
}

QCoro::Task<bool> AttendanceScreen::markNow(qint64 memberId, bool present)
{
    // One mark at a time: the others' buttons are disabled meanwhile, and the meeting's action would
    // refuse a second one anyway.
    if (!m_meeting || busy())
        co_return false;
    QPointer<MeetingScreen> meeting = m_meeting;
    // The pending id goes in before the wait, which makes busy() true at once, so a second call is
    // turned away until this one ends. The rebuild after it puts the ring on the member's row.
    m_pending.insert(memberId);
    rebuild();
    emit busyChanged();
    QPointer<AttendanceScreen> self(this);
    const bool done = co_await meeting->act(meeting_rules::markPresent(memberId, present));
    // The page may have been closed during the wait; the result is still returned, but no member
    // is touched.
    if (!self)
        co_return done;
    m_pending.remove(memberId);
    // This rebuild clears the ring. It cannot be left to takeFrom, which skips the rows when the
    // lists are unchanged, as they are after a refused mark.
    rebuild();
    emit busyChanged();
    co_return done;
}

bool AttendanceScreen::canExport() const
{
    // Since takeFrom passes over answers without a meeting, the attendance last taken can still be
    // saved after the meeting has ended.
    return state() && state()->platform().files && isObject(m_data, "meeting");
}

void AttendanceScreen::exportList()
{
    if (!canExport())
        return;
    const QString lang = state()->lang();
    const std::optional<QJsonObject> room = state()->room();
    FileSaver::Request request;
    request.lang = lang;
    request.titleKey = QStringLiteral("export_attendance_title");
    // Without a room, the file name is made with an empty room code.
    request.fileName = attendance_export::fileName(lang, room ? text(*room, "code") : QString(), QDate::currentDate());
    request.filterKey = QStringLiteral("export_csv_files");
    request.suffix = QStringLiteral("csv");
    // The file is built from the whole answer, so neither the search nor the chosen list narrows
    // it.
    file_export::save(this, request, attendance_export::csv(lang, m_data), QStringLiteral("export_attendance_saved"),
                      QStringLiteral("export_attendance_failed"));
}
