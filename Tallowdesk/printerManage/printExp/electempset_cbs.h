#ifndef ZORVA_PRINT_ELECTEMPSET_CBS_H
#define ZORVA_PRINT_ELECTEMPSET_CBS_H

#include <QString>
#include <QUrl>
#include <QWidget>

class QLabel;
class QResizeEvent;

namespace ZORVA {
namespace Print {

// A fixed page on electronic waybills: the couriers that print them on
// thermal printers, the three steps of the flow, and the link to the page on
// opening the service.
class ElecTempSet_CBS : public QWidget
{
    Q_OBJECT
public:
    explicit ElecTempSet_CBS(QWidget* parent = nullptr);

    // The activation page on the host of config.ini's "elecServiceHost";
    // empty unless that host is an https address.
    static QUrl activationUrl();

public slots:
    void openElecLink(const QString& link);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_firstTitleLabel = nullptr;
    QLabel* m_courierLabel = nullptr;
    QLabel* m_secondTitleLabel = nullptr;
    QLabel* m_flowLabel = nullptr;
    QLabel* m_linkLabel = nullptr;
};

} // namespace Print
} // namespace ZORVA

#endif
