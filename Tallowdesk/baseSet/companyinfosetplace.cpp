#include "companyinfosetplace.h"
#include "ui_companyinfosetplace.h"

#include "control_base/addreditwidget.h"
#include "control_base/sharedstyle.h"

namespace ZORVA {
namespace companyinfosetplace_ui {

namespace {
const char kMenuStyle[] = "QMenu{background-color:rgb(255,255,255);color:rgb(0, 0, 0);font:10pt 宋体;}";
} // namespace

companyinfosetplace::companyinfosetplace(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_companyinfosetplace)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    setFixedSize(size());
    setFixedHeight(204);
    setFixedWidth(361);
    connect(ui->pushButton_OK, &QPushButton::clicked, this, &companyinfosetplace::btnOK);
    connect(ui->pushButton_Cancle, &QPushButton::clicked, this, &companyinfosetplace::btnCANCLE);
    connect(ui->lineEdit, &CLineEditClicked::clicked, this, &companyinfosetplace::EditClick);
    ui->lineEdit_2->setStyleSheet(QString::fromUtf8(kMenuStyle));
    for (QPushButton* button : {ui->pushButton_OK, ui->pushButton_Cancle}) {
        button->setFixedSize(55, 25);
        button->setAutoFillBackground(true);
        button->setCursor(Qt::PointingHandCursor);
    }
}

companyinfosetplace::~companyinfosetplace()
{
    delete ui;
}

void companyinfosetplace::setPlace(const QString& areaText, const QString& detailAddress, const QString& areaId)
{
    ui->lineEdit->setText(areaText);
    ui->lineEdit_2->setText(detailAddress);
    m_areaId = areaId;
}

void companyinfosetplace::btnOK()
{
    emit RSetPlace(m_areaId, ui->lineEdit_2->text());
    close();
}

void companyinfosetplace::btnCANCLE()
{
    close();
}

void companyinfosetplace::EditClick()
{
    auto* picker = new gui::AddrEditWidget(4, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    m_pickedId.clear();
    connect(picker, &gui::AddrEditWidget::notifySelectAreInfo, this, &companyinfosetplace::notifySelectAreInfo);
    connect(picker, &gui::AddrEditWidget::notifySelectFinished, this, &companyinfosetplace::notifySelectFinished);
    picker->show();
    picker->move(mapToGlobal(ui->lineEdit->mapTo(this, QPoint(0, 0))) + QPoint(0, 30));
}

void companyinfosetplace::notifySelectAreInfo(QString, QString id)
{
    // A level on the way counts for nothing until the pick is finished: the
    // area sent is the one the field shows.
    if (!id.isEmpty())
        m_pickedId = id;
}

void companyinfosetplace::notifySelectFinished(QString text, QString id)
{
    if (!id.isEmpty())
        m_pickedId = id;
    if (m_pickedId.isEmpty() || text.isEmpty())
        return;
    m_areaId = m_pickedId;
    m_areaText = text;
    ui->lineEdit->setText(m_areaText);
}

} // namespace companyinfosetplace_ui
} // namespace ZORVA
