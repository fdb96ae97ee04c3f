#pragma once

#include "ui/common/screen.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class Loader;

// The first tab, seen by everybody: what is open for voting right now across the service (public awards
// and public decisions), loaded with the action "home".
class HomeScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader NOTIFY loaderChanged)
    // The open items in the service's order; empty until loaded and when the answer has none.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    QVariantList items() const { return m_items; }

    // The open items of a "home" answer: its `voting_now` objects, anything else left out.
    static QVariantList votingNow(const QJsonObject &answer);

signals:
    void loaderChanged();
    void itemsChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void takeResult();

    Loader *m_loader = nullptr;
    // The items shown; replaced only when a load brings different ones, so that the cards are not made
    // anew each time the frame's state changes (a reload starting, a reload bringing the same list).
    QVariantList m_items;
};
