#ifndef TITLEWIDGET_H
#define TITLEWIDGET_H

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QDialog;
class QLabel;
class QPushButton;
class QSignalMapper;
class QTimer;
class CPushButton;
class ToolButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
}

namespace Ui {
class CTitleWidget;
}

// The strip across the top of the main window: logo and page buttons, the
// account menu, the window buttons and the shop synchronisation line.
class CTitleWidget : public QWidget
{
    Q_OBJECT
public:
    CTitleWidget(const QStringList& pictures, const QStringList& captions, const QString& phone,
                 QWidget* parent);
    ~CTitleWidget() override;

    void setBackgroundWidth(int width);
    void setMaxButtonPicture(const QString& picture);

    // How long closing waits for the sign-out reply before it goes anyway.
    void setSignOutWait(int milliseconds);
    int signOutWait() const;

    // The text of the first "num" inside a "plugin" of "./version.xml".
    static QString getVersionNum();

signals:
    void closeWin();
    void turnPage(int index);
    void MaxWin();
    void showMin();
    void logOff();
    void switchCompany();
    void notifyPasswordModified(QString password);
    void notifySyncFinished();
    // The close road has begun: the session ended at the press, the
    // program ends once the sign-out is over.
    void closeStarted();

public slots:
    void linkClicked();
    void syncLinkActivated(const QString& link);
    void logOffBtn_clicked();
    void switchCompBtn_clicked();
    void changePwordBtn_clicked();
    void help_clicked();
    void about_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& mark);
    void syncTimeout();
    void recvSyncFinished(QString syncTime, int count);
    void slotQuestionnaire(const QString& link);
    void slotRecommApp(const QString& link);
    void signCloseWin(bool checked);
    void turnPage(QString index);
    void signMaxWin(bool checked);
    void recvPageChanged(int index);
    void slotReadNumber(QByteArray data);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void recvRequestFailed(QString mark);
    void signOutWaitOver();

private:
    void setButtonTexts(const QStringList& captions);
    void startShopSync(const QJsonArray& shops);
    void showSyncSummary();
    void closeMenu();
    void setAccountText(QChar arrow);
    void setSyncLabelOpen();
    void sendCloseWin();
    void postRequest(ZORVA::Client::CHttpBase* client, const QString& path, const QString& form,
                     const QString& mark);

    Ui::CTitleWidget* ui;
    QList<ToolButton*> m_pageButtons;
    CPushButton* m_maxButton = nullptr;
    QLabel* m_background = nullptr;
    int m_openSyncReplies = 0;
    bool m_maximized = false;
    bool m_menuOpen = false;
    QString m_phone;
    QString m_syncTime;
    QStringList m_shopNames;
    QStringList m_successMessages;
    QStringList m_errorMessages;
    QStringList m_expiredShops;
    QPushButton* m_accountButton = nullptr;
    QLabel* m_syncLabel = nullptr;
    QDialog* m_menu = nullptr;
    QTimer* m_syncTimer = nullptr;
    QSignalMapper* m_pageMapper = nullptr;
    ZORVA::Client::CHttpBase* m_client = nullptr;
    QLabel* m_questionnaireLink = nullptr;
    QLabel* m_appLink = nullptr;
    ZORVA::Client::CHttpBase* m_questionnaireClient = nullptr;
    QTimer* m_signOutTimer = nullptr;
    bool m_signingOut = false;
    bool m_closeSent = false;
    bool m_shopListPending = false;
};

#endif
