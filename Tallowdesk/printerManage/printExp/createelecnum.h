#ifndef ZORVA_PRINT_CREATEELECNUM_H
#define ZORVA_PRINT_CREATEELECNUM_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace Print {

// "预约电子面单": electronic waybill numbers reserved for trades from the
// shipping address of one branch account of the courier's subscription.
class CreateElecNum : public gui::CBaseDialog
{
    Q_OBJECT
public:
    CreateElecNum(QJsonArray trades, QJsonArray subscriptions, QWidget* parent);
    ~CreateElecNum() override;

signals:
    void notifyCreateFinished();

public slots:
    void saveButton_clicked();
    void currentIndexChanged(int index);
    void recvSignReadDatas(const QByteArray& data, const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSubscription(const QJsonObject& entry);
    QJsonObject currentAccount() const;

    QString m_cpCode;
    QJsonArray m_tradeArray;
    QJsonArray m_subscriptionArray;
    QJsonArray m_branchAccountArray;
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_courierLabel = nullptr;
    QLabel* m_addressCaption = nullptr;
    QComboBox* m_addressCombo = nullptr;
    QLabel* m_branchLabel = nullptr;
    QLabel* m_numberLabel = nullptr;
    QPushButton* m_okButton = nullptr;
    Client::CHttpBase* m_httpBase = nullptr;
};

} // namespace Print
} // namespace ZORVA

#endif
