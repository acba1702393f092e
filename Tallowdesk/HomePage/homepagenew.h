#ifndef ZORVA_HOMEPAGE_HOMEPAGENEW_H
#define ZORVA_HOMEPAGE_HOMEPAGENEW_H

#include <QMap>
#include <QPoint>
#include <QVector>
#include <QWidget>

class Ui_HomePageNew;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace HomePage {

class HomePageActivity;
class OnLineService;

// The first page: the to-do counts and the first-use links, each a link to
// the page where the step is done (as a page number through
// notifyChangePage), the reward offers, the customer-service panel and the
// seven-day charts of orders and sales. Asks the service again on every show.
class HomePageNew : public QWidget
{
    Q_OBJECT
public:
    explicit HomePageNew(QWidget* parent = nullptr);
    ~HomePageNew() override;

    // The page number of a link text; -1 for a text that is no link here.
    static int pageOfLink(const QString& link);

    // The charts' series of the last count reply, by day.
    const QMap<QString, QString>& orderSeries() const { return m_orderSeries; }
    const QMap<QString, QString>& saleSeries() const { return m_saleSeries; }

signals:
    void notifyChangePage(int index);

public slots:
    void slot_linkActivated(const QString& link);
    void recvSignReadDatas(const QByteArray& data, const QString& mark);
    void recvActivitySignDatas(const QByteArray& data, const QString& mark);
    void recvDeleteActivityDlg(bool noShow);
    void recvWinSizeChange(int width, int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void requestHomeDatas();
    void showTodoCounts();
    void initLinkLabels();
    void connectLinkLabels();
    void showMessage(const QString& text);

    // The charts: at most seven days of each series, from the left.
    void drawTradeChart();
    QVector<QPoint> countChartPoints(const QVector<QPoint>& positions) const;
    QVector<QPoint> feeChartPoints(const QVector<QPoint>& positions) const;
    int chartScaleHeight() const;

    Ui_HomePageNew* ui;
    Client::CHttpBase* m_countClient;
    Client::CHttpBase* m_activityClient;
    gui::RequestGate* m_countGate;
    gui::RequestGate* m_activityGate;
    QMap<QString, QString> m_counts;
    QMap<QString, QString> m_orderSeries;  // day -> order count, "TRADENUM"
    QMap<QString, QString> m_saleSeries;   // day -> sales, "TRADEFEE"
    OnLineService* m_service;
    HomePageActivity* m_activity = nullptr;
};

} // namespace HomePage
} // namespace ZORVA

#endif
