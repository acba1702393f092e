#include "packinglistedit.h"
#include "templateunit.h"

#include "HttpBase/formbody.h"
#include "HttpBase/replynumber.h"
#include "HttpBase/securepost.h"
#include "codeimagemaker.h"
#include "configexpresslist.h"
#include "commands.h"
#include "control_base/cmessagebox.h"
#include "diagrampixmapitem.h"
#include "diagramproxy.h"
#include "diagramscene.h"
#include "graphicsview.h"
#include "pageimages.h"
#include "picturework.h"
#include "printlog.h"
#include "public/DB/sqloperation.h"
#include "public/clock.h"
#include "securerequest.h"
#include "tablewidget.h"
#include "templateitems.h"
#include "tradefill.h"

#include <algorithm>
#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <limits>

namespace ZORVA {
namespace Print {

namespace {
// What a download is for travels with its request.
const QNetworkRequest::Attribute kKindAttribute = QNetworkRequest::User;
const QNetworkRequest::Attribute kAttemptAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const QNetworkRequest::Attribute kRunAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);
const char kPixmapItem[] = "PixmapItem";
const char kGoodsPicture[] = "PICURL";
// A picture is asked for four times in all while its body is no picture.
const int kLastAttempt = 3;

// A goods picture is decoded to its label's size; fit is invalid for a
// canvas picture, which keeps its own.
QImage fitted(const QImage& image, const QSize& fit)
{
    if (image.isNull() || !fit.isValid())
        return image;
    return image.scaled(fit, Qt::KeepAspectRatio, Qt::FastTransformation);
}
// The step after a goods picture's decode, on the picture thread.
PictureStep fittedStep(const QSize& fit)
{
    return [fit](DecodedPicture& picture) { picture.image = readyForPixmap(fitted(picture.image, fit)); };
}
// The header of the goods table as pages count it.
const int kHeaderHeight = 30;
const int kEditRows = 5;
// Items further below the table's top than this end its room on each page.
const qreal kBelowTable = 180;

// The caption of a goods column by its key; other keys keep the template's.
QString columnTitle(const QString& key, const QString& description)
{
    static const QHash<QString, QString> titles = {
        {QStringLiteral("PRODUCTNAME"), QStringLiteral("商品名称")},
        {QStringLiteral("WAREUNIT"), QStringLiteral("商品规格")},
        {QStringLiteral("PICURL"), QStringLiteral("商品图片")},
        {QStringLiteral("PRODUCTADJUST"), QStringLiteral("折扣优惠")},
        {QStringLiteral("DELIVERYCHARO"), QStringLiteral("物流属性")},
        {QStringLiteral("PRODUCTPRICE"), QStringLiteral("商品价格")},
    };
    return titles.value(key, description);
}

QTableWidgetItem* headerItem(const QString& title, const QString& key)
{
    auto* item = new QTableWidgetItem(title, 0);
    item->setData(Qt::DecorationRole, key);
    return item;
}

QTableWidgetItem* centredItem(const QString& value)
{
    auto* item = new QTableWidgetItem(value);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The base template of each paper type, by the paper-type box's index.
QString baseTemplateName(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("系统模板A4");
    case 1:
        return QStringLiteral("系统模板1/2");
    case 2:
        return QStringLiteral("系统模板1/3");
    default:
        return QStringLiteral("系统模板自定义");
    }
}
} // namespace

PackingListEdit::PackingListEdit(ModeType mode, QWidget* parent)
    : TemplateEditor(mode, mode == NewMode ? TitleView::ElectronicWaybill : TitleView::PackingList,
                     tr("新建装箱单模板"), QColor(Qt::black), parent)
{
    m_paperTypeCombo = new QComboBox(this);
    m_paperTypeCombo->setObjectName(QStringLiteral("paperTypeCombo"));
    m_paperTypeCombo->setFixedWidth(118);
    m_paperTypeCombo->addItems({tr("A4纸"), tr("1/2 A4纸"), tr("1/3 A4纸"), tr("自定义")});
    m_paperTypeCombo->setCurrentIndex(1);

    m_hintLabel = new QLabel(tr("*温馨提示：1.您可拖动右侧打印项至左侧，添加打印内容(表格、画线等除外)；2.可拖动打印项的"
                                "右侧调整大小；3.图片和二维码可用键盘上的Ctrl+方向键及+、-键调整大小。"),
                             this);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setStyleSheet(QStringLiteral("font:11px;color:rgb(255,85,0);"));

    auto* paperRow = new QHBoxLayout;
    paperRow->addSpacing(15);
    paperRow->addWidget(starLabel(tr("纸张类型："), this));
    paperRow->addWidget(m_paperTypeCombo);
    paperRow->addSpacing(55);
    paperRow->addWidget(starLabel(tr("模板名称："), this));
    paperRow->addWidget(m_nameEdit);
    paperRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(30);
    layout->addLayout(paperRow);
    layout->addSpacing(4);
    layout->addLayout(m_sizeRow);
    layout->addSpacing(4);
    layout->addWidget(m_hintLabel);
    layout->addSpacing(2);
    layout->addWidget(m_fontToolBar);
    layout->addLayout(m_canvasRow);
    layout->addLayout(m_bottomRow);

    connect(m_paperTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PackingListEdit::paperTypeChanged);
    connect(m_previewButton, &QPushButton::clicked, this, &PackingListEdit::previewActionTriggered);
    connect(m_previewAction, &QAction::triggered, this, &PackingListEdit::previewActionTriggered);

    // The paper type decides the size; only "自定义" opens the fields.
    m_templateWidthEdit->setEnabled(false);
    m_templateHeightEdit->setEnabled(false);

    m_downloadManager = new QNetworkAccessManager(this);
    m_downloadManager->setObjectName(QStringLiteral("downloadManager"));
    connect(m_downloadManager, &QNetworkAccessManager::finished, this, &PackingListEdit::slot_replyFinished);

    finishConstruction();
}

PackingListEdit::~PackingListEdit()
{
    m_downloadManager->disconnect(this);
}

QString PackingListEdit::barcodeCourierId() const
{
    return m_courierId;
}

// ---- paper types and loading ----------------------------------------------

void PackingListEdit::paperTypeChanged(int index)
{
    static const char* const heights[] = {"297", "148.50", "99"};
    if (index >= 0 && index <= 2) {
        m_templateWidthEdit->setEnabled(false);
        m_templateHeightEdit->setEnabled(false);
        m_templateWidthEdit->setText(QStringLiteral("210"));
        m_templateHeightEdit->setText(QString::fromLatin1(heights[index]));
        m_templateWidth = 21 * m_pixelPerCmX;
        m_templateHeight = index == 0 ? 29.7 * m_pixelPerCmY
                                      : (index == 1 ? 29.7 * m_pixelPerCmY * 0.5 : 29.7 * m_pixelPerCmY / 3);
        // The paper decides the size, whatever size the template asked for.
        m_widthRefused = false;
        m_heightRefused = false;
        if (index == 2)
            m_scene->setSceneRect(0, 0, width(), height());
        else
            m_scene->setSceneRect(0, 0, m_templateWidth + 100, m_templateHeight + 100);
    } else {
        m_templateWidthEdit->setEnabled(true);
        m_templateHeightEdit->setEnabled(true);
        m_templateWidth = Client::finiteNumber(m_templateWidthEdit->text()) / 10 * m_pixelPerCmX;
        m_templateHeight = Client::finiteNumber(m_templateHeightEdit->text()) / 10 * m_pixelPerCmY;
    }
    // Base templates that name another paper type would read each other for ever.
    if (isNewTemplate && m_readDepth < 2) {
        QJsonObject base;
        if (storedTemplate(QStringLiteral("t_packbase_template"), baseTemplateName(index), base) && !base.isEmpty()) {
            m_templateObject = base;
            m_totalAmount = 0;
            m_totalCount = 0;
            m_tradeIndex = 0;
            QPointer<PackingListEdit> self(this);
            decJsonObject(m_templateObject);
            if (!self)
                return;
        }
    }
    placeFrameLines();
    update();
}

void PackingListEdit::loadJsonObject(QJsonObject& templateObject, QJsonArray& trades)
{
    ++m_run;
    m_pendingDownloads = 0;
    m_pictureLabels.clear();
    m_canvasFetches.clear();
    // The canvas pictures stay while the same template runs: a print run
    // loads it once more for every trade it prints.
    if (templateObject != m_picturesTemplate) {
        m_canvasPictures.clear();
        m_picturesTemplate = templateObject;
    }
    m_templateObject = templateObject;
    m_trades = trades;
    QPointer<PackingListEdit> self(this);
    if (m_templateObject.isEmpty()) {
        isNewTemplate = true;
        // Blocked by hand: a blocker would outlive an editor freed by the run.
        const bool blocked = m_paperTypeCombo->blockSignals(true);
        m_paperTypeCombo->setCurrentIndex(1);
        paperTypeChanged(1);
        if (self)
            m_paperTypeCombo->blockSignals(blocked);
    } else {
        m_totalAmount = 0;
        m_totalCount = 0;
        m_tradeIndex = 0;
        isNewTemplate = false;
        decJsonObject(m_templateObject);
    }
    if (self)
        scrollToOrigin();
}

void PackingListEdit::loadModelInfo(QJsonObject& templateObject)
{
    QJsonArray none;
    loadJsonObject(templateObject, none);
}

void PackingListEdit::loadModelFinished()
{
    // The trade's report reaches a receiver that may open a modal box in
    // which this editor goes.
    QPointer<PackingListEdit> self(this);
    createPrintImage();
    if (!self)
        return;
    ++m_tradeIndex;
    m_totalAmount = 0;
    m_totalCount = 0;
    // The next trade starts from the event loop, so a long run never nests.
    const int run = m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_run)
            return;
        QPointer<PackingListEdit> self(this);
        if (m_tradeIndex < m_trades.size())
            decJsonObject(m_templateObject);
        if (self)
            scrollToOrigin();
    });
}

void PackingListEdit::loadActionTriggered()
{
    if (m_nameEdit->text().isEmpty()) {
        createMessageBox(tr("信息提示"), tr("请输入模版名称！"));
        return;
    }
    m_tradeIndex = 0;
    selectWithPointer();
    if (storedTemplate(QStringLiteral("t_pack_template"), m_nameEdit->text(), m_templateObject)
        && !m_templateObject.isEmpty())
        decJsonObject(m_templateObject);
}

// ---- reading a template ---------------------------------------------------

void PackingListEdit::decJsonObject(QJsonObject& templateObject)
{
    ++m_readDepth;
    tableWidget = nullptr;
    tableProxy = nullptr;
    tableCaptions.clear();
    tableKeys.clear();
    for (ColumnSlot& slot : m_columnSlots)
        slot = ColumnSlot();
    // The table stands at its leftmost column, wherever the window is.
    m_tableMinX = std::numeric_limits<qreal>::max();
    m_tableY = 0;
    m_tableZ = 0;
    m_nextZ = 0;
    clearCanvas();

    m_identifier = textOf(templateObject, "ID");
    readSizeAndOffsets(templateObject);
    // A base template read from here leaves its items and columns; this read adds its own.
    // A paper type the box does not hold reads as a size of its own and is
    // written back as it was read.
    bool numeric = false;
    const int paperType = wholeNumberOf(templateObject, "PAGERTYPE", &numeric);
    const bool known = !numeric || (paperType >= 0 && paperType < m_paperTypeCombo->count());
    const QString unknown = known ? QString() : textOf(templateObject, "PAGERTYPE");
    m_paperTypeCombo->setCurrentIndex(known ? paperType : -1);
    m_unknownPaperType = unknown;
    m_nameEdit->setText(textOf(templateObject, "TEMPLATENAME"));
    m_timeFormat = textOf(templateObject, "TIMEFORMSET");

    ItemReader reader(m_scene, m_codeImages.get(), m_mode);
    const QJsonArray items = templateObject.value(QStringLiteral("ITEMS")).toArray();
    for (const QJsonValue& value : items) {
        const QJsonObject entry = value.toObject();
        if (textOf(entry, "ITEMTYPE") == QLatin1String("TableItem"))
            readTableColumn(entry);
        else
            reader.readItem(entry);
    }
    m_nextZ = qMax(m_nextZ, reader.maxZ());
    // Each trade reads the template again; its pictures are fetched once.
    for (DiagramPixmapItem* item : reader.downloads()) {
        const QUrl address(item->data(0).toString(), QUrl::TolerantMode);
        const auto kept = m_canvasPictures.constFind(address);
        if (kept != m_canvasPictures.constEnd()) {
            if (!kept->isNull())
                placeDownloadedPicture(address, *kept);
        } else if (!m_canvasFetches.contains(address)
                   && requestPicture(address, QString::fromLatin1(kPixmapItem), 0, nullptr)) {
            // One fetch places the picture on every item of its address.
            m_canvasFetches.insert(address);
            ++m_pendingDownloads;
        }
    }

    if (tableWidget) {
        buildTableColumns();
        if (m_readDepth == 1) {
            if (m_mode == EditMode || m_mode == NewMode)
                emit notifyLoadModelFinished(m_nextZ);
            else
                addRunColumns();
        }
    }
    --m_readDepth;
    if (m_readDepth > 0)
        return;
    // A run's trade may end here with a report whose receiver frees this editor.
    QPointer<PackingListEdit> self(this);
    fillCurrentTrade();
    if (self)
        scrollToOrigin();
}

void PackingListEdit::readTableColumn(const QJsonObject& entry)
{
    bool ok = false;
    const int index = wholeNumberOf(entry, "INDEX", &ok);
    // Only eight places: an entry outside them is no column.
    if (!ok || index < 0 || index >= kColumnSlots) {
        qDebug() << "goods column skipped, index" << textOf(entry, "INDEX");
        return;
    }
    const QString key = textOf(entry, "NAME");
    ColumnSlot& slot = m_columnSlots[index];
    slot.title = columnTitle(key, textOf(entry, "DESC"));
    slot.key = key;
    // A width beyond the bound leaves the column empty rather than overflowing.
    const double width = Client::finiteNumber(textOf(entry, "WIDTH"));
    slot.width = isPictureSide(width) ? qRound(width) : 0;
    m_tableMinX = qMin(m_tableMinX, ItemReader::positionOf(entry, "X"));
    m_tableY = ItemReader::positionOf(entry, "Y");
    m_tableZ = ItemReader::finiteOf(entry, "Z");
    m_nextZ = qMax(m_nextZ, m_tableZ + 1);
    if (!tableWidget) {
        createTable();
        if (m_mode == EditMode || m_mode == NewMode)
            tableWidget->setFixedHeight(kHeaderHeight * (tableWidget->rowCount() + 1));
    }
    tableProxy->setPos(m_tableMinX, m_tableY);
    tableProxy->setZValue(m_tableZ);
}

void PackingListEdit::buildTableColumns()
{
    // Columns follow the filled places without gaps, so keys and columns stay in step.
    tableCaptions.clear();
    tableKeys.clear();
    int totalWidth = 0;
    for (const ColumnSlot& slot : m_columnSlots) {
        if (slot.title.isEmpty())
            continue;
        tableCaptions << slot.title;
        tableKeys << slot.key;
    }
    tableWidget->setColumnCount(tableCaptions.size());
    int column = 0;
    for (const ColumnSlot& slot : m_columnSlots) {
        if (slot.title.isEmpty())
            continue;
        tableWidget->setHorizontalHeaderItem(column, headerItem(slot.title, slot.key));
        tableWidget->setColumnWidth(column, slot.width);
        totalWidth += slot.width;
        ++column;
    }
    tableWidget->setFixedWidth(totalWidth + 5);
}

void PackingListEdit::addRunColumns()
{
    int width = 0;
    for (int c = 0; c < tableWidget->columnCount(); ++c)
        width += tableWidget->columnWidth(c);
    tableKeys << QStringLiteral("PRODUCTCOUNT") << QStringLiteral("TRANSACTIONPRICE");
    const int n = tableCaptions.size() + 3;
    tableWidget->insertColumn(0);
    tableWidget->setColumnCount(n);
    tableWidget->setHorizontalHeaderItem(0, headerItem(tr("序号"), QStringLiteral("NUMBER")));
    tableWidget->setHorizontalHeaderItem(n - 2, headerItem(tr("数量"), QStringLiteral("PRODUCTCOUNT")));
    tableWidget->setHorizontalHeaderItem(n - 1, headerItem(tr("成交价格"), QStringLiteral("TRANSACTIONPRICE")));
    for (int c : {0, n - 1, n - 2}) {
        tableWidget->resizeColumnToContents(c);
        width += tableWidget->columnWidth(c);
    }
    tableWidget->setFixedWidth(width + 5);
}

// ---- filling a trade ------------------------------------------------------

void PackingListEdit::fillCurrentTrade()
{
    const bool running = m_mode == PrintMode || m_mode == RenderMode;
    if (m_trades.isEmpty()) {
        if (running && m_pendingDownloads == 0)
            loadModelFinished();
        return;
    }
    QJsonObject trade = m_trades.at(m_tradeIndex).toObject();
    if (!trade.isEmpty()) {
        decJsonObjectData(trade);
        return;
    }
    if (!running)
        return;
    // An empty record would be paged under the last trade's id: it is skipped.
    qDebug() << "empty trade record skipped at" << m_tradeIndex;
    const int run = m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run != m_run)
            return;
        if (++m_tradeIndex < m_trades.size())
            decJsonObject(m_templateObject);
    });
}

void PackingListEdit::decJsonObjectData(QJsonObject& trade)
{
    if (trade.isEmpty())
        return;
    m_tradeId = textOf(trade, "ID");
    m_courierId = textOf(trade, "EXPNETID");
    TradeFill::fillScene(m_scene, trade, TradeGoods::read(trade), m_timeFormat, ZORVA::currentDateTime(),
                         m_templateWidth, *m_codeImages);
    if (tableWidget)
        fillTable(trade);
    if (m_pendingDownloads == 0 && (m_mode == PrintMode || m_mode == RenderMode))
        loadModelFinished();
}

void PackingListEdit::fillTable(const QJsonObject& trade)
{
    TableWidget* table = tableWidget;
    const int n = tableKeys.size();
    const QJsonArray goods = trade.value(QStringLiteral("ORDERLIST")).toArray();
    int rowsHeight = 0;
    for (int r = 0; r < goods.size(); ++r) {
        const QJsonObject entry = goods.at(r).toObject();
        table->setRowCount(r + 1);
        double price = 0;
        double count = 0;
        for (int c = 1; c <= n && c < table->columnCount(); ++c) {
            const QString key = tableKeys.at(c - 1);
            QString value = TradeFill::value(entry, key);
            if (key == QLatin1String("PICURL")) {
                value.replace(QLatin1Char('\\'), QLatin1Char('/'));
                auto* label = new QLabel(table);
                label->setAlignment(Qt::AlignCenter);
                label->setFixedSize(qMax(0, table->columnWidth(c) - 1), qMax(0, table->rowHeight(r) - 2));
                const QString file = ItemReader::pictureFile(value);
                const QUrl address(value, QUrl::TolerantMode);
                if (!file.isEmpty() && QFileInfo::exists(file)) {
                    // The run waits for the file's picture as for a download.
                    ++m_pendingDownloads;
                    goodsFileDecode(file, address, label);
                } else if (requestPicture(address, QString::fromLatin1(kGoodsPicture), 0, label)) {
                    ++m_pendingDownloads;
                }
                table->setCellWidget(r, c, label);
            } else {
                table->setItem(r, c, centredItem(value));
                if (key == QLatin1String("PRODUCTCOUNT")) {
                    count = TradeFill::goodsNumber(value);
                    table->resizeColumnToContents(c);
                    if (table->columnWidth(c) <= 29)
                        table->setColumnWidth(c, 30);
                } else if (key == QLatin1String("TRANSACTIONPRICE")) {
                    price = TradeFill::goodsNumber(value);
                    table->resizeColumnToContents(c);
                    if (table->columnWidth(c) <= 59)
                        table->setColumnWidth(c, 60);
                } else if (key == QLatin1String("PRODUCTNAME")) {
                    table->resizeRowToContents(r);
                }
            }
        }
        m_totalAmount += price * count;
        m_totalCount += count;
        table->setItem(r, 0, centredItem(QString::number(r + 1)));
        rowsHeight += table->rowHeight(r);
        table->setRowHidden(r, true);
    }

    const int totals = goods.size();
    table->setRowCount(totals + 1);
    table->setItem(totals, 0, centredItem(tr("合计")));
    table->resizeColumnToContents(0);
    int fullWidth = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        fullWidth += table->columnWidth(c);
    const int half = (table->columnCount() - 1) / 2;
    if (half > 1)
        table->setSpan(totals, 1, 1, half);
    if (table->columnCount() - half - 1 > 1)
        table->setSpan(totals, half + 1, 1, table->columnCount() - half - 1);
    table->setItem(totals, 1, centredItem(tr("总数量：%1").arg(QString::number(m_totalCount, 'g', 15))));
    if (half + 1 < table->columnCount())
        table->setItem(totals, half + 1, centredItem(tr("总成交金额：%1").arg(TradeFill::totalText(m_totalAmount))));
    table->resizeRowToContents(totals);
    table->setFixedSize(fullWidth + 5, rowsHeight + table->rowHeight(totals) + kHeaderHeight);
    table->setRowHidden(totals, true);
}

// ---- picture downloads ----------------------------------------------------

bool PackingListEdit::requestPicture(const QUrl& url, const QString& kind, int attempt, QLabel* label)
{
    if (!isWebAddress(url)) {
        qDebug() << "picture not fetched:" << Client::maskSecretText(url.toString());
        return false;
    }
    QNetworkRequest request = Client::secureRequest(url);
    request.setAttribute(kKindAttribute, kind);
    request.setAttribute(kAttemptAttribute, attempt);
    request.setAttribute(kRunAttribute, m_run);
    // A picture that never comes must not hold the run: a timed-out attempt fails.
    if (m_downloadTimeout > 0)
        request.setTransferTimeout(m_downloadTimeout);
    QNetworkReply* reply = m_downloadManager->get(request);
    capDownload(reply);
    if (label)
        m_pictureLabels.insert(reply, label);
    return true;
}

void PackingListEdit::slot_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QPointer<QLabel> label = m_pictureLabels.take(reply);
    const QNetworkRequest request = reply->request();
    // A reply of an earlier load counts for nothing now.
    if (request.attribute(kRunAttribute).toInt() != m_run)
        return;
    decodeDownloadLater(
        this, reply,
        [this, request, label, run = m_run](const DecodedPicture& result) {
            // A picture of an earlier load counts for nothing now.
            if (run == m_run)
                pictureDecoded(request, label, result);
        },
        fittedStep(label ? label->size() : QSize()));
}

void PackingListEdit::goodsFileDecode(const QString& file, const QUrl& address, QLabel* label)
{
    decodePictureFileLater(
        this, file,
        [this, address, label = QPointer<QLabel>(label), run = m_run](const DecodedPicture& result) {
            if (run != m_run)
                return;
            if (!result.image.isNull()) {
                if (label)
                    label->setPixmap(QPixmap::fromImage(result.image));
            } else if (requestPicture(address, QString::fromLatin1(kGoodsPicture), 0, label.data())) {
                return;  // the download stands for the file now
            }
            pictureFinished();
        },
        fittedStep(label->size()));
}

void PackingListEdit::pictureDecoded(const QNetworkRequest& request, const QPointer<QLabel>& label,
                                     const DecodedPicture& decoded)
{
    const QString kind = request.attribute(kKindAttribute).toString();
    const bool refused = decoded.refused;
    const QImage& image = decoded.image;
    if (image.isNull()) {
        // A picture past the caps would come the same way again.
        const int attempt = request.attribute(kAttemptAttribute).toInt();
        if (!refused && attempt < kLastAttempt && requestPicture(request.url(), kind, attempt + 1, label.data()))
            return;
        qDebug() << "picture not loaded:" << Client::maskSecretText(request.url().toString());
        if (kind == QLatin1String(kPixmapItem))
            m_canvasPictures.insert(request.url(), QPixmap());  // the next trades do without
    } else if (kind == QLatin1String(kPixmapItem)) {
        const QPixmap picture = QPixmap::fromImage(image);
        m_canvasPictures.insert(request.url(), picture);
        placeDownloadedPicture(request.url(), picture);
    } else if (label) {
        label->setPixmap(QPixmap::fromImage(image));  // fitted to the label as it was decoded
        label->show();
    }
    pictureFinished();
}

void PackingListEdit::pictureFinished()
{
    if (m_pendingDownloads > 0)
        --m_pendingDownloads;
    // The last picture of a trade lets a hidden run go on.
    if (m_pendingDownloads == 0 && (m_mode == PrintMode || m_mode == RenderMode)
        && (m_trades.isEmpty() || m_tradeIndex < m_trades.size()))
        QTimer::singleShot(0, this, [this, run = m_run] {
            if (run == m_run)
                loadModelFinished();
        });
}

// ---- pages, printing and the print log ------------------------------------

void PackingListEdit::createPrintImage()
{
    m_printError.clear();
    const bool render = m_mode == RenderMode;
    if (!tableWidget) {
        if (render)
            saveToImage(0);
        else
            printActionTriggered();
        finishTrade(1);
        return;
    }

    // Items well below the table's top end its room on every page.
    const qreal tableTop = tableProxy->y();
    qreal limit = m_templateHeight;
    const QList<QGraphicsLineItem*> frames = frameLines();
    const QList<QGraphicsItem*> items = m_scene->items();
    for (QGraphicsItem* item : items) {
        if (item == tableProxy || item->parentItem()
            || std::any_of(frames.cbegin(), frames.cend(),
                           [item](const QGraphicsLineItem* line) { return line == item; })
            || item->data(0).toString().contains(QLatin1String("FLOATINGLINE")))
            continue;
        const qreal top = item->y() + item->boundingRect().y();
        if (top > tableTop + kBelowTable)
            limit = qMin(limit, top);
    }

    TableWidget* table = tableWidget;
    const int rows = table->rowCount();
    for (int r = 0; r < rows; ++r)
        table->setRowHidden(r, true);
    int first = 0;
    int page = 0;
    for (;;) {
        int height = kHeaderHeight;
        int next = first;
        while (next < rows) {
            table->setRowHidden(next, false);
            const int rowHeight = table->rowHeight(next);
            // A row taller than the room goes alone on its page, so pages end.
            if (tableTop + height + rowHeight > limit && next > first) {
                table->setRowHidden(next, true);
                break;
            }
            height += rowHeight;
            ++next;
        }
        table->setFixedHeight(height);
        if (render)
            saveToImage(page);
        else
            printActionTriggered();
        if (next >= rows || !m_printError.isEmpty())
            break;
        for (int r = first; r < next; ++r)
            table->setRowHidden(r, true);
        first = next;
        ++page;
    }
    finishTrade(page + 1);
}

void PackingListEdit::finishTrade(int pages)
{
    if (m_mode == RenderMode) {
        if (PageImages::isSafeTradeId(m_tradeId))
            emit loadJsonObjectFinished(m_tradeId);
        return;
    }
    saveToPrintRecord(pages);
    emit printFinished(m_tradeId, m_printError.isEmpty(), m_printError);
}

void PackingListEdit::saveToImage(int page)
{
    writePageImage(m_tradeId, page);
}

void PackingListEdit::printActionTriggered()
{
    m_printError = printOnPrinter();
}

void PackingListEdit::printPreView(QPrinter* printer)
{
    QPainter painter;
    if (!painter.begin(printer)) {
        qDebug() << "preview printer did not start";
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QSizeF size(m_templateWidth, m_templateHeight);
    const QPointF scale = deviceScale(&painter);
    m_scene->render(&painter, QRectF(0, 0, size.width() * scale.x(), size.height() * scale.y()),
                    QRectF(m_scrollOffset, size), Qt::KeepAspectRatio);
    painter.end();
}

void PackingListEdit::saveToPrintRecord(int pages)
{
    const QJsonObject trade = m_trades.at(m_tradeIndex).toObject();
    PrintLogRow row;
    row.courier = textOf(trade, "DELCMPNAME");
    row.printerName = m_printerName;
    row.operatorName = m_operatorName;
    row.waybillNumber = textOf(trade, "EXPEWAYBILLNUM");
    row.billType = QStringLiteral("1");
    row.pages = QString::number(pages);
    if (!m_printError.isEmpty()) {
        row.state = QStringLiteral("1");
        row.error = m_printError;
    }
    writePrintLog(row);
}

void PackingListEdit::previewActionTriggered()
{
    openPreview(TitleView::PackingList, encJsonObject());
}

// ---- the template format --------------------------------------------------

QByteArray PackingListEdit::encJsonObject()
{
    QJsonArray items;
    const QList<QGraphicsItem*> all = m_scene->items(Qt::DescendingOrder);
    for (const QGraphicsItem* item : all) {
        if (tableProxy && item == tableProxy) {
            for (const QJsonValue& column : ItemWriter::encTable(tableProxy, tableWidget))
                items.append(column);
            continue;
        }
        const QJsonObject entry = ItemWriter::encItem(item);
        if (!entry.isEmpty())
            items.append(entry);
    }
    QJsonObject document;
    document.insert(QStringLiteral("ID"), m_identifier);
    document.insert(QStringLiteral("TEMPLATENAME"), m_nameEdit->text());
    const int paperType = m_paperTypeCombo->currentIndex();
    document.insert(QStringLiteral("PAGERTYPE"), paperType < 0 && !m_unknownPaperType.isEmpty()
                                                     ? m_unknownPaperType
                                                     : QString::number(paperType));
    document.insert(QStringLiteral("TEMPLATEWIDTH"), m_templateWidthEdit->text());
    document.insert(QStringLiteral("TEMPLATEHEIGHT"), m_templateHeightEdit->text());
    document.insert(QStringLiteral("LEFTOFFSET"), m_horizontalOffsetEdit->text());
    document.insert(QStringLiteral("UPOFFSET"), m_verticalOffsetEdit->text());
    document.insert(QStringLiteral("TIMEFORMSET"), m_timeFormat);
    document.insert(QStringLiteral("ITEMS"), items);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// ---- saving ---------------------------------------------------------------

void PackingListEdit::saveButtonClicked()
{
    if (m_nameEdit->text().isEmpty()) {
        createMessageBox(tr("信息提示"), tr("请输入模版名称！"));
        return;
    }
    if (!isNewTemplate) {
        saveTemplate();
        return;
    }
    QList<QSqlRecord> rows;
    // A namesake that could not be looked for is not asked about nor written over.
    if (sql::sqlOperation::GetInstance()->select(QStringLiteral("t_pack_template"), QStringLiteral("template_name=?"),
                                                 QVariantList{m_nameEdit->text()}, rows)
        < 0) {
        createMessageBox(tr("信息提示"), TemplateLists::readFailure());
        return;
    }
    if (rows.isEmpty()) {
        saveTemplate();
        return;
    }
    QPointer<gui::CMessageBox> box =
        new gui::CMessageBox(tr("信息提示"), namesakeQuestion(), QStringList{tr("确定"), tr("取消")}, 0, this);
    connect(box.data(), QOverload<QWidget*, QString>::of(&gui::CMessageBox::buttonClicked), this,
            &PackingListEdit::saveBoxBtnClicked);
    box->exec();
    delete box.data();
}

void PackingListEdit::saveBoxBtnClicked(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text == tr("确定"))
        saveTemplate();
}

void PackingListEdit::saveTemplate()
{
    const QByteArray json = encJsonObject();
    if (m_mode != NewMode) {
        QPointer<PackingListEdit> self = this;
        m_saveNotStored = false;
        emit notifySaveModel(QString::fromUtf8(json));
        if (self && !m_saveNotStored)
            close();
        return;
    }
    const QJsonObject document = QJsonDocument::fromJson(json).object();
    const QString name = document.value(QStringLiteral("TEMPLATENAME")).toString();
    bool ok = false;
    const int paperType = document.value(QStringLiteral("PAGERTYPE")).toString().toInt(&ok, 10);
    const QString paper = QString::number(ok ? paperType : 0);
    const QString encoded = QString::fromLatin1(json.toBase64());
    sql::sqlOperation* database = sql::sqlOperation::GetInstance();
    QList<QSqlRecord> rows;
    int ret = database->select(QStringLiteral("t_pack_template"), QStringLiteral("template_name=?"),
                               QVariantList{name}, rows);
    // Without that read nothing is written: no namesake is doubled or replaced unseen.
    if (ret >= 0 && rows.isEmpty()) {
        ret = database->insert(QStringLiteral("t_pack_template"),
                               QStringList{QStringLiteral("template_name"), QStringLiteral("paper_type"),
                                           QStringLiteral("default_isnot"), QStringLiteral("jason_info")},
                               QVariantList{name, paper, QStringLiteral("0"), encoded});
    } else if (ret >= 0) {
        // The answer to the question was to overwrite: the first stored row
        // of the name (by identity, not every namesake) takes the template
        // and its paper type and keeps whether it is the default.
        ret = database->update(
            QStringLiteral("t_pack_template"), QStringLiteral("paper_type=?,jason_info=?"),
            QStringLiteral("rowid=(select min(rowid) from t_pack_template where template_name=?)"),
            QVariantList{paper, encoded, name});
    }
    qDebug() << "ret=" << ret;
    if (ret < 0) {
        // The template would be lost with the window: it stays open.
        createMessageBox(tr("信息提示"), tr("模板保存失败！"));
        return;
    }
    close();
}

// ---- the goods table ------------------------------------------------------

void PackingListEdit::createTable()
{
    tableWidget = new TableWidget(nullptr);
    tableWidget->setRowCount(kEditRows);
    tableProxy = new DiagramProxy(nullptr);
    tableProxy->setWidget(tableWidget);
    m_scene->addItem(tableProxy);
    connect(tableWidget->horizontalHeader(), &QHeaderView::sectionResized, this,
            &PackingListEdit::tableWidgetResized);
    connect(tableWidget->horizontalHeader(), &QHeaderView::sectionMoved, this, &PackingListEdit::tableWidgetMoved);
}

void PackingListEdit::removeTable()
{
    DiagramProxy* proxy = tableProxy;
    tableWidget = nullptr;
    tableProxy = nullptr;
    tableCaptions.clear();
    tableKeys.clear();
    if (!proxy)
        return;
    if (proxy->scene())
        proxy->scene()->removeItem(proxy);
    // The table may be inside its own handler: it goes from the event loop.
    proxy->deleteLater();
}

void PackingListEdit::tableItemInserted(QString caption, QString key)
{
    TemplateEditor::tableItemInserted(caption, key);
    m_scene->setMode(DiagramScene::InsertTable);
    if (tableCaptions.isEmpty()) {
        createTable();
        tableProxy->setPos(20, 100);
        tableProxy->setZValue(m_scene->raiseNextZ());
    }
    int sum = 0;
    bool removed = false;
    for (int i = 0; i < tableWidget->columnCount();) {
        const QTableWidgetItem* header = tableWidget->horizontalHeaderItem(i);
        if (header && header->text() == caption) {
            if (i < tableCaptions.size())
                tableCaptions.removeAt(i);
            if (i < tableKeys.size())
                tableKeys.removeAt(i);
            tableWidget->removeColumn(i);
            removed = true;
            continue;
        }
        sum += tableWidget->columnWidth(i);
        ++i;
    }
    if (removed && tableCaptions.isEmpty()) {
        removeTable();
        return;
    }
    if (!removed) {
        tableCaptions << caption;
        tableKeys << key;
        const int column = tableCaptions.size() - 1;
        tableWidget->setColumnCount(tableCaptions.size());
        tableWidget->setHorizontalHeaderItem(column, headerItem(caption, key));
        sum += tableWidget->columnWidth(column);
    }
    tableWidget->setFixedWidth(sum + 5);
    tableWidget->setFixedHeight(kHeaderHeight * (tableWidget->rowCount() + 1));
}

void PackingListEdit::tableWidgetResized(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(logicalIndex)
    Q_UNUSED(oldSize)
    Q_UNUSED(newSize)
    if (!tableWidget)
        return;
    int sum = 0;
    for (int c = 0; c < tableWidget->columnCount(); ++c)
        sum += tableWidget->columnWidth(c);
    tableWidget->setFixedWidth(sum + 5);
}

void PackingListEdit::tableWidgetMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    if (!tableWidget)
        return;
    Q_UNUSED(oldVisualIndex)
    const int width = tableWidget->columnWidth(logicalIndex);
    const QTableWidgetItem* moved = tableWidget->horizontalHeaderItem(logicalIndex);
    const QString title = moved ? moved->text() : QString();
    const QString key = moved ? moved->data(Qt::DecorationRole).toString() : QString();
    tableWidget->removeColumn(logicalIndex);
    tableWidget->insertColumn(newVisualIndex);
    tableWidget->setHorizontalHeaderItem(newVisualIndex, headerItem(title, key));
    tableWidget->setColumnWidth(newVisualIndex, width);
    tableCaptions.clear();
    tableKeys.clear();
    for (int c = 0; c < tableWidget->columnCount(); ++c) {
        const QTableWidgetItem* item = tableWidget->horizontalHeaderItem(c);
        tableCaptions << (item ? item->text() : QString());
        tableKeys << (item ? item->data(Qt::DecorationRole).toString() : QString());
    }
}

void PackingListEdit::deleteItem()
{
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    for (QGraphicsItem* item : selected) {
        if (item->type() == QGraphicsProxyWidget::Type) {
            // The table goes for good: no command can bring it back.
            if (item == tableProxy)
                removeTable();
            continue;
        }
        m_undoStack->push(new ZORVA::gui::DeleteCommand(m_scene, item));
    }
}

// ---- tools that differ from the waybill editor's --------------------------

void PackingListEdit::pointerActionTriggered(bool on)
{
    // The frame's move and resize change the window's own cursor too.
    if (on)
        setCursor(Qt::ArrowCursor);
    TemplateEditor::pointerActionTriggered(on);
}

void PackingListEdit::setLineWidth(int width)
{
    // Rectangles keep their pen's cosmetic setting here.
    setSelectedLineWidths(width, false);
}

void PackingListEdit::itemAboutToShow()
{
    if (m_mode == EditMode || m_mode == NewMode)
        TemplateEditor::itemAboutToShow();
}

void PackingListEdit::itemAboutToHide()
{
    if (m_mode == EditMode || m_mode == NewMode)
        TemplateEditor::itemAboutToHide();
}

} // namespace Print
} // namespace ZORVA
