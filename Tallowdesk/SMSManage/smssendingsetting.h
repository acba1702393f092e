#ifndef ZORVA_SMSMANAGE_SMSSENDINGSETTING_H
#define ZORVA_SMSMANAGE_SMSSENDINGSETTING_H

#include "control_base/centerwidgetbase.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QVector>

class QLabel;
class QPushButton;
class Ui_SMSSendingSetting;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace SMSManage {

// One automatic buyer-SMS rule as the web service keeps it.
struct zorva_smsrule_t {
    QString id;
    QString templateId;
    QString templateType; // "0" urge payment, "1" delivery, "2" dispatch, "3" sign, "4" care
    QString templateContent;
    QString status; // "1" on, "0" off
};

// The five automatic buyer-SMS rules as five cards: each switched on or off
// on the web service, and its template chosen and tried in the rule editor.
class SMSSendingSetting : public gui::CenterWidgetBase {
    Q_OBJECT
public:
    explicit SMSSendingSetting(QWidget* parent = nullptr);
    ~SMSSendingSetting() override;

    // Puts the content on the card of the type ("0" to "4"); an empty
    // content or another type changes nothing.
    void SetRuleContent(const QString& templateType, const QString& templateId, const QString& content);

signals:
    void notifyChangePage(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void queryList() override;
    void initQueryParams() override;
    void initFilterWidgets() override;

private slots:
    void OnClick_SMSToUrgePayment();
    void OnClick_SMSDelivery();
    void OnClick_SMSDispatch();
    void OnClick_SMSSign();
    void OnClick_SMSConfirmation();
    void OnClick_SMSToUrgePayment_Set();
    void OnClick_SMSDelivery_Set();
    void OnClick_SMSDispatch_Set();
    void OnClick_SMSSign_Set();
    void OnClick_SMSConfirmation_Set();
    void recvSMSQuerySetData(const QByteArray& data, const QString& mark);
    void GetQuerySMSData(const QJsonObject& reply, const QString& mark);
    void RefreshParentSlot(const QString& templateType, const QString& previewText);
    void on_m_pBtnUrgePayment_clicked();

private:
    // The widgets of one card.
    struct Card {
        QString type;
        QWidget* frame;
        QPushButton* switchButton;
        QLabel* message;
        QPushButton* setButton;
        QLabel* picture;
        QString pictureOff;
        QString pictureOn;
        QPushButton* jump; // card "0" alone
    };

    void InitSMSSendingSetting();
    void QuerySMSSetData();
    void ShowQuerySMSData(QVector<zorva_smsrule_t> rules);
    void ResetAllSMSSet();
    void ResetClosedSMSSet();
    void OnClickSwitch(const QString& templateType, const QString& statusWord);
    void OnClickStart(const QString& templateType);
    void OnClickStop(const QString& templateType);
    void saveRule(const QString& templateType, bool start);
    void clickSwitch(int type);
    void openEditor(int type);
    void setOpenLook(const Card& card);
    void setClosedLook(const Card& card);
    // The rule of a type as the last rule list gives it: the last one of
    // that type; false when there is none.
    bool ruleOfType(const QString& templateType, zorva_smsrule_t* rule) const;

    Ui_SMSSendingSetting* ui = nullptr;
    Client::CHttpBase* m_pWebClient = nullptr;
    QString m_strTemplateType;
    QString m_strStatus;
    QVector<zorva_smsrule_t> m_vecSMSRule;
    QVector<Card> m_cards;

    // Only the rule query sent last redraws the cards; each switch waits
    // for the answer to its save.
    gui::RequestGate* m_queryGate = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
    QHash<int, int> m_savingCards; // save request number to card
};

} // namespace SMSManage
} // namespace ZORVA

#endif
