#include "quirefold.h"

#include "configexpresslist.h"
#include "expresslistedit.h"
#include "packinglistedit.h"
#include "pageimages.h"
#include "printerstate.h"
#include "printedstamp.h"
#include "picturework.h"
#include "printframe.h"
#include "printlog.h"
#include "securerequest.h"

#include "control_base/cmessagebox.h"
#include "public/DB/sqloperation.h"
#include "public/clock.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolTip>
#include <QtConcurrent/QtConcurrentRun>

namespace ZORVA {
namespace Print {

namespace {

enum PageLabelForm { PlainForm, NextOnlyForm, PreOnlyForm, BothForm };

// How long a shown window waits for its first paint before it has its editor made.
const int kEditorFallbackMs = 200;
// A template's picture in its tip is no larger than this.
const QSize kTipSize(800, 600);

const char kTealChunk[] = "QProgressBar::chunk{background-color:rgb(0,128,128)}";
const char kGreyChunk[] = "QProgressBar::chunk{background-color:rgb(192,192,192)}";

QString runningLink()
{
    return QStringLiteral("%1%2%3").arg(
        QStringLiteral("<a href =\"pause\" style=\"text-decoration:none\"><font color=#336aab><b>"),
        QString(QChar(0x2551)), QStringLiteral("</b>暂停</font></a>"));
}

QString resumeLink()
{
    return QStringLiteral("%1%2%3").arg(
        QStringLiteral("<a href =\"recovery\" style=\"text-decoration:none\"><font color=#336aab>"),
        QString(QChar(0x25B6)), QStringLiteral("开始打印</font></a>"));
}

QString stopLink()
{
    return QStringLiteral("%1%2%3").arg(
        QStringLiteral("<a href =\"stop\" style=\"text-decoration:none\"><font color=#336aab>"),
        QString(QChar(0x25A0)), QStringLiteral("结束打印</font></a>"));
}

QString pageLabelText(int form, int count)
{
    QString text;
    switch (form) {
    case NextOnlyForm:
        text = QStringLiteral("<font color=#7f7f7f>共 %1 张 上一页 | </font>"
                              "<a href =\"next\" style=\"text-decoration:none\">"
                              "<font size=3 color=#336aab>下一页</font></a>"
                              "<font color=#7f7f7f> | 到第</font>");
        break;
    case PreOnlyForm:
        text = QStringLiteral("<font color=#7f7f7f>共 %1 张 </font><a href =\"pre\" style=\"text-decoration:none\">"
                              "<font size=3 color=#336aab>上一页</font></a> |"
                              "<font color=#7f7f7f>下一页 | 到第</font>");
        break;
    case BothForm:
        text = QStringLiteral("<font color=#7f7f7f>共 %1 张 </font><a href =\"pre\" style=\"text-decoration:none\">"
                              "<font size=3 color=#336aab>上一页</font></a> |"
                              "<a href =\"next\" style=\"text-decoration:none\">"
                              "<font size=3 color=#336aab>下一页</font></a>"
                              "<font color=#7f7f7f> | 到第</font>");
        break;
    default:
        text = QStringLiteral("<font color=#7f7f7f>共 %1 张 上一页 |   下一页 | 到第</font>");
        break;
    }
    return text.arg(count);
}

QJsonObject decodeTemplate(const QSqlRecord& row)
{
    const QByteArray json = QByteArray::fromBase64(row.value(QStringLiteral("jason_info")).toByteArray());
    return QJsonDocument::fromJson(json).object();
}

// The rows whose column holds the value (every row without a column), and
// whether the store could be read: a read that fails, at once or part-way,
// gives no rows and read false, never a smaller store.
QList<QSqlRecord> templateRows(const QString& table, const QString& column, const QString& value, bool* read)
{
    // The name is bound: a quote in a template or courier name cannot change the statement.
    if (column.isEmpty())
        return sql::sqlOperation::GetInstance()->records(table, QString(), QVariantList(), read);
    return sql::sqlOperation::GetInstance()->records(table, column + QStringLiteral("=?"), QVariantList{value}, read);
}

QString expressTable()
{
    return QStringLiteral("t_express_template");
}

QString packTable()
{
    return QStringLiteral("t_pack_template");
}

} // namespace

QuireFold::QuireFold(QString& courier, QString& payText, QJsonArray& trades, ModelType type, QWidget* parent)
    : QDialog(parent), m_modelType(type), m_tradeArray(trades)
{
    Q_UNUSED(payText)
    buildWindow();
    QJsonObject found = fillTemplateList(courier);
    setFamilyCaptions();
    // Stays hidden with nothing rendered: the creator tells the read failure.
    if (m_templatesUnread)
        return;
    if (found.isEmpty()) {
        applyButtonClicked();
        return;
    }
    createPrintImage(found);
    show();
}

QuireFold::QuireFold(QJsonObject& templateObject, QJsonArray& trades, ModelType type, QWidget* parent)
    : QDialog(parent), m_modelType(type), m_tradeArray(trades)
{
    buildWindow();
    m_templateCombo->hide();
    createPrintImage(templateObject);
    setFamilyCaptions();
}

QuireFold::QuireFold(ModelType type, QWidget* parent) : QDialog(parent), m_modelType(type)
{
    buildWindow();
    m_templateCombo->hide();
    createPrintImage();
    setFamilyCaptions();
}

QuireFold::~QuireFold()
{
    removeBatchFile();
    delete m_printer;
}

bool QuireFold::isWaybill() const
{
    return m_modelType == TitleView::PaperWaybill || m_modelType == TitleView::ElectronicWaybill;
}

namespace {
// The width at which a box's text field holds its longest item.
int widthShowingWhole(QComboBox* box)
{
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = qMax(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, 1000, box->height());
    option.frame = true;
    option.editable = false;
    option.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // A few pixels for the label's own inset.
    return longest + (option.rect.width() - field.width()) + 8;
}
} // namespace

void QuireFold::buildWindow()
{
    setMouseTracking(true);
    PrintFrame::setupWindow(this);
    const int w = width();
    const int h = height();
    // The spooler is asked on a worker thread while the controls are built:
    // the first question of a process loads its client library.
    platform::PrinterState* spooler = platform::PrinterState::instance();
    QFuture<platform::PrinterQueues> queues = QtConcurrent::run([spooler] { return spooler->queues(); });
    const PrintFrame::Frame frame = PrintFrame::buildFrame(this, QString(), 30);
    m_titleLabel = frame.titleLabel;
    connect(frame.closeButton, &QPushButton::clicked, this, &QWidget::close);

    m_templateLabel = new QLabel(this);
    m_templateLabel->setObjectName(QStringLiteral("m_templateLabel"));
    m_templateLabel->setGeometry(20, 40, 70, 20);
    m_templateLabel->setStyleSheet(QStringLiteral("color:#717171;"));
    // Once printing, the template's and the printer's names follow the
    // captions: names from a reply and from the spooler, shown as they stand.
    m_templateLabel->setTextFormat(Qt::PlainText);
    m_templateCombo = new QComboBox(this);
    m_templateCombo->setObjectName(QStringLiteral("m_templateCombo"));
    m_templateCombo->setGeometry(90, 38, 150, 24);
    connect(m_templateCombo, &QComboBox::textHighlighted, this,
            &QuireFold::tipComboHighlighted);
    m_applyButton = new QPushButton(tr("应用"), this);
    m_applyButton->setObjectName(QStringLiteral("m_applyButton"));
    m_applyButton->setGeometry(270, 37, 93, 25);
    m_applyButton->setCursor(Qt::PointingHandCursor);
    connect(m_applyButton, &QPushButton::clicked, this, &QuireFold::applyButtonClicked);
    m_tipLabel = new QLabel(
        tr("* 默认使用默认模板进行打印，也可选择其它模板打印，点击<b>应用</b>后可应用选择的模板。"), this);
    m_tipLabel->setObjectName(QStringLiteral("m_tipLabel"));
    m_tipLabel->setGeometry(410, 45, w - 415, 20);
    m_tipLabel->setStyleSheet(QStringLiteral("font:12px;color:rgb(255,85,0);"));

    m_printerLabel = new QLabel(tr("选打印机："), this);
    m_printerLabel->setObjectName(QStringLiteral("m_printerLabel"));
    m_printerLabel->setGeometry(20, 80, 70, 20);
    m_printerLabel->setStyleSheet(QStringLiteral("color:#717171;"));
    m_printerLabel->setTextFormat(Qt::PlainText);
    m_printerCombo = new QComboBox(this);
    m_printerCombo->setObjectName(QStringLiteral("m_printerCombo"));
    m_printerCombo->setGeometry(90, 78, 150, 24);
    m_startButton = new QPushButton(tr("开始打印"), this);
    m_startButton->setObjectName(QStringLiteral("m_startButton"));
    m_startButton->setGeometry(270, 77, 93, 25);
    m_startButton->setCursor(Qt::PointingHandCursor);
    m_startButton->setEnabled(false);  // until the batch is rendered
    connect(m_startButton, &QPushButton::clicked, this, &QuireFold::startButtonClicked);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("m_progressBar"));
    m_progressBar->setGeometry(20, 70, w - 40, 10);
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(QLatin1String(kTealChunk));
    m_progressBar->hide();
    m_progressLabel = new QLabel(this);
    m_progressLabel->setObjectName(QStringLiteral("m_progressLabel"));
    m_progressLabel->setGeometry(20, 90, 200, 20);
    m_progressLabel->hide();
    m_stateLabel = new QLabel(tr("<font color=#336aab>打印中...</font>"), this);
    m_stateLabel->setObjectName(QStringLiteral("m_stateLabel"));
    m_stateLabel->setGeometry(w - 350, 90, 100, 20);
    m_stateLabel->hide();
    m_pauseLabel = new QLabel(runningLink(), this);
    m_pauseLabel->setObjectName(QStringLiteral("m_pauseLabel"));
    m_pauseLabel->setGeometry(w - 250, 90, 100, 20);
    m_pauseLabel->hide();
    connect(m_pauseLabel, &QLabel::linkActivated, this, &QuireFold::pauseStateLabelClick);
    m_stopLabel = new QLabel(stopLink(), this);
    m_stopLabel->setObjectName(QStringLiteral("m_stopLabel"));
    m_stopLabel->setGeometry(w - 150, 90, 100, 20);
    m_stopLabel->hide();
    connect(m_stopLabel, &QLabel::linkActivated, this, &QuireFold::stopStateLabelClick);

    m_previewFrame = new QLabel(this);
    m_previewFrame->setGeometry(9, 120, w - 18, h - 129);
    m_previewFrame->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);border: 1px solid #b5b5b5;"));
    m_previewLabel = new QLabel(tr("打印预览"), this);
    m_previewLabel->setGeometry(20, 130, 80, 20);
    m_previewLabel->setStyleSheet(QStringLiteral("font-size:12px;font-family:Microsoft YaHei;color:#505050;"));
    m_pageLabel = new QLabel(pageLabelText(PlainForm, 0), this);
    m_pageLabel->setObjectName(QStringLiteral("m_pageLabel"));
    m_pageLabel->setGeometry(w - 250, 130, 200, 20);
    connect(m_pageLabel, &QLabel::linkActivated, this, &QuireFold::printPageLabelClick);
    m_pageEdit = new QLineEdit(QStringLiteral("1"), this);
    m_pageEdit->setObjectName(QStringLiteral("m_pageEdit"));
    m_pageEdit->setGeometry(w - 65, 130, 30, 20);
    m_pageEdit->setFixedWidth(30);
    m_pageEdit->setAlignment(Qt::AlignCenter);
    m_pageEdit->setEnabled(false);
    m_pageUnitLabel = new QLabel(tr("页"), this);
    m_pageUnitLabel->setGeometry(w - 30, 130, 20, 20);
    auto* goButton = PrintFrame::makeButton(this, QRect(0, 0, 20, 20),
                                            QStringLiteral("background-image: url(:/images/PI_Go.png);border: 0px"));
    goButton->hide();
    connect(goButton, &QPushButton::clicked, this, &QuireFold::goButtonClicked);

    m_scene = new QGraphicsScene(this);
    m_backgroundItem = new QGraphicsPixmapItem;
    m_backgroundItem->setZValue(0);
    m_backgroundItem->setPos(0, 0);
    m_scene->addItem(m_backgroundItem);
    m_printedMark = new PrintedStamp;
    m_printedMark->setZValue(2);
    m_printedMark->setPos(1, 1);
    m_printedMark->hide();
    m_scene->addItem(m_printedMark);

    m_printTimer = new QTimer(this);
    m_printTimer->setObjectName(QStringLiteral("m_printTimer"));
    m_printTimer->stop();
    m_isPaused = false;
    connect(m_printTimer, &QTimer::timeout, this, &QuireFold::printTimerOut);

    m_view = new QGraphicsView(m_scene, this);
    m_view->setObjectName(QStringLiteral("m_view"));
    PrintFrame::setupView(m_view);
    m_view->setGeometry(9, 160, w - 18, h - 169);
    m_scene->setSceneRect(0, 0, m_view->width(), m_view->height());

    const platform::PrinterQueues spooled = queues.result();
    m_printerCombo->addItems(spooled.names);
    const int defaultIndex = m_printerCombo->findText(spooled.defaultName);
    if (defaultIndex >= 0)
        m_printerCombo->setCurrentIndex(defaultIndex);
    // Queue names are shown whole, in the box and so in its list (never
    // narrower than the box); both boxes take the width, the buttons move
    // beside them. Measured on the box's text field: the style sheet's
    // drop-down is wider than the size hint allows for.
    m_printerCombo->ensurePolished();
    const int comboWidth = qMax(150, widthShowingWhole(m_printerCombo));
    m_printerCombo->resize(comboWidth, 24);
    m_templateCombo->resize(comboWidth, 24);
    const int buttonLeft = 90 + comboWidth + 30;
    m_applyButton->move(buttonLeft, 37);
    m_tipLabel->setGeometry(buttonLeft + 140, 45, qMax(0, w - buttonLeft - 145), 20);
    m_startButton->move(buttonLeft, 77);
    PrintFrame::finishFrame(frame);

    // The hidden editor is made in a turn of its own once the window is up:
    // it is the costliest part of the window, and only the family's one is
    // used. A window shown has it made after its first paint (paintEvent), so
    // the two do not share a turn; a hidden one, or one not painted soon, at once.
    // A zero timer rather than a queued call: it fires once the event loop
    // has nothing else to do, so the paint and what it brings along are done
    // and shown before the editor is made.
    m_editorTimer = new QTimer(this);
    m_editorTimer->setSingleShot(true);
    m_editorTimer->setInterval(0);
    connect(m_editorTimer, &QTimer::timeout, this, [this] {
        // A window hidden with nothing to render (closed, or no template
        // found) has no use for it until a render step asks again.
        if (!m_renderPending && !isVisible()) {
            m_editorWaived = !editor();
            return;
        }
        makeEditor();
    });
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            askForEditor();
    });
    QTimer::singleShot(kEditorFallbackMs, this, &QuireFold::askForEditor);
}

void QuireFold::askForEditor()
{
    if (m_editorTimer->isActive() || editor())
        return;
    m_editorTimer->start();
}

void QuireFold::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    askForEditor();
}

TemplateEditor* QuireFold::editor() const
{
    return isWaybill() ? static_cast<TemplateEditor*>(m_expressEdit) : static_cast<TemplateEditor*>(m_packingEdit);
}

void QuireFold::makeEditor()
{
    if (editor())
        return;
    // The editor lets go of a trade when it reports on it, whenever the report reaches the window.
    const auto letGo = [this](const QString& tradeId) {
        if (tradeId == m_inFlightId)
            m_editorHolds = false;
    };
    if (isWaybill()) {
        m_expressEdit = new ExpressListEdit(TemplateEditor::RenderMode, ExpressListEdit::UserTemplate, this);
        m_expressEdit->hide();
        connect(m_expressEdit, &ExpressListEdit::loadJsonObjectFinished, this, &QuireFold::loadJsonObjectFinished);
        connect(m_expressEdit, &ExpressListEdit::printFinished, this, letGo);
        connect(m_expressEdit, &ExpressListEdit::printFinished, this, &QuireFold::printFinished);
    } else {
        m_packingEdit = new PackingListEdit(TemplateEditor::RenderMode, this);
        m_packingEdit->hide();
        connect(m_packingEdit, &PackingListEdit::loadJsonObjectFinished, this, &QuireFold::loadJsonObjectFinished);
        connect(m_packingEdit, &PackingListEdit::printFinished, this, letGo);
        connect(m_packingEdit, &PackingListEdit::printFinished, this, &QuireFold::printFinished);
    }
    editor()->setPageFolder(&m_pageFolder);
    PrintFrame::tellPrintLogFailure(this, editor(),
                                    [this] { createMessageBox(tr("信息提示"), PrintLog::failureText()); });
    if (m_renderPending) {
        m_renderPending = false;
        PrintFrame::runEditor(isWaybill(), m_expressEdit, m_packingEdit, TemplateEditor::RenderMode, m_templateJson,
                              m_tradeArray);
    }
}

QJsonObject QuireFold::fillTemplateList(const QString& courier)
{
    QJsonObject found;
    m_templateCombo->clear();
    bool read = true;
    if (isWaybill()) {
        bool chosen = false;
        const QList<QSqlRecord> rows = templateRows(expressTable(), QStringLiteral("company_name"), courier, &read);
        m_templatesUnread = !read;
        for (const QSqlRecord& row : rows) {
            const int isDefault = row.value(QStringLiteral("default_isnot")).toInt();
            const QString name = row.value(QStringLiteral("template_name")).toString();
            const int templateType = row.value(QStringLiteral("template_type")).toString().toInt(nullptr, 10);
            qDebug() << "template row: model type" << int(m_modelType) << "template type" << templateType;
            m_templateCombo->addItem(name);
            const bool suits = m_modelType == TitleView::ElectronicWaybill ? templateType == 1 : templateType != 1;
            if (isDefault == 1) {
                m_templateCombo->setCurrentIndex(m_templateCombo->count() - 1);
                found = decodeTemplate(row);
                chosen = true;
            } else if (!chosen && suits) {
                m_templateCombo->setCurrentIndex(m_templateCombo->count() - 1);
                chosen = true;
            }
        }
        return found;
    }
    if (m_modelType != TitleView::PackingList)
        return found;
    // Every packing-list template is listed; the first default one is current.
    bool chosen = false;
    const QList<QSqlRecord> rows = templateRows(packTable(), QString(), QString(), &read);
    m_templatesUnread = !read;
    for (const QSqlRecord& row : rows) {
        m_templateCombo->addItem(row.value(QStringLiteral("template_name")).toString());
        if (!chosen && row.value(QStringLiteral("default_isnot")).toInt() == 1) {
            m_templateCombo->setCurrentIndex(m_templateCombo->count() - 1);
            found = decodeTemplate(row);
            chosen = true;
        }
    }
    return found;
}

void QuireFold::setFamilyCaptions()
{
    const QString title = isWaybill() ? tr("打印任务监控") : tr("打印装箱单");
    setWindowTitle(title);
    m_titleLabel->setText(title);
    m_templateLabel->setText(isWaybill() ? tr("快递模板：") : tr("装箱模板："));
}

void QuireFold::applyButtonClicked()
{
    bool read = false;
    const QList<QSqlRecord> rows = templateRows(isWaybill() ? expressTable() : packTable(),
                                                QStringLiteral("template_name"), m_templateCombo->currentText(), &read);
    m_templatesUnread = !read;
    if (!read) {
        // Never the run of another template: an open window says so and
        // keeps what it shows; one still opening stays hidden for its creator to tell.
        if (isVisible())
            createMessageBox(tr("信息提示"), TemplateLists::readFailure());
        return;
    }
    clearPrinterInfo();
    m_printedCount = 0;
    m_tradeIdList.clear();
    if (rows.isEmpty()) {
        close();
        return;
    }
    m_templateJson = decodeTemplate(rows.first());
    renderStep();
    show();
}

void QuireFold::tipComboHighlighted(const QString& text)
{
    qDebug() << "tipComboHighlighted:" << text;
    // A tip still being decoded for an earlier entry is not shown.
    const int turn = ++m_tipTurn;
    if (m_modelType != TitleView::PaperWaybill)
        return;
    bool read = false;
    const QList<QSqlRecord> rows = templateRows(expressTable(), QStringLiteral("template_name"), text, &read);
    if (!read) {
        // Said where the picture would be, not in a box over the open list.
        QToolTip::showText(QCursor::pos(), TemplateLists::readFailure(), m_templateCombo);
        return;
    }
    if (rows.isEmpty())
        return;
    const QString imageName = decodeTemplate(rows.first()).value(QStringLiteral("IMAGENAME")).toString();
    const QString path = PrintFrame::backgroundFile(imageName);
    if (path.isEmpty())
        return;
    // The tip shows the picture as the print library decoded it off the GUI
    // thread, within a tip's size: never the file read again by the tip.
    decodePictureFileLater(
        this, path,
        [this, turn](const DecodedPicture& result) {
            if (turn != m_tipTurn || result.image.isNull())
                return;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!result.image.save(&buffer, "PNG"))
                return;
            QToolTip::showText(QCursor::pos(),
                               QStringLiteral("<p><img src=\"data:image/png;base64,%1\"></p>")
                                   .arg(QString::fromLatin1(png.toBase64())),
                               m_templateCombo);
        },
        [](DecodedPicture& result) {
            if (result.image.width() > kTipSize.width() || result.image.height() > kTipSize.height())
                result.image = result.image.scaled(kTipSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        });
}

void QuireFold::createPrintImage(QJsonObject& templateObject)
{
    qDebug() << "QuireFold::createPrintImage";
    writeBatchFile();
    m_tradeIdList.clear();
    m_templateJson = templateObject;
    renderStep();
}

namespace {

// Writes the batch's records owner-only (0600) under a name no one can have
// taken first, the run's own name when that is free; the file written, or
// empty. Runs on a worker thread: a batch of hundreds takes tens of ms.
QString writeBatch(const QString& stamp, const QJsonArray& trades)
{
    QTemporaryFile file(stamp + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!PageImages::makeRoot() || !file.open()) {
        qDebug() << "print-run batch file not written:" << stamp;
        return QString();
    }
    // Asking the name links the file into the folder; an unnamed one would be
    // lost when the run's own name is taken.
    QString written = file.fileName();
    const QByteArray records = QJsonDocument(trades).toJson(QJsonDocument::Compact) + '\n';
    if (file.write(records) != records.size() || !file.flush()) {
        qDebug() << "print-run batch file not written:" << written;
        file.close();
        PrintFrame::deleteDirectory(written);
        return QString();
    }
    if (file.rename(stamp + QStringLiteral(".txt")))
        written = file.fileName();
    file.close();
    return written;
}

} // namespace

void QuireFold::writeBatchFile()
{
    // The batch is kept for looking into while the run lasts; it holds the
    // buyers' names, phones and addresses, so only the user may read it, and
    // it goes with the run's page folders. Rendering does not depend on it.
    removeBatchFile();
    const QString folder = PageImages::root();
    const QString stamp = folder + QLatin1Char('/') + currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    m_batchWrite = QtConcurrent::run(writeBatch, stamp, m_tradeArray);
    m_batchWriting = true;
}

void QuireFold::removeBatchFile()
{
    if (m_batchWriting) {
        m_batchWriting = false;
        m_batchFile = m_batchWrite.result();
    }
    if (m_batchFile.isEmpty())
        return;
    PrintFrame::deleteDirectory(m_batchFile);
    m_batchFile.clear();
}

void QuireFold::createPrintImage()
{
    m_tradeIdList.clear();
    if (PrintFrame::readSamples(isWaybill(), m_templateJson, m_tradeArray))
        renderStep();
}

void QuireFold::renderStep()
{
    m_tradeCount = m_tradeArray.size();
    // Worked out when first asked for: reading a batch of hundreds of records
    // would lengthen the window's opening turn by milliseconds.
    m_awaitedIds.clear();
    m_awaitedStale = true;
    updateStartButton();
    // Before the editor is made, it starts on the batch as it comes.
    if (editor())
        PrintFrame::runEditor(isWaybill(), m_expressEdit, m_packingEdit, TemplateEditor::RenderMode, m_templateJson,
                              m_tradeArray);
    else
        m_renderPending = true;
    if (m_editorWaived) {
        m_editorWaived = false;
        askForEditor();
    }
    updateProgressLabel();
}

const QSet<QString>& QuireFold::awaitedIds()
{
    if (m_awaitedStale) {
        m_awaitedStale = false;
        // The trades the editor will write pages for: records with an id that
        // names a page folder. A set: a batch of hundreds is checked at every page.
        for (const QJsonValue& value : qAsConst(m_tradeArray)) {
            const QString id = value.toObject().value(QStringLiteral("ID")).toVariant().toString();
            if (PageImages::isSafeTradeId(id) && !m_tradeIdList.contains(id))
                m_awaitedIds.insert(id);
        }
    }
    return m_awaitedIds;
}

void QuireFold::updateStartButton()
{
    m_startButton->setEnabled(!m_tradeIdList.isEmpty() && awaitedIds().isEmpty());
}

void QuireFold::updateProgressLabel()
{
    m_progressLabel->setText(
        QStringLiteral("%1/%2 (已完成%3)").arg(m_printedCount).arg(m_tradeCount).arg(m_progressBar->text()));
}

void QuireFold::loadJsonObjectFinished(QString& tradeID)
{
    if (m_isPrinting)
        return;
    awaitedIds();
    m_awaitedIds.remove(tradeID);
    if (!m_tradeIdList.contains(tradeID)) {
        m_tradeIdList.append(tradeID);
        m_tradeCount = m_tradeIdList.size();
    }
    const int count = m_tradeCount;
    if (count == 1) {
        showSheet(1);
        if (isWaybill())
            PrintFrame::showBackground(m_backgroundItem, m_templateJson.value(QStringLiteral("IMAGENAME")).toString());
    }
    setPageLabel(count > 1 ? NextOnlyForm : PlainForm);
    updateStartButton();
}

void QuireFold::showSheet(int sheet)
{
    const QList<QGraphicsItem*> items = m_scene->items();
    for (QGraphicsItem* item : items) {
        if (item != m_backgroundItem && item != m_printedMark && !item->parentItem()) {
            m_scene->removeItem(item);
            delete item;
        }
    }
    PrintFrame::addPages(m_scene, m_pageFolder.pagesOf(m_tradeIdList.value(sheet - 1)), false);
}

void QuireFold::setPageLabel(int form)
{
    m_pageLabel->setText(pageLabelText(form, m_tradeCount));
}

void QuireFold::placePrintedMark(int sheet)
{
    if (sheet <= m_printedCount) {
        m_printedMark->setPos(m_scene->sceneRect().width() - 70, 1);
        m_printedMark->show();
    } else {
        m_printedMark->hide();
    }
}

void QuireFold::printPageLabelClick(QString url)
{
    if (url == QLatin1String("next"))
        nextPageLabelClick(url);
    else
        prePageLabelClick(url);
}

void QuireFold::prePageLabelClick(QString)
{
    const int target = m_pageEdit->text().toInt() - 1;
    if (target <= 0) {
        setPageLabel(NextOnlyForm);
        return;
    }
    if (target <= m_tradeIdList.size()) {
        showSheet(target);
        m_pageEdit->setText(QString::number(target));
        placePrintedMark(target);
    }
    setPageLabel(target > 1 ? BothForm : NextOnlyForm);
}

void QuireFold::nextPageLabelClick(QString)
{
    const int target = m_pageEdit->text().toInt() + 1;
    const int count = m_tradeIdList.size();
    if (target <= 0) {
        setPageLabel(target >= count ? PreOnlyForm : BothForm);
        return;
    }
    if (target > count) {
        setPageLabel(PreOnlyForm);
        return;
    }
    showSheet(target);
    m_pageEdit->setText(QString::number(target));
    placePrintedMark(target);
    setPageLabel(target >= count ? PreOnlyForm : BothForm);
}

void QuireFold::goButtonClicked()
{
    const int target = m_pageEdit->text().toInt();
    const int count = m_tradeIdList.size();
    if (target <= 0) {
        setPageLabel(NextOnlyForm);
        return;
    }
    if (target <= count)
        showSheet(target);
    setPageLabel(target <= 1 ? NextOnlyForm : (target < count ? BothForm : PreOnlyForm));
}

void QuireFold::startButtonClicked()
{
    if (m_printerCombo->currentText().isEmpty()) {
        createMessageBox(tr("信息提示"), tr("请选择打印机！"));
        return;
    }
    m_printerCombo->setEnabled(false);
    emit checkPrinterState(this, m_printerCombo->currentText());
}

void QuireFold::startPrint(bool start)
{
    if (!start) {
        createMessageBox(tr("信息提示"), tr("当前打印机正在使用，请更换打印机！"));
        m_printerCombo->setEnabled(true);
        return;
    }
    m_isPrinting = true;
    m_printerName = m_printerCombo->currentText();
    m_printerCombo->setEnabled(true);
    m_startButton->hide();
    m_applyButton->hide();
    m_tipLabel->hide();
    m_templateLabel->setGeometry(20, 40, 200, 20);
    // A long template name is cut at the label's end; the tip gives it whole.
    const QString caption = (isWaybill() ? tr("快递模板：") : tr("装箱模板：")) + m_templateCombo->currentText();
    m_templateLabel->ensurePolished();
    const QString shown =
        m_templateLabel->fontMetrics().elidedText(caption, Qt::ElideRight, m_templateLabel->contentsRect().width());
    m_templateLabel->setText(shown);
    m_templateLabel->setToolTip(shown == caption ? QString() : gui::CMessageBox::plainText(caption));
    m_templateCombo->hide();
    m_printerLabel->setText(tr("选打印机：") + m_printerName);
    m_printerLabel->setGeometry(250, 40, width() - 300, 20);
    m_printerCombo->hide();
    m_progressLabel->setText(QStringLiteral("%1/%2 (已完成%3%)").arg(m_printedCount).arg(m_tradeCount).arg(0));
    m_progressLabel->show();
    m_stateLabel->setText(tr("<font color=#336aab>打印中...</font>"));
    m_stateLabel->show();
    m_pauseLabel->setText(runningLink());
    m_pauseLabel->show();
    m_stopLabel->show();
    m_progressBar->setRange(0, m_tradeCount);
    m_progressBar->setValue(m_printedCount);
    m_progressBar->setStyleSheet(QLatin1String(kTealChunk));
    m_progressBar->show();
    if (m_tradeIdList.isEmpty())
        return;
    m_printedCount = 0;
    m_inFlightId.clear();
    m_runClosed = false;
    m_sizeRefusalTold = false;
    runPrinter()->setPrinterName(m_printerName);
    m_printTimer->start(m_tickInterval);
    for (const QString& id : qAsConst(m_tradeIdList))
        emit notifyPrintState(this, id, 0, int(m_modelType));
}

QPrinter* QuireFold::runPrinter()
{
    // Made for the first run: making one asks the print system, which the
    // window's opening need not wait for.
    if (!m_printer)
        m_printer = new QPrinter(QPrinter::ScreenResolution);
    return m_printer;
}

void QuireFold::setTickInterval(int msecs)
{
    m_tickInterval = msecs;
    if (m_printTimer->isActive())
        m_printTimer->start(m_tickInterval);
}

void QuireFold::holdRun(bool held)
{
    m_held = held;
    if (held)
        m_printTimer->stop();
    else if (m_isPrinting && !m_isPaused && !m_exitDialog)
        m_printTimer->start(m_tickInterval);
}

void QuireFold::printTimerOut()
{
    // One trade at a time, no new message over an open one, and nothing
    // while a question about ending the run stands.
    if (m_boxOpen || !m_inFlightId.isEmpty() || m_held)
        return;
    const int count = m_tradeIdList.size();
    if (m_printedCount >= count) {
        if (everyTradeHandedOver())
            completeRun();
        return;
    }
    // The queue the creator agreed to; the printer object falls back to the
    // default for a name it does not know.
    QPointer<QuireFold> self(this);
    const int result = checkPrinter(m_printerName);
    if (!self)
        return;  // freed while its message was open
    const bool ready = result == 1 || (result == -1 && runPrinter()->printerState() == QPrinter::Idle);
    if (!ready) {
        if (runPrinter()->printerState() == QPrinter::Active && m_isPrinting && !m_isPaused)
            m_printTimer->start(m_tickInterval);
        return;
    }
    // The trade is taken by its id, so the run prints exactly the sheets shown.
    const QString id = m_tradeIdList.at(m_printedCount);
    QJsonObject trade;
    for (const QJsonValue& value : qAsConst(m_tradeArray)) {
        if (value.toObject().value(QStringLiteral("ID")).toVariant().toString() == id) {
            trade = value.toObject();
            break;
        }
    }
    QJsonArray one{trade};
    m_inFlightId = id;
    m_editorHolds = true;
    // The editor that rendered the batch prints it.
    makeEditor();
    TemplateEditor* printer = editor();
    printer->m_operatorName = m_operatorName;
    printer->m_printerName = m_printerName;
    PrintFrame::runEditor(isWaybill(), m_expressEdit, m_packingEdit, TemplateEditor::PrintMode, m_templateJson, one);
}

void QuireFold::printFinished(QString tradeId, bool printed, QString reason)
{
    if (m_inFlightId.isEmpty() || tradeId != m_inFlightId)
        return;
    m_inFlightId.clear();
    m_editorHolds = false;
    if (m_runClosed) {
        // The window has closed; a trade that reached the printer is still reported.
        m_runClosed = false;
        if (printed)
            emit notifyPrintState(this, tradeId, 1, int(m_modelType));
        else
            qDebug() << "trade not printed:" << tradeId << reason;
        if (m_freeAfterReport)
            deleteLater();
        return;
    }
    if (!printed && reason == TemplateEditor::sizeRefusalText()) {
        // No printer helps a template that is too large: the trade is passed
        // over, not retried, and the reason told once for the run.
        qDebug() << "trade passed over, template size refused:" << tradeId;
        ++m_printedCount;
        m_progressBar->setValue(m_printedCount);
        updateProgressLabel();
        if (!m_sizeRefusalTold) {
            m_sizeRefusalTold = true;
            createMessageBox(tr("信息提示"), reason);
        }
        return;
    }
    if (!printed) {
        // The trade stays next in line; a later tick tries it again.
        qDebug() << "trade not printed:" << tradeId << reason;
        createMessageBox(tr("信息提示"), tr("当前打印机异常，请检查打印机！"));
        return;
    }
    emit notifyPrintState(this, tradeId, 1, int(m_modelType));
    ++m_printedCount;
    placePrintedMark(m_pageEdit->text().toInt());
    m_progressBar->setValue(m_printedCount);
    updateProgressLabel();
}

int QuireFold::checkPrinter(QString printerName)
{
    const platform::PrinterStatus status = platform::PrinterState::instance()->status(printerName);
    if (!status.found)
        return -1;
    const bool stopped = status.state == platform::PrinterStatus::Stopped;
    const bool known = stopped || status.state == platform::PrinterStatus::Idle
                       || status.state == platform::PrinterStatus::Processing;
    const bool error = status.hasError();
    if (known && !stopped && !error)
        return 1;
    if (known && stopped && !error)
        createMessageBox(tr("信息提示"), tr("当前打印机处于暂停状态，请启动打印机！"));
    else if (known && !stopped && error)
        createMessageBox(tr("信息提示"), tr("当前打印机异常，请检查打印机！"));
    else
        createMessageBox(tr("信息提示"), tr("当前打印机状态为%1，请检查打印机！").arg(status.state));
    return 0;
}

void QuireFold::pauseStateLabelClick(QString url)
{
    if (m_printedCount >= m_tradeCount)
        return;
    if (url == QLatin1String("pause")) {
        m_isPaused = true;
        m_printTimer->stop();
        m_progressBar->setStyleSheet(QLatin1String(kGreyChunk));
        m_progressBar->setEnabled(false);
        m_stateLabel->setText(tr("已暂停"));
        m_stateLabel->show();
        m_pauseLabel->setText(resumeLink());
    } else {
        m_isPaused = false;
        m_printTimer->start(m_tickInterval);
        m_progressBar->setStyleSheet(QLatin1String(kTealChunk));
        m_progressBar->setEnabled(true);
        m_stateLabel->setText(tr("<font color=#336aab>打印中...</font>"));
        m_stateLabel->show();
        m_pauseLabel->setText(runningLink());
    }
}

void QuireFold::stopStateLabelClick(QString)
{
    close();
}

bool QuireFold::everyTradeHandedOver() const
{
    const int count = m_tradeIdList.size();
    return m_inFlightId.isEmpty() && m_printedCount >= count && count == m_tradeCount;
}

void QuireFold::completeRun()
{
    m_stateLabel->setText(tr("打印完成"));
    m_printTimer->stop();
    m_isPrinting = false;
}

void QuireFold::closeEvent(QCloseEvent* event)
{
    // A run with nothing left to print is done, whether or not its tick has said so.
    if (m_isPrinting && everyTradeHandedOver())
        completeRun();
    if (!m_isPrinting) {
        m_printTimer->stop();
        m_printedCount = 0;
        // Nothing renders or prints after the window has gone: a trade still
        // waiting in the editor is not printed; one already printed still gets
        // its report out, and a window to be freed on closing waits for it.
        m_renderPending = false;
        if (editor())
            PrintFrame::stopEditor(isWaybill(), m_expressEdit, m_packingEdit);
        if (!m_inFlightId.isEmpty()) {
            if (m_editorHolds) {
                m_inFlightId.clear();
                m_editorHolds = false;
            } else {
                m_runClosed = true;
                m_freeAfterReport = testAttribute(Qt::WA_DeleteOnClose);
                setAttribute(Qt::WA_DeleteOnClose, false);
            }
        }
        removeBatchFile();
        clearPrinterInfo();
        hide();
        emit notifyWindowClose(this);
        event->accept();
        return;
    }
    if (!m_isPaused)
        m_printTimer->stop();
    if (isMinimized())
        showNormal();
    openExitDialog();
    event->ignore();
}

void QuireFold::keyPressEvent(QKeyEvent* event)
{
    // Escape goes the close button's way, question and all.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void QuireFold::openExitDialog()
{
    if (!m_exitDialog) {
        QList<QPushButton*> buttons;
        QPushButton* closeButton = nullptr;
        m_exitDialog = PrintFrame::makeMessageDialog(this, tr("信息提示"), tr("还有交易尚未打印，确定要结束打印吗？"),
                                                     {tr("确定"), tr("取消")}, buttons, closeButton);
        connect(buttons.at(0), &QPushButton::clicked, this, &QuireFold::dialogOKBtnClicked);
        connect(buttons.at(1), &QPushButton::clicked, this, &QuireFold::dialogClose);
        connect(closeButton, &QPushButton::clicked, this, &QuireFold::dialogClose);
        connect(m_exitDialog, &QDialog::rejected, this, &QuireFold::dialogClose);
    }
    m_exitDialog->show();
}

void QuireFold::dialogOKBtnClicked()
{
    m_isPrinting = false;
    if (QDialog* question = m_exitDialog) {
        m_exitDialog = nullptr;
        question->hide();
        question->deleteLater();
    }
    close();
}

void QuireFold::dialogClose()
{
    QDialog* question = m_exitDialog;
    if (!question)
        return;
    m_exitDialog = nullptr;
    question->hide();
    question->deleteLater();
    if (!m_isPaused && m_isPrinting && !m_held)
        m_printTimer->start(m_tickInterval);
}

void QuireFold::clearPrinterInfo()
{
    // This window's pages only: another window of the same trades keeps its own.
    m_pageFolder.remove();
    m_printerName.clear();
}

bool QuireFold::deleteDirectory(const QString& path)
{
    return PrintFrame::deleteDirectory(path);
}

QStringList QuireFold::getTradeIDList(int& printed)
{
    printed = m_printedCount;
    // Trades still being rendered are the window's already: a second print
    // of them must see them held.
    QStringList ids = m_tradeIdList;
    if (!awaitedIds().isEmpty()) {
        QSet<QString> listed(ids.begin(), ids.end());
        for (const QJsonValue& value : qAsConst(m_tradeArray)) {
            const QString id = value.toObject().value(QStringLiteral("ID")).toVariant().toString();
            if (m_awaitedIds.contains(id) && !listed.contains(id)) {
                listed.insert(id);
                ids << id;
            }
        }
    }
    return ids;
}

void QuireFold::createMessageBox(QString title, QString text)
{
    QList<QPushButton*> buttons;
    QPushButton* closeButton = nullptr;
    QPointer<QDialog> box = PrintFrame::makeMessageDialog(this, title, text, {tr("确定")}, buttons, closeButton);
    connect(buttons.at(0), &QPushButton::clicked, box.data(), &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, box.data(), &QDialog::reject);
    QPointer<QuireFold> self(this);
    m_boxOpen = true;
    const int ret = box->exec();
    qDebug() << "ret:" << ret;
    if (!self)
        return;
    m_boxOpen = false;
    delete box.data();
}

void QuireFold::mousePressEvent(QMouseEvent* event)
{
    PrintFrame::pressDrag(this, event, m_isDragging, m_lastDragPos);
    QDialog::mousePressEvent(event);
}

void QuireFold::mouseMoveEvent(QMouseEvent* event)
{
    PrintFrame::moveDrag(this, event, m_isDragging, m_lastDragPos);
    QDialog::mouseMoveEvent(event);
}

void QuireFold::mouseReleaseEvent(QMouseEvent* event)
{
    PrintFrame::releaseDrag(this, m_isDragging);
    QDialog::mouseReleaseEvent(event);
}

} // namespace Print
} // namespace ZORVA
