#ifndef ZORVA_TRADE_SETMERGEDINFO_CBS_H
#define ZORVA_TRADE_SETMERGEDINFO_CBS_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
}

namespace trade {

// Merges trades whose receivers differ: the user picks the receiver the
// merged trade keeps, its customer freight and its seller memo.
class SetMergedInfo_CBS : public gui::CBaseDialog
{
    Q_OBJECT
public:
    SetMergedInfo_CBS(QJsonArray trades, QWidget* parent = nullptr);
    ~SetMergedInfo_CBS() override;

signals:
    void notifyMergedFinished();

public slots:
    void saveButton_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& mark);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void recvRequestFailed(QString mark);

private:
    QLineEdit* m_postFeeEdit = nullptr;
    QTextEdit* m_memoEdit = nullptr;
    gui::CTableWidget* m_receiverTable = nullptr;
    QJsonArray m_trades;
    QStringList m_tidList;
    QList<QRadioButton*> m_radioButtons;
    Client::CHttpBase* m_http = nullptr;
    QPushButton* m_saveButton = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
