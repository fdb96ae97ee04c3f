#pragma once

#include "ui/common/screen.h"
#include "ui/organizer_screens/tool_list.h"

#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class Loader;

// The organizer's dashboard: the room with its code, phase and voting dates, six counters and the tools
// the service gives the organizer. A tool opens the program's own screen for it when there is one, else
// its page on the service's site; either way the dashboard loads again once the organizer is back. The
// "live" tool shows the TV sheet instead. Without a room the dashboard offers to create one.
class OrganizerHome : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY dashboardChanged)
    // kindIcon, kindLabel, name, codeLine, votingLine ("" for none), canShare.
    Q_PROPERTY(QVariantMap room READ room NOTIFY dashboardChanged)
    // [{label, value}] in their order, the values written out.
    Q_PROPERTY(QVariantList counters READ counters NOTIFY dashboardChanged)
    Q_PROPERTY(ToolList *tools READ tools CONSTANT)
    Q_PROPERTY(double counterRowHeight READ counterRowHeight CONSTANT)
    Q_PROPERTY(double toolRowHeight READ toolRowHeight CONSTANT)

public:
    explicit OrganizerHome(QObject *parent = nullptr);

    Loader *loader() const { return m_loader; }
    bool hasRoom() const { return m_hasRoom; }
    QVariantMap room() const { return m_room; }
    QVariantList counters() const { return m_counters; }
    ToolList *tools() const { return m_tools; }
    double counterRowHeight() const;
    double toolRowHeight() const;

    // What the hall's window shows for the room (organizer_rules::presentation).
    Q_INVOKABLE QVariantMap presentation() const;
    Q_INVOKABLE int counterColumns(double width) const;
    Q_INVOKABLE int toolColumns(double width) const;

    // Loads the dashboard again, keeping what it shows meanwhile.
    Q_INVOKABLE void reload();

    // Opens the tool at `row`. A tool that is a page of the site is opened here (signed in; the dashboard
    // loads again after it); for the others the page is told what to do: {kind: "live", tv: {liveLink,
    // roomName, publicRoom, page}} shows the TV sheet, {kind: "screen", route} pushes that route's page
    // (hand it to `Screen::reloadWhenClosed`), {kind: "web"} was done here.
    Q_INVOKABLE QVariantMap open(int row);
    // The TV sheet's actions: the live page opened signed in (nothing reloads), the live link copied or
    // sent through WhatsApp.
    Q_INVOKABLE void openLive();
    Q_INVOKABLE void copyLiveLink();
    Q_INVOKABLE void shareLiveLink();
    // The room card's share button: the room's name and link through WhatsApp.
    Q_INVOKABLE void share();

signals:
    void dashboardChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void loaded();

    Loader *m_loader = nullptr;
    ToolList *m_tools;
    QJsonObject m_answer;
    bool m_hasRoom = false;
    QVariantMap m_room;
    QVariantList m_counters;
    QString m_livePage;
};
