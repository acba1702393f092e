#include "addMaterial_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "commodity/valuelinks.h"
#include "control_base/cmessagebox.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ZORVA {
namespace commodity {

namespace {
const char kCode[] = "getNumShopMaterials";
const char kAdd[] = "addMaterialShopMaterials";
const char kLabelStyle[] = "font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;";

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(50, 25);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QString required(const char* name)
{
    return QStringLiteral("<font color=#ffaa96>*</font>") + QString::fromUtf8(name);
}
} // namespace

AddMaterial_CBS::AddMaterial_CBS(QWidget* parent)
    : gui::CBaseDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("添加包装材料"));
    setFixedSize(370, 350);

    const auto line = [this](const char* name, const QSize& size, int maxLength) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedSize(size);
        if (maxLength > 0)
            edit->setMaxLength(maxLength);
        return edit;
    };
    m_nameEdit = line("nameEdit", QSize(200, 25), 20);
    m_sortBox = new QComboBox(this);
    m_sortBox->setObjectName(QStringLiteral("sortBox"));
    m_sortBox->setFixedSize(200, 25);
    m_sortBox->addItems({QStringLiteral("木箱类"), QStringLiteral("纸箱类"), QStringLiteral("包装袋")});
    m_codeEdit = line("codeEdit", QSize(200, 25), 0);
    m_codeEdit->setEnabled(false);
    m_weightEdit = line("weightEdit", QSize(200, 25), 8);
    m_lengthEdit = line("lengthEdit", QSize(60, 25), 8);
    m_widthEdit = line("widthEdit", QSize(60, 25), 8);
    m_heightEdit = line("heightEdit", QSize(60, 25), 8);
    m_lengthEdit->setPlaceholderText(QStringLiteral("长"));
    m_widthEdit->setPlaceholderText(QStringLiteral("宽"));
    m_heightEdit->setPlaceholderText(QStringLiteral("高"));
    auto* number = new QRegularExpressionValidator(QRegularExpression(QLatin1String(kWeightPattern)), this);
    for (QLineEdit* edit : {m_weightEdit, m_lengthEdit, m_widthEdit, m_heightEdit})
        edit->setValidator(number);
    m_remarkEdit = new QPlainTextEdit(this);
    m_remarkEdit->setObjectName(QStringLiteral("remarkEdit"));
    m_remarkEdit->setFixedSize(200, 50);

    auto* weightUnit = new QLabel(QStringLiteral("（单位：kg） "), this);
    auto* sizeUnit = new QLabel(QStringLiteral("（单位：cm³）"), this);
    for (QLabel* unit : {weightUnit, sizeUnit}) {
        unit->setFixedHeight(25);
        unit->setStyleSheet(QLatin1String(kLabelStyle));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    const auto row = [layout](const QList<QWidget*>& widgets) {
        auto* line = new QHBoxLayout;
        line->setSpacing(10);
        for (QWidget* widget : widgets)
            line->addWidget(widget);
        line->addStretch();
        layout->addLayout(line);
    };
    row({caption(required("名称："), this), m_nameEdit});
    row({caption(required("分类："), this), m_sortBox});
    row({caption(required("编码："), this), m_codeEdit});
    row({caption(required("重量："), this), m_weightEdit, weightUnit});
    row({caption(required("尺寸："), this), m_lengthEdit, m_widthEdit, m_heightEdit, sizeUnit});
    row({caption(QStringLiteral("备注："), this), m_remarkEdit});
    layout->addStretch();

    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {m_saveButton, cancel}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_saveButton, &QPushButton::clicked, this, &AddMaterial_CBS::saveButton_clicked);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    m_client = new Client::CHttpBase(this);
    m_codeGate = new gui::RequestGate(m_client, QLatin1String(kCode), gui::RequestGate::LatestOnly, this);
    m_addGate = new gui::RequestGate(m_client, QLatin1String(kAdd), gui::RequestGate::LatestOnly, this);
    for (gui::RequestGate* gate : {m_codeGate, m_addGate}) {
        const QString mark = gate->action();
        connect(gate, &gui::RequestGate::replied, this,
                [this, mark](const QByteArray& data) { recvSignReadDatas(data, mark); });
    }
    // An add that went nowhere may be tried again.
    connect(m_addGate, &gui::RequestGate::failed, m_saveButton, [this] { m_saveButton->setEnabled(true); });
    m_codeGate->post(QString());
}

AddMaterial_CBS::~AddMaterial_CBS()
{
    qDebug() << "AddMaterial_CBS::~AddMaterial_CBS";
    delete m_client;
    m_client = nullptr;
}

void AddMaterial_CBS::recvSignReadDatas(const QByteArray& data, const QString& mark)
{
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    if (mark == QLatin1String(kCode)) {
        if (result == QLatin1String("success"))
            m_codeEdit->setText(gui::textOf(gui::replyData(reply), "ID"));
        else if (result == QLatin1String("error"))
            gui::showInformation(gui::replyMessage(reply), this);
    } else if (mark == QLatin1String(kAdd)) {
        m_saveButton->setEnabled(true);
        if (result == QLatin1String("success")) {
            emit sendAddMaterialFinished();
            close();
        } else if (result == QLatin1String("error")) {
            gui::showInformation(gui::replyMessage(reply), this);
        } else {
            gui::showInformation(QStringLiteral("添加包材失败！"), this);
        }
    }
}

void AddMaterial_CBS::saveButton_clicked()
{
    const std::pair<bool, const char*> checks[] = {
        {m_nameEdit->text().isEmpty(), "包材名称不能为空！"},
        {m_codeEdit->text().isEmpty(), "包材编码不能为空！"},
        {m_codeEdit->text().size() > 19, "包材编码长度只能小于20！"},
        {m_weightEdit->text().isEmpty(), "包材重量不能为空或格式不正确！"},
        {m_lengthEdit->text().isEmpty(), "长度不能为空或格式不正确！"},
        {m_widthEdit->text().isEmpty(), "宽度不能为空或格式不正确！"},
        {m_heightEdit->text().isEmpty(), "高度不能为空或格式不正确！"},
    };
    for (const auto& check : checks) {
        if (check.first) {
            gui::showInformation(QString::fromUtf8(check.second), this);
            return;
        }
    }
    // One click adds once: the button waits for the answer.
    m_saveButton->setEnabled(false);
    m_addGate->post(Client::formBody({{QStringLiteral("materialName"), m_nameEdit->text()},
                                      {QStringLiteral("materialNumber"), m_codeEdit->text()},
                                      {QStringLiteral("materialSort"), m_sortBox->currentText()},
                                      {QStringLiteral("materialWeight"), m_weightEdit->text()},
                                      {QStringLiteral("materialLength"), m_lengthEdit->text()},
                                      {QStringLiteral("materialWidth"), m_widthEdit->text()},
                                      {QStringLiteral("materialHeight"), m_heightEdit->text()},
                                      {QStringLiteral("remark"), m_remarkEdit->toPlainText()}}));
}

} // namespace commodity
} // namespace ZORVA
