#ifndef ZORVA_BASESET_SINGLEAREASETEXPDLG_H
#define ZORVA_BASESET_SINGLEAREASETEXPDLG_H

#include "baseSet/MyExpress/areaexpcombo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QVector>

class Ui_SingleAreaSetExpDlg;

// One partner site's freight rate to a destination, as
// "findFTByAreaErpFreightrateAction" lists it.
struct zorva_sitefreight_t
{
    QString cityId;        // "CITYID", kept, not shown
    QString expNetName;    // "EXPNETNAME"
    QString produce;       // "PRODUCE", the delivery time
    QString siteName;      // "SITENAME"
    QString firstInfo;     // "FRISTINFO"
    QString continueInfo;  // "COUTINUEINFO" as "<weight>(<price>);" per range
};

namespace ZORVA {
namespace baseSet {

// Sets the default or the backup courier of one destination area, with the
// partner sites' rates to it shown for reference. exec() is accepted only
// once the web service has confirmed the save.
class SingleAreaSetExpDlg : public AreaExpDialog
{
    Q_OBJECT
public:
    // The caption "默认快递(<area>)" sets the default courier, any other the
    // backup courier.
    SingleAreaSetExpDlg(QWidget* parent, const QString& caption);
    ~SingleAreaSetExpDlg() override;

    // The area id, "," and its level digit; asks for the area's rates.
    void setAddressIds(const QString& addressIds);

    // The dialog's width until the rates need more.
    static constexpr int kWidth = 450;

private slots:
    void on_pBtn_save_clicked();
    void on_pBtn_cancle_clicked();

protected:
    void netsReceived(const QMap<QString, QString>& nets) override;
    void otherReceived(const QString& mark, const QJsonObject& data) override;

private:
    void InitExpComboBox();
    void ParseJSONofFreightRate(const QJsonObject& data);
    void InitFreightRateTable();
    void saveSetSingleExp();

    Ui_SingleAreaSetExpDlg* ui;
    QMap<QString, QString> m_expNetMap;
    QVector<zorva_sitefreight_t> m_freightRates;
    QString m_expType;     // "0" the default courier, "1" the backup courier
    QString m_addressIds;
};

} // namespace baseSet
} // namespace ZORVA

#endif
