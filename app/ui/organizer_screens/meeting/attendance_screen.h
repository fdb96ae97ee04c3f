#pragma once

#include "ui/common/map_list_model.h"
#include "ui/common/screen.h"
#include "ui/common/search_query.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The roll call of a running meeting: the members not here yet and those present, a search over the
// shown list, and a mark (or its taking back) per member. It shows the meeting screen's answer and marks
// through its action, so the lists follow the meeting screen's polls as well as the marks made here.
//
// One mark at a time: while one is sent the other members' buttons are disabled and the member's card
// shows a ring until the meeting was loaded again; a mark the service refused is toasted and the card
// shows the service's state, never the mark as done.
class AttendanceScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The meeting control that opened the page: its answer, its action.
    Q_PROPERTY(MeetingScreen *meeting READ meeting WRITE setMeeting NOTIFY meetingChanged)
    Q_PROPERTY(bool showPresent READ showPresent WRITE setShowPresent NOTIFY changed)
    // The search field's text; every change filters the shown list at once (nothing is loaded).
    Q_PROPERTY(SearchQuery *search READ search CONSTANT)
    // The members of the chosen list that match the search: {id, name, phone, present, pending}.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int absentCount READ absentCount NOTIFY changed)
    Q_PROPERTY(int presentCount READ presentCount NOTIFY changed)
    Q_PROPERTY(QString quorumLine READ quorumLine NOTIFY changed)
    Q_PROPERTY(bool quorumMet READ quorumMet NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canExport READ canExport NOTIFY changed)

public:
    using Screen::Screen;

    MeetingScreen *meeting() const { return m_meeting; }
    void setMeeting(MeetingScreen *meeting);
    bool showPresent() const { return m_showPresent; }
    void setShowPresent(bool present);
    SearchQuery *search() const { return m_searchQuery; }
    MapListModel *rows() const { return m_rows; }
    int absentCount() const { return int(m_absent.size()); }
    int presentCount() const { return int(m_present.size()); }
    QString quorumLine() const;
    bool quorumMet() const;
    bool busy() const { return !m_pending.isEmpty() || (m_meeting && m_meeting->busy()); }
    bool canExport() const;
    // The data shown: the meeting's answer as last taken.
    QJsonObject data() const { return m_data; }

    // Marks the member present (true) or takes the mark back (false).
    Q_INVOKABLE void mark(const QString &memberId, bool present);
    QCoro::Task<bool> markNow(qint64 memberId, bool present);
    // Saves the attendance as a spreadsheet file: every member, present or absent, and by whose proxy.
    Q_INVOKABLE void exportList();

signals:
    void meetingChanged();
    void changed();
    void busyChanged();

protected:
    void start() override;
    void ready() override;

private:
    // The meeting's answer, when it has a running meeting (an ended one leaves the lists as they were).
    void takeFrom(const QJsonObject &answer);
    void rebuild();

    QPointer<MeetingScreen> m_meeting;
    MapListModel *m_rows = nullptr;
    QJsonObject m_data;
    QList<QJsonObject> m_absent;
    QList<QJsonObject> m_present;
    bool m_showPresent = false;
    SearchQuery *m_searchQuery = nullptr;
    QString m_search; // the field's text, trimmed
    QSet<qint64> m_pending;
};
