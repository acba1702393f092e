#ifndef ZORVA_BASESET_BATCHAREASETEXPDLG_H
#define ZORVA_BASESET_BATCHAREASETEXPDLG_H

#include "baseSet/MyExpress/areaexpcombo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

class Ui_BatchAreaSetExpDlg;

namespace ZORVA {
namespace baseSet {

// Sets the default and the backup courier of many destination areas in one
// save. exec() is accepted only once the web service has confirmed it.
class BatchAreaSetExpDlg : public AreaExpDialog
{
    Q_OBJECT
public:
    // addressIds: per area its id, "," and its level digit, joined by ";".
    BatchAreaSetExpDlg(QWidget* parent, const QString& addressIds);
    ~BatchAreaSetExpDlg() override;

private slots:
    void on_pBtn_save_clicked();
    void on_pBtn_cancle_clicked();

protected:
    void netsReceived(const QMap<QString, QString>& nets) override;

private:
    void InitExpComboBox();
    void saveSetBatchExp();

    Ui_BatchAreaSetExpDlg* ui;
    QString m_addressIds;
    QMap<QString, QString> m_expNetMap;
};

} // namespace baseSet
} // namespace ZORVA

#endif
