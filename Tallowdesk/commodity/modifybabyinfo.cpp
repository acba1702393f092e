#include "modifybabyinfo.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "commodity/valuelinks.h"
#include "control_base/cmessagebox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ZORVA {
namespace commodity {

namespace {
const char kAction[] = "updateItemTitleShopItem";

bool weights(int modifyType)
{
    return modifyType == 1;
}
} // namespace

ModifyBabyInfo::ModifyBabyInfo(QWidget* parent, const QString& itemIds, int modifyType)
    : gui::CBaseDialog(parent)
    , m_itemIds(itemIds)
    , m_modifyType(modifyType)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(370, 180);
    setWindowTitle(weights(modifyType) ? QStringLiteral("宝贝重量批量设置") : QStringLiteral("宝贝简称批量设置"));

    auto* label = new QLabel(weights(modifyType) ? QStringLiteral("<font color=#ffaa96>*</font>宝贝重量")
                                                 : QStringLiteral("<font color=#ffaa96>*</font>宝贝简称"),
                             this);
    label->setFixedSize(60, 27);
    label->setStyleSheet(QStringLiteral("font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setObjectName(QStringLiteral("m_valueEdit"));
    m_valueEdit->setFixedSize(150, 27);
    if (weights(modifyType)) {
        m_valueEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QLatin1String(kWeightPattern)), m_valueEdit));
    } else {
        m_valueEdit->setPlaceholderText(QStringLiteral("简称不超过8个汉字"));
        m_valueEdit->setMaxLength(8);
    }

    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {m_saveButton, cancel}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(20);
    auto* inputRow = new QHBoxLayout;
    inputRow->setSpacing(10);
    inputRow->addWidget(label);
    inputRow->addWidget(m_valueEdit);
    inputRow->addStretch();
    layout->addLayout(inputRow);
    layout->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_saveButton);
    buttonRow->addWidget(cancel);
    layout->addLayout(buttonRow);

    m_pHttp = new Client::CHttpBase(this);
    m_saveGate = new gui::RequestGate(m_pHttp, QLatin1String(kAction), gui::RequestGate::LatestOnly, this);
    const QString mark = weights(modifyType) ? QStringLiteral("modifyWeights") : QStringLiteral("modifyShortNames");
    connect(m_saveGate, &gui::RequestGate::replied, this,
            [this, mark](const QByteArray& data) { recvSignReadDatas(data, mark); });
    connect(m_saveGate, &gui::RequestGate::failed, this, &ModifyBabyInfo::recvSaveFailed);
    connect(m_saveButton, &QPushButton::clicked, this, &ModifyBabyInfo::saveButton_clicked);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

ModifyBabyInfo::~ModifyBabyInfo() = default;

void ModifyBabyInfo::saveButton_clicked()
{
    if (m_valueEdit->text().isEmpty()) {
        gui::showInformation(weights(m_modifyType) ? QStringLiteral("宝贝数量为空或格式不正确！")
                                          : QStringLiteral("宝贝简称为空或超过8个汉字！"), this);
        return;
    }
    const QString property = weights(m_modifyType) ? QStringLiteral("ITEM_WEIGHT") : QStringLiteral("ITEM_SHORT_TITLE");
    // The service is sent this action's fields each after an "&", the first
    // one too; a form decoder reads the empty piece before it as nothing.
    m_postData = QLatin1Char('&')
        + Client::formBody({{QStringLiteral("itemIds"), m_itemIds},
                            {QStringLiteral("property"), property},
                            {QStringLiteral("pvalue"), m_valueEdit->text()}});
    // One click saves once: the button waits for the answer.
    m_saveButton->setEnabled(false);
    m_saveGate->post(m_postData);
}

void ModifyBabyInfo::recvSaveFailed()
{
    m_saveButton->setEnabled(true);
}

void ModifyBabyInfo::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    if (strMark != QLatin1String("modifyShortNames") && strMark != QLatin1String("modifyWeights"))
        return;
    m_saveButton->setEnabled(true);
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        emit sendSaveFinished();
        close();
    } else if (result == QLatin1String("error")) {
        gui::showInformation(gui::replyMessage(reply), this);
    } else {
        gui::showInformation(strMark == QLatin1String("modifyWeights") ? QStringLiteral("批量修改重量失败！")
                                                              : QStringLiteral("批量修改简称失败！"), this);
    }
}

} // namespace commodity
} // namespace ZORVA
