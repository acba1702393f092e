#ifndef ZORVA_PRINT_NOTIFYEXPRESS_CBS_H
#define ZORVA_PRINT_NOTIFYEXPRESS_CBS_H

#include "HomePage/activityinfo.h"
#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CLineEdit;
class CTableWidget;
}
namespace HomePage {
class AddExpActivityDetail;
}
namespace Print {

// "通知取件提示": before a waybill print run, offers to call one of the
// courier's collectors to pick the parcels up, chosen from the known
// collectors or entered by mobile number, site and name.
class CNotifyExpress_CBS : public gui::CBaseDialog
{
    Q_OBJECT
public:
    CNotifyExpress_CBS(QString netId, QJsonObject data, QWidget* parent);
    ~CNotifyExpress_CBS() override;

    // "立即" and the half hours from the next one to 20:00, as the time box
    // offers them at the given moment.
    static QStringList pickupTimes(const QTime& now);

    // For the creator, once the prompt has closed: frees it (deleteLater) at
    // once, or when the last of its requests has been answered or has failed.
    void freeWhenAnswered();

signals:
    void sendNotifyFinished();

public slots:
    void notifyButton_clicked();
    void noLabel_linkActivated(const QString& link);
    void linkLabelActivated(const QString& link);
    void requestSiteByPhone();
    void addressComboHighlighted(const QString& text);
    void recvSignReadDatas(const QByteArray& data, const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillMemberTable(const QJsonArray& members);
    void fillSiteByPhone(const QJsonObject& reply);
    void parseActivityInfo(const QJsonObject& reply);
    void post(const char* action, const QString& body);
    // One request fewer waits; frees the prompt when asked and none is left.
    void answered();

    QString m_netId;
    QString m_courierName;
    QJsonObject m_data;
    zorva_activityinfo_t m_activityInfo;
    Client::CHttpBase* m_httpBase = nullptr;
    QLabel* m_moneyPicture = nullptr;
    QLabel* m_inviteLink = nullptr;
    QLabel* m_messageLabel = nullptr;
    gui::CLineEdit* m_phoneEdit = nullptr;
    gui::CLineEdit* m_siteEdit = nullptr;
    gui::CLineEdit* m_memberEdit = nullptr;
    QComboBox* m_timeCombo = nullptr;
    QComboBox* m_addressCombo = nullptr;
    gui::CTableWidget* m_memberTable = nullptr;
    QPushButton* m_notifyButton = nullptr;
    QList<QWidget*> m_entryWidgets;
    QPointer<HomePage::AddExpActivityDetail> m_detail;  // the activity's details, once opened
    int m_waiting = 0;  // requests sent, not yet answered
    bool m_freeWhenAnswered = false;
};

} // namespace Print
} // namespace ZORVA

#endif
