#ifndef ABOUTDLG_H
#define ABOUTDLG_H

#include "control_base/cbasedialog.h"

namespace Ui {
class AboutDlg;
}

// The about box: icon, program name, version line and two notice lines.
class AboutDlg : public ZORVA::gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent);
    ~AboutDlg() override;

    void setVersion(QString version);

private slots:
    void on_pushButton_clicked();

private:
    Ui::AboutDlg* ui;
};

#endif
