#ifndef ZORVA_TRADE_EXPDETAIL_H
#define ZORVA_TRADE_EXPDETAIL_H

#include "control_base/edtaddrdialog.h"
#include "trade/materialrecord.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QJsonArray;
class QLabel;
class Ui_expdetail;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace control_base {
class editdialog;
}
namespace gui {
class RequestGate;
}

namespace trade {

class exhangematerial;

// The detail of one trade beside a courier-choice list, in three tabs: the
// couriers that can carry it (a click switches the trade to one), the trade
// with in-place edits of the receiver and the seller memo, and its goods
// and packing material.
class expdetail : public QWidget
{
    Q_OBJECT
public:
    explicit expdetail(QWidget* parent = nullptr);
    ~expdetail() override;

    // flag "1": online-paid trade, "0": cash on delivery.
    void queryTradeDetail(const QString& tradeId, const QString& flag);
    void clearTradeDetail();

signals:
    void sigChangeExpress();
    void SigChangeWarning(bool bHasMemo);
    void SigChangeAddr(const QString& strState, const QString& strCity);
    void SigChangeExp(const QString& strExp);

public slots:
    void linkActivated(const QString& link);
    void linkAddrActivated(const QString& link);
    void msgLinkActivated(const QString& link);
    void materialLinkActivated(const QString& link);
    void ParseJSONofDetail(const QByteArray& data);
    void setEdtContent(const QString& strContent, QString& strtxt);
    void setAddrContent(const zorva_saveaddr_t& zorva_saveaddr);
    void finishedInDetail(const zorva_materiallist_t& material);
    void slotRadioBtn(bool);
    void slotChangeExpress(QByteArray data);

private:
    void changeReplyArrived(const gui::RequestGate* gate, const QByteArray& data, int serial);
    void changeFailed(const gui::RequestGate* gate, int serial);
    gui::RequestGate* changeGate(Client::CHttpBase* client, const char* action);
    void fillCouriers(const QJsonArray& couriers);
    void fillGoods(const QJsonArray& goods);
    void fillMaterials(const QJsonArray& materials);
    void showTrade();
    void setLink(QLabel* label, const QString& caption, const QString& key, const QString& value);
    QString info(const char* key) const;
    void saveMemo(const QString& memo);
    void saveReceiverValue(const char* key, QLabel* label, const char* caption, const QString& value);
    void sendEdit();
    void beginChange(const QString& tradeId, gui::RequestGate* gate, const QString& body);
    void endChange(bool keep, const QString& message);
    void updateControls();

    Ui_expdetail* ui = nullptr;
    QMap<QString, QString> m_tradeInfo;
    QString m_tradeId;
    QString m_changeKind;
    QString m_expName;
    bool m_hasMemo = false;
    Client::CHttpBase* m_detailClient = nullptr;
    Client::CHttpBase* m_editClient = nullptr;
    Client::CHttpBase* m_expClient = nullptr;
    gui::RequestGate* m_detailGate = nullptr;
    gui::RequestGate* m_editGate = nullptr;
    gui::RequestGate* m_expGate = nullptr;
    QButtonGroup* m_radioGroup = nullptr;
    control_base::editdialog* m_editDialog = nullptr;
    control_base::edtaddrdialog* m_addrDialog = nullptr;
    exhangematerial* m_materialDialog = nullptr;

    // Detail replies count only for the latest query; the courier table
    // waits for it, so a click never gives one trade the couriers of another.
    bool m_detailLoaded = false;
    // One change at a time, answered through its gate under its number; the
    // trade it was made for and the trade as it stood before, put back when
    // the change is refused.
    bool m_changePending = false;
    const gui::RequestGate* m_changeGate = nullptr;
    int m_changeSerial = 0;
    QString m_changeTradeId;
    QMap<QString, QString> m_beforeChange;
};

} // namespace trade
} // namespace ZORVA

#endif
