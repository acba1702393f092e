#ifndef ZORVA_PRINT_CREATENETNUM_H
#define ZORVA_PRINT_CREATENETNUM_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QHash>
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
class RequestGate;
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable();
    NetNumControl* control(int row) const;
    void placeSeries(const QString& numbers, int anchorRow, bool down);
    void proposalReplied(const QByteArray& data, int serial);
    void saveReplied(const QByteArray& data);

    // The row and direction of an arrow press.
    struct Press
    {
        int row = 0;
        bool down = true;
    };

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
    gui::RequestGate* m_proposalGate = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
    // Each proposal on its way, by request number, with the press it answers,
    // so it fills the rows it was asked for even when another press came in
    // between.
    QHash<int, Press> m_presses;
};

} // namespace Print
} // namespace ZORVA

#endif
