#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The dashboard's tools, in the service's order, as the tools grid shows them.
class ToolList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the dashboard fills it")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Tool
    {
        QString key;
        QString label; // on two lines
        QString icon;
        QString page;
        bool operator==(const Tool &) const = default;
    };
    enum Role { KeyRole = Qt::UserRole + 1, LabelRole, IconRole, PageRole };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return int(m_tools.size()); }
    const Tool &at(int row) const { return m_tools.at(row); }
    // Shows these tools; the same list again changes nothing (so a reload keeps the keyboard focus).
    void setTools(const QList<Tool> &tools);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Tool> m_tools;
};
