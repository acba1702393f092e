#ifndef ZORVA_GUI_SHOPINFO_CBS_H
#define ZORVA_GUI_SHOPINFO_CBS_H

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QWidget>

class QDialog;
class QLineEdit;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class CTableWidget;
class FloatingWidgetBase;
class RequestGate;
class ShopDetailInfo_CBS;

// The shops page: the company's bound shops with their platform, names,
// seller nick and authorisation end; short names set in a pop-up, the
// pressed shop's addresses and sub-accounts in a folding panel, binding and
// re-authorising through the authorisation dialog, and unbinding, forced
// when the web service refuses for unfinished trades.
class ShopInfo_CBS : public QWidget
{
    Q_OBJECT
public:
    explicit ShopInfo_CBS(QWidget* parent = nullptr);
    ~ShopInfo_CBS() override;

    void loadTableInfo();

signals:
    // A shop was bound, pulled or unbound: the shop lists are to be read again.
    void loadTradeInfoFinished();
    void notifyChangePage(int index);

public slots:
    void recvRefreshPage();
    void initializationPage();
    void addStoreBtn_clicked();
    void unbindBtn_clicked();
    void recvAuthorInfo(int type, bool ok);
    void recvAuthorResult(int type, QString shopText, QString result);
    void openTableLink(QString link);
    void messageBoxOpenLink(QWidget* box, QString link);
    void boxOkBtn_clicked();
    void boxCancelBtn_clicked();
    void recvWinSizeChange(int width, int height);
    void recvCellPressed(int row, int column);
    void recvCellClicked(int row, int column);
    void recvCellDoubleClicked(int row, int column);
    void recvCellChanged(int row, int column);
    void recvCellActivated(int row, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void recvShopList(const QByteArray& data);
    void recvShortName(const QByteArray& data);
    void recvShortNameFailed();
    void recvPulled(const QByteArray& data);
    void recvUnbound(const QByteArray& data);
    void recvForcedUnbound(const QByteArray& data);
    void recvUnbindFailed();
    void makeRowWidgets();

private:
    void postShopList();
    void openAuthorisation(int type, const QString& shop);
    void showMessage(const QString& text);
    void unbindDone();
    void placeFloatWidget(int panelWidth);

    QString m_unbindShopId;
    QJsonArray m_shopList;
    int m_checkedRow = -1;  // the row whose button is checked: the shop to unbind
    CTableWidget* m_table = nullptr;
    Client::CHttpBase* m_client = nullptr;
    ShopDetailInfo_CBS* m_detail = nullptr;
    FloatingWidgetBase* m_floatWidget = nullptr;
    QDialog* m_shortNameDialog = nullptr;
    QLineEdit* m_shortNameEdit = nullptr;
    QPushButton* m_shortNameOk = nullptr;
    QPushButton* m_unbindBtn = nullptr;

    RequestGate* m_listGate = nullptr;
    RequestGate* m_shortNameGate = nullptr;
    RequestGate* m_pullGate = nullptr;
    RequestGate* m_unbindGate = nullptr;
    RequestGate* m_forceGate = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
