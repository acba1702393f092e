#ifndef ZORVA_SELETECOMPANY_H
#define ZORVA_SELETECOMPANY_H

#include "login/menurights.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkCookie>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QComboBox;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;

namespace ZORVA {
namespace gui {

// The company face of the login card: the companies of the login reply in a
// drop-down list; confirming one fetches the user's menu rights in it into the
// login window's rights map.
class SeleteCompany : public QWidget
{
    Q_OBJECT
public:
    explicit SeleteCompany(QWidget* parent = nullptr);

    void setRightMap(MenuRightsMap* rights);
    void startRequest(QUrl url, QString content);

    // The form of the rights request for one company of the login reply.
    static QString rightsForm(const QString& accId, const QJsonObject& company);

    // Company switch: the session leaves the process-wide holder and waits
    // here for the next choice, which hands it back.
    void keepSession();

signals:
    void backLoadSignal();
    void sendLoadFinishedSignal(QString loginAccount, QJsonObject selectCompany);

public slots:
    void recvLoginSignal(QString loginAccount, QByteArray info);
    void reLogin();

private slots:
    void backLoadBtn_clicked();
    void okButton_clicked();
    void slot_replyFinished(QNetworkReply* reply);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Leaving the face or a new login: a kept session and an unanswered
    // request no longer belong to anything.
    void forgetPending();

    QString m_accId;
    QJsonArray m_companyList;
    QString m_loginAccount;
    QJsonObject m_selectCompany;
    QComboBox* m_companyCombo = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
    MenuRightsMap* m_rightMap = nullptr;
    QPushButton* m_okButton = nullptr;
    QPointer<QNetworkReply> m_pendingReply;
    QList<QNetworkCookie> m_keptSession;
};

} // namespace gui
} // namespace ZORVA

#endif
