#include "companyinfopeoplename.h"
#include "ui_companyinfopeoplename.h"

#include "control_base/sharedstyle.h"

namespace ZORVA {
namespace companyinfopeoplename_ui {

namespace {
const char kMenuStyle[] = "QMenu{background-color:rgb(255,255,255);color:rgb(0, 0, 0);font:10pt 宋体;}";
} // namespace

companyinfopeoplename::companyinfopeoplename(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_companyinfopeoplename)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    setFixedSize(size());
    setFixedHeight(204);
    setFixedWidth(361);
    connect(ui->pushButton, &QPushButton::clicked, this, &companyinfopeoplename::btnOK);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &companyinfopeoplename::btnCANCLE);
    ui->lineEdit->setMaxLength(20);
    ui->lineEdit->setStyleSheet(QString::fromUtf8(kMenuStyle));
    for (QPushButton* button : {ui->pushButton, ui->pushButton_2}) {
        button->setFixedSize(55, 25);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }
}

companyinfopeoplename::~companyinfopeoplename()
{
    delete ui;
}

void companyinfopeoplename::setContactName(const QString& name)
{
    ui->lineEdit->setText(name);
}

void companyinfopeoplename::btnOK()
{
    emit RSetName(ui->lineEdit->text());
    close();
}

void companyinfopeoplename::btnCANCLE()
{
    close();
}

} // namespace companyinfopeoplename_ui
} // namespace ZORVA
