#ifndef ZORVA_PRINT_CREATENETNUM_H
#define ZORVA_PRINT_CREATENETNUM_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
}
namespace Print {

// The waybill-number cell of one row: the number and two arrows that ask
// for a series upwards or downwards from this row.
class NetNumControl : public QWidget
{
    Q_OBJECT
public:
    NetNumControl(const QString& number, int row, int rowCount, QWidget* parent = nullptr);

    QString number() const;
    void setNumber(const QString& number);

signals:
    void notifyButtonClicked(QString text);

public slots:
    void upButton_clicked();
    void downButton_clicked();

private:
    int m_row;
    QLineEdit* m_numEdit;
};

// "联想快递单号": paper waybill numbers for trades of one courier, as series
// proposed by the web service from a typed first number, saved together.
class CreateNetNum : public gui::CBaseDialog
{
    Q_OBJECT
public:
    CreateNetNum(QJsonArray trades, QWidget* parent);
    ~CreateNetNum() override;

signals:
    void notifyCreateFinished();

public slots:
    void recvButtonClicked(QString text);
    void resetButton_clicked();
    void saveButton_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable();
    NetNumControl* control(int row) const;
    void placeSeries(const QString& numbers, int anchorRow, bool down);

    int m_curRow = 0;
    bool m_isDown = true;
    QString m_expNetId;
    QString m_waybillNum;
    QString m_nextNum;
    QJsonArray m_tradeArray;
    QRadioButton* m_systemRule = nullptr;
    QRadioButton* m_stepRule = nullptr;
    QLineEdit* m_stepEdit = nullptr;
    QLabel* m_separator = nullptr;
    gui::CTableWidget* m_table = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    Client::CHttpBase* m_httpBase = nullptr;
};

} // namespace Print
} // namespace ZORVA

#endif
