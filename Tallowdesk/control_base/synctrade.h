#ifndef SYNCTRADE_H
#define SYNCTRADE_H

#include "control_base/cbasedialog.h"

#include <QJsonArray>
#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CDateEdit;
class RequestGate;
}
}

// The dialog in which the user has the web service pull the trades of one
// shop from the marketplace, by a span of days or by trade numbers, as
// current trades or, in history mode, as history trades.
class SyncTrade : public ZORVA::gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit SyncTrade(QWidget* parent);
    ~SyncTrade() override;

    void setHistoryMode(bool history);
    // Back to a fresh input view; the mode, the dates and the trade numbers stay.
    void resetDialog();

signals:
    // A pull was answered with success: the time it was sent and the count.
    void notifySyncFinished(QString syncTime, int count);
    // The finished view was confirmed after a pull that brought trades.
    void SyncSucc();

private slots:
    void tradeTimeBtn_clicked();
    void tradeNoBtn_clicked();
    void saveButton_clicked();
    void decShopInfoAndSync(QJsonArray& shopList);

private:
    void shopListReplied(const QByteArray& data, int serial);
    void pullReplied(const ZORVA::gui::RequestGate* gate, const QByteArray& data, int serial);
    void shopListFailed(int serial);
    void pullFailed(const ZORVA::gui::RequestGate* gate, int serial);
    void requestShopList();
    void startAnimation();
    void stopAnimation();
    void showInputView();
    // The end of a pull: the finished picture, the text and "确定".
    void showFinishedView(const QString& tip);
    void showInfo(const QString& text);

    bool m_isHistory = false;
    bool m_isLoadShop = true;
    bool m_isFinished = false;
    bool m_isNewTrade = false;
    QString m_syncTime;
    QString m_shopId;
    QLabel* m_movieLabel = nullptr;
    QLabel* m_tipLabel = nullptr;
    QLabel* m_shopLabel = nullptr;
    QComboBox* m_shopCombo = nullptr;
    QRadioButton* m_timeRadio = nullptr;
    QRadioButton* m_tidRadio = nullptr;
    ZORVA::gui::CDateEdit* m_startDate = nullptr;
    QLabel* m_sepLabel = nullptr;
    ZORVA::gui::CDateEdit* m_endDate = nullptr;
    QPlainTextEdit* m_tidEdit = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ZORVA::Client::CHttpBase* m_http = nullptr;
    QMovie* m_movie = nullptr;
    ZORVA::gui::RequestGate* m_shopGate = nullptr;
    ZORVA::gui::RequestGate* m_pullGate = nullptr;
    ZORVA::gui::RequestGate* m_historyPullGate = nullptr;

    // Request numbers: the shop list meant for the box, the shop list that
    // decides the pull, and the pull itself (sent through m_pullSentOn); 0
    // when none is awaited.
    const ZORVA::gui::RequestGate* m_pullSentOn = nullptr;
    int m_fillSerial = 0;
    int m_decideSerial = 0;
    int m_pullSerial = 0;
};

#endif
