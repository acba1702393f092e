#include "batchareasetexpdlg.h"
#include "ui_batchareasetexpdlg.h"

#include "HttpBase/formbody.h"

#include <QDebug>
#include <QPointer>

namespace ZORVA {
namespace baseSet {

BatchAreaSetExpDlg::BatchAreaSetExpDlg(QWidget* parent, const QString& addressIds)
    : AreaExpDialog(parent)
    , ui(new Ui_BatchAreaSetExpDlg)
    , m_addressIds(addressIds)
{
    ui->setupUi(this);
    setSaveButton(ui->pBtn_save);
    setWindowTitle(QStringLiteral("设置快递"));
    setFixedSize(322, 174);
    ui->pBtn_save->setCursor(Qt::PointingHandCursor);
    ui->pBtn_cancle->setCursor(Qt::PointingHandCursor);
}

BatchAreaSetExpDlg::~BatchAreaSetExpDlg()
{
    delete ui;
}

void BatchAreaSetExpDlg::netsReceived(const QMap<QString, QString>& nets)
{
    m_expNetMap = nets;
    InitExpComboBox();
}

void BatchAreaSetExpDlg::InitExpComboBox()
{
    fillExpComboBox(ui->cBox_firstExp, m_expNetMap);
    fillExpComboBox(ui->cBox_secExp, m_expNetMap);
}

void BatchAreaSetExpDlg::on_pBtn_save_clicked()
{
    // Only provinces and cities have areas below them to overwrite.
    if (m_addressIds.contains(QStringLiteral(",2")) || m_addressIds.contains(QStringLiteral(",3"))) {
        QPointer<BatchAreaSetExpDlg> alive(this);
        const bool confirmed = confirmAreaOverwrite();
        if (!alive || !confirmed)
            return;
    }
    saveSetBatchExp();
}

void BatchAreaSetExpDlg::saveSetBatchExp()
{
    QString firstId;
    QString firstName;
    QString secondId;
    QString secondName;
    currentExp(ui->cBox_firstExp, firstId, firstName);
    currentExp(ui->cBox_secExp, secondId, secondName);
    const QString body = Client::formBody({{QStringLiteral("firstExpId"), firstId},
                                           {QStringLiteral("firstExpName"), firstName},
                                           {QStringLiteral("secondExpId"), secondId},
                                           {QStringLiteral("secondExpName"), secondName},
                                           {QStringLiteral("addressIds"), m_addressIds},
                                           {QStringLiteral("expType"), QString()}});
    qDebug() << "BatchAreaSetExpDlg::saveSetBatchExp" << body;
    postSave(body);
}

void BatchAreaSetExpDlg::on_pBtn_cancle_clicked()
{
    reject();
}

} // namespace baseSet
} // namespace ZORVA
