#pragma once

#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"

#include <QJsonObject>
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
    // The meeting's loading frame; every poll is one of its reloads, so only the latest answer is shown.
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // What the page shows, worked out from the last answer (see `view`).
    Q_PROPERTY(QVariantMap view READ view NOTIFY changed)
    // The vote waiting for the member's consent: {title, text}; undefined when none.
    Q_PROPERTY(QVariant pending READ pendingValue NOTIFY pendingChanged)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)

public:
    static constexpr int defaultPollMs = 4000;

    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    // The last meeting answer was loaded (there is something to show).
    bool hasData() const { return m_data.has_value(); }
    std::optional<QJsonObject> data() const { return m_data; }
    // The message of the failed load while nothing is shown.
    std::optional<QString> error() const;
    // The first load, or a retry after it failed, is running.
    bool loading() const;
    bool busy() const { return m_saver && m_saver->busy(); }
    QVariantMap view() const { return m_view; }
    int pollInterval() const { return m_loader->pollInterval(); }
    void setPollInterval(int ms) { m_loader->setPollInterval(ms); }
    bool polling() const { return m_loader->polling(); }

    // Loads the meeting again; what is shown stays when it fails.
    Q_INVOKABLE void reload();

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

    QCoro::Task<QVariant> fetch();
    QCoro::Task<QString> send(Params fields);
    void loaded();
    void tellNews();
    void rebuild();
    QVariantMap motionView(const QJsonObject &motion, bool present) const;
    bool canVote() const;
    QVariant pendingValue() const;
    void setPending(std::optional<Pending> pending);

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    std::optional<QJsonObject> m_data;
    QVariantMap m_view;
    std::optional<Pending> m_pending;
    // The first answer was looked at: what it shows is not news.
    bool m_followed = false;
};
