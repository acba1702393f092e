#include "expresslistedit.h"

#include "diagrampixmapitem.h"
#include "diagramscene.h"
#include "editpreview.h"
#include "HttpBase/baseurl.h"
#include "HttpBase/formbody.h"
#include "HttpBase/networkcookie.h"
#include "control_base/cmessagebox.h"
#include "itemkeeper.h"
#include "pageimagequeue.h"
#include "pageimages.h"
#include "pagepainter.h"
#include "picturework.h"
#include "printlog.h"
#include "public/clock.h"
#include "public/DB/sqloperation.h"
#include "readconfiginfo.h"
#include "securerequest.h"
#include "templateitems.h"
#include "templateunit.h"
#include "tradefill.h"
#include "public/config/roaming.h"

#include <QComboBox>
#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace ZORVA {
namespace Print {

namespace {
const char kChoose[] = "请选择";

// The payment types by "CODMARK", in the order of the template-type box.
QStringList paymentTypes()
{
    return {QStringLiteral("货到付款"), QStringLiteral("在线支付"), QStringLiteral("在线支付、货到付款")};
}

// What a download is for travels with its request.
const QNetworkRequest::Attribute kKindAttribute = QNetworkRequest::User;
const QNetworkRequest::Attribute kResizeAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
// The background's turn when the download was asked for.
const QNetworkRequest::Attribute kTurnAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);
const char kPixmapItem[] = "PixmapItem";

// How long a run's slice goes on reading template items.
const qint64 kSliceNsecs = 4000000;
const char kExpressImage[] = "ExpressImage";

// The background picture's address: the service's base, "/", the path,
// backslashes as slashes; refused when it would leave the service.
QUrl backgroundUrl(const QString& path)
{
    QString base = config::ReadConfigInfo::GetInstance()->readConfigWebUrl();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString relative = path;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Client::urlOnBase(base, relative);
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
    m_uploadButton = new QPushButton(tr("上传"), this);
    for (QPushButton* button : {browse, m_uploadButton}) {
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
    backgroundRow->addWidget(m_uploadButton);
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
    connect(browse, &QPushButton::clicked, this, &ExpressListEdit::expressImageBtnClicked);
    connect(m_uploadButton, &QPushButton::clicked, this, &ExpressListEdit::uploadImageBtnClicked);
    connect(m_previewButton, &QPushButton::clicked, this, &ExpressListEdit::previewActionTriggered);
    connect(m_previewAction, &QAction::triggered, this, &ExpressListEdit::previewActionTriggered);

    m_downloadManager = new QNetworkAccessManager(this);
    m_downloadManager->setObjectName(QStringLiteral("downloadManager"));
    connect(m_downloadManager, &QNetworkAccessManager::finished, this, &ExpressListEdit::slot_replyFinished);
    m_uploadManager = new QNetworkAccessManager(this);
    m_uploadManager->setObjectName(QStringLiteral("uploadManager"));
    connect(m_uploadManager, &QNetworkAccessManager::finished, this, &ExpressListEdit::post_replyFinished);
    m_pageImages = new PageImageQueue(this);
    connect(m_pageImages, &PageImageQueue::written, this, &ExpressListEdit::pageWritten);
    connect(m_scene, &DiagramScene::pictureSettled, this, &ExpressListEdit::pictureSettled);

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
    const int payment = m_typeCombo->currentIndex();
    document.insert(QStringLiteral("CODMARK"),
                    payment < 0 && !m_unknownCodMark.isEmpty() ? m_unknownCodMark : QString::number(payment));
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
        m_saveNotStored = false;
        emit notifySaveModel(QString::fromUtf8(json), m_templateType);
        if (!self || m_saveNotStored)
            return;
    }
    close();
}

void ExpressListEdit::loadModelInfo(QJsonArray& couriers, QJsonObject& templateObject)
{
    m_templateObject = templateObject;
    if (!couriers.isEmpty())
        fillCouriers(couriers);
    if (!m_templateObject.isEmpty())
        decJsonObject(m_templateObject);
}

void ExpressListEdit::decJsonObject(QJsonObject& templateObject)
{
    // The background item comes back as needed.
    clearCanvas({m_backgroundItem});

    m_identifier = textOf(templateObject, "ID");
    readSizeAndOffsets(templateObject);
    m_imageName = textOf(templateObject, "IMAGENAME");
    m_imagePath = textOf(templateObject, "IMAGEPATH");
    const int courier =
        m_expressCombo->findText(textOf(templateObject, "EXPNETNAME"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (courier >= 0)
        m_expressCombo->setCurrentIndex(courier);
    // A mark the box does not hold shows no type and is written back as it was read.
    bool numeric = false;
    const int codMark = wholeNumberOf(templateObject, "CODMARK", &numeric);
    const bool known = !numeric || (codMark >= 0 && codMark < m_typeCombo->count());
    m_unknownCodMark = known ? QString() : textOf(templateObject, "CODMARK");
    m_typeCombo->setCurrentIndex(known ? codMark : -1);
    m_nameEdit->setText(textOf(templateObject, "TEMPLATENAME"));
    m_dateFormat = textOf(templateObject, "TIMEFORMSET");
    m_templateCourier = textOf(templateObject, "EXPNETNAME");

    auto reader = std::make_shared<ItemReader>(m_scene, m_codeImages.get(), m_mode);
    const QJsonArray items = templateObject.value(QStringLiteral("ITEMS")).toArray();
    if (m_mode == RenderMode) {
        readItemsLater(reader, items, 0);
        return;
    }
    reader->readItems(items);
    templateRead(*reader);
}

void ExpressListEdit::readItemsLater(const std::shared_ptr<ItemReader>& reader, const QJsonArray& items, int next)
{
    QTimer::singleShot(0, this, [this, run = m_run, reader, items, next] {
        if (run != m_run)
            return;
        // Some items cost milliseconds (codes, the first text of a font).
        QElapsedTimer slice;
        slice.start();
        int index = next;
        while (index < items.size() && (index == next || slice.nsecsElapsed() < kSliceNsecs))
            reader->readItem(items.at(index++).toObject());
        if (index < items.size())
            readItemsLater(reader, items, index);
        else
            templateRead(*reader);
    });
}

void ExpressListEdit::templateRead(const ItemReader& reader)
{
    for (DiagramPixmapItem* item : reader.downloads())
        requestDownload(QUrl(item->data(0).toString()), QString::fromLatin1(kPixmapItem), false);
    if (m_mode == EditMode || m_mode == NewMode)
        emit notifyLoadModelFinished(reader.maxZ());

    const QString file = backgroundFile();
    const int turn = ++m_backgroundTurn;
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        const QSize size{int(m_templateWidth), int(m_templateHeight)};
        decodePictureFileLater(
            this, file,
            [this, turn](const DecodedPicture& picture) {
                if (turn != m_backgroundTurn)
                    return;
                if (!picture.image.isNull())
                    showBackground(QPixmap::fromImage(picture.image));
                else if (!m_imagePath.isEmpty())
                    requestDownload(backgroundUrl(m_imagePath), QString::fromLatin1(kExpressImage), false);
            },
            [size](DecodedPicture& picture) {
                if (!picture.image.isNull())
                    picture.image = readyForPixmap(picture.image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            });
    } else if (!m_imagePath.isEmpty()) {
        requestDownload(backgroundUrl(m_imagePath), QString::fromLatin1(kExpressImage), false);
    }

    m_tradeIndex = 0;
    scrollToOrigin();
    if (m_mode == PrintMode) {
        fillCurrentTrade();
    } else if (m_mode == RenderMode) {
        QTimer::singleShot(0, this, [this, run = m_run] {
            if (run == m_run)
                fillCurrentTrade();
        });
    }
}

void ExpressListEdit::loadJsonObject(QJsonObject& templateObject, QJsonArray& trades)
{
    ++m_run;
    // Pages of the last run still being written are not reported to this one.
    m_pageImages->drop();
    m_waitingForPages = false;
    m_waitingForPictures = false;
    m_tradeIndex = 0;
    m_templateObject = templateObject;
    m_trades = trades;
    if (m_templateObject.isEmpty())
        return;
    if (m_mode == RenderMode) {
        // A run renders in slices from the event loop, so the window that
        // runs it stays responsive: the template's fields are read in one,
        // its items in slices of a few milliseconds, then each trade is
        // filled in a slice of its own and its page painted in the next.
        QTimer::singleShot(0, this, [this, run = m_run] {
            if (run == m_run)
                decJsonObject(m_templateObject);
        });
        return;
    }
    decJsonObject(m_templateObject);
}

void ExpressListEdit::fillCurrentTrade()
{
    if (m_trades.isEmpty()) {
        if (!picturesPending())
            loadModelFinished();
        else
            m_waitingForPictures = m_mode == PrintMode || m_mode == RenderMode;
        return;
    }
    QJsonObject trade = m_trades.at(m_tradeIndex).toObject();
    if (trade.isEmpty()) {
        // An empty record is skipped; the run goes on from the event loop.
        qDebug() << "empty trade record skipped at" << m_tradeIndex;
        const int run = m_run;
        QTimer::singleShot(0, this, [this, run] {
            if (run != m_run)
                return;
            if (++m_tradeIndex < m_trades.size())
                fillCurrentTrade();
        });
        return;
    }
    decJsonObjectData(trade);
}

void ExpressListEdit::decJsonObjectData(QJsonObject& trade)
{
    if (trade.isEmpty())
        return;
    m_tradeId = textOf(trade, "ID");
    TradeFill::fillScene(m_scene, trade, TradeGoods::read(trade), m_dateFormat, ZORVA::currentDateTime(),
                         m_templateWidth, *m_codeImages);
    if (picturesPending()) {
        m_waitingForPictures = m_mode == PrintMode || m_mode == RenderMode;
        return;
    }
    if (m_mode == PrintMode) {
        loadModelFinished();
    } else if (m_mode == RenderMode) {
        // The page is painted in a slice of its own.
        QTimer::singleShot(0, this, [this, run = m_run] {
            if (run == m_run)
                loadModelFinished();
        });
    }
}

void ExpressListEdit::loadModelFinished()
{
    if (m_mode == RenderMode) {
        // Painted here, written on a worker thread; reported once on disk.
        const QString folder = pageFolder().tradeFolder(m_tradeId);
        if (!folder.isEmpty())
            m_pageImages->add(m_tradeId, pagePainter().image(), PageImages::pageFile(folder, 0));
    } else if (m_mode == PrintMode) {
        if (PageImages::isSafeTradeId(m_tradeId) || m_trades.isEmpty()) {
            printActionTriggered();
            saveToPrintRecord();
            // The receiver may open a modal box in which this editor goes.
            QPointer<ExpressListEdit> self(this);
            emit printFinished(m_tradeId, m_printError.isEmpty(), m_printError);
            if (!self)
                return;
        }
    }
    nextTradeLater();
}

void ExpressListEdit::nextTradeLater()
{
    // The next trade starts from the event loop, so a long run never nests.
    QTimer::singleShot(0, this, [this, run = m_run] {
        if (run != m_run)
            return;
        if (m_pageImages->pending() >= m_pageImages->capacity()) {
            m_waitingForPages = true;
            return;
        }
        QPointer<ExpressListEdit> self(this);
        if (++m_tradeIndex < m_trades.size())
            fillCurrentTrade();
        if (self)
            scrollToOrigin();
    });
}

void ExpressListEdit::pageWritten(const QString& tradeId)
{
    QString id = tradeId;
    QPointer<ExpressListEdit> self(this);
    emit loadJsonObjectFinished(id);
    if (!self || !m_waitingForPages)
        return;
    m_waitingForPages = false;
    nextTradeLater();
}

QList<QGraphicsItem*> ExpressListEdit::itemsOffThePage() const
{
    return {m_backgroundItem};
}

void ExpressListEdit::saveToImage()
{
    writePageImage(m_tradeId, 0);
}

void ExpressListEdit::printActionTriggered()
{
    qDebug() << "ExpressListEdit::printActionTriggered";
    m_printError = printOnPrinter();
}

void ExpressListEdit::printPreView(QPrinter* printer)
{
    QPainter painter;
    if (!painter.begin(printer)) {
        qDebug() << "preview printer did not start";
        return;
    }
    paintPage(&painter, QPointF());
    painter.end();
}

void ExpressListEdit::loadActionTriggered()
{
    if (m_nameEdit->text().isEmpty()) {
        createMessageBox(tr("信息提示"), tr("请输入模版名称！"));
        return;
    }
    m_tradeIndex = 0;
    selectWithPointer();
    if (storedTemplate(QStringLiteral("t_express_template"), m_nameEdit->text() + QStringLiteral(".json"),
                       m_templateObject)
        && !m_templateObject.isEmpty())
        decJsonObject(m_templateObject);
}

void ExpressListEdit::previewActionTriggered()
{
    openPreview(TitleView::PaperWaybill, encJsonObject());
}

void ExpressListEdit::saveToPrintRecord()
{
    const QJsonObject trade = m_trades.at(m_tradeIndex).toObject();
    PrintLogRow row;
    row.courier = m_templateCourier;
    row.printerName = m_printerName;
    row.operatorName = m_operatorName;
    row.waybillNumber = textOf(trade, "EXPEWAYBILLNUM");
    if (!m_printError.isEmpty()) {
        row.state = QStringLiteral("1");
        row.error = m_printError;
    }
    writePrintLog(row);
}

QString ExpressListEdit::backgroundFile() const
{
    const QString file = ZORVA::config::templateFile(m_imageName);
    if (file.isEmpty() && !m_imageName.isEmpty())
        qDebug() << "background picture name refused:" << m_imageName;
    return file;
}

bool ExpressListEdit::requestDownload(const QUrl& url, const QString& kind, bool resizeTemplate)
{
    if (!isWebAddress(url)) {
        qDebug() << "picture not fetched:" << Client::maskSecretText(url.toString());
        return false;
    }
    QNetworkRequest request = Client::secureRequest(url);
    request.setAttribute(kKindAttribute, kind);
    request.setAttribute(kResizeAttribute, resizeTemplate);
    request.setAttribute(kTurnAttribute, m_backgroundTurn);
    // A download that never ends would hold a hidden run for ever.
    if (m_downloadTimeout > 0)
        request.setTransferTimeout(m_downloadTimeout);
    ++m_pendingDownloads;
    capDownload(m_downloadManager->get(request));
    return true;
}

void ExpressListEdit::expressImageBtnClicked()
{
    const QString file =
        QFileDialog::getOpenFileName(this, tr("打开图片"), QString(), QStringLiteral("*.bmp *.jpg *.jpeg *.png"));
    if (!file.isEmpty())
        m_backgroundEdit->setText(file);
}

void ExpressListEdit::uploadImageBtnClicked()
{
    const QString path = m_backgroundEdit->text();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > 2097152) {
        showUploadMessage(tr("图片大小不能超过2M！"));
        return;
    }
    const QUrl address = Client::urlOnBase(config::ReadConfigInfo::GetInstance()->readConfigWebUrl(),
                                           QStringLiteral("FileUpload.aspx"));
    if (address.isEmpty()) {
        qDebug() << "no web service address for the upload";
        return;
    }
    const QByteArray body = Client::multipartBody(QFileInfo(path).fileName(), file.readAll());
    qDebug() << QStringLiteral("\"%1\"").arg(address.toString());
    qDebug() << QStringLiteral("\"<%1 bytes>\"").arg(body.size());
    QNetworkRequest request = Client::secureRequest(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("multipart/form-data; boundary=") + Client::multipartBoundary());
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    // The session goes with the upload only, never with a download.
    Cookie::CookieHolder::GetInstance()->copyInto(m_uploadManager->cookieJar(), address);
    m_uploadButton->setEnabled(false);
    Client::refuseEncodedReply(m_uploadManager->post(request, body));
}

void ExpressListEdit::post_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    m_uploadButton->setEnabled(true);
    // The message waits outside the network's own handling, which must not
    // see its manager go should the editor be freed meanwhile.
    auto answerUpload = [this](const QString& message) {
        QTimer::singleShot(0, this, [this, message] { showUploadMessage(message); });
    };
    if (reply->error() != QNetworkReply::NoError) {
        answerUpload(gui::CMessageBox::plainText(Client::transferFailureText(reply)));
        return;
    }
    const QByteArray body = reply->readAll();
    qDebug() << "upload reply:" << Client::maskSecretText(body);
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    const QString result = answer.value(QStringLiteral("RESULT")).toString();
    const QJsonObject data = answer.value(QStringLiteral("DATA")).toObject();
    if (result == QLatin1String("success")) {
        m_imageName = textOf(data, "IMAGENAME");
        m_imagePath = textOf(data, "IMAGEPATH");
        // Only the picture of this upload gives the template its size.
        if (!m_imagePath.isEmpty()) {
            ++m_backgroundTurn;
            requestDownload(backgroundUrl(m_imagePath), QString::fromLatin1(kExpressImage), true);
        }
        answerUpload(tr("上传图片成功！"));
    } else if (result == QLatin1String("error")) {
        answerUpload(gui::CMessageBox::plainText(textOf(data, "MSG")));
    } else {
        answerUpload(tr("上传图片失败，请重试！"));
    }
}

void ExpressListEdit::showUploadMessage(const QString& text)
{
    // The editor may go while the box waits: the box goes with it, once.
    QPointer<gui::CMessageBox> box = new gui::CMessageBox(tr("信息提示"), text, 0, this);
    box->exec();
    delete box.data();
}

namespace {
// The template's size in canvas pixels that a scanned picture gives, from
// its size and resolution; empty when that would pass a template's bounds.
QSizeF templateSizeOfScan(const QSize& size, int dotsPerMetreX, int dotsPerMetreY, qreal pixelPerCmX,
                          qreal pixelPerCmY)
{
    const qreal perMetreX = qMax(1, dotsPerMetreX);
    const qreal perMetreY = qMax(1, dotsPerMetreY);
    // A picture that claims hardly any dots per metre would make a template of metres.
    if (!isTemplateSide(size.width() * 1000 / perMetreX) || !isTemplateSide(size.height() * 1000 / perMetreY))
        return QSizeF();
    return QSizeF(size.width() / (perMetreX * 0.0254) * (pixelPerCmX * 2.54),
                  size.height() / (perMetreY * 0.0254) * (pixelPerCmY * 2.54));
}

// A downloaded background's size and resolution, taken before it is scaled.
struct Scan {
    QSize size;
    int dotsPerMetreX = 0;
    int dotsPerMetreY = 0;
};
} // namespace

void ExpressListEdit::slot_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QString kind = reply->request().attribute(kKindAttribute).toString();
    const QUrl address = reply->request().url();
    const bool resize = reply->request().attribute(kResizeAttribute).toBool();
    const int turn = reply->request().attribute(kTurnAttribute).toInt();
    // Decoded, and the background copied and scaled, on a picture thread.
    PictureStep after = [](DecodedPicture& picture) { picture.image = readyForPixmap(picture.image); };
    auto scan = std::make_shared<Scan>();
    if (kind == QLatin1String(kExpressImage)) {
        const QString file = backgroundFile();
        const QSizeF current(m_templateWidth, m_templateHeight);
        const qreal perCmX = m_pixelPerCmX;
        const qreal perCmY = m_pixelPerCmY;
        after = [file, current, resize, perCmX, perCmY, scan](DecodedPicture& picture) {
            if (picture.image.isNull())
                return;
            scan->size = picture.image.size();
            scan->dotsPerMetreX = picture.image.dotsPerMeterX();
            scan->dotsPerMetreY = picture.image.dotsPerMeterY();
            if (!file.isEmpty() && config::savePrivateImage(picture.image, file))
                picture.copy = file;
            QSizeF size = resize ? templateSizeOfScan(scan->size, scan->dotsPerMetreX, scan->dotsPerMetreY,
                                                      perCmX, perCmY)
                                 : QSizeF();
            if (size.isEmpty())
                size = current;
            picture.image = readyForPixmap(picture.image.scaled(int(size.width()), int(size.height()),
                                                             Qt::IgnoreAspectRatio, Qt::FastTransformation));
        };
    }
    decodeDownloadLater(this, reply, [this, kind, address, resize, turn, scan](const DecodedPicture& picture) {
        if (!picture.image.isNull()) {
            const QPixmap pixmap = QPixmap::fromImage(picture.image);
            if (kind == QLatin1String(kPixmapItem)) {
                placeDownloadedPicture(address, pixmap);
            } else if (kind == QLatin1String(kExpressImage) && turn == m_backgroundTurn) {
                if (!picture.copy.isEmpty())
                    m_backgroundEdit->setText(picture.copy);
                if (resize)
                    resizeToPicture(scan->size, scan->dotsPerMetreX, scan->dotsPerMetreY);
                showBackground(pixmap);
            }
        }
        --m_pendingDownloads;
        pictureSettled();
    }, after);
}

bool ExpressListEdit::picturesPending() const
{
    return m_pendingDownloads > 0 || m_scene->pendingPictures() > 0;
}

void ExpressListEdit::pictureSettled()
{
    // The last picture of a trade lets a hidden run go on.
    if (!m_waitingForPictures || picturesPending())
        return;
    m_waitingForPictures = false;
    if ((m_mode == PrintMode || m_mode == RenderMode) && (m_trades.isEmpty() || m_tradeIndex < m_trades.size()))
        QTimer::singleShot(0, this, [this, run = m_run] {
            if (run == m_run)
                loadModelFinished();
        });
}

void ExpressListEdit::resizeToPicture(const QSize& size, int dotsPerMetreX, int dotsPerMetreY)
{
    const QSizeF canvas = templateSizeOfScan(size, dotsPerMetreX, dotsPerMetreY, m_pixelPerCmX, m_pixelPerCmY);
    if (canvas.isEmpty()) {
        qDebug() << "template size from the picture refused:" << size << dotsPerMetreX << dotsPerMetreY;
        tellSizeRefused();
        return;
    }
    const qreal perMetreX = qMax(1, dotsPerMetreX);
    const qreal perMetreY = qMax(1, dotsPerMetreY);
    m_templateWidthEdit->setText(QString::number(qRound(size.width() * 1000 / perMetreX)));
    m_templateHeightEdit->setText(QString::number(qRound(size.height() * 1000 / perMetreY)));
    m_templateWidth = canvas.width();
    m_templateHeight = canvas.height();
    m_scene->setSceneRect(0, 0, m_templateWidth + 100, m_templateHeight + 100);
}

void ExpressListEdit::showBackground(const QPixmap& picture)
{
    const QSize size{int(m_templateWidth), int(m_templateHeight)};
    m_backgroundPixmap =
        picture.size() == size ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_backgroundItem->setPixmap(m_backgroundPixmap);
    m_backgroundItem->setUnscaledPixmap(m_backgroundPixmap);
    m_backgroundItem->setZValue(0);
    if (m_backgroundItem->scene() != m_scene)
        m_scene->addItem(m_backgroundItem);
    m_backgroundItem->show();
    update();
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
