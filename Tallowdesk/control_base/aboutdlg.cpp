#include "aboutdlg.h"
#include "ui_aboutdlg.h"

#include <QImage>
#include <QPixmap>

AboutDlg::AboutDlg(QWidget* parent)
    : CBaseDialog(parent)
    , ui(new Ui::AboutDlg)
{
    ui->setupUi(this);
    setWindowTitle(tr("关于LumetaShopwarden"));
    setFixedSize(340, 220);
    ui->label->setScaledContents(true);
    ui->label->setPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/images/ico.ico"))));
}

AboutDlg::~AboutDlg()
{
    delete ui;
}

void AboutDlg::setVersion(QString version)
{
    ui->label_version->setText(QStringLiteral("系统版本：%1").arg(version));
}

void AboutDlg::on_pushButton_clicked()
{
    close();
}
