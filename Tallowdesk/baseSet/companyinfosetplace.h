#ifndef ZORVA_COMPANYINFOSETPLACE_H
#define ZORVA_COMPANYINFOSETPLACE_H

#include "control_base/cbasedialog.h"

#include <QString>

class Ui_companyinfosetplace;

namespace ZORVA {
namespace companyinfosetplace_ui {

// "仓库发货地址修改": the warehouse's area, picked in the area picker, and
// its detail address, handed to the page on "确定".
class companyinfosetplace : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit companyinfosetplace(QWidget* parent = nullptr);
    ~companyinfosetplace() override;

    // The area shown, the detail address and the id of the area shown.
    void setPlace(const QString& areaText, const QString& detailAddress, const QString& areaId);

signals:
    void RSetPlace(QString areaId, QString detailAddress);

private slots:
    void btnOK();
    void btnCANCLE();
    void EditClick();
    void notifySelectAreInfo(QString text, QString id);
    void notifySelectFinished(QString text, QString id);

private:
    Ui_companyinfosetplace* ui;
    QString m_areaId;    // the id of the area shown, the one sent
    QString m_areaText;  // the area last picked to the end
    QString m_pickedId;  // the level picked last in the open picker
};

} // namespace companyinfosetplace_ui
} // namespace ZORVA

#endif
