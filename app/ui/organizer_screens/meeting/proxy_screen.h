#pragma once

#include "ui/common/map_list_model.h"
#include "ui/common/screen.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The proxies of a running meeting: how many one present member may hold, who votes for whom, adding
// and removing. It shows the meeting screen's answer and writes through its action.
class ProxyScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MeetingScreen *meeting READ meeting WRITE setMeeting NOTIFY meetingChanged)
    // The limit as the drop-down shows it (0..5); 0 switches proxies off.
    Q_PROPERTY(int limit READ limit NOTIFY changed)
    // The proxies: {id (the giver's), giver, holder, holderPresent}.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Screen::Screen;

    MeetingScreen *meeting() const { return m_meeting; }
    void setMeeting(MeetingScreen *meeting);
    int limit() const;
    MapListModel *rows() const { return m_rows; }
    bool busy() const { return m_running || (m_meeting && m_meeting->busy()); }
    QJsonObject data() const { return m_data; }

    // Who the picker offers: {id, name}. Empty lists mean nothing can be added (`pr_need_both`).
    Q_INVOKABLE QVariantList givers() const;
    Q_INVOKABLE QVariantList holders() const;
    // True when a proxy can be added now; otherwise the reason is toasted.
    Q_INVOKABLE bool canAdd();
    // A limit equal to the one in force sends nothing.
    Q_INVOKABLE void setLimit(int limit);
    Q_INVOKABLE void add(const QString &giverId, const QString &holderId);
    Q_INVOKABLE void remove(const QString &giverId);

    QCoro::Task<bool> setLimitNow(int limit);
    QCoro::Task<bool> addNow(QString giverId, QString holderId);
    QCoro::Task<bool> removeNow(qint64 giverId);

signals:
    void meetingChanged();
    void changed();
    void busyChanged();

protected:
    void start() override;
    void ready() override;

private:
    void takeFrom(const QJsonObject &answer);
    QCoro::Task<bool> run(Params fields);

    QPointer<MeetingScreen> m_meeting;
    MapListModel *m_rows = nullptr;
    QJsonObject m_data;
    bool m_running = false;
};
