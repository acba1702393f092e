#include "roleadd.h"
#include "ui_roleadd.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/RoleManget/menutree.h"
#include "baseSet/rolemanget.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"

#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

namespace ZORVA {
namespace RoleAdd_ui {

namespace {
const char kInfoTitle[] = "信息提示";

// Every item below the given one takes its state.
void setSubtree(QTreeWidgetItem* item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        child->setCheckState(0, state);
        setSubtree(child, state);
    }
}
} // namespace

RoleAdd::RoleAdd(QWidget* parent, const QString& roleName, const QString& roleId)
    : gui::CBaseDialog(parent)
    , ui(new Ui_RoleAdd)
    , m_isAdd(roleId.isEmpty())
    , m_rolePage(qobject_cast<rolemanget_ui::rolemanget*>(parent))
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    setFixedSize(639, 483);
    setAttribute(Qt::WA_DeleteOnClose);
    m_tree = ui->treeWidget;
    m_tree->setHeaderLabels({QStringLiteral("权限信息")});
    for (QPushButton* button : {ui->pushButton, ui->pushButton_2}) {
        button->setFixedSize(55, 25);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }
    if (!m_isAdd) {
        m_roleId = roleId;
        ui->lineEdit->setText(roleName);
    }

    connect(ui->pushButton, &QPushButton::clicked, this, &RoleAdd::clickOK);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &RoleAdd::clickcancle);
    connect(m_tree, &QTreeWidget::itemChanged, this, &RoleAdd::treeItemChanged);

    m_client = new Client::CHttpBase(this);
    m_menuGate = new gui::RequestGate(m_client, QStringLiteral("findAllMenuBasUser"), gui::RequestGate::LatestOnly, this);
    m_roleMenuGate =
        new gui::RequestGate(m_client, QStringLiteral("findRoleInfoBasRole"), gui::RequestGate::LatestOnly, this);
    m_saveGate = new gui::RequestGate(m_client, QStringLiteral("saveRoleInfoBasRole"), gui::RequestGate::LatestOnly, this);
    connect(m_menuGate, &gui::RequestGate::replied, this, &RoleAdd::recvMenus);
    connect(m_menuGate, &gui::RequestGate::failed, this, &RoleAdd::recvMenusFailed);
    connect(m_roleMenuGate, &gui::RequestGate::replied, this, &RoleAdd::recvRoleMenus);
    // A role whose rights cannot be read is still shown, with nothing ticked.
    connect(m_roleMenuGate, &gui::RequestGate::failed, this, &QWidget::show);
    connect(m_saveGate, &gui::RequestGate::replied, this, &RoleAdd::recvSaved);
    connect(m_saveGate, &gui::RequestGate::failed, this, &RoleAdd::recvSaveFailed);

    m_menuGate->post(QString());
}

RoleAdd::~RoleAdd()
{
    delete ui;
}

void RoleAdd::showMessage(const QString& text)
{
    gui::showInformation(text, this);
}

void RoleAdd::recvMenus(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply)) {
        if (m_isAdd)
            return;
        // Changing, the dialog waits hidden for its menus: say why it never comes.
        QString message = gui::replyMessage(reply);
        if (message.isEmpty())
            message = QStringLiteral("读取菜单列表失败！");
        const QPointer<RoleAdd> alive(this);
        gui::CMessageBox box(QString::fromUtf8(kInfoTitle), gui::CMessageBox::plainText(message), 0, parentWidget());
        box.exec();
        if (alive)
            giveUp();
        return;
    }
    m_tree->setRootIsDecorated(true);
    m_itemMenuIds = baseSet::buildMenuTree(m_tree, gui::replyData(reply).value(QStringLiteral("ORDERLIST")).toArray(),
                                           baseSet::MenuTreeKind::Checkable);
    m_menuItems.clear();
    for (auto it = m_itemMenuIds.constBegin(); it != m_itemMenuIds.constEnd(); ++it)
        m_menuItems.insert(it.value(), it.key());
    if (!m_isAdd)
        m_roleMenuGate->post(Client::formBody({{QStringLiteral("roleId"), m_roleId}}));
}

void RoleAdd::recvMenusFailed()
{
    // The client has said what went wrong.
    if (!m_isAdd)
        giveUp();
}

void RoleAdd::giveUp()
{
    close();
}

void RoleAdd::recvRoleMenus(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (gui::replySucceeded(reply)) {
        const QJsonArray menus = gui::replyData(reply).value(QStringLiteral("ORDERLIST")).toArray();
        for (const QJsonValue& value : menus) {
            const QString id = value.toObject().value(QStringLiteral("MENUID")).toString();
            // Top menus take their state from their children.
            if (id.toInt() <= 11)
                continue;
            if (QTreeWidgetItem* item = m_menuItems.value(id))
                item->setCheckState(0, Qt::Checked);
        }
    }
    show();
}

void RoleAdd::treeItemChanged(QTreeWidgetItem* item, int)
{
    if (m_applyingRules || !item)
        return;
    const Qt::CheckState state = item->checkState(0);
    // Only the rules set a partial state.
    if (state == Qt::PartiallyChecked)
        return;
    m_applyingRules = true;
    setSubtree(item, state);
    updateParentCheckState(item);
    m_applyingRules = false;
}

void RoleAdd::updateParentCheckState(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* parent = item ? item->parent() : nullptr; parent; parent = parent->parent()) {
        int ticked = 0;
        int unticked = 0;
        for (int i = 0; i < parent->childCount(); ++i) {
            const Qt::CheckState childState = parent->child(i)->checkState(0);
            if (childState == Qt::Checked)
                ++ticked;
            else if (childState == Qt::Unchecked)
                ++unticked;
        }
        const Qt::CheckState state = ticked == parent->childCount()     ? Qt::Checked
                                     : unticked == parent->childCount() ? Qt::Unchecked
                                                                        : Qt::PartiallyChecked;
        if (parent->checkState(0) == state)
            break;
        parent->setCheckState(0, state);
    }
}

void RoleAdd::clickOK()
{
    const QString name = ui->lineEdit->text();
    if (name.isEmpty()) {
        showMessage(QStringLiteral("角色名称不能为空！"));
        return;
    }
    if (m_isAdd && m_rolePage && m_rolePage->isRoleNameExist(name)) {
        showMessage(QStringLiteral("角色名称已经存在！"));
        return;
    }
    QString menuIds;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (item->checkState(0) == Qt::Unchecked || !m_itemMenuIds.contains(item))
            continue;
        const QString id = m_itemMenuIds.value(item);
        if (!menuIds.isEmpty())
            menuIds += QLatin1Char(',');
        const int number = id.toInt();
        if (number >= 1 && number <= 10)
            menuIds += QStringLiteral("0,");
        menuIds += id;
    }
    if (menuIds.isEmpty()) {
        showMessage(QStringLiteral("请选择角色权限！"));
        return;
    }
    menuIds += QLatin1Char(',');
    Client::FormFields fields{{QStringLiteral("menuIds"), menuIds}, {QStringLiteral("roleName"), name}};
    if (!m_isAdd)
        fields.append({QStringLiteral("roleId"), m_roleId});
    // One press, one save: the button waits for the answer.
    ui->pushButton->setEnabled(false);
    m_saveGate->post(Client::formBody(fields));
}

void RoleAdd::recvSaved(const QByteArray& data)
{
    ui->pushButton->setEnabled(true);
    if (!gui::replySucceeded(gui::replyObject(data)))
        return;
    emit closesearch();
    close();
}

void RoleAdd::recvSaveFailed()
{
    ui->pushButton->setEnabled(true);
}

void RoleAdd::clickcancle()
{
    close();
}

} // namespace RoleAdd_ui
} // namespace ZORVA
