#ifndef ZORVA_CONTROL_BASE_SERVTYPEDIALOG_H
#define ZORVA_CONTROL_BASE_SERVTYPEDIALOG_H

#include <QByteArray>
#include <QDialog>
#include <QString>

class Ui_servtypedialog;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace control_base {

// The pop-up that changes one common courier's service type: "货到付款"
// (code "0"), "在线支付" ("1") or both ("2"). Once the web service has taken
// the change it reports the row and the code it sent, and hides.
class servtypedialog : public QDialog
{
    Q_OBJECT
public:
    explicit servtypedialog(QWidget* parent);
    ~servtypedialog() override;

    // The record's id, its service-type text and its table row.
    void setServiceInfo(const QString& id, const QString& typeText, int row);

signals:
    void Selectfinished(int nindex, const QString& strtype);

private slots:
    void OkBtn_clicked();
    void CancelBtn_clicked();
    void ParseJSONofUpdate(const QByteArray& data);
    void updateFailed();

private:
    void initItemData();

    Ui_servtypedialog* ui;
    int m_row = -1;
    QString m_id;
    QString m_sentCode;  // the code of the change under way
    Client::CHttpBase* m_client;
};

} // namespace control_base
} // namespace ZORVA

#endif
