#ifndef ZORVA_COMMODITY_MODIFYBABYINFO_H
#define ZORVA_COMMODITY_MODIFYBABYINFO_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QString>

class QLineEdit;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}
namespace commodity {

// Gives the items ticked on the items page one short name (mode 0) or one
// weight (mode 1) at once. Made anew for each click; a closed dialog deletes
// itself.
class ModifyBabyInfo : public gui::CBaseDialog {
    Q_OBJECT
public:
    ModifyBabyInfo(QWidget* parent, const QString& itemIds, int modifyType);
    ~ModifyBabyInfo() override;

signals:
    void sendSaveFinished();

public slots:
    void saveButton_clicked();
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);

private slots:
    void recvSaveFailed();

private:
    QLineEdit* m_valueEdit = nullptr;
    Client::CHttpBase* m_pHttp = nullptr;
    QString m_itemIds;
    QString m_postData;
    int m_modifyType = 0;
    QPushButton* m_saveButton = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
};

} // namespace commodity
} // namespace ZORVA

#endif
