#pragma once

#include "ui/common/loader.h"
#include "ui/common/screen.h"

#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// One award: its header, its categories with their nominees, sharing its link, and the start of a
// vote (the vote sheet) or a poster. After a confirmed vote it shows the service's confirmation for
// 8 seconds with an offer to make an "I voted" poster, and loads the award again.
class AwardScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString awardId READ awardId WRITE setAwardId NOTIFY awardIdChanged)
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY noticeChanged)

public:
    static constexpr int noticeMs = 8000;

    explicit AwardScreen(QObject *parent = nullptr);

    QString awardId() const { return m_awardId; }
    void setAwardId(const QString &id);
    Loader *loader() const { return m_loader; }
    QString notice() const { return m_notice; }
    bool noticeShown() const { return m_noticeShown; }

    // What the header shows: {name, organization, logo, phase, codeText, dateLine ("" for none),
    // liveResultsOff}.
    Q_INVOKABLE QVariantMap header(const QVariantMap &award) const;
    Q_INVOKABLE bool canVote(const QVariantMap &award) const;
    // "120 votes", or "" while the service hides the votes.
    Q_INVOKABLE QString votesText(const QVariantMap &nominee) const;
    // Shares the award's name and link through WhatsApp.
    Q_INVOKABLE void share(const QVariantMap &award) const;
    // The values a poster page is opened with (see poster::args).
    Q_INVOKABLE QVariantMap posterArgs(const QVariantMap &award, const QString &category, const QString &kind,
                                       const QVariantMap &nominee) const;

    // The vote sheet closed: with the service's text after a confirmed vote, with nothing otherwise.
    Q_INVOKABLE void voteEnded(const QVariant &result, const QVariantMap &award, const QString &category,
                               const QVariantMap &nominee);
    // The "I voted" poster for the last confirmed vote; it points at the award, not at the nominee.
    Q_INVOKABLE QVariantMap votedPosterArgs() const { return m_votedPoster; }
    Q_INVOKABLE void hideNotice();

signals:
    void awardIdChanged();
    void noticeChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();

    QString m_awardId;
    Loader *m_loader = nullptr;
    QString m_notice;
    bool m_noticeShown = false;
    QTimer m_noticeTimer;
    QVariantMap m_votedPoster;
};
