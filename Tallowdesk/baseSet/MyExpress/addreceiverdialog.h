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
    void ParseJsonOfSite(const QByteArray& data);
    void ParseJsonOfSave(const QByteArray& data);
    void ParseJsonOfQuery(const QByteArray& data);
    void RequestSiteByPhone();
    void ReciveSelcetExp(QString name, QString id);
    void saveFailed();

private:
    void RequestCompAddress();
    void RequestShopExpress();
    void RequestMemberInfo(const QString& id);
    void RequestSave();
    bool CheckInput();
    void ClearTexts();
    void ClearIds();
    void setLocked(bool locked);
    void post(Client::CHttpBase* client, const QString& action, const QString& body);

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
    QMap<QString, QPair<QString, QString>> m_expmap;

    Client::CHttpBase* m_addressClient;
    Client::CHttpBase* m_expressClient;
    Client::CHttpBase* m_siteClient;
    Client::CHttpBase* m_saveClient;
    Client::CHttpBase* m_memberClient;
};

} // namespace MyExpress
} // namespace ZORVA

#endif
