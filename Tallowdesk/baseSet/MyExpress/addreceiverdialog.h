#ifndef ZORVA_MYEXPRESS_ADDRECEIVERDIALOG_H
#define ZORVA_MYEXPRESS_ADDRECEIVERDIALOG_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

class Ui_addreceiverdialog;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace MyExpress {

// Adds a partner pick-up man or edits one: his mobile number, his name, the
// courier network and the site. A number the web service knows fills in
// and locks the courier and the site.
class addreceiverdialog : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit addreceiverdialog(QWidget* parent);
    ~addreceiverdialog() override;

    void PrepareAdd();
    void PrepareModify(const QString& id);

signals:
    void saveSuccess();

private slots:
    void SaveBtn_clicked();
    void CancelBtn_clicked();
    void ParseComp(const QByteArray& data);
    void ParseJsonOfExpress(const QByteArray& data);
    void ParseJsonOfSite(const QByteArray& data, int serial);
    void ParseJsonOfSave(const QByteArray& data, int serial);
    void ParseJsonOfQuery(const QByteArray& data);
    void RequestSiteByPhone();
    void ReciveSelcetExp(QString name, QString id);
    void saveFailed(int serial);

private:
    void RequestCompAddress();
    void RequestShopExpress();
    void RequestMemberInfo(const QString& id);
    void RequestSave();
    bool CheckInput();
    void ClearTexts();
    void ClearIds();
    void setLocked(bool locked);
    // Drops what is on its way for an earlier preparation.
    void dropPending();

    Ui_addreceiverdialog* ui;
    QString m_straddr;
    QString m_strid;
    QString m_strsiteaddrid;
    QString m_strnetname;
    QString m_strnetid;
    QString m_strsitename;
    QString m_strdelivername;
    QString m_strregistflag;
    QString m_strsiteid;
    QString m_strmemberid;
    QString m_recordNetId;  // the network the edited record is saved with
    QString m_sitePhone;    // the number of the look-up last sent
    QMap<QString, QPair<QString, QString>> m_expmap;

    Client::CHttpBase* m_client;
    gui::RequestGate* m_addressGate;
    gui::RequestGate* m_expressGate;
    gui::RequestGate* m_siteGate;
    gui::RequestGate* m_saveGate;
    gui::RequestGate* m_memberGate;
    int m_saveSerial = 0;         // the save sent last
    int m_currentSaveFrom = 1;    // saves numbered below it are an earlier preparation's
};

} // namespace MyExpress
} // namespace ZORVA

#endif
