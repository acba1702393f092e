#ifndef ZORVA_TRADE_SETMATERIAL_CBS_H
#define ZORVA_TRADE_SETMATERIAL_CBS_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class CTableWidget;
class RequestGate;
}

namespace trade {

// "指定包材": picks one packing material from the company's list, filtered by
// name and category, and reports its id; the opener saves it for its trade.
class SetMaterial_CBS : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit SetMaterial_CBS(QWidget* parent = nullptr);
    ~SetMaterial_CBS() override;

signals:
    void sendSelectMaterial(QString materialID);

private slots:
    void searchButton_clicked();
    void resetButton_clicked();
    void saveButton_clicked();
    void recvSignReadDatas(QByteArray data);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillTable(const QJsonArray& materials);
    void postQuery(const QString& content);

    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_sortCombo = nullptr;
    QLabel* m_line = nullptr;
    gui::CTableWidget* m_table = nullptr;
    Client::CHttpBase* m_client = nullptr;
    QButtonGroup* m_radioGroup = nullptr;
    // Only the query sent last fills the table.
    gui::RequestGate* m_queryGate = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
