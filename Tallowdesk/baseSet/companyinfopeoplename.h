#ifndef ZORVA_COMPANYINFOPEOPLENAME_H
#define ZORVA_COMPANYINFOPEOPLENAME_H

#include "control_base/cbasedialog.h"

#include <QString>

class Ui_companyinfopeoplename;

namespace ZORVA {
namespace companyinfopeoplename_ui {

// "修改联系人": the company's contact name, handed to the page on "确定".
class companyinfopeoplename : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit companyinfopeoplename(QWidget* parent = nullptr);
    ~companyinfopeoplename() override;

    void setContactName(const QString& name);

signals:
    void RSetName(QString name);

private slots:
    void btnOK();
    void btnCANCLE();

private:
    Ui_companyinfopeoplename* ui;
};

} // namespace companyinfopeoplename_ui
} // namespace ZORVA

#endif
