#include "titleview.h"

#include <QDebug>
#include <QDrag>
#include <QPointer>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QToolBox>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {

const char kHeaderText[] = "打印项目";

QString labelStyle(bool closed)
{
    const QString borders = closed ? QStringLiteral("solid solid solid solid") : QStringLiteral("solid solid none solid");
    return QStringLiteral("QLabel{color: #717171;background-color:#ffffff;border-width:1px;border-style:%1;"
                          "border-color:#b5b5b5;}"
                          "QLabel:hover{color: #717171;background-color:#f0f0f0;border-width:1px;border-style:%1;"
                          "border-color:#b5b5b5;}")
        .arg(borders);
}

QString buttonStyle(bool closed)
{
    const QString borders = closed ? QStringLiteral("solid solid solid solid") : QStringLiteral("solid solid none solid");
    return QStringLiteral("QPushButton{text-align:left;color: #717171;background-color:#ffffff;border-width:1px;"
                          "border-style:%1;border-color:#b5b5b5;}"
                          "QPushButton:hover{color: #717171;background-color:#f0f0f0;border-width:1px;"
                          "border-style:%1;border-color:#b5b5b5;}")
        .arg(borders);
}

QString brToLineBreaks(QString text)
{
    return text.replace(QLatin1String("<br>"), QLatin1String("\n"));
}

QString lineBreaksToBr(QString text)
{
    return text.replace(QLatin1String("\n"), QLatin1String("<br>"));
}

} // namespace

// --- TextEdit -----------------------------------------------------------------

TextEdit::TextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

void TextEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
}

void TextEdit::focusOutEvent(QFocusEvent* event)
{
    const QString plain = toPlainText();
    if (!plain.isEmpty()) {
        QString text = lineBreaksToBr(plain);
        clear();
        emit addCustomText(text);
    }
    QTextEdit::focusOutEvent(event);
}

// --- TitleView ----------------------------------------------------------------

TitleView::TitleView(ModelType modelType, QWidget* parent)
    : QWidget(parent)
    , m_modelType(modelType)
    , m_toolBox(nullptr)
{
    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, QColor(245, 245, 245));
    setPalette(colours);

    createCustomPrint();
    createPackForm();
    createrecipientsInfo();
    createShipperInfo();
    createExchangeInfo();
    createGoodsInfo();
    createPrintInfo();
    createOthersInfo();

    m_header = new QLabel(QString::fromUtf8(kHeaderText), this);
    m_header->setFixedSize(200, 30);
    m_header->setContentsMargins(20, 0, 0, 0);
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setStyleSheet(QStringLiteral("background-color:#20a5be;font:bold 16px;color:#ffffff;"));

    m_toolBox = new QToolBox(this);
    m_toolBox->layout()->setSpacing(0);
    m_toolBox->setFixedWidth(200);
    m_toolBox->setStyleSheet(
        QStringLiteral("QToolBox::tab{font:14px;color:#717171;background-image: url(:/images/print_tab.png);border: 0px;}"
                       "QToolBox::tab:hover{color:#717171;background-image: url(:/images/print_tab.png);border: 0px;}"
                       "QToolBoxButton{min-height:30px;}"));

    m_toolBox->addItem(m_customPage, QIcon(), QStringLiteral(" 自定义打印"));
    if (m_modelType == PackingList)
        m_toolBox->addItem(m_packFormPage, QIcon(), QStringLiteral(" 装箱单表格"));
    else
        m_packFormPage->hide();
    if (m_modelType == ElectronicWaybill) {
        m_recipientsPage->hide();
        m_shipperPage->hide();
        m_exchangePage->hide();
        m_goodsPage->hide();
    } else {
        m_toolBox->addItem(m_recipientsPage, QIcon(), QStringLiteral(" 收货人信息"));
        m_toolBox->addItem(m_shipperPage, QIcon(), QStringLiteral(" 发货人信息"));
        m_toolBox->addItem(m_exchangePage, QIcon(), QStringLiteral(" 交易信息"));
        m_toolBox->addItem(m_goodsPage, QIcon(), QStringLiteral(" 宝贝信息"));
    }
    m_toolBox->addItem(m_printPage, QIcon(), QStringLiteral(" 打印信息"));
    m_toolBox->addItem(m_othersPage, QIcon(), QStringLiteral(" 其它"));

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_toolBox);
    layout->addStretch();

    connect(m_toolBox, &QToolBox::currentChanged, this, &TitleView::currentChanged);
    m_toolBox->setCurrentIndex(0);

    m_dragLabel = new QLabel(this);
    m_dragLabel->hide();
    m_dragLabel->setFixedHeight(29);
    m_dragLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_dragLabel->setStyleSheet(labelStyle(true));
}

TitleView::~TitleView()
{
    // Hiding the widget tree moves the focus out of the box, which would call
    // back into this half-destroyed palette.
    m_textEdit->disconnect(this);
}

void TitleView::addLabels(QWidget* page, const QStringList& captions, const QStringList& keys, bool elide,
                          bool closeLast)
{
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    for (int i = 0; i < captions.size(); ++i) {
        auto* label = new QLabel(page);
        const QString caption = captions.at(i);
        label->setFixedSize(170, 29);
        if (elide) {
            const QFontMetrics metrics(label->font());
            label->setText(QStringLiteral("  ")
                           + metrics.elidedText(QStringLiteral("  ") + caption, Qt::ElideRight, 170,
                                                Qt::TextShowMnemonic));
        } else {
            label->setText(QStringLiteral("  ") + caption);
        }
        label->setToolTip(caption);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);
        label->setAccessibleName(keys.at(i));
        label->setStyleSheet(labelStyle(closeLast && i == captions.size() - 1));
        layout->addWidget(label);
    }
}

void TitleView::addButtons(QWidget* page, QList<QPushButton*>& buttons, const QStringList& captions,
                           const QStringList& keys, const char* slot)
{
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(QStringLiteral("  ") + captions.at(i), page);
        button->setToolTip(captions.at(i));
        button->setFixedSize(170, 29);
        button->setCheckable(true);
        button->setChecked(false);
        button->setAutoFillBackground(true);
        button->setAccessibleName(keys.at(i));
        button->setStyleSheet(buttonStyle(i == captions.size() - 1));
        layout->addWidget(button);
        buttons.append(button);
        connect(button, SIGNAL(clicked()), this, slot);
    }
}

void TitleView::createCustomPrint()
{
    m_customPage = new QWidget(this);
    auto* layout = new QVBoxLayout(m_customPage);
    auto* label = new QLabel(QStringLiteral("自定义文本"), m_customPage);
    label->setToolTip(QStringLiteral("自定义文本"));
    label->setAccessibleName(QStringLiteral("CUSTOM"));
    label->setFixedSize(170, 29);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral(
        "QLabel{color: #717171;background-color:#f0f0f0;border-width:1px;border-style:solid;border-color:#b5b5b5;}"
        "QLabel:hover{color: #717171;background-color:#f0f0f0;border-width:1px;border-style:solid;"
        "border-color:#b5b5b5;}"));
    layout->addWidget(label);
    m_textEdit = new TextEdit(m_customPage);
    m_textEdit->setFixedSize(170, 50);
    layout->addWidget(m_textEdit);
    connect(m_textEdit, &TextEdit::addCustomText, this, &TitleView::addCustomText);
    connect(m_textEdit, &QTextEdit::textChanged, this, qOverload<>(&TitleView::customTextChanged));
}

void TitleView::createPackForm()
{
    m_packFormPage = new QWidget(this);
    auto* layout = new QVBoxLayout(m_packFormPage);
    layout->setSpacing(0);
    m_packFormButtons.clear();
    m_packFormCaptions = QStringList{QStringLiteral("商品名称"), QStringLiteral("商品规格"), QStringLiteral("商品图片"),
                                     QStringLiteral("折扣优惠"), QStringLiteral("物流属性"), QStringLiteral("商品价格"),
                                     QStringLiteral("商家编码"), QStringLiteral("商品简称")};
    m_packFormKeys = QStringList{QStringLiteral("PRODUCTNAME"),   QStringLiteral("WAREUNIT"),
                                 QStringLiteral("PICURL"),        QStringLiteral("PRODUCTADJUST"),
                                 QStringLiteral("DELIVERYCHARO"), QStringLiteral("PRODUCTPRICE"),
                                 QStringLiteral("OUTERID"),       QStringLiteral("SHORTTITLE")};
    addButtons(m_packFormPage, m_packFormButtons, m_packFormCaptions, m_packFormKeys, SLOT(packFormBtnBoxClicked()));
    layout->addStretch();
}

void TitleView::createrecipientsInfo()
{
    m_recipientsPage = new QWidget(this);
    m_recipientsCaptions = QStringList{
        QStringLiteral("收货人-买家昵称"),     QStringLiteral("收货人-姓名"),
        QStringLiteral("收货人-地区-省"),      QStringLiteral("收货人-地区-省(简称)"),
        QStringLiteral("收货人-地区-市"),      QStringLiteral("收货人-地区-区县"),
        QStringLiteral("收货人-地区-省市和区县"), QStringLiteral("收货人-电话区号"),
        QStringLiteral("收货人-地址(无省市区)"), QStringLiteral("收货人-地址(有省市区)"),
        QStringLiteral("收货人-手机"),         QStringLiteral("收货人-电话"),
        QStringLiteral("收货人-手机和电话"),   QStringLiteral("收货人-邮编")};
    m_recipientsKeys = QStringList{QStringLiteral("BUYERNICK"),
                                   QStringLiteral("CUSTOMERNAME"),
                                   QStringLiteral("RECEIVERSTATE"),
                                   QStringLiteral("RECEIVERSTATECODE"),
                                   QStringLiteral("CITYNAME"),
                                   QStringLiteral("RECEIVERDISTRICT"),
                                   QStringLiteral("RECEIVERSTATE+CITYNAME+RECEIVERDISTRICT"),
                                   QStringLiteral("RECEIVERCODE"),
                                   QStringLiteral("ADDRESSNAME"),
                                   QStringLiteral("RECEIVERSTATE+CITYNAME+RECEIVERDISTRICT+ADDRESSNAME"),
                                   QStringLiteral("RECEIVERMOBILE"),
                                   QStringLiteral("RECEIVERPHONE"),
                                   QStringLiteral("RECEIVERMOBILE+RECEIVERPHONE"),
                                   QStringLiteral("ZIPCODE")};
    auto* layout = new QVBoxLayout(m_recipientsPage);
    layout->setSpacing(0);
    addLabels(m_recipientsPage, m_recipientsCaptions, m_recipientsKeys, false, true);
    layout->addStretch();
}

void TitleView::createShipperInfo()
{
    m_shipperPage = new QWidget(this);
    m_shipperCaptions = QStringList{
        QStringLiteral("店铺名称"),           QStringLiteral("发货人-卖家昵称"),
        QStringLiteral("发货人-姓名"),        QStringLiteral("发货人-地区-省"),
        QStringLiteral("发货人-地区-市"),     QStringLiteral("发货人-地区-区县"),
        QStringLiteral("发货人-地址(无省市区)"), QStringLiteral("发货人-地址(有省市区)"),
        QStringLiteral("发货人-手机"),        QStringLiteral("发货人-电话"),
        QStringLiteral("发货人-手机和电话"),  QStringLiteral("发货人-邮编")};
    m_shipperKeys = QStringList{QStringLiteral("SHOPNAME"),
                                QStringLiteral("SELLERNICK"),
                                QStringLiteral("SENNAME"),
                                QStringLiteral("SENDSTATE"),
                                QStringLiteral("SENCITYNAME"),
                                QStringLiteral("SENDDISTRICT"),
                                QStringLiteral("SENADDRESSNAME"),
                                QStringLiteral("SENDSTATE+SENCITYNAME+SENDDISTRICT+SENADDRESSNAME"),
                                QStringLiteral("SELLERMOBILE"),
                                QStringLiteral("SELLERPHONE"),
                                QStringLiteral("SELLERMOBILE+SELLERPHONE"),
                                QStringLiteral("SENZIPCODE")};
    auto* layout = new QVBoxLayout(m_shipperPage);
    layout->setSpacing(0);
    addLabels(m_shipperPage, m_shipperCaptions, m_shipperKeys, false, true);
    layout->addStretch();
}

void TitleView::createExchangeInfo()
{
    m_exchangePage = new QWidget(this);
    m_exchangeCaptions = QStringList{
        QStringLiteral("买家留言和卖家备注"), QStringLiteral("买家留言"), QStringLiteral("卖家备注"),
        QStringLiteral("交易编号列表"),       QStringLiteral("交易总数"), QStringLiteral("实付金额"),
        QStringLiteral("优惠总额"),           QStringLiteral("邮费"),     QStringLiteral("拍下时间"),
        QStringLiteral("付款时间")};
    m_exchangeKeys = QStringList{QStringLiteral("BUYERMESSAGE+SERVICEREMARK"),
                                 QStringLiteral("BUYERMESSAGE"),
                                 QStringLiteral("SERVICEREMARK"),
                                 QStringLiteral("TRADEIDS"),
                                 QStringLiteral("TRADENUM"),
                                 QStringLiteral("TOTALAMOUNT"),
                                 QStringLiteral("DISCOUNTFEE"),
                                 QStringLiteral("POSTFEE"),
                                 QStringLiteral("ORDERTIME"),
                                 QStringLiteral("PAYTIME")};
    auto* layout = new QVBoxLayout(m_exchangePage);
    layout->setSpacing(0);
    addLabels(m_exchangePage, m_exchangeCaptions, m_exchangeKeys, false, true);
    layout->addStretch();
}

void TitleView::createGoodsInfo()
{
    m_goodsPage = new QWidget(this);
    m_goodsCaptions = QStringList{QStringLiteral("宝贝总数"),
                                  QStringLiteral("宝贝总额"),
                                  QStringLiteral("包裹重量"),
                                  QStringLiteral("宝贝简称(不换行)"),
                                  QStringLiteral("宝贝简称(换行)"),
                                  QStringLiteral("宝贝简称+数量(不换行)"),
                                  QStringLiteral("宝贝简称+数量(换行)"),
                                  QStringLiteral("商家编码+数量(不换行)"),
                                  QStringLiteral("商家编码+数量(换行)"),
                                  QStringLiteral("宝贝简称+商家编码+数量(不换行)"),
                                  QStringLiteral("宝贝简称+商家编码+数量(换行)"),
                                  QStringLiteral("数量+宝贝简称(换行)"),
                                  QStringLiteral("数量+宝贝简称+总计(换行)"),
                                  QStringLiteral("数量+商家编码(换行)"),
                                  QStringLiteral("数量+商家编码+总计(换行)"),
                                  QStringLiteral("宝贝全称+宝贝规格(换行)"),
                                  QStringLiteral("宝贝全称+宝贝规格(不换行)"),
                                  QStringLiteral("宝贝简称+宝贝规格+数量(换行)"),
                                  QStringLiteral("宝贝简称+宝贝规格+数量(不换行)"),
                                  QStringLiteral("数量+宝贝简称+商家编码+宝贝规格(换行)")};
    m_goodsKeys = QStringList{QStringLiteral("QUANTITY"),
                              QStringLiteral("TOTALPRICE"),
                              QStringLiteral("PACKAGEWEIGHT"),
                              QStringLiteral("GOODS+SHORTTITLE"),
                              QStringLiteral("GOODS+SHORTTITLE+-"),
                              QStringLiteral("GOODS+SHORTTITLE+PRODUCTCOUNT"),
                              QStringLiteral("GOODS+SHORTTITLE+PRODUCTCOUNT+-"),
                              QStringLiteral("GOODS+OUTERID+PRODUCTCOUNT"),
                              QStringLiteral("GOODS+OUTERID+PRODUCTCOUNT+-"),
                              QStringLiteral("GOODS+SHORTTITLE+OUTERID+PRODUCTCOUNT"),
                              QStringLiteral("GOODS+SHORTTITLE+OUTERID+PRODUCTCOUNT+-"),
                              QStringLiteral("GOODS+PRODUCTCOUNT+SHORTTITLE+-"),
                              QStringLiteral("GOODS+PRODUCTCOUNT+SHORTTITLE+QUANTITY+-"),
                              QStringLiteral("GOODS+PRODUCTCOUNT+OUTERID+-"),
                              QStringLiteral("GOODS+PRODUCTCOUNT+OUTERID+QUANTITY+-"),
                              QStringLiteral("GOODS+PRODUCTNAME+WAREUNIT+-"),
                              QStringLiteral("GOODS+PRODUCTNAME+WAREUNIT"),
                              QStringLiteral("GOODS+SHORTTITLE+WAREUNIT+PRODUCTCOUNT+-"),
                              QStringLiteral("GOODS+SHORTTITLE+WAREUNIT+PRODUCTCOUNT"),
                              QStringLiteral("GOODS+PRODUCTCOUNT+SHORTTITLE+OUTERID+WAREUNIT+QUANTITY+-")};
    auto* layout = new QVBoxLayout(m_goodsPage);
    layout->setSpacing(0);
    addLabels(m_goodsPage, m_goodsCaptions, m_goodsKeys, true, true);
    layout->addStretch();
}

void TitleView::createPrintInfo()
{
    m_printPage = new QWidget(this);
    m_printCaptions = QStringList{QStringLiteral("打印日期-年月日时分秒"), QStringLiteral("打印日期-年月日"),
                                  QStringLiteral("打印时间-时分秒"),       QStringLiteral("打印日期-年"),
                                  QStringLiteral("打印日期-月"),           QStringLiteral("打印日期-日")};
    m_printKeys = QStringList{QStringLiteral("PRINTDATEYMDhms"), QStringLiteral("PRINTDATEYMD"),
                              QStringLiteral("PRINTDATEhms"),    QStringLiteral("PRINTDATEY"),
                              QStringLiteral("PRINTDATEM"),      QStringLiteral("PRINTDATED")};
    m_printCodeCaptions = QStringList{QStringLiteral("图片"), QStringLiteral("二维码")};
    m_printCodeKeys = QStringList{QStringLiteral("PICTURE"), QStringLiteral("QRCODE")};
    if (m_modelType != ElectronicWaybill) {
        m_printCaptions << QStringLiteral("打印人(当前登录账号)") << QStringLiteral("运单号码")
                        << QStringLiteral("打印流水号") << QStringLiteral("大头笔")
                        << QStringLiteral("物流服务商网点(派件)") << QStringLiteral("物流服务商网点(收件)");
        m_printKeys << QStringLiteral("PRINTUSERNAME") << QStringLiteral("EXPEWAYBILLNUM")
                    << QStringLiteral("DELIVERYSEQ") << QStringLiteral("SHORTADDRESS")
                    << QStringLiteral("CONSIGNEEBRANCHNAME") << QStringLiteral("SHIPPINGBRANCHNAME");
        m_printCodeCaptions << QStringLiteral("条码(订单编号)") << QStringLiteral("条码(运单号码)");
        m_printCodeKeys << QStringLiteral("BARCODE(ORDER)") << QStringLiteral("BARCODE(WAYBILL)");
    }
    auto* layout = new QVBoxLayout(m_printPage);
    layout->setSpacing(0);
    addLabels(m_printPage, m_printCaptions, m_printKeys, false, false);  // the buttons close the column
    m_printButtons.clear();
    addButtons(m_printPage, m_printButtons, m_printCodeCaptions, m_printCodeKeys, SLOT(printCodeBtnBoxClicked()));
    layout->addStretch();
}

void TitleView::createOthersInfo()
{
    m_othersPage = new QWidget(this);
    auto* layout = new QVBoxLayout(m_othersPage);
    layout->setSpacing(0);
    m_othersButtons.clear();
    m_othersCaptions = QStringList{QStringLiteral("对号--") + QChar(0x221A),
                                   QStringLiteral("画实线"),
                                   QStringLiteral("画虚线"),
                                   QStringLiteral("水平实线"),
                                   QStringLiteral("水平虚线"),
                                   QStringLiteral("垂直实线"),
                                   QStringLiteral("垂直虚线"),
                                   QStringLiteral("添加矩形")};
    m_othersKeys = QStringList{QStringLiteral("CHECKNUMBER"), QStringLiteral("SOLIDLINE"),
                               QStringLiteral("DOTTEDLINE"),  QStringLiteral("HSOLIDLINE"),
                               QStringLiteral("HDOTTEDLINE"), QStringLiteral("VSOLIDLINE"),
                               QStringLiteral("VDOTTEDLINE"), QStringLiteral("RECTANGLE")};
    addButtons(m_othersPage, m_othersButtons, m_othersCaptions, m_othersKeys, SLOT(othersBtnBoxClicked()));
    layout->addStretch();
}

QLabel* TitleView::labelAt(const QPoint& pos) const
{
    return qobject_cast<QLabel*>(childAt(pos));
}

void TitleView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QLabel* label = labelAt(event->localPos().toPoint());
    if (!label)
        return;
    m_dragChild = label;
    if (label->text().contains(QString::fromUtf8(kHeaderText))) {
        m_dragChild = nullptr;
        return;
    }
    emit textItemInserted();

    const QString caption = label->toolTip();
    const QString key = label->accessibleName();
    auto* mime = new QMimeData;
    mime->setText(caption);
    mime->setObjectName(key);
    qDebug() << "m_dragChild:" << key;
    m_dragLabel->setText(caption);
    m_dragLabel->setFixedWidth(m_dragLabel->fontMetrics().horizontalAdvance(caption) + 10);
    QPixmap picture(m_dragLabel->size());
    m_dragLabel->render(&picture);
    delete m_drag;
    m_drag = new QDrag(this);
    m_drag->setMimeData(mime);
    m_drag->setPixmap(picture);
    m_drag->setHotSpot(QPoint(0, 0));
}

void TitleView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragChild) {
        m_dragChild->setStyleSheet(m_dragChild->styleSheet());
        m_dragChild = nullptr;
    }
    if (m_drag) {
        // The drag runs a loop in which the editor may close and free this
        // palette (and the drag with it): only guarded pointers cross it.
        QPointer<QDrag> drag = m_drag;
        m_drag = nullptr;
        QPointer<TitleView> self(this);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        delete drag.data();
        if (!self)
            return;
        if (done == Qt::MoveAction)
            event->ignore();
    }
}

void TitleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QLabel* label = labelAt(event->localPos().toPoint());
    if (!label)
        return;
    delete m_drag;
    m_drag = nullptr;
    if (m_dragChild) {
        m_dragChild->setStyleSheet(m_dragChild->styleSheet());
        m_dragChild = nullptr;
    }
    if (label->text().contains(QString::fromUtf8(kHeaderText)))
        return;
    emit addChild(label->toolTip(), label->accessibleName());
}

void TitleView::resizeEvent(QResizeEvent* event)
{
    fitToolBox();
    QWidget::resizeEvent(event);
}

void TitleView::fitToolBox()
{
    if (!m_toolBox)
        return;
    const bool firstPage = m_toolBox->currentIndex() == 0;
    int cap = firstPage ? 320 : 530;
    if (m_modelType == PackingList)
        cap = firstPage ? 350 : 560;
    const int available = height() - m_toolBox->y() - 5;
    m_toolBox->setFixedHeight(qMax(0, qMin(available, cap)));
}

void TitleView::currentChanged(int index)
{
    fitToolBox();
    if (index == 0)
        emit textItemInserted();
}

void TitleView::packFormBtnBoxClicked()
{
    for (QPushButton* button : qAsConst(m_packFormButtons)) {
        if (!button->isChecked())
            continue;
        emit tableItemInserted(button->toolTip().remove(QLatin1Char(' ')), button->accessibleName());
        button->setChecked(false);
        return;
    }
}

void TitleView::printCodeBtnBoxClicked()
{
    for (QPushButton* button : qAsConst(m_printButtons)) {
        if (!button->isChecked())
            continue;
        emit printCodeInserted(button->accessibleName());
        button->setChecked(false);
        return;
    }
}

void TitleView::othersBtnBoxClicked()
{
    for (QPushButton* button : qAsConst(m_othersButtons)) {
        if (!button->isChecked())
            continue;
        const int type = m_othersKeys.indexOf(button->accessibleName());
        if (type >= 0)
            emit otherItemInserted(type);
        button->setChecked(false);
        return;
    }
}

void TitleView::customTextChanged()
{
    emit customTextChanged(lineBreaksToBr(m_textEdit->toPlainText()));
}

void TitleView::addCustomText(QString& text)
{
    emit customTextChanged(text);
}

void TitleView::customItemSelected(QString itemText)
{
    m_toolBox->setCurrentIndex(0);
    // The text is plain apart from its "<br>" line breaks; rich-text detection
    // would swallow anything that looks like markup.
    m_textEdit->setPlainText(brToLineBreaks(itemText));
    m_textEdit->setFocus();
}

} // namespace Print
} // namespace ZORVA
