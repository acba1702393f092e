#ifndef ZORVA_PRINT_PRINTEXPRESS_H
#define ZORVA_PRINT_PRINTEXPRESS_H

#include "quirefold.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPaintEvent;
class QTableWidget;

namespace ZORVA {
namespace Print {

// One trade as the waybill print page lists it.
struct zorva_printtrade_t
{
    QString tradeId;
    QString printState;     // "0" not printed
    QString tradeStatus;
    QString templateName;
    QString templateState;  // "1" a default template, "0" templates but no default, empty none,
                            // "-1" the templates could not be read
    QString courier;
    QString spare;
    QString noticeState;
    QString receiverCity;
    QString shopTitle;
    QString printSerial;
    QString logisticsKind;
    QString payTime;
};

// The waybill print page of the trades kept in the local tables: listed by
// shop and print state, ticked, checked for a default waybill template of
// their one courier, and printed as paper waybills through the print-run
// window.
class PrintExpress : public QWidget
{
    Q_OBJECT
public:
    explicit PrintExpress(QWidget* parent = nullptr);
    ~PrintExpress() override;

public slots:
    void qureyBtn_clicked();
    void printExpBtn_clicked();
    void setExpBtn_clicked();
    void tablelcellClicked(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initFilterBoxes();
    void fillTradeTable();
    void checkTemplateState(const QString& tradeId, QString& message);
    bool allRowsChecked();
    // The courier's template name and state.
    void templateOf(zorva_printtrade_t& record);
    // False when the page went while the box was open.
    bool showMessage(const QString& text);
    void checkPrinterState(QWidget* window, QString printerName);

    QTableWidget* m_table = nullptr;
    QComboBox* m_shopCombo = nullptr;
    QComboBox* m_printStateCombo = nullptr;
    QLineEdit* m_tradeIdEdit = nullptr;
    QMap<QString, zorva_printtrade_t> m_trades;
    // The print-run windows still open; each is freed once closed.
    QList<QPointer<QuireFold>> m_windows;
};

} // namespace Print
} // namespace ZORVA

#endif
