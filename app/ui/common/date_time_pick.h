#pragma once

#include "ui/common/date_pick.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the date-and-time picker shows and where its keys move it: the selected day on its month's sheet,
// then the hour and minutes. The picker dialog (DateTimePicker.qml) only draws this.
class DateTimePick : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString lang READ lang WRITE setLang NOTIFY langChanged)
    Q_PROPERTY(QString selected READ selectedText NOTIFY changed)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QStringList weekdays READ weekdays NOTIFY changed)
    // The 42 days of the sheet: {iso, day, inMonth, enabled, selected, today, name}.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(bool canPrevMonth READ canPrevMonth NOTIFY changed)
    Q_PROPERTY(bool canNextMonth READ canNextMonth NOTIFY changed)
    Q_PROPERTY(int hour READ hour NOTIFY changed)
    Q_PROPERTY(int minute READ minute NOTIFY changed)

public:
    explicit DateTimePick(QObject *parent = nullptr);

    QString lang() const { return m_lang; }
    void setLang(const QString &lang);

    QDate selectedDate() const { return m_selected; }
    QString selectedText() const { return m_selected.toString(Qt::ISODate); }
    QString selectedName() const;
    QString monthTitle() const;
    QStringList weekdays() const;
    QVariantList cells() const;
    bool canPrevMonth() const;
    bool canNextMonth() const;
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }

    // Starts over at `start` (a date-time, or nothing for the next whole hour) with the range of `now`.
    void begin(const std::optional<QDateTime> &start, const QDateTime &now);
    // The same from QML: `start` is a date, an ISO text, or null.
    Q_INVOKABLE void begin(const QVariant &start);

    Q_INVOKABLE void moveDays(int days);
    Q_INVOKABLE void moveMonths(int months);
    // Selects a day of the sheet ("2026-03-05"); a day outside the range is refused.
    Q_INVOKABLE bool select(const QString &iso);

    Q_INVOKABLE void stepHour(int step);
    Q_INVOKABLE void stepMinute(int step);
    // A digit typed into the hour or minutes field; typing starts over once the field lost the focus.
    Q_INVOKABLE void typeHour(int digit);
    Q_INVOKABLE void typeMinute(int digit);
    Q_INVOKABLE void endTyping();

    // The picked day at the picked time, seconds zero.
    QDateTime picked() const;
    Q_INVOKABLE QDateTime result() const { return picked(); }

signals:
    void langChanged();
    void changed();

private:
    QString m_lang = QStringLiteral("sw");
    date_pick::Range m_range;
    QDate m_today;
    QDate m_selected;
    int m_hour = 0;
    int m_minute = 0;
    int m_typedHour = -1;
    int m_typedMinute = -1;
};
