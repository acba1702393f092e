#ifndef ZORVA_ROLEADD_H
#define ZORVA_ROLEADD_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class Ui_RoleAdd;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace rolemanget_ui {
class rolemanget;
}

namespace RoleAdd_ui {

// The dialog in which a role is added or changed: its name and the tree of
// every menu right of the company, ticked for the rights the role holds.
// Adding, it is shown by its opener; changing, it shows itself once the
// role's rights are ticked. A closed dialog deletes itself.
class RoleAdd : public gui::CBaseDialog
{
    Q_OBJECT
public:
    // An empty role id adds a role; the roles page that opens it is the parent.
    RoleAdd(QWidget* parent, const QString& roleName, const QString& roleId);
    ~RoleAdd() override;

signals:
    void closesearch();

public slots:
    void clickOK();
    void clickcancle();
    void treeItemChanged(QTreeWidgetItem* item, int column);

private slots:
    void recvMenus(const QByteArray& data);
    void recvMenusFailed();
    void recvRoleMenus(const QByteArray& data);
    void recvSaved(const QByteArray& data);
    void recvSaveFailed();

private:
    // Sets every ancestor of the item from its direct children: ticked when
    // all are, unticked when none is ticked or partly ticked, else partly.
    void updateParentCheckState(QTreeWidgetItem* item);
    void showMessage(const QString& text);
    // The modify dialog whose menus cannot be read is never shown: it goes.
    void giveUp();

    QTreeWidget* m_tree = nullptr;
    Ui_RoleAdd* ui = nullptr;
    Client::CHttpBase* m_client = nullptr;
    bool m_isAdd = true;
    QMap<QTreeWidgetItem*, QString> m_itemMenuIds;
    QHash<QString, QTreeWidgetItem*> m_menuItems;  // the same, by menu id
    QString m_roleId;
    rolemanget_ui::rolemanget* m_rolePage = nullptr;
    bool m_applyingRules = false;

    gui::RequestGate* m_menuGate = nullptr;
    gui::RequestGate* m_roleMenuGate = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
};

} // namespace RoleAdd_ui
} // namespace ZORVA

#endif
