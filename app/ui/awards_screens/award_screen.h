#pragma once

#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/screen.h"

#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// One award: its header, its categories with their nominees, sharing its link, and the start of a
// vote (the vote sheet) or a poster. After a confirmed vote it shows the service's confirmation for
// 8 seconds with an offer to make an "I voted" poster, and loads the award again.
//
// The page is one list of rows, so that an award with many nominees makes only the cards in sight:
// the header ({kind: "head"} and what `header` gives), then per category its title ({kind: "category",
// title, empty}) and its nominees in rows of `columns` cards ({kind: "nominees", category {id, name},
// canVote, cells [{id, nominee, votesText}]}). A reload updates the rows in place.
class AwardScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString awardId READ awardId WRITE setAwardId NOTIFY awardIdChanged)
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    // Nominee cards side by side, as many as the page's width holds.
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY noticeChanged)
    // How long the notice stays, in milliseconds.
    Q_PROPERTY(int noticeMs READ noticeMs WRITE setNoticeMs NOTIFY noticeMsChanged)

public:
    static constexpr int defaultNoticeMs = 8000;

    explicit AwardScreen(QObject *parent = nullptr);

    QString awardId() const { return m_awardId; }
    void setAwardId(const QString &id);
    Loader *loader() const { return m_loader; }
    MapListModel *rows() const { return m_rows; }
    int columns() const { return m_columns; }
    void setColumns(int columns);
    QString notice() const { return m_notice; }
    bool noticeShown() const { return m_noticeShown; }
    int noticeMs() const { return m_noticeTimer.interval(); }
    void setNoticeMs(int ms);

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
    void columnsChanged();
    void noticeChanged();
    void noticeMsChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    // Brings the rows up to the shown award.
    void updateRows();

    QString m_awardId;
    Loader *m_loader = nullptr;
    MapListModel *m_rows = nullptr;
    int m_columns = 1;
    QString m_notice;
    bool m_noticeShown = false;
    QTimer m_noticeTimer;
    QVariantMap m_votedPoster;
};
