#pragma once

#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/organizer_screens/timeline/timeline_rules.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// When the room's nominations (a members' election only) and its voting open and close. The first load
// fills the dates; the organizer picks each one, and a save sends them all at once. Loads after the first
// bring the form token and the room's name and phase but keep the dates as edited, so a refresh never
// throws away a date picked and not saved yet.
class TimelineScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool publicRoom READ publicRoom CONSTANT)
    Q_PROPERTY(QString roomName READ roomName NOTIFY loaded)
    Q_PROPERTY(QVariant phase READ phase NOTIFY loaded)
    // The room kind's dates in order: {name, label, opens, set, when} ("when": the date shown, or
    // `not_set`). A picked date changes its row in place, so the card keeps the keyboard focus.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    bool busy() const { return m_saver && m_saver->busy(); }
    bool publicRoom() const;
    QString roomName() const { return m_roomName; }
    QVariant phase() const { return m_phase; }
    MapListModel *rows() const { return m_rows; }
    const timeline_rules::Dates &dates() const { return m_dates; }

    // A date as the picker starts from it (null when not set).
    Q_INVOKABLE QVariant dateOf(const QString &name) const;
    // A date picked; a null or invalid one changes nothing. Nothing is sent until `save`.
    Q_INVOKABLE void setDate(const QString &name, const QVariant &moment);
    Q_INVOKABLE void save();
    // Refused with `fill_all_dates` while a date is not set; after a save that succeeded the session is
    // read again quietly, so the rest of the program sees the new dates.
    QCoro::Task<bool> saveNow();

signals:
    void busyChanged();
    void loaded();
    void datesChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    QCoro::Task<QString> send(timeline_rules::Write write);
    void take();
    void showDates();

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    MapListModel *m_rows = nullptr;
    timeline_rules::Dates m_dates;
    bool m_filled = false;
    QString m_csrf;
    QString m_roomName;
    QVariant m_phase;
};
