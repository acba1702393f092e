#ifndef ZORVA_PRINT_PRINTRECORD_H
#define ZORVA_PRINT_PRINTRECORD_H

#include <QString>
#include <QVariantList>
#include <QWidget>

class QResizeEvent;
class QShowEvent;
class Ui_PrintRecord;

namespace ZORVA {
namespace Print {

// The local print log: the rows of "t_printrecord" filtered by print state,
// bill type, courier company and a range of print dates.
class PrintRecord : public QWidget
{
    Q_OBJECT
public:
    explicit PrintRecord(QWidget* parent = nullptr);
    ~PrintRecord() override;

public slots:
    // Fills the table with the rows that meet a condition written in code;
    // all rows when it is empty.
    void loadPrintRecordInfo(QString strWhere);
    void on_m_QueryBtn_clicked();
    void on_m_ResetBtn_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The same with the condition's "?" bound to the values in order.
    void loadBoundRecords(const QString& strWhere, const QVariantList& values);

    Ui_PrintRecord* ui;
    QString m_strWhere;
};

} // namespace Print
} // namespace ZORVA

#endif
