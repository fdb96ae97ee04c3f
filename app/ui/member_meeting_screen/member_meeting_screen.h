#pragma once

#include "core/kelvora_api.h"
#include "ui/common/screen.h"

#include <QJsonObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

// The member's view of the room's live general meeting: check in, follow the quorum, and vote on the
// motion the chair opened, for oneself and for the members whose proxy one holds. It follows the chair by
// asking the service again every few seconds for as long as it exists.
class MemberMeetingScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The last meeting answer was loaded (there is something to show).
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    // The message of the last failed load that was not quiet; undefined after any successful load.
    Q_PROPERTY(QVariant error READ errorValue NOTIFY changed)
    // A load that is not quiet is running (first load, retry, pull-to-refresh).
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // What the page shows, worked out from the last answer (see `view`).
    Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
    // The vote waiting for the member's consent: {title, text}; undefined when none.
    Q_PROPERTY(QVariant pending READ pendingValue NOTIFY pendingChanged)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)

public:
    static constexpr int defaultPollMs = 4000;

    using Screen::Screen;

    bool hasData() const { return m_data.has_value(); }
    std::optional<QJsonObject> data() const { return m_data; }
    std::optional<QString> error() const { return m_error; }
    bool loading() const { return m_loading > 0; }
    bool busy() const { return m_busy; }
    QVariantMap view() const { return m_view; }
    int pollInterval() const { return m_poll.interval(); }
    void setPollInterval(int ms);
    bool polling() const { return m_poll.isActive(); }

    // Loads the meeting; a quiet load keeps whatever is shown when it fails.
    Q_INVOKABLE void load(bool quiet = false);
    QCoro::Task<> fetch(bool quiet);

    Q_INVOKABLE void checkIn();
    // Asks for consent to the member's own vote ("yes", "no" or "abstain"), or to a vote for the
    // represented member `memberId`. Nothing is asked when that vote cannot be cast now.
    Q_INVOKABLE void askVote(const QString &choice);
    Q_INVOKABLE void askProxyVote(const QString &memberId, const QString &choice);
    // The member's answer to the question asked: consent sends the vote, refusal drops it.
    Q_INVOKABLE void confirmVote();
    Q_INVOKABLE void cancelVote();

    // Sends the fields (without the form token) to the meeting form; nothing while a post is running.
    QCoro::Task<> post(Params fields);

signals:
    void changed();
    void pendingChanged();
    void pollIntervalChanged();

protected:
    void start() override;

private:
    struct Pending
    {
        Params fields;
        QString title;
        QString text;
    };

    void tick();
    void rebuild();
    QVariantMap motionView(const QJsonObject &motion, bool present) const;
    bool canVote() const;
    QVariant errorValue() const { return m_error ? QVariant(*m_error) : QVariant(); }
    QVariant pendingValue() const;
    void setPending(std::optional<Pending> pending);
    void toast(const QString &text, bool ok);

    std::optional<QJsonObject> m_data;
    std::optional<QString> m_error;
    int m_loading = 0;
    bool m_busy = false;
    QVariantMap m_view;
    std::optional<Pending> m_pending;
    QTimer m_poll;
};
