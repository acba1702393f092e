#ifndef ZORVA_HOMEPAGE_CHOMEPAGE_H
#define ZORVA_HOMEPAGE_CHOMEPAGE_H

#include <QList>
#include <QMap>
#include <QPoint>
#include <QVector>
#include <QWidget>

class QLabel;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace HomePage {

class OnLineService;

// The first start page: the day's to-do counts as links, the update notes,
// the beginner's guide and a chart of orders and sales per day, with the
// customer-service panel at its top right.
class CHomePage : public QWidget
{
    Q_OBJECT
public:
    explicit CHomePage(QWidget* parent = nullptr);
    ~CHomePage() override;

    // The chart's points for a page of the given size: the order counts on
    // the left axis, the sales on the right, at most the last seven dates.
    QVector<QPoint> tradeNumPoints(int width, int height) const;
    QVector<QPoint> tradeFeePoints(int width, int height) const;
    QStringList chartDates(bool sales) const;

signals:
    void notifyChangePage(int pageNumber);

public slots:
    void slot_linkActivated(QString link);
    void click_starDeal();
    void recvWinSizeChange(int width, int height);
    void recvSignReadDatas(const QByteArray& body, const QString& mark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initUi();
    void requestCounts();
    void refreshTodoLabels();
    void placePanel(int panelWidth);
    void drawTradeChart();
    QVector<QPoint> seriesPoints(const QMap<QString, QString>& series, bool real, int left, int width,
                                 int height) const;

    Client::CHttpBase* m_client = nullptr;
    QMap<QString, QString> m_countMap;
    QMap<QString, QString> m_tradeNumMap;
    QMap<QString, QString> m_tradeFeeMap;
    OnLineService* m_onlineService = nullptr;
    QList<QLabel*> m_todoLabels;
};

} // namespace HomePage
} // namespace ZORVA

#endif
