#ifndef ZORVA_GUI_STOREINFO_H
#define ZORVA_GUI_STOREINFO_H

#include <QString>
#include <QWidget>

class QTableWidget;

namespace ZORVA {
namespace LoadData {
class DownloadThreads;
}
namespace gui {

// The first shop list: the bound shops of "brova.db" with the end of their
// authorisation. A shop is added or authorised again through the
// marketplace's page (AuthorWeb); after an addition a downloader fetches the
// shop and its trades. Shops are unbound here.
class StoreInfo : public QWidget
{
    Q_OBJECT
public:
    explicit StoreInfo(QWidget* parent);
    ~StoreInfo() override;

    // Empties the table and fills it from "shop_info" and "tao_session".
    void loadStoreInfo();

signals:
    void loadTradeInfoFinished();
    void notifyUnbindShop();

public slots:
    void addStoreBtn_clicked();
    void reAuthorizationBtn_clicked();
    void unbindBtn_clicked();
    void cellClicked(int row, int column);
    void recvAuthorInfo(int type, QString authorInfo);
    void recvLoadErrorInfo(QString error);
    void loadShopInfoFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openAuthorisation(int type);
    void setColumnWidths();

    LoadData::DownloadThreads* m_downloads;
    QTableWidget* m_table;
};

} // namespace gui
} // namespace ZORVA

#endif
