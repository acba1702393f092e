#include "edtaddrdialog.h"

#include "control_base/sharedstyle.h"

#include "ui_edtaddrdialog.h"

#include "control_base/cmessagebox.h"

#include <QDebug>
#include <QFile>

namespace ZORVA {
namespace control_base {

edtaddrdialog::edtaddrdialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::edtaddrdialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("修改收货地址"));
    ui->Okbtn->setCursor(Qt::PointingHandCursor);
    ui->Cancelbtn->setCursor(Qt::PointingHandCursor);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    gui::applySharedStyleSheet(this);

    connect(ui->Okbtn, &QPushButton::clicked, this, &edtaddrdialog::okBtn_clicked);
    connect(ui->Cancelbtn, &QPushButton::clicked, this, &edtaddrdialog::cancelBtn_clicked);

    ui->addrlineedt->setAreaLevel(4);
    ui->addrlineedt->setPopupMode(1);
}

edtaddrdialog::~edtaddrdialog()
{
    delete ui;
}

void edtaddrdialog::setAddr(const QString& strAddress)
{
    clearAddr();
    QString area = strAddress;
    QString detail = strAddress;
    const int comma = strAddress.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        area = strAddress.left(comma);
        detail = strAddress.mid(comma + 1);
    }
    parseArea(area);
    qDebug() << "strAddress:" << area << "strDetail" << detail;
    ui->addrlineedt->setText(area);
    ui->detaillineedt->setText(detail);
}

void edtaddrdialog::okBtn_clicked()
{
    // Blanks are no more an address than nothing is.
    if (ui->detaillineedt->text().trimmed().isEmpty()) {
        gui::CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("详细地址不能为空"), 0, this);
        box.setModal(true);
        box.exec();
        return;
    }
    clearAddr();
    m_addr.detail = ui->detaillineedt->text().trimmed();
    parseArea(ui->addrlineedt->text());
    emit editfinish(m_addr);
    close();
}

void edtaddrdialog::cancelBtn_clicked()
{
    close();
}

void edtaddrdialog::clearAddr()
{
    m_addr = zorva_saveaddr_t();
}

void edtaddrdialog::parseArea(const QString& area)
{
    const QStringList parts = area.split(QLatin1Char('-'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    m_addr.state = parts.value(0);
    if (parts.size() == 2) {
        m_addr.city = parts.at(0);
        m_addr.district = parts.at(1);
    } else if (parts.size() >= 3) {
        m_addr.city = parts.at(1);
        m_addr.district = parts.at(2);
    }
}

} // namespace control_base
} // namespace ZORVA
