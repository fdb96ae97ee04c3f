/*
 * Serves the tools to QML as a flat model that is read through named roles. The list is replaced
 * as a whole inside a model reset, which makes attached views read their rows again.
 */
#include "ui/organizer_screens/tool_list.h"

void ToolList::setTools(const QList<Tool> &tools)
{
    if (tools == m_tools)
        return;
    // Compared before the assignment below, after which the old size is lost.
    const bool counted = tools.size() != m_tools.size();
    beginResetModel();
    m_tools = tools;
    endResetModel();
    if (counted)
        emit countChanged();
}

int ToolList::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : int(m_tools.size());
}

QVariant ToolList::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tool &tool = m_tools.at(index.row());
    switch (role) {
    case KeyRole:
        return tool.key;
    case LabelRole:
        return tool.label;
    case IconRole:
        return tool.icon;
    case PageRole:
        return tool.page;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolList::roleNames() const
{
    return {{KeyRole, "key"}, {LabelRole, "label"}, {IconRole, "icon"}, {PageRole, "page"}};
}
