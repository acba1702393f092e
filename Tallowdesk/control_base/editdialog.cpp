#include "editdialog.h"

#include "control_base/sharedstyle.h"

#include "ui_editdialog.h"

#include <QFile>
#include <QRegExp>
#include <QRegExpValidator>

namespace ZORVA {
namespace control_base {

editdialog::editdialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::editdialog)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("修改"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    gui::applySharedStyleSheet(this);
    connect(ui->Okbtn, &QPushButton::clicked, this, &editdialog::okBtn_clicked);
    connect(ui->Cancelbtn, &QPushButton::clicked, this, &editdialog::cancelBtn_clicked);
}

editdialog::~editdialog()
{
    delete ui;
}

void editdialog::setKey(const QString& key)
{
    m_key = key;
    // The validator made for an earlier key goes with it.
    const QValidator* old = ui->contentlineedt->validator();
    int maxLength = 32768;
    if (key == QLatin1String("RECEIVER_ZIP") || key == QLatin1String("RECEIVER_MOBILE")) {
        ui->contentlineedt->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive, QRegExp::RegExp), this));
        maxLength = key == QLatin1String("RECEIVER_ZIP") ? 6 : 11;
    } else {
        ui->contentlineedt->setValidator(nullptr);
    }
    if (old && old->parent() == this)
        delete old;
    ui->contentlineedt->setMaxLength(maxLength);
}

void editdialog::setContent(const QString& text)
{
    ui->contentlineedt->setText(text);
    ui->contentlineedt->setFocus();
}

void editdialog::okBtn_clicked()
{
    QString text = ui->contentlineedt->text().trimmed();
    emit editfinish(m_key, text);
    hide();
}

void editdialog::cancelBtn_clicked()
{
    hide();
}

} // namespace control_base
} // namespace ZORVA
