#include "expresslistedit.h"

#include "diagrampixmapitem.h"
#include "diagramscene.h"
#include "public/DB/sqloperation.h"
#include "templateitems.h"

#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {
const char kChoose[] = "请选择";

// The payment types by "CODMARK", in the order of the template-type box.
QStringList paymentTypes()
{
    return {QStringLiteral("货到付款"), QStringLiteral("在线支付"), QStringLiteral("在线支付、货到付款")};
}

QLabel* starLabel(const QString& caption, QWidget* parent)
{
    return new QLabel(QStringLiteral(" <font color=#ff0000>*</font>") + caption, parent);
}
} // namespace

ExpressListEdit::ExpressListEdit(ModeType mode, TemplateType templateType, QWidget* parent)
    : TemplateEditor(mode, mode == NewMode ? TitleView::ElectronicWaybill : TitleView::PaperWaybill, tr("编辑模版"),
                     QColor(), parent)
    , m_templateType(templateType)
    , m_dateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
{
    m_courierNames = QStringList{QStringLiteral("EMS"),      QStringLiteral("顺丰速运"), QStringLiteral("宅急送"),
                                 QStringLiteral("申通快递"), QStringLiteral("圆通速递"), QStringLiteral("中通快递"),
                                 QStringLiteral("百世汇通"), QStringLiteral("韵达快递"), QStringLiteral("EMS经济快递"),
                                 QStringLiteral("邮政包裹")};
    m_courierIds = QStringList{QStringLiteral("999"),  QStringLiteral("1001"), QStringLiteral("1002"),
                               QStringLiteral("1500"), QStringLiteral("1501"), QStringLiteral("1502"),
                               QStringLiteral("1503"), QStringLiteral("1504"), QStringLiteral("1588"),
                               QStringLiteral("108")};

    m_expressCombo = new QComboBox(this);
    m_expressCombo->setObjectName(QStringLiteral("courierCombo"));
    m_expressCombo->setFixedWidth(118);
    m_expressCombo->addItem(QString::fromUtf8(kChoose), QString());
    for (int i = 0; i < m_courierNames.size(); ++i)
        m_expressCombo->addItem(m_courierNames.at(i), m_courierIds.at(i));
    m_typeCombo = new QComboBox(this);
    m_typeCombo->setObjectName(QStringLiteral("templateTypeCombo"));
    m_typeCombo->setFixedWidth(185);
    m_typeCombo->addItems(paymentTypes());

    m_backgroundEdit = new QLineEdit(this);
    m_backgroundEdit->setObjectName(QStringLiteral("backgroundEdit"));
    m_backgroundEdit->setFixedWidth(220);
    m_backgroundEdit->setPlaceholderText(tr("更换快递单背景图片"));
    auto* browse = new QPushButton(tr("浏览"), this);
    auto* upload = new QPushButton(tr("上传"), this);
    for (QPushButton* button : {browse, upload}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }
    auto* uploadHint = new QLabel(tr("(请上传png,jpg,bmp格式的1:1扫描图片，大小2M以内)"), this);
    uploadHint->setEnabled(false);

    m_backgroundItem = new DiagramPixmapItem(nullptr);
    m_backgroundItem->setAcceptDrops(false);
    m_backgroundItem->setFlag(QGraphicsItem::ItemIsMovable, false);
    m_backgroundItem->setFlag(QGraphicsItem::ItemIsSelectable, false);
    m_backgroundItem->setZValue(0);
    m_backgroundItem->setData(0, QStringLiteral("backgroundImage"));
    m_backgroundItem->setPos(1, 1);
    m_backgroundItem->hide();

    auto* nameRow = new QHBoxLayout;
    nameRow->addSpacing(15);
    nameRow->addWidget(starLabel(tr("模板名称："), this));
    nameRow->addWidget(m_nameEdit);
    nameRow->addSpacing(55);
    nameRow->addWidget(starLabel(tr("快递公司："), this));
    nameRow->addWidget(m_expressCombo);
    nameRow->addSpacing(86);
    nameRow->addWidget(starLabel(tr("模板类型："), this));
    nameRow->addWidget(m_typeCombo);
    nameRow->addStretch();
    auto* backgroundRow = new QHBoxLayout;
    backgroundRow->addSpacing(20);
    backgroundRow->addWidget(m_backgroundEdit);
    backgroundRow->addWidget(browse);
    backgroundRow->addWidget(upload);
    backgroundRow->addWidget(uploadHint);
    backgroundRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(30);
    layout->addLayout(nameRow);
    layout->addLayout(m_sizeRow);
    layout->addLayout(backgroundRow);
    layout->addWidget(m_fontToolBar);
    layout->addLayout(m_canvasRow);
    layout->addLayout(m_bottomRow);

    connect(m_expressCombo, &QComboBox::currentTextChanged, this, &ExpressListEdit::expComcurrentTextChanged);

    finishConstruction();
}

ExpressListEdit::~ExpressListEdit()
{
    if (!m_backgroundItem->scene())
        delete m_backgroundItem;
}

QString ExpressListEdit::barcodeCourierId() const
{
    return m_expressCombo->currentData().toString();
}

void ExpressListEdit::expComcurrentTextChanged(const QString& text)
{
    m_currentCourier = text;
}

void ExpressListEdit::fillCouriers(const QJsonArray& couriers)
{
    m_courierNames.clear();
    m_courierIds.clear();
    m_expressCombo->clear();
    m_expressCombo->addItem(QString::fromUtf8(kChoose), QString());
    for (const QJsonValue& value : couriers) {
        const QJsonObject courier = value.toObject();
        if (courier.isEmpty())
            continue;
        const QString name = courier.value(QStringLiteral("NET_NAME")).toString();
        const QString id = courier.value(QStringLiteral("NET_ID")).toString();
        m_courierNames << name;
        m_courierIds << id;
        m_expressCombo->addItem(name, id);
    }
}

void ExpressListEdit::recvUpdateExpressInfo(QJsonArray& couriers)
{
    qDebug() << "ExpressListEdit::recvUpdateExpressInfo";
    if (couriers.isEmpty())
        return;
    // Refilling the box reports other texts: the choice is taken before.
    const QString chosen = m_currentCourier;
    fillCouriers(couriers);
    if (!chosen.isEmpty()) {
        const int index = m_expressCombo->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_expressCombo->setCurrentIndex(index);
    }
}

QByteArray ExpressListEdit::encJsonObject()
{
    const int courier = m_expressCombo->currentIndex();
    QJsonObject document;
    document.insert(QStringLiteral("ID"), m_identifier);
    document.insert(QStringLiteral("TEMPLATENAME"), m_nameEdit->text());
    document.insert(QStringLiteral("IMAGEPATH"), m_imagePath);
    document.insert(QStringLiteral("IMAGENAME"), m_imageName);
    document.insert(QStringLiteral("EXPNETNAME"), m_expressCombo->currentText());
    document.insert(QStringLiteral("EXPNETID"), courier < 1 ? QStringLiteral("0") : m_courierIds.value(courier - 1));
    document.insert(QStringLiteral("CODMARK"), QString::number(m_typeCombo->currentIndex()));
    document.insert(QStringLiteral("TEMPLATEWIDTH"), m_templateWidthEdit->text());
    document.insert(QStringLiteral("TEMPLATEHEIGHT"), m_templateHeightEdit->text());
    document.insert(QStringLiteral("LEFTOFFSET"), m_horizontalOffsetEdit->text());
    document.insert(QStringLiteral("UPOFFSET"), m_verticalOffsetEdit->text());
    document.insert(QStringLiteral("TIMEFORMSET"), m_dateFormat);
    document.insert(QStringLiteral("ITEMS"), ItemWriter::encItems(m_scene));
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

void ExpressListEdit::saveButtonClicked()
{
    if (m_nameEdit->text().isEmpty()) {
        createMessageBox(tr("信息提示"), tr("请输入模版名称！"));
        return;
    }
    const QByteArray json = encJsonObject();
    if (m_mode == NewMode) {
        const QJsonObject document = QJsonDocument::fromJson(json).object();
        const int codMark = document.value(QStringLiteral("CODMARK")).toString().toInt();
        // Bound values: a name with a quote in it is stored as typed.
        const int ret = sql::sqlOperation::GetInstance()->insert(
            QStringLiteral("t_express_template"),
            QStringList{QStringLiteral("template_name"), QStringLiteral("company_name"), QStringLiteral("express_type"),
                        QStringLiteral("default_isnot"), QStringLiteral("jason_info"), QStringLiteral("template_type")},
            QVariantList{document.value(QStringLiteral("TEMPLATENAME")).toString(),
                         document.value(QStringLiteral("EXPNETNAME")).toString(), paymentTypes().value(codMark),
                         QStringLiteral("0"), QString::fromLatin1(json.toBase64()), QString::number(m_templateType)});
        qDebug() << "ret=" << ret;
        if (ret < 0) {
            // The template would be lost with the window: it stays open.
            createMessageBox(tr("信息提示"), tr("模板保存失败！"));
            return;
        }
    } else {
        QPointer<ExpressListEdit> self = this;
        emit notifySaveModel(QString::fromUtf8(json), m_templateType);
        if (!self)
            return;
    }
    close();
}

bool ExpressListEdit::ReadStream(QString fileName, QString& bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        createMessageBox(tr("信息提示"), tr("打开图片失败！"));
        return false;
    }
    const QByteArray content = file.readAll();
    for (const char byte : content)
        bytes += QString::number(static_cast<signed char>(byte)) + QLatin1Char(',');
    if (bytes.size() > 1)
        bytes.chop(1);
    file.close();
    return true;
}

} // namespace Print
} // namespace ZORVA
