#ifndef ZORVA_QEMPLOYMANAGE_H
#define ZORVA_QEMPLOYMANAGE_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
class RequestGate;
}

namespace EmployManage_ui {

class EmployManageInfo;

// The employees page: the company's employees filtered by name, department
// and mobile number, the clicked one's details and rights in a folding
// panel, and adding, changing and deleting employees.
class QEmployManage : public QWidget
{
    Q_OBJECT
public:
    explicit QEmployManage(QWidget* parent = nullptr);

    // One employee as listed: "USER_ID", "STATE", "IMG_URL", "AUTH_FLAG",
    // "ACC_PASSWORD" (never read: its slot stays empty), "USER_NAME",
    // "ROLE_NAME", "CREATED_TIME", "ACC_PHONE", "DEPARTMENT", "ROLE_ID".
    enum RecordField {
        UserId,
        State,
        ImgUrl,
        AuthFlag,
        AccPassword,
        UserName,
        RoleName,
        CreatedTime,
        AccPhone,
        Department,
        RoleId,
        RecordSize
    };

    // The records of the listed rows, row for row.
    const QVector<QStringList>& employees() const { return m_employees; }

public slots:
    void qureyBtn_clicked();
    void qureyBtn2_clicked();
    void printExpBtn_clicked();
    void setExpBtn_clicked();
    void deleteBtn_clicked();
    void cellClicked(int row, int column);
    void initializationPage();
    void recvRefreshPage();
    void recvWinSizeChange();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void recvList(const QByteArray& data);
    void recvEmployee(const QByteArray& data);
    void recvRights(const QByteArray& data);
    void recvDeleted();
    void recvDeleteFailed();

private:
    void clearList();
    void showMessage(const QString& text);
    bool rowTicked(int row) const;
    QPushButton* makeButton(const QString& text, const char* name);

    gui::CTableWidget* m_table = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_departmentEdit = nullptr;
    QLineEdit* m_phoneEdit = nullptr;
    QStringList m_headerLabels;
    EmployManageInfo* m_infoWidget = nullptr;
    Client::CHttpBase* m_client = nullptr;
    QVector<QStringList> m_employees;
    QPushButton* m_deleteBtn = nullptr;

    // The list and the one employee to change ask the same action: each has
    // a client of its own, so neither takes the other's answer.
    Client::CHttpBase* m_changeClient = nullptr;
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_changeGate = nullptr;
    gui::RequestGate* m_deleteGate = nullptr;
    // An employee's rights, or every menu for the administrator: only the
    // employee clicked last is answered.
    gui::RequestGate* m_rightsGate = nullptr;
    gui::RequestGate* m_allRightsGate = nullptr;
};

} // namespace EmployManage_ui
} // namespace ZORVA

#endif
