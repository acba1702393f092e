#ifndef SMSSENDINGSETTING_POP_SET_H
#define SMSSENDINGSETTING_POP_SET_H

#include "control_base/cbasedialog.h"
#include "public/countdown.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>

class QRadioButton;
class QTimer;
class Ui_SMSSendingSetting_POP_Set;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace SMSManage {
class SMSSendingSetting;
}
} // namespace ZORVA

// Chooses the template of one automatic buyer-SMS rule among those of its
// type, sends a test message of it to a mobile number, and saves the rule
// switched on with it. Made anew for each click of a card's set button; a
// closed editor deletes itself.
class SMSSendingSetting_POP_Set : public ZORVA::gui::CBaseDialog {
    Q_OBJECT
public:
    SMSSendingSetting_POP_Set(const QString& templateType, const QString& ruleId, const QString& templateId,
                              const QString& templateContent, QWidget* parent);
    ~SMSSendingSetting_POP_Set() override;

    void SetParentPage(ZORVA::SMSManage::SMSSendingSetting* page);

    // How long the send button reads "发送中" after a test message went, and
    // how often the wait looks at the clock.
    static constexpr int kSendingSeconds = 5;
    static constexpr int kSendingStepMs = 250;

signals:
    void RefreshParentSignal(QString templateType, QString previewText);

private slots:
    void recvSMSPOPData(const QByteArray& data, const QString& mark);
    void GetSMSPOPData(const QJsonObject& reply, const QString& mark);
    void OnClickRadioBtn();
    void OnBtnClickSendSMS();
    void OnBtnClickOK();
    void OnBtnClickCancel();
    void timerUpDate();

private:
    void InitSMSPOPSet();
    void ShowSMSTemplates(const QMap<QString, QString>& templates, const QString& currentText);
    // The first checked slot's radio button, null when none is checked.
    QRadioButton* checkedSlot() const;
    QString checkedSlotId() const;
    QString checkedSlotText() const;

    Ui_SMSSendingSetting_POP_Set* ui = nullptr;
    QString m_strRuleId;
    QString m_strTemplateId;
    QString m_strChosenTemplateId;
    QString m_strTemplateType;
    QString m_strTemplateContent;
    ZORVA::Client::CHttpBase* m_pWebClient = nullptr;
    QMap<QString, QString> m_mapTemplates;
    QPointer<ZORVA::SMSManage::SMSSendingSetting> m_pParentPage;

    ZORVA::gui::RequestGate* m_templateGate = nullptr;
    ZORVA::gui::RequestGate* m_sendGate = nullptr;
    ZORVA::gui::RequestGate* m_saveGate = nullptr;
    // The send button's "发送中" lasts kSendingSeconds of the program's
    // clock; the timer looks at it every kSendingStepMs.
    QTimer* m_sendingTimer = nullptr;
    ZORVA::ClockCountdown m_sendingWait{kSendingSeconds};
};

#endif
