#ifndef ZORVA_COMMODITY_ADDMATERIAL_CBS_H
#define ZORVA_COMMODITY_ADDMATERIAL_CBS_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace commodity {

// Adds one packing material: name, category, weight, size and remark, with
// the code the web service gives the new material as the dialog opens. Made
// anew for each click of the page's add button; a closed dialog deletes
// itself.
class AddMaterial_CBS : public gui::CBaseDialog {
    Q_OBJECT
public:
    explicit AddMaterial_CBS(QWidget* parent);
    ~AddMaterial_CBS() override;

signals:
    void sendAddMaterialFinished();

public slots:
    void saveButton_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& mark);

private:
    QLineEdit* m_nameEdit = nullptr;
    QComboBox* m_sortBox = nullptr;
    QLineEdit* m_codeEdit = nullptr;
    QLineEdit* m_weightEdit = nullptr;
    QLineEdit* m_lengthEdit = nullptr;
    QLineEdit* m_widthEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QPlainTextEdit* m_remarkEdit = nullptr;
    QPushButton* m_saveButton = nullptr;
    Client::CHttpBase* m_client = nullptr;
    gui::RequestGate* m_codeGate = nullptr;
    gui::RequestGate* m_addGate = nullptr;
};

} // namespace commodity
} // namespace ZORVA

#endif
