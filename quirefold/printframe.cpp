#include "printframe.h"

#include "expresslistedit.h"
#include "packinglistedit.h"
#include "pageimages.h"
#include "public/config/roaming.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {
namespace PrintFrame {

namespace {

const char kTitleStyle[] = "font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;";
const char kTransparent[] = "background-color:transparent;";

QString tempRoot()
{
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/~temp"));
}

bool isBelow(const QString& path, const QString& root)
{
    return path.startsWith(root + QLatin1Char('/'));
}

// Removes what a folder holds, then the folder; a link is removed, never followed.
bool removeTree(const QString& folder)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            removeTree(entry.absoluteFilePath());
        else
            QFile::remove(entry.absoluteFilePath());
    }
    return QDir().rmdir(folder);
}

} // namespace

void setupWindow(QDialog* window)
{
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    window->setFixedSize(desktop.width() - 300, desktop.height() - 300);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window->setAutoFillBackground(true);
    window->setAttribute(Qt::WA_TranslucentBackground);
}

Frame buildFrame(QDialog* window, const QString& title, int closeRight)
{
    const int w = window->width();
    const int h = window->height();
    auto* strip = new QLabel(window);
    strip->setPixmap(QPixmap(QStringLiteral(":/images/title.png"))
                         .scaled(w, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    strip->setGeometry(0, 0, w, 30);
    strip->setStyleSheet(QLatin1String(kTransparent));
    auto* body = new QLabel(window);
    body->setPixmap(QPixmap(QStringLiteral(":/images/background.png"))
                        .scaled(w, h - 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    body->setGeometry(0, 30, w, h - 30);
    body->setStyleSheet(QLatin1String(kTransparent));

    QFile style(QStringLiteral(":/images/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        window->setStyleSheet(QString::fromUtf8(style.readAll()));

    Frame frame;
    frame.titleLabel = new QLabel(title, window);
    frame.titleLabel->setGeometry(10, 5, 300, 20);
    frame.titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frame.titleLabel->setStyleSheet(QLatin1String(kTitleStyle));
    frame.minimiseButton = makeButton(window, QRect(w - closeRight - 24, 5, 24, 24),
                                      QStringLiteral("background-image: url(:/images/min_0.png);border: 0px;"));
    frame.closeButton = makeButton(window, QRect(w - closeRight, 5, 24, 24),
                                   QStringLiteral("background-image: url(:/images/btn_close.png);border: 0px;"));
    QObject::connect(frame.minimiseButton, &QPushButton::clicked, window, &QWidget::showMinimized);
    window->setWindowTitle(title);
    return frame;
}

QPushButton* makeButton(QWidget* parent, const QRect& geometry, const QString& style)
{
    auto* button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    return button;
}

void setupView(QGraphicsView* view)
{
    view->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    view->setOptimizationFlags(QGraphicsView::DontSavePainterState);
    view->setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // No background cache: the scene has no background to draw, and the cache
    // is a fresh view-sized picture filled at the first paint for nothing.
    view->setCacheMode(QGraphicsView::CacheNone);
    view->setDragMode(QGraphicsView::NoDrag);
    view->setCursor(Qt::OpenHandCursor);
}

QString backgroundFile(const QString& imageName)
{
    const QString file = ZORVA::config::templateFile(imageName);
    if (file.isEmpty() && !imageName.isEmpty())
        qDebug() << "template picture outside the template folder refused:" << imageName;
    return file;
}

void showBackground(QGraphicsPixmapItem* item, const QString& imageName)
{
    if (imageName.isEmpty()) {
        item->hide();
        return;
    }
    const QPixmap picture(backgroundFile(imageName));
    if (!picture.isNull()) {
        item->setPixmap(picture);
        item->show();
    }
}

void runEditor(bool waybill, ExpressListEdit* waybills, PackingListEdit* packing, TemplateEditor::ModeType mode,
               QJsonObject& templateObject, QJsonArray& trades)
{
    if (waybill) {
        waybills->m_mode = mode;
        waybills->loadJsonObject(templateObject, trades);
    } else {
        packing->m_mode = mode;
        packing->loadJsonObject(templateObject, trades);
    }
}

void stopEditor(bool waybill, ExpressListEdit* waybills, PackingListEdit* packing)
{
    // A load without a template starts a new run, so the old run's queued
    // steps are dropped; out of the run modes, a late download goes no further.
    QJsonObject none;
    QJsonArray nothing;
    runEditor(waybill, waybills, packing, TemplateEditor::EditMode, none, nothing);
}

bool readSampleTrades(QJsonArray& trades)
{
    QFile file(QStringLiteral("tradelist.config"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    trades = QJsonDocument::fromJson(file.readAll()).array();
    return true;
}

bool readSamples(bool waybill, QJsonObject& templateObject, QJsonArray& trades)
{
    QFile file(waybill ? QStringLiteral("print_express.json") : QStringLiteral("print_packing.json"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QJsonObject read = QJsonDocument::fromJson(file.readAll()).object();
    if (!readSampleTrades(trades))
        return false;
    templateObject = read;
    return true;
}

QString pageFolder(const QString& tradeId)
{
    if (!PageImages::isSafeTradeId(tradeId))
        return QString();
    return tempRoot() + QLatin1Char('/') + tradeId;
}

bool deleteDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString root = tempRoot();
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    if (!isBelow(folder, root)) {
        qDebug() << "folder outside ~temp not removed:" << path;
        return false;
    }
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    // "~temp" itself may be a link elsewhere: what is removed must really lie below it.
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realParent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (realRoot.isEmpty() || (realParent != realRoot && !isBelow(realParent, realRoot))) {
        qDebug() << "folder outside ~temp not removed:" << path;
        return false;
    }
    bool removed;
    if (info.isSymLink() || !info.isDir())
        removed = QFile::remove(folder);
    else
        removed = removeTree(folder);
    for (QString parent = info.absolutePath(); parent == root || isBelow(parent, root);
         parent = QFileInfo(parent).absolutePath()) {
        if (!QDir(parent).isEmpty() || !QDir().rmdir(parent))
            break;
    }
    return removed;
}

void deletePageFolders(const QStringList& tradeIds)
{
    for (const QString& id : tradeIds) {
        const QString folder = pageFolder(id);
        if (!folder.isEmpty())
            deleteDirectory(folder);
    }
}

int addPages(QGraphicsScene* scene, const QString& tradeId, bool removeFiles)
{
    const QString folder = pageFolder(tradeId);
    if (folder.isEmpty())
        return 0;
    int page = 0;
    for (;; ++page) {
        const QString file = PageImages::pageFile(folder, page);
        const QPixmap picture(file);
        if (picture.isNull())
            break;
        auto* label = new QLabel;
        label->setFixedSize(picture.size());
        label->setPixmap(picture);
        label->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid red"));
        QGraphicsProxyWidget* proxy = scene->addWidget(label);
        proxy->setPos(0, page * picture.height());
        proxy->setZValue(1);
        scene->setSceneRect(0, 0, picture.width(), picture.height() * (page + 1));
        if (removeFiles)
            QFile::remove(file);
    }
    return page;
}

void pressDrag(QWidget* window, QMouseEvent* event, bool& dragging, QPoint& last)
{
    if (event->button() == Qt::LeftButton && qRound(event->localPos().y()) < 30) {
        dragging = true;
        last = event->globalPos();
        window->setCursor(Qt::SizeAllCursor);
    }
}

void moveDrag(QWidget* window, QMouseEvent* event, bool dragging, QPoint& last)
{
    if (!dragging)
        return;
    window->move(window->pos() + event->globalPos() - last);
    last = event->globalPos();
}

void releaseDrag(QWidget* window, bool& dragging)
{
    if (!dragging)
        return;
    dragging = false;
    QApplication::restoreOverrideCursor();
    window->setCursor(Qt::ArrowCursor);
}

QDialog* makeMessageDialog(QWidget* parent, const QString& title, const QString& text,
                           const QStringList& buttonCaptions, QList<QPushButton*>& buttons,
                           QPushButton*& closeButton)
{
    auto* dialog = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setAutoFillBackground(true);
    dialog->setModal(true);
    dialog->setFixedSize(370, 180);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    dialog->setWindowTitle(title);

    auto* background = new QLabel(dialog);
    background->setGeometry(0, 0, 370, 180);
    background->setPixmap(QPixmap(QStringLiteral(":/images/dialog.png"))
                              .scaled(370, 180, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    background->setStyleSheet(QLatin1String(kTransparent));
    auto* titleLabel = new QLabel(title, dialog);
    titleLabel->setGeometry(5, 5, 200, 20);
    titleLabel->setStyleSheet(QLatin1String(kTitleStyle));
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    closeButton = makeButton(dialog, QRect(345, 0, 24, 24),
                             QStringLiteral("background-image: url(:/images/btn_close.png);border: 0px;"));

    auto* message = new QLabel(text, dialog);
    message->setStyleSheet(QStringLiteral("font:12px;"));
    message->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const QString& caption : buttonCaptions) {
        auto* button = new QPushButton(caption, dialog);
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        buttons.append(button);
    }
    auto* layout = new QVBoxLayout(dialog);
    layout->addSpacing(70);
    layout->addWidget(message);
    layout->addStretch();
    layout->addLayout(row);
    return dialog;
}

} // namespace PrintFrame
} // namespace Print
} // namespace ZORVA
