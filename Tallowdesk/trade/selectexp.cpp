#include "selectexp.h"
#include "control_base/cmessagebox.h"
#include "ui_selectexp.h"

#include "HttpBase/httpbase.h"
#include "control_base/sharedstyle.h"
#include "trade/courierchoice.h"

#include <QDebug>

namespace ZORVA {
namespace trade {

namespace {
const char kSaveAction[] = "expressChangeCmpSaveChooseExpressAction";
} // namespace

selectexp::selectexp(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_selectexp)
{
    ui->setupUi(this);
    setModal(true);
    gui::applySharedStyleSheet(this);
    for (QPushButton* button : {ui->savebtn, ui->cancelbtn}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFixedSize(55, 25);
    }
    connect(ui->savebtn, &QPushButton::clicked, this, &selectexp::saveBtn_clicked);
    connect(ui->cancelbtn, &QPushButton::clicked, this, &selectexp::cancelBtn_clicked);

    m_saveClient = new Client::CHttpBase(this);
    connect(m_saveClient, &Client::CHttpBase::signReadNumbers, this, &selectexp::ParseJSONofSave);
    connect(m_saveClient, &Client::CHttpBase::signRequestFailed, this, &selectexp::saveFailed);
}

selectexp::~selectexp()
{
    delete ui;
}

void selectexp::setTradeIDs(const QString& ids)
{
    m_strIDs = ids;
    ui->expedt->clear();
    ui->expedt->setExpMap(m_expMap);
}

void selectexp::freeWhenAnswered()
{
    m_freeWhenAnswered = true;
    if (!m_saving)
        deleteLater();
}

void selectexp::saveDone()
{
    m_saving = false;
    ui->savebtn->setEnabled(true);
    if (m_freeWhenAnswered)
        deleteLater();
}

void selectexp::saveBtn_clicked()
{
    if (ui->expedt->text().isEmpty()) {
        gui::showInformation(QStringLiteral("请选择快递公司"), this);
        return;
    }
    requestSave();
}

void selectexp::requestSave()
{
    qDebug() << "requestSave m_strIDs" << m_strIDs;
    // One click saves once: the button waits for the answer.
    ui->savebtn->setEnabled(false);
    m_saving = true;
    m_saveClient->startRequest(
        actionUrl(QLatin1String(kSaveAction)),
        Client::formBody(courierChangeFields(m_strIDs, ui->expedt->accessibleName(), ui->expedt->text())),
        QString());
}

void selectexp::ParseJSONofSave(const QByteArray& data)
{
    saveDone();
    const ServiceReply reply = ServiceReply::parse(data);
    if (!reply.success()) {
        // Not saved: the dialog stays, so the user can try again or cancel.
        gui::showInformation(saveFailureText(reply), this);
        return;
    }
    qDebug() << "success";
    emit finished();
    close();
}

void selectexp::saveFailed(QString)
{
    saveDone();
}

void selectexp::cancelBtn_clicked()
{
    hide();
}

} // namespace trade
} // namespace ZORVA
