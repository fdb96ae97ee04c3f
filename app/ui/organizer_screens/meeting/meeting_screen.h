#pragma once

#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"

#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The chair's control of the room's general meeting: the start form and the past meetings' minutes while
// none runs; while one runs, the quorum, the motion on the floor and the list of motions, polled every
// few seconds. The attendance and proxy screens it opens write through its one meeting action (`act`)
// and show its answer, so a mark or a proxy is posted here and every screen shows the state after it.
//
// Every action keeps the screen busy until the meeting was loaded again after it (the saver settles):
// a control freed after an action never acts on the state from before it (no second start, no second
// open or close of the same motion). A poll sent before an action cannot paint over the state after it:
// polls wait while an action runs, and only the latest load's answer is taken.
class MeetingScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // A meeting runs: the live view, else the start view.
    Q_PROPERTY(bool live READ live NOTIFY changed)
    // What the live and start views show (see `take`).
    Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
    // The motions in order: {id, number, title, state ("draft", "open", "passed", "failed"), twoThirds}.
    Q_PROPERTY(MapListModel *motions READ motions CONSTANT)
    // The past meetings: {id, title, startedAt, present, total}.
    Q_PROPERTY(QVariantList past READ past NOTIFY changed)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)
    // The last answer as it came, for the hall's window (Presenter), which follows this screen.
    Q_PROPERTY(QJsonObject answer READ answer NOTIFY changed)

public:
    static constexpr int defaultPollMs = 5000;
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    bool busy() const { return m_saver && m_saver->busy(); }
    bool live() const;
    QVariantMap view() const { return m_view; }
    MapListModel *motions() const { return m_motions; }
    QVariantList past() const { return m_past; }
    int pollInterval() const { return m_loader->pollInterval(); }
    void setPollInterval(int ms);
    // The last answer of the service's "meeting" (empty before the first).
    QJsonObject answer() const { return m_answer; }

    // The one meeting action: posts `fields` (a "do" and its fields) with the form token to the meeting
    // page. False at once, with nothing sent, while another action runs; otherwise true when the service
    // took it. The service's answer or refusal is toasted, and it answers once the meeting was loaded
    // again (the screen stays busy until then).
    QCoro::Task<bool> act(Params fields);

    // The start form's quorum value for a type ("percent" or "count").
    Q_INVOKABLE QString quorumDefault(const QString &type) const;
    // The actions of the page, each after its question was answered.
    Q_INVOKABLE void start(const QString &title, const QString &quorumType, const QString &quorumValue,
                           const QString &proxyMax);
    // Nothing is sent for an empty title.
    Q_INVOKABLE void addMotion(const QString &title, const QString &details, const QString &majority);
    Q_INVOKABLE void openMotion(const QString &id);
    Q_INVOKABLE void closeMotion(const QString &id, const QString &yes, const QString &no, const QString &abstain);
    Q_INVOKABLE void deleteMotion(const QString &id);
    Q_INVOKABLE void end();
    // The title of a motion of the list ("" when it is not there).
    Q_INVOKABLE QString motionTitle(const QString &id) const;
    // The keyboard's way through the agenda: the first draft motion, and the motion being voted on
    // ("" when there is none).
    Q_INVOKABLE QString nextDraft() const;
    Q_INVOKABLE QString openMotionId() const;
    // Opens a past meeting's minutes in the browser, signed in.
    Q_INVOKABLE void minutes(const QString &meetingId);
    // The message to the members with the join link, through the send-text link.
    Q_INVOKABLE void share();
    Q_INVOKABLE QString shareText() const;

    QCoro::Task<bool> addMotionNow(QString title, QString details, QString majority);

signals:
    void busyChanged();
    void changed();
    void pollIntervalChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    QCoro::Task<QString> send(Params fields);
    void take();

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    MapListModel *m_motions = nullptr;
    QJsonObject m_answer;
    QVariantMap m_view;
    QVariantList m_past;
};
