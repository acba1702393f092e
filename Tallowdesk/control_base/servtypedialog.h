#ifndef ZORVA_CONTROL_BASE_SERVTYPEDIALOG_H
#define ZORVA_CONTROL_BASE_SERVTYPEDIALOG_H

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QString>

class Ui_servtypedialog;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace control_base {

// The pop-up that changes one common courier's service type: "货到付款"
// (code "0"), "在线支付" ("1") or both ("2"). Once the web service has taken
// a change it reports the record's id, its row and the code as they were
// sent; only the answer to the change sent since the dialog was last opened
// hides it.
class servtypedialog : public QDialog
{
    Q_OBJECT
public:
    explicit servtypedialog(QWidget* parent);
    ~servtypedialog() override;

    // The record's id, its service-type text and its table row: the dialog
    // is opened anew for that record.
    void setServiceInfo(const QString& id, const QString& typeText, int row);

signals:
    void Selectfinished(int nindex, const QString& strtype, const QString& id);

private slots:
    void OkBtn_clicked();
    void CancelBtn_clicked();
    void ParseJSONofUpdate(const QByteArray& data, int serial);
    void updateFailed(int serial);

private:
    void initItemData();

    // What one change was sent for.
    struct Change
    {
        QString id;
        int row = -1;
        QString code;
    };

    Ui_servtypedialog* ui;
    int m_row = -1;
    QString m_id;
    QMap<int, Change> m_sent;  // changes on their way, by request number
    int m_lastSerial = 0;      // the request sent last
    int m_openedAt = 0;        // the last request sent before this opening
    Client::CHttpBase* m_client;
    gui::RequestGate* m_gate;
};

} // namespace control_base
} // namespace ZORVA

#endif
