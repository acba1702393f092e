#include "templateeditor.h"
#include "templateunit.h"

#include "barcode.h"
#include "codeimagemaker.h"
#include "diagrampixmapitem.h"
#include "diagramscene.h"
#include "drawingruler.h"
#include "editpreview.h"
#include "graphicsview.h"
#include "itemkeeper.h"
#include "pagepainter.h"
#include "printlog.h"
#include "configexpresslist.h"
#include "public/DB/sqloperation.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDrag>
#include <QFile>
#include <QGraphicsLineItem>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QStyleOption>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace ZORVA {
namespace Print {

namespace {
const char kMaxStyle[] = "background-image: url(:/images/window_max.png);border: 0px;";
const char kNormalStyle[] = "background-image: url(:/images/window_normal.png);border: 0px;";
const char kTitleStyle[] = "font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;";
const char kTransparent[] = "background-color:transparent;";
const int kTitleHeight = 30;

QPushButton* windowButton(QWidget* parent, const char* style)
{
    auto* button = new QPushButton(parent);
    button->setFixedSize(24, 24);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(style));
    return button;
}

QGraphicsLineItem* frameLine(const char* name)
{
    auto* line = new QGraphicsLineItem;
    line->setPen(QPen(Qt::red, 1, Qt::SolidLine));
    line->setZValue(65535);
    line->setVisible(true);
    line->setData(0, QString::fromLatin1(name));
    return line;
}
} // namespace

TemplateEditor::TemplateEditor(ModeType mode, TitleView::ModelType paletteType, const QString& title,
                               const QColor& lineColor, QWidget* parent)
    : QDialog(parent)
    , m_mode(mode)
{
    // Modeless: a template list stays usable while its editor is open.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualSize() : QSize(1024, 768);
    setFixedSize(desktop.width() - 200, desktop.height() - 200);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);

    m_titlePicture = new QLabel(this);
    m_titlePicture->setStyleSheet(QString::fromLatin1(kTransparent));
    m_backgroundPicture = new QLabel(this);
    m_backgroundPicture->setStyleSheet(QString::fromLatin1(kTransparent));
    QFile style(QStringLiteral(":/images/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));

    m_ruler = new DrawingRuler(this);
    m_ruler->show();
    m_undoStack = new QUndoStack(this);
    m_undoStack->setUndoLimit(10);
    setAttribute(Qt::WA_MouseTracking);

    m_pixelPerCmX = kTemplatePixelsPerCm;
    m_pixelPerCmY = kTemplatePixelsPerCm;
    m_templateWidth = 21 * m_pixelPerCmX;
    m_templateHeight = 29.7 * 0.5 * m_pixelPerCmY;

    createActions();
    createTitleBar(title);

    m_textColor = Qt::black;
    m_lineColor = lineColor;

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("templateNameEdit"));
    m_nameEdit->setFixedWidth(118);
    createSizeRow();
    createFontToolBar();

    m_scene = new DiagramScene(this);
    m_scene->setSceneRect(0, 0, m_templateWidth + 100, m_templateHeight + 100);
    m_view = new GraphicsView(m_scene, this);
    m_palette = new TitleView(paletteType, this);
    m_canvasRow = new QHBoxLayout;
    m_canvasRow->addWidget(m_view, 1);
    m_canvasRow->addWidget(m_palette);

    m_readout = new QLabel(tr("Left:0mm  Top:0mm  Width:0mm  Height:0mm"), this);
    m_readout->setFixedSize(380, 25);
    m_readout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_saveButton = new QPushButton(tr("保存"), this);
    m_previewButton = new QPushButton(tr("预览"), this);
    m_cancelButton = new QPushButton(tr("取消"), this);
    m_bottomRow = new QHBoxLayout;
    m_bottomRow->addSpacing(15);
    m_bottomRow->addWidget(m_readout);
    m_bottomRow->addSpacing(2);
    for (QPushButton* button : {m_saveButton, m_previewButton, m_cancelButton}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
        m_bottomRow->addWidget(button);
    }
    m_bottomRow->addStretch();

    createImageDialog();

    m_leftLine = frameLine("LEFTLINE");
    m_rightLine = frameLine("RIGHTLINE");
    m_topLine = frameLine("TOPLINE");
    m_bottomLine = frameLine("BOTTOMLINE");
    for (QGraphicsLineItem* line : frameLines())
        m_scene->addItem(line);
    placeFrameLines();

    connect(m_saveButton, &QPushButton::clicked, this, &TemplateEditor::saveButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_scene, &DiagramScene::itemSelected, this, &TemplateEditor::itemSelected);
    connect(this, &TemplateEditor::customItemSelected, m_palette, &TitleView::customItemSelected);
    connect(m_scene, &QGraphicsScene::sceneRectChanged, this, &TemplateEditor::sceneRectChanged);
    connect(this, &TemplateEditor::notifyLoadModelFinished, m_scene, &DiagramScene::recvLoadModelFinished);
    connect(this, &TemplateEditor::imageInserted, m_scene, &DiagramScene::imageInserted);
    connect(m_view, &GraphicsView::scrollOffSet, this, &TemplateEditor::offSetPosition);
    connect(m_scene, &DiagramScene::selectedItemPos, this, &TemplateEditor::selectedItemPos);
    connect(m_palette, &TitleView::addChild, m_scene, &DiagramScene::addTextItem);
    connect(m_palette, &TitleView::otherItemInserted, m_scene, &DiagramScene::otherItemInserted);
    connect(m_palette, &TitleView::textItemInserted, m_scene, &DiagramScene::textItemInserted);
    connect(m_palette, QOverload<QString>::of(&TitleView::customTextChanged), m_scene,
            &DiagramScene::customTextChanged);
    connect(m_palette, &TitleView::otherItemInserted, this, &TemplateEditor::otherItemInserted);
    connect(m_palette, &TitleView::textItemInserted, this, &TemplateEditor::textItemInserted);
    connect(m_palette, &TitleView::tableItemInserted, this, &TemplateEditor::tableItemInserted);
    connect(m_palette, &TitleView::printCodeInserted, this, &TemplateEditor::printCodeInserted);
    connect(m_itemHeightEdit, &QLineEdit::returnPressed, this, &TemplateEditor::printTextHeightChange);
    connect(m_itemWidthEdit, &QLineEdit::returnPressed, this, &TemplateEditor::printTextWidthChange);
    connect(m_scene, &DiagramScene::itemMoved, this, &TemplateEditor::itemMoved);
    connect(m_scene, &DiagramScene::addUndoItem, this, &TemplateEditor::addUndoItem);
    connect(m_scene, &DiagramScene::pictureRefused, this, &TemplateEditor::tellPictureRefused);

    selectWithPointer();

    m_templateWidthEdit->setText(QString::number(m_templateWidth / m_pixelPerCmX * 10, 'g', 6));
    m_templateHeightEdit->setText(QString::number(m_templateHeight / m_pixelPerCmY * 10, 'g', 6));
    m_widthInForce = m_templateWidthEdit->text();
    m_heightInForce = m_templateHeightEdit->text();
    connect(m_templateWidthEdit, &QLineEdit::textChanged, this, &TemplateEditor::tempWidthChange);
    connect(m_templateHeightEdit, &QLineEdit::textChanged, this, &TemplateEditor::tempHeightChange);

    m_barCode = new BarCode(this);
    m_barCode->hide();
    m_codeImages.reset(new CodeImageMaker(m_barCode, kTemplateDpi, m_pixelPerCmY));
}

TemplateEditor::~TemplateEditor()
{
    // The children go after this destructor; nothing they report reaches it.
    m_view->disconnect(this);
    m_scene->disconnect(this);
    m_palette->disconnect(this);
    // A frame line taken off the canvas belongs to no scene.
    for (QGraphicsLineItem* line : frameLines()) {
        if (!line->scene())
            delete line;
    }
}

void TemplateEditor::createTitleBar(const QString& title)
{
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->move(10, 5);
    m_titleLabel->setFixedSize(300, 20);
    m_titleLabel->setAlignment(Qt::AlignLeft);
    m_titleLabel->setStyleSheet(QString::fromLatin1(kTitleStyle));
    m_minButton = windowButton(this, "background-image: url(:/images/min_0.png);border: 0px;");
    m_minButton->hide();
    m_maxButton = windowButton(this, kMaxStyle);
    m_closeButton = windowButton(this, "background-image: url(:/images/btn_close.png);border: 0px;");
    placeTitleBar();
    connect(m_minButton, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_maxButton, &QPushButton::clicked, this, &TemplateEditor::windowsShowMaximized);
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

void TemplateEditor::placeTitleBar()
{
    const int w = width();
    const int h = height();
    // An editor that only prints or renders is never shown: its pictures
    // would be scaled for nobody.
    if (m_mode != PrintMode && m_mode != RenderMode) {
        m_titlePicture->setPixmap(QPixmap(QStringLiteral(":/images/title.png")).scaled(w, kTitleHeight));
        m_backgroundPicture->setPixmap(
            QPixmap(QStringLiteral(":/images/background.png")).scaled(w, h - kTitleHeight));
    }
    m_titlePicture->setFixedSize(w, kTitleHeight);
    m_titlePicture->move(0, 0);
    m_backgroundPicture->setFixedSize(w, h - kTitleHeight);
    m_backgroundPicture->move(0, kTitleHeight);
    m_minButton->move(w - 78, 5);
    m_maxButton->move(w - 54, 5);
    m_closeButton->move(w - 30, 5);
}

void TemplateEditor::finishConstruction()
{
    if (m_mode == PrintMode || m_mode == RenderMode)
        hide();
    m_fontSizeCombo->setCurrentIndex(10);
    scrollToOrigin();
    m_ruler->setFixedSize(m_view->width() - 30, m_view->height() - 30);
    m_ruler->move(m_view->pos());
}

QList<QGraphicsLineItem*> TemplateEditor::frameLines() const
{
    return {m_leftLine, m_rightLine, m_topLine, m_bottomLine};
}

void TemplateEditor::placeFrameLines()
{
    const qreal w = m_templateWidth;
    const qreal h = m_templateHeight;
    m_leftLine->setLine(0, 0, 0, h);
    m_rightLine->setLine(w, 0, w, h);
    m_topLine->setLine(0, 0, w, 0);
    m_bottomLine->setLine(0, h, w, h);
}

void TemplateEditor::scrollToOrigin()
{
    m_view->horizontalScrollBar()->setValue(0);
    m_view->verticalScrollBar()->setValue(0);
}

void TemplateEditor::selectWithPointer()
{
    m_view->setDragMode(QGraphicsView::RubberBandDrag);
    m_view->setCursor(Qt::ArrowCursor);
    m_view->viewport()->setCursor(Qt::ArrowCursor);
    // Switched on quietly: the scene keeps the insertion mode just chosen.
    const QSignalBlocker quiet(m_pointerAction);
    m_pointerAction->setChecked(true);
    m_pointerAction->setIcon(QIcon(QStringLiteral(":/images/arrows_icon.png")));
}

void TemplateEditor::windowsShowMaximized()
{
    if (isMaximized()) {
        showNormal();
        m_maxButton->setStyleSheet(QString::fromLatin1(kMaxStyle));
    } else {
        showMaximized();
        m_maxButton->setStyleSheet(QString::fromLatin1(kNormalStyle));
    }
}

void TemplateEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint l(qRound(event->localPos().x()), qRound(event->localPos().y()));
        const QPoint g(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
        m_savedCursor = cursor();
        if (l.y() > 5 && l.y() <= 29) {
            m_dragZone = MoveZone;
            setCursor(Qt::SizeAllCursor);
        } else if (l.y() <= 4) {
            m_dragZone = TopEdge;
            setCursor(Qt::SizeVerCursor);
        } else if (l.y() >= height() - 9) {
            m_dragZone = BottomEdge;
            setCursor(Qt::SizeVerCursor);
        } else if (l.x() <= 4) {
            m_dragZone = LeftEdge;
            setCursor(Qt::SizeHorCursor);
        } else if (l.x() >= width() - 4) {
            m_dragZone = RightEdge;
            setCursor(Qt::SizeHorCursor);
        } else {
            prepareGuideDrag(l);
        }
        if (m_dragZone != NoZone) {
            m_lastGlobalX = g.x();
            m_lastGlobalY = g.y();
        }
    }
    QDialog::mousePressEvent(event);
}

void TemplateEditor::prepareGuideDrag(const QPoint& local)
{
    const QPoint v = m_view->pos();
    bool horizontal;
    if (v.y() + 10 < local.y() && local.y() <= v.y() + 26)
        horizontal = true;
    else if (v.x() + 5 < local.x() && local.x() <= v.x() + 17)
        horizontal = false;
    else
        return;

    QPixmap picture(horizontal ? QSize(m_view->width(), 4) : QSize(4, m_view->height()));
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(QPen(QColor(0, 255, 0), 4));
        if (horizontal)
            painter.drawLine(0, 2, picture.width(), 2);
        else
            painter.drawLine(2, 0, 2, picture.height());
    }
    auto* mime = new QMimeData;
    mime->setText(QStringLiteral("add floating line"));
    mime->setObjectName(horizontal ? QStringLiteral("HFLOATINGLINE") : QStringLiteral("VHFLOATINGLINE"));
    delete m_guideDrag;
    m_guideDrag = new QDrag(this);
    m_guideDrag->setMimeData(mime);
    m_guideDrag->setPixmap(picture);
    m_guideDrag->setHotSpot(horizontal ? QPoint(local.x() - v.x() - 18, 0) : QPoint(0, local.y() - v.y() - 27));
}

void TemplateEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragZone != NoZone) {
        m_maxButton->setStyleSheet(QString::fromLatin1(kMaxStyle));
        showNormal();
        const QPoint g(qRound(event->screenPos().x()), qRound(event->screenPos().y()));
        const int dx = g.x() - m_lastGlobalX;
        const int dy = g.y() - m_lastGlobalY;
        switch (m_dragZone) {
        case MoveZone:
            move(pos() + QPoint(dx, dy));
            break;
        case LeftEdge:
            setFixedWidth(width() - dx);
            move(pos() + QPoint(dx, 0));
            break;
        case RightEdge:
            setFixedWidth(width() + dx);
            break;
        case TopEdge:
            setFixedHeight(height() - dy);
            move(pos() + QPoint(0, dy));
            break;
        case BottomEdge:
            setFixedHeight(height() + dy);
            break;
        default:
            break;
        }
        m_lastGlobalX = g.x();
        m_lastGlobalY = g.y();
    }
    if (m_guideDrag) {
        QPointer<QDrag> drag = m_guideDrag;
        m_guideDrag = nullptr;
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        delete drag.data();
    }
    event->ignore();
}

void TemplateEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragZone != NoZone) {
        m_dragZone = NoZone;
        setCursor(m_savedCursor);
        QGuiApplication::restoreOverrideCursor();
    }
    delete m_guideDrag;
    m_guideDrag = nullptr;
    event->ignore();
}

void TemplateEditor::keyPressEvent(QKeyEvent* event)
{
    // Never handed to the dialog: Escape and Enter do not close the editor.
    event->ignore();
    if (m_mode != EditMode && m_mode != NewMode)
        return;
    if (event->key() == Qt::Key_Control)
        m_ctrlHeld = true;
    if (m_ctrlHeld && event->key() == Qt::Key_Z)
        event->accept();
}

void TemplateEditor::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
    if ((m_mode == EditMode || m_mode == NewMode) && event->key() == Qt::Key_Control)
        m_ctrlHeld = false;
}

void TemplateEditor::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void TemplateEditor::resizeEvent(QResizeEvent* event)
{
    placeTitleBar();
    m_ruler->m_offsetX = m_scrollOffset.x();
    m_ruler->m_offsetY = m_scrollOffset.y();
    m_ruler->setFixedSize(m_view->width() - 30, m_view->height() - 30);
    m_ruler->move(m_view->pos());
    m_ruler->update();
    m_scene->setSceneRect(0, 0, m_templateWidth + 100, m_templateHeight + 100);
    m_palette->setFixedHeight(qMax(0, height() - m_palette->y() - 10));
    QDialog::resizeEvent(event);
}

void TemplateEditor::changeEvent(QEvent* event)
{
    // The window marks itself active; a maximised window stays maximised.
    if (event->type() != QEvent::WindowStateChange && !isMinimized())
        setWindowState(windowState() | Qt::WindowActive);
    QDialog::changeEvent(event);
}

void TemplateEditor::writePrintLog(const PrintLogRow& row)
{
    if (PrintLog::write(row) < 0)
        emit printLogNotWritten();
}

void TemplateEditor::createMessageBox(QString title, QString message)
{
    auto* box = new QDialog(this);
    box->setFixedSize(370, 180);
    box->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    box->setAttribute(Qt::WA_TranslucentBackground);
    box->setAutoFillBackground(true);
    box->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    box->setWindowTitle(title);
    box->setModal(true);

    auto* background = new QLabel(box);
    background->move(0, 0);
    background->setPixmap(QPixmap(QStringLiteral(":/images/dialog.png")).scaled(370, 180));
    background->setStyleSheet(QString::fromLatin1(kTransparent));
    auto* titleLabel = new QLabel(title, box);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->move(5, 5);
    titleLabel->setFixedSize(200, 20);
    titleLabel->setStyleSheet(QString::fromLatin1(kTitleStyle));
    titleLabel->setAlignment(Qt::AlignLeft);
    QPushButton* close = windowButton(box, "background-image: url(:/images/btn_close.png);border: 0px;");
    close->move(345, 0);
    auto* messageLabel = new QLabel(message, box);
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setStyleSheet(QStringLiteral("font:12px;"));
    messageLabel->setAlignment(Qt::AlignCenter);
    auto* ok = new QPushButton(tr("确定"), box);
    ok->setFixedSize(55, 25);
    ok->setCursor(Qt::PointingHandCursor);

    auto* layout = new QVBoxLayout(box);
    layout->addSpacing(70);
    layout->addWidget(messageLabel);
    layout->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(ok);
    layout->addLayout(buttonRow);

    connect(close, &QPushButton::clicked, box, &QWidget::close);
    connect(ok, &QPushButton::clicked, box, &QWidget::close);
    QPointer<QDialog> guard = box;
    const int result = box->exec();
    qDebug() << "ret:" << result;
    // Freed now rather than kept: one message box per message would pile up.
    delete guard.data();
}

QString TemplateEditor::textOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

int TemplateEditor::wholeNumberOf(const QJsonObject& object, const char* key, bool* ok)
{
    bool parsed = false;
    const int value = textOf(object, key).toInt(&parsed, 10);
    if (ok)
        *ok = parsed;
    return parsed ? value : 0;
}

QLabel* TemplateEditor::starLabel(const QString& caption, QWidget* parent)
{
    return new QLabel(QStringLiteral(" <font color=#ff0000>*</font>") + caption, parent);
}

void TemplateEditor::readSizeAndOffsets(const QJsonObject& templateObject)
{
    // A refusal belongs to the template that asked for the size.
    m_widthRefused = false;
    m_heightRefused = false;
    m_templateWidthEdit->setText(textOf(templateObject, "TEMPLATEWIDTH"));
    m_templateHeightEdit->setText(textOf(templateObject, "TEMPLATEHEIGHT"));
    m_horizontalOffsetEdit->setText(QString::number(wholeNumberOf(templateObject, "LEFTOFFSET")));
    m_verticalOffsetEdit->setText(QString::number(wholeNumberOf(templateObject, "UPOFFSET")));
}

void TemplateEditor::clearCanvas(const QList<QGraphicsItem*>& keptOff)
{
    QList<QGraphicsItem*> topLevel;
    const QList<QGraphicsItem*> all = m_scene->items();
    std::copy_if(all.begin(), all.end(), std::back_inserter(topLevel),
                 [](const QGraphicsItem* item) { return !item->parentItem(); });
    QList<QGraphicsItem*> kept = keptOff;
    for (QGraphicsLineItem* line : frameLines())
        kept << line;
    for (QGraphicsItem* item : topLevel) {
        if (item->type() == QGraphicsLineItem::Type
            && item->data(0).toString().contains(QLatin1String("FLOATINGLINE")))
            item->show();
        else if (kept.contains(item))
            m_scene->removeItem(item);
        else
            ItemKeeper::discard(item);
    }
    for (QGraphicsLineItem* line : frameLines())
        m_scene->addItem(line);
}

QList<QGraphicsItem*> TemplateEditor::itemsOffThePage() const
{
    return QList<QGraphicsItem*>();
}

PagePainter TemplateEditor::pagePainter() const
{
    QList<QGraphicsItem*> leftOut;
    for (QGraphicsLineItem* line : frameLines())
        leftOut << line;
    leftOut << itemsOffThePage();
    if (sizeRefused()) {
        qDebug() << "page not painted, template size refused";
        return PagePainter(m_scene, QSizeF(0, 0), leftOut);
    }
    return PagePainter(m_scene, QSizeF(m_templateWidth, m_templateHeight), leftOut);
}

void TemplateEditor::paintPage(QPainter* painter, const QPointF& topLeft)
{
    pagePainter().paint(painter, topLeft);
}

void TemplateEditor::writePageImage(const QString& tradeId, int page)
{
    // A refused size makes no folder.
    const PagePainter painter = pagePainter();
    if (!painter.pageSize().isEmpty())
        painter.writeImage(pageFolder().tradeFolder(tradeId), page);
}

namespace {
// Qt's key for the job options it hands to CUPS.
const QPrintEngine::PrintEnginePropertyKey kCupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// CUPS reads the "media" Qt sends in whole points, cut down (a 230 mm page
// comes out 229.66 mm); "PageSize" beside it keeps the millimetres.
void keepPageSizeThroughCups(QPrinter& printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat)
        return;
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine->property(kCupsJobOptions).toStringList();
    options << QStringLiteral("PageSize") << printer.pageLayout().pageSize().key();
    engine->setProperty(kCupsJobOptions, options);
}
} // namespace

QString TemplateEditor::printOnto(QPrinter& printer)
{
    // The offsets are whole millimetres; the paper is as many millimetres
    // as offset and template give, not whole pixels of them.
    const int leftMm = m_horizontalOffsetEdit->text().toInt();
    const int upMm = m_verticalOffsetEdit->text().toInt();
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(leftMm + m_templateWidth / m_pixelPerCmX * 10,
                                                       upMm + m_templateHeight / m_pixelPerCmY * 10),
                                                QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF()));
    keepPageSizeThroughCups(printer);
    const qreal dx = leftMm * m_pixelPerCmX / 10;
    const qreal dy = upMm * m_pixelPerCmY / 10;
    QPainter painter;
    if (!painter.begin(&printer)) {
        qDebug() << "printer did not start:" << printer.printerName();
        return tr("打印机无法启动：%1").arg(printer.printerName());
    }
    paintPage(&painter, QPointF(dx, dy));
    painter.end();
    return QString();
}

QString TemplateEditor::printOnPrinter()
{
    if (sizeRefused()) {
        qDebug() << "not printed, template size refused";
        return sizeRefusalText();
    }
    // The printer's own resolution: codes and text are made for its dots.
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty()) {
        printer.setPrinterName(m_printerName);
        if (printer.printerName() != m_printerName) {
            qDebug() << "printer not found:" << m_printerName;
            return tr("打印机不存在：%1").arg(m_printerName);
        }
    }
    return printOnto(printer);
}

void TemplateEditor::placeDownloadedPicture(const QUrl& address, const QPixmap& picture)
{
    const QList<QGraphicsItem*> items = m_scene->items();
    for (QGraphicsItem* each : items) {
        auto* item = dynamic_cast<DiagramPixmapItem*>(each);
        if (!item || !item->pixmap().isNull() || QUrl(item->data(0).toString()) != address)
            continue;
        const qreal w = item->data(2).toReal();
        const qreal h = item->data(3).toReal();
        if (w > 0 && h > 0 && !(isPictureSide(w) && isPictureSide(h)))
            continue;  // a size past the bound stays empty, as when read
        const QPixmap shown =
            w > 0 && h > 0 ? picture.scaled(int(w), int(h), Qt::IgnoreAspectRatio, Qt::FastTransformation) : picture;
        item->setPixmap(shown);
        item->setUnscaledPixmap(shown);
    }
}

bool TemplateEditor::storedTemplate(const QString& table, const QString& name, QJsonObject& templateObject)
{
    QList<QSqlRecord> rows;
    // The name is bound: a quote in it cannot change the statement.
    if (sql::sqlOperation::GetInstance()->select(table, QStringLiteral("template_name=?"), QVariantList{name}, rows)
        < 0) {
        createMessageBox(tr("信息提示"), TemplateLists::readFailure());
        return false;
    }
    if (rows.isEmpty())
        return false;
    const QByteArray json = QByteArray::fromBase64(rows.first().value(QStringLiteral("jason_info")).toByteArray());
    templateObject = QJsonDocument::fromJson(json).object();
    return true;
}

void TemplateEditor::openPreview(TitleView::ModelType modelType, const QByteArray& templateJson)
{
    QJsonObject templateObject = QJsonDocument::fromJson(templateJson).object();
    if (templateObject.isEmpty())
        return;
    m_preview = new EditPreView(m_mode == NewMode ? EditPreView::AskForPrinter : EditPreView::PrintAtOnce, modelType,
                                this);
    // Each preview has two hidden editors of its own: it goes when closed.
    m_preview->setAttribute(Qt::WA_DeleteOnClose);
    m_preview->loadJsonObject(templateObject);
    m_preview->show();
}

} // namespace Print
} // namespace ZORVA
