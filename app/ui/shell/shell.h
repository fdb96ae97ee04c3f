#pragma once

#include "ui/common/screen.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace app_links {
struct Link;
}

// The five-tab shell: the selected tab, the tab bar's and side bar's entries, which screen the account's
// own tab shows, and the identity text whose change starts the tab stacks over.
class Shell : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    // Whether the shell is on screen: only then does it answer tab requests.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY identityChanged)
    // Grows whenever the identity text changes.
    Q_PROPERTY(int generation READ generation NOTIFY identityChanged)
    Q_PROPERTY(OwnScreen ownScreen READ ownScreen NOTIFY accountChanged)
    // "type:id": a new own screen is made whenever it changes.
    Q_PROPERTY(QString ownKey READ ownKey NOTIFY accountChanged)
    Q_PROPERTY(QString awardId READ awardId NOTIFY accountChanged)
    Q_PROPERTY(QVariantList narrowTabs READ narrowTabs NOTIFY accountChanged)
    Q_PROPERTY(QVariantList wideTabs READ wideTabs NOTIFY accountChanged)
    // The signed-in account's name for the side bar; "" for a guest or an account without a name.
    Q_PROPERTY(QString accountName READ accountName NOTIFY accountChanged)
    Q_PROPERTY(QString siteHost READ siteHost NOTIFY accountChanged)

public:
    enum OwnScreen {
        Organizer, // the organizer's dashboard
        AwardPage, // a voter of a public room: that award's page
        Ballot,    // a member of a private room
        SuperAdmin,
        Guest, // a guest, or an account of a type the program does not know
    };
    Q_ENUM(OwnScreen)

    static constexpr int tabCount = 5;

    using Screen::Screen;

    int current() const { return m_current; }
    void setCurrent(int tab);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    QString identity() const;
    int generation() const { return m_generation; }
    OwnScreen ownScreen() const;
    QString ownKey() const;
    QString awardId() const;
    QVariantList narrowTabs() const { return tabs(false); }
    QVariantList wideTabs() const { return tabs(true); }
    QString accountName() const;
    QString siteHost() const;

    // A tap on a side-bar row: another tab is selected; the selected one goes back to its first screen.
    Q_INVOKABLE void sideBarTapped(int tab);

    // Opens the link handed to the program, if there is one and the shell is shown: an award's or a
    // nominee's link asks the service what the code belongs to, then asks the view for the award page
    // (`awardAsked`); a room's link asks it for the vote tab's code lookup (`roomAsked`). A link that opens
    // nothing is toasted. The view calls it once it is built, and on `linkWaiting`.
    Q_INVOKABLE void takeLink();
    // The nominee with that code in an award answer: {category, nominee}, or an empty map.
    Q_INVOKABLE QVariantMap nomineeIn(const QVariantMap &award, const QString &code) const;
    // Closes every open popup that the pages under `stack` opened (a link's vote sheet, before the next
    // link replaces it).
    Q_INVOKABLE void closePopups(QObject *stack) const;

signals:
    void currentChanged();
    void shownChanged();
    void identityChanged();
    void accountChanged();
    // The wide layout's stack of `tab` should go back to its first screen.
    void backToFirst(int tab);
    // A link waits to be opened (see takeLink).
    void linkWaiting();
    // Open the award's page on the awards tab; with a nominee's code, that nominee's vote sheet over it.
    void awardAsked(const QString &awardId, const QString &nominee);
    // Look the code up as the vote tab's code box does, on the vote tab.
    void roomAsked(const QString &code);

protected:
    void start() override;

private:
    QVariantList tabs(bool wide) const;
    void takeTabRequest();
    void sessionChanged();
    QCoro::Task<> lookUp(app_links::Link link);

    int m_current = 0;
    bool m_shown = false;
    QString m_identity;
    int m_generation = 0;
    // Only the latest link's look-up may open a page.
    int m_linkGeneration = 0;
};
