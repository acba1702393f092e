#ifndef ZORVA_PRINTPACK_UI_PRINTPACK_H
#define ZORVA_PRINTPACK_UI_PRINTPACK_H

#include "quirefold.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QPaintEvent;
class QTableWidget;

namespace ZORVA {
namespace Print {
class ConfigPackingList;
} // namespace Print

namespace printpack_ui {

// The packing-list print page of the trades kept in the local tables:
// listed by shop, print state and courier, ticked within one courier and
// one payment type, and printed through the print-run window.
class PrintPack : public QWidget
{
    Q_OBJECT
public:
    explicit PrintPack(QWidget* parent = nullptr);
    ~PrintPack() override;

    // The window of the last print that found a template, while it lives.
    Print::QuireFold* printWindow() const { return m_printWindow; }

public slots:
    void qureyBtn_clicked();
    void printExpBtn_clicked();
    void setExpBtn_clicked();
    void cellClicked(int row, int column);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resetTradeTable();
    void checkPrinterState(QWidget* window, QString printerName);

    QTableWidget* m_table = nullptr;
    QComboBox* m_shopCombo = nullptr;
    QComboBox* m_printStateCombo = nullptr;
    QComboBox* m_courierCombo = nullptr;
    QStringList m_titles;
    QPointer<Print::QuireFold> m_printWindow;
    Print::ConfigPackingList* m_templateList = nullptr;
    QStringList m_rowTradeIds;
    // Every window of the page still open, the printing ones a new print
    // left behind included; each is freed once closed.
    QList<QPointer<Print::QuireFold>> m_windows;
};

} // namespace printpack_ui
} // namespace ZORVA

#endif
