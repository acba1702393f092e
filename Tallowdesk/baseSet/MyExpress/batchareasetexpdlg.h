#ifndef ZORVA_BASESET_BATCHAREASETEXPDLG_H
#define ZORVA_BASESET_BATCHAREASETEXPDLG_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

class Ui_BatchAreaSetExpDlg;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace baseSet {

// Sets the default and the backup courier of many destination areas in one
// save. exec() is accepted only once the web service has confirmed it.
class BatchAreaSetExpDlg : public gui::CBaseDialog
{
    Q_OBJECT
public:
    // addressIds: per area its id, "," and its level digit, joined by ";".
    BatchAreaSetExpDlg(QWidget* parent, const QString& addressIds);
    ~BatchAreaSetExpDlg() override;

private slots:
    void on_pBtn_save_clicked();
    void on_pBtn_cancle_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& mark);
    void recvRequestFailed(const QString& mark);

private:
    void ParseJSONofExpNet(const QJsonObject& data);
    void InitExpComboBox();
    void saveSetBatchExp();
    void post(const QString& action, const QString& body);

    Ui_BatchAreaSetExpDlg* ui;
    QString m_url;
    Client::CHttpBase* m_http;
    QString m_addressIds;
    QMap<QString, QString> m_expNetMap;
};

} // namespace baseSet
} // namespace ZORVA

#endif
