#ifndef ZORVA_ROLEMANGET_H
#define ZORVA_ROLEMANGET_H

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class Ui_rolemanget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
class FloatingWidgetBase;
class RequestGate;
}

namespace RoleAdd_ui {
class RoleAdd;
}

namespace rolemanget_ui {

class roleinfotree;

// The roles page: the company's roles filtered by name, the rights of the
// role in focus in a folding side panel, the role dialog to add or change a
// role, and deleting the ticked roles.
class rolemanget : public QWidget
{
    Q_OBJECT
public:
    explicit rolemanget(QWidget* parent = nullptr);
    ~rolemanget() override;

    // True when a listed row's name is exactly this one.
    bool isRoleNameExist(const QString& name) const;

public slots:
    void qureyBtn_clicked();
    void qureyBtn2_clicked();
    void initializationPage();
    void recvRefreshPage();
    void recvWinSizeChange(int width, int height);
    void cellClicked(int row, int column);
    void AddRoleBtn_clicked();
    void ChangeRoleBtn_clicked();
    void deleteBtn_clicked();
    void Selectclicked(QWidget* box, QString text);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void recvRoles(const QByteArray& data);
    void recvRights(const QByteArray& data);
    void recvDeleted(const QByteArray& data);
    void recvDeleteFailed();

private:
    void resetTableHeader();
    void placePanel(int panelWidth);
    void showMessage(const QString& text);
    bool rowTicked(int row) const;

    gui::CTableWidget* m_table = nullptr;
    Ui_rolemanget* ui = nullptr;
    QStringList m_headerLabels;
    Client::CHttpBase* m_client = nullptr;
    QStringList m_roleIds;
    gui::FloatingWidgetBase* m_floatWidget = nullptr;
    roleinfotree* m_roleInfoTree = nullptr;
    QString m_delRoleIds;
    // The last change dialog; until it shows itself no other is opened.
    QPointer<RoleAdd_ui::RoleAdd> m_pendingChange;

    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_rightsGate = nullptr;
    gui::RequestGate* m_deleteGate = nullptr;
};

} // namespace rolemanget_ui
} // namespace ZORVA

#endif
