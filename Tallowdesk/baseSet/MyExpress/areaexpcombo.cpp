#include "areaexpcombo.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "control_base/cmessagebox.h"
#include "public/config/creadconfig.h"

#include <QComboBox>
#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace ZORVA {
namespace baseSet {

namespace {
const char kNetAction[] = "queryExpNetErpFreightrateAction";
const char kSaveAction[] = "addOrUpdateExpAreaRuleSetExpress";

QString markOf(const QString& action)
{
    return action + QStringLiteral(".aspx");
}
} // namespace

AreaExpDialog::AreaExpDialog(QWidget* parent)
    : gui::CBaseDialog(parent)
{
    m_url = config::readConfig::GetInstance()->readConfigWebUrl();
    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &AreaExpDialog::recvSignReadDatas);
    connect(m_http, &Client::CHttpBase::signRequestFailed, this, &AreaExpDialog::recvRequestFailed);
    post(QLatin1String(kNetAction), QString());
}

void AreaExpDialog::post(const QString& action, const QString& body)
{
    m_http->startRequest(QUrl(m_url + QLatin1Char('/') + markOf(action)), body, markOf(action));
}

void AreaExpDialog::postSave(const QString& body)
{
    // One press, one save: the button waits for the answer.
    if (m_saveButton)
        m_saveButton->setEnabled(false);
    post(QLatin1String(kSaveAction), body);
}

void AreaExpDialog::otherReceived(const QString&, const QJsonObject&)
{
}

void AreaExpDialog::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    qDebug() << mark << data;
    const QJsonObject reply = gui::replyObject(data);
    const bool save = mark == markOf(QLatin1String(kSaveAction));
    if (!gui::replySucceeded(reply)) {
        QPointer<AreaExpDialog> alive(this);
        gui::showInformation(QStringLiteral("连接失败:%1").arg(gui::textOf(gui::replyData(reply), "MSG")), this);
        if (alive && save && m_saveButton)
            m_saveButton->setEnabled(true);
        return;
    }
    if (save) {
        if (m_saveButton)
            m_saveButton->setEnabled(true);
        accept();
    } else if (mark == markOf(QLatin1String(kNetAction))) {
        netsReceived(expNetMapOf(gui::replyData(reply)));
    } else {
        otherReceived(mark, gui::replyData(reply));
    }
}

void AreaExpDialog::recvRequestFailed(const QString& mark)
{
    if (mark == markOf(QLatin1String(kSaveAction)) && m_saveButton)
        m_saveButton->setEnabled(true);
}

QMap<QString, QString> expNetMapOf(const QJsonObject& data)
{
    QMap<QString, QString> netMap;
    const QJsonArray list = data.value(QStringLiteral("EXPNETLIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject net = value.toObject();
        netMap.insert(gui::textOf(net, "EXP_NET_ID"), gui::textOf(net, "EXP_NET_NAME"));
    }
    return netMap;
}

void fillExpComboBox(QComboBox* box, const QMap<QString, QString>& netMap)
{
    box->clear();
    box->addItem(QStringLiteral("全部"), QString());
    for (auto it = netMap.constBegin(); it != netMap.constEnd(); ++it)
        box->addItem(it.value(), it.key());
}

void currentExp(const QComboBox* box, QString& id, QString& name)
{
    id = box->currentData(Qt::UserRole).toString();
    name = id.isEmpty() ? QString() : box->currentText();
}

bool confirmAreaOverwrite()
{
    QPointer<gui::CMessageBox> box =
        new gui::CMessageBox(QStringLiteral("信息提示"), QStringLiteral("保存后，所选目的地的所有快递将全部被修改，你确定要保存吗？"),
                             QMessageBox::Ok | QMessageBox::Cancel, 0, nullptr);
    box->setModal(true);
    const int answer = box->exec();
    delete box.data();
    return answer == QMessageBox::Ok;
}

} // namespace baseSet
} // namespace ZORVA
