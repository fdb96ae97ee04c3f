/*
 * Loads a room's timeline, keeps its dates editable in memory and posts them back. The shared
 * state is m_dates: take fills it from the first answer, setDate changes it, showDates turns it
 * into rows and saveNow sends it. Both writers emit datesChanged, which start connects to
 * showDates, so the rows follow without being touched directly. The token in the post is the one
 * from the latest answer that take has read.
 */
#include "ui/organizer_screens/timeline/timeline_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/date_pick.h"
#include "ui/common/formats.h"
#include "ui/organizer_screens/shared/organizer_kit.h"

#include <QJsonObject>

void TimelineScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_saver = new Saver(this);
    m_rows = new MapListModel({QStringLiteral("name"), QStringLiteral("label"), QStringLiteral("opens"),
                               QStringLiteral("set"), QStringLiteral("when")},
                              QStringLiteral("name"), this);
    connect(m_saver, &Saver::busyChanged, this, &TimelineScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &TimelineScreen::take);
    connect(this, &TimelineScreen::datesChanged, this, &TimelineScreen::showDates);
    // The dates are written in the program's language.
    connect(state(), &AppState::changed, this, &TimelineScreen::showDates);
    // Without this call the rows would stay empty until the dates or the program's state first
    // change.
    showDates();
}

bool TimelineScreen::publicRoom() const
{
    return organizer_kit::publicRoom(*state());
}

QCoro::Task<QVariant> TimelineScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("timeline"));
    co_return QVariant(answer);
}

void TimelineScreen::take()
{
    // With no result, m_filled stays false, so the first real answer still fills the dates.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    const QJsonObject room = answer.value(QLatin1String("room")).toObject();
    m_csrf = fields::text(answer, "csrf");
    m_roomName = fields::text(room, "name");
    m_phase = room.value(QLatin1String("phase")).toVariant();
    if (!m_filled) {
        m_filled = true;
        // All four names are tried whatever the kind of room, and an unreadable date is left out
        // of m_dates. A public room's rows and save use its own shorter list, so nomination dates
        // stored here do not reach them.
        for (const QString &name : timeline_rules::dateNames(false)) {
            const auto date = timeline_rules::readRoomDate(room.value(timeline_rules::roomField(name)));
            if (date)
                m_dates.insert(name, *date);
        }
        emit datesChanged();
    }
    emit loaded();
}

void TimelineScreen::showDates()
{
    QList<QVariantMap> out;
    const QString lang = state()->lang();
    for (const QString &name : timeline_rules::dateNames(publicRoom())) {
        const QDateTime date = m_dates.value(name);
        // The shown text is made from the same webTime form that a save sends.
        out.append({{QStringLiteral("name"), name},
                    {QStringLiteral("label"), state()->t(timeline_rules::labelKey(name))},
                    {QStringLiteral("opens"), timeline_rules::opensPeriod(name)},
                    {QStringLiteral("set"), date.isValid()},
                    {QStringLiteral("when"), date.isValid() ? formats::dateTime(lang, date_pick::webTime(date))
                                                            : state()->t(QStringLiteral("not_set"))}});
    }
    m_rows->setRows(out);
}

QVariant TimelineScreen::dateOf(const QString &name) const
{
    const QDateTime date = m_dates.value(name);
    // An empty QVariant means not set; wrapping the invalid QDateTime would hand QML a date object
    // instead.
    return date.isValid() ? QVariant(date) : QVariant();
}

void TimelineScreen::setDate(const QString &name, const QVariant &moment)
{
    const QDateTime date = moment.toDateTime();
    // Checked against the full list of four, so an unknown name cannot add an entry to m_dates.
    if (!date.isValid() || !timeline_rules::dateNames(false).contains(name))
        return;
    // The picker answers a local time; seconds are never sent.
    const QDateTime local = date.toLocalTime();
    // Rebuilt from hour and minute, which drops seconds and milliseconds: 14:05:37 is kept as
    // 14:05:00.
    m_dates.insert(name, QDateTime(local.date(), QTime(local.time().hour(), local.time().minute())));
    emit datesChanged();
}

void TimelineScreen::save()
{
    saveNow();
}

QCoro::Task<bool> TimelineScreen::saveNow()
{
    // A second save during a running one ends with false and shows no message.
    if (busy())
        co_return false;
    // Read once, so that the check for missing dates and the post agree on the kind of room.
    const bool isPublic = publicRoom();
    if (!timeline_rules::missing(isPublic, m_dates).isEmpty()) {
        toast(state()->t(QStringLiteral("fill_all_dates")), false);
        co_return false;
    }
    // The post is complete before the first wait, so a date picked while the save is running does
    // not change what is sent.
    const timeline_rules::Write write = timeline_rules::save(isPublic, organizer_kit::dir(*state()), m_csrf, m_dates);
    // The session outlives the screen: a save that succeeded after the page went still refreshes it.
    AppState *session = state();
    const Saver::Write run = [this, write] { return send(write); };
    const bool saved = co_await m_saver->save(run);
    if (saved)
        session->refreshInBackground();
    co_return saved;
}

// Takes the write by value so that the coroutine frame owns the path and fields until the request
// ends; a reference could dangle across the wait.
QCoro::Task<QString> TimelineScreen::send(timeline_rules::Write write)
{
    co_return co_await state()->api().page(write.path, write.fields);
}
