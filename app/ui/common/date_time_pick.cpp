/*
 * Keeps the picker's state (day, hour, minute and the digits typed so far) and leaves the
 * calculations to date_pick. The sheet has no month of its own: it is the month of the selected
 * day, so moving the selection also turns the page. Changes to the day or time emit changed(), on
 * which the view reads the derived values again. begin() sets the range that the later moves are
 * held to, and the constructor calls it so that there is a valid state from the start.
 */
#include "ui/common/date_time_pick.h"

#include "ui/common/formats.h"

DateTimePick::DateTimePick(QObject *parent)
    : QObject(parent)
{
    begin(std::nullopt, QDateTime::currentDateTime());
}

void DateTimePick::setLang(const QString &lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    emit langChanged();
    // The month title, day names and column heads depend on the language but notify through
    // changed().
    emit changed();
}

QString DateTimePick::selectedName() const
{
    return date_pick::dayName(m_lang, m_selected);
}

QString DateTimePick::monthTitle() const
{
    return date_pick::monthTitle(m_lang, m_selected.year(), m_selected.month());
}

QStringList DateTimePick::weekdays() const
{
    return date_pick::weekdayHeads(m_lang);
}

QVariantList DateTimePick::cells() const
{
    QVariantList out;
    for (const QDate &day : date_pick::monthCells(m_selected.year(), m_selected.month())) {
        out.append(QVariantMap{
            {QStringLiteral("iso"), day.toString(Qt::ISODate)},
            {QStringLiteral("day"), day.day()},
            {QStringLiteral("inMonth"), day.month() == m_selected.month()},
            {QStringLiteral("enabled"), day >= m_range.first && day <= m_range.last},
            {QStringLiteral("selected"), day == m_selected},
            {QStringLiteral("today"), day == m_today},
            {QStringLiteral("name"), date_pick::dayName(m_lang, day)},
        });
    }
    return out;
}

bool DateTimePick::canPrevMonth() const
{
    // addMonths may shorten the day, which does not matter here, as monthInRange uses only the
    // year and month.
    return date_pick::monthInRange(m_selected.addMonths(-1), m_range);
}

bool DateTimePick::canNextMonth() const
{
    return date_pick::monthInRange(m_selected.addMonths(1), m_range);
}

void DateTimePick::begin(const std::optional<QDateTime> &start, const QDateTime &now)
{
    const QDateTime from = date_pick::startValue(now, start);
    m_today = now.date();
    m_range = date_pick::range(m_today);
    // The range comes from `now`, not from `start`. Only the day is moved into it; the hour and
    // minute of `start` stay as they are.
    m_selected = date_pick::clamp(from.date(), m_range);
    m_hour = from.time().hour();
    m_minute = from.time().minute();
    m_typedHour = m_typedMinute = -1;
    emit changed();
}

void DateTimePick::begin(const QVariant &start)
{
    // A value of another type, null included, leaves this empty, and startValue then picks the
    // next whole hour.
    std::optional<QDateTime> value;
    if (start.typeId() == QMetaType::QDateTime)
        value = start.toDateTime().toLocalTime();
    else if (start.typeId() == QMetaType::QString)
        value = formats::parseDateTime(start);
    begin(value, QDateTime::currentDateTime());
}

void DateTimePick::moveDays(int days)
{
    m_selected = date_pick::moveDays(m_selected, days, m_range);
    emit changed();
}

void DateTimePick::moveMonths(int months)
{
    m_selected = date_pick::moveMonths(m_selected, months, m_range);
    emit changed();
}

bool DateTimePick::select(const QString &iso)
{
    const QDate day = QDate::fromString(iso, Qt::ISODate);
    if (!day.isValid() || day < m_range.first || day > m_range.last)
        return false;
    m_selected = day;
    emit changed();
    return true;
}

void DateTimePick::stepHour(int step)
{
    m_hour = date_pick::wrap(m_hour, step, 24);
    // Stepping ends the typed number: after typing 1 and stepping to 2, the digit 3 gives 3, not
    // 13. The wrap from 23 to 0 leaves the day alone.
    m_typedHour = -1;
    emit changed();
}

void DateTimePick::stepMinute(int step)
{
    m_minute = date_pick::wrap(m_minute, step, 60);
    m_typedMinute = -1;
    emit changed();
}

void DateTimePick::typeHour(int digit)
{
    // The field shows the number while it is being typed: 1 then 4 sets the hour to 1, then 14.
    m_hour = m_typedHour = date_pick::typeDigit(m_typedHour, digit, 24);
    emit changed();
}

void DateTimePick::typeMinute(int digit)
{
    m_minute = m_typedMinute = date_pick::typeDigit(m_typedMinute, digit, 60);
    emit changed();
}

void DateTimePick::endTyping()
{
    // The hour and minute keep their values, so there is nothing to announce with changed().
    m_typedHour = m_typedMinute = -1;
}

QDateTime DateTimePick::picked() const
{
    return QDateTime(m_selected, QTime(m_hour, m_minute));
}
