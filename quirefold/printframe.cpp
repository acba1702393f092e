#include "printframe.h"

#include "expresslistedit.h"
#include "packinglistedit.h"
#include "pageimages.h"
#include "picturework.h"
#include "securerequest.h"
#include "public/config/roaming.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QFuture>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonDocument>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <utility>

namespace ZORVA {
namespace Print {
namespace PrintFrame {

namespace {

const char kTitleStyle[] = "font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;";
const char kTransparent[] = "background-color:transparent;";

bool isBelow(const QString& path, const QString& root)
{
    return path.startsWith(root + QLatin1Char('/'));
}

const char kStripPicture[] = ":/images/title.png";
const char kBodyPicture[] = ":/images/background.png";

// The frame pictures are PNGs: read as such, without asking every image
// plug-in whether it knows the file.
QImage readPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The image plug-ins are loaded the first time a picture is read without
// its format: by the hidden editor's pictures in a GUI turn, unless a worker
// has loaded them before. Once per process, after the frame pictures, whose
// reading would wait for it.
void loadImagePluginsAhead()
{
    static QAtomicInt started;
    if (started.testAndSetRelaxed(0, 1))
        (void)QtConcurrent::run([] { (void)QImageReader::supportedImageFormats(); });
}

// The font database is filled the first time a process lays out text, which
// a fresh process's first window does in its constructor; a worker fills it
// meanwhile (the database is thread-safe), once per process.
void loadFontsAhead()
{
    static QAtomicInt started;
    if (started.testAndSetRelaxed(0, 1))
        (void)QtConcurrent::run([] { (void)QFontDatabase().families(); });
}

// The picture as a pixmap holds it (32 bits, premultiplied where it has
// alpha), stretched smoothly to the size it is drawn at.
QImage drawnAt(QImage picture, const QSize& size)
{
    if (picture.isNull())
        return picture;
    picture = std::move(picture).convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                           : QImage::Format_RGB32);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

struct FrameImages
{
    QImage strip;
    QImage body;
};

struct FramePixmaps
{
    QPixmap strip;
    QPixmap body;
};

// The frame pictures by window size. Decoding one means filling a buffer of
// the window's size, which costs a fresh window tens of milliseconds: it is
// done once, on a worker thread (images only; the pixmaps are made on the GUI
// thread), and the pixmaps are kept for every later window of that size.
class FramePictures
{
public:
    static FramePictures& instance()
    {
        static FramePictures pictures;
        return pictures;
    }

    void ahead(const QSize& window)
    {
        const Key key(window.width(), window.height());
        if (m_kept.count(key) || m_decoding.count(key))
            return;
        m_decoding.emplace(key, QtConcurrent::run([window] {
            FrameImages images;
            images.strip = drawnAt(readPng(QLatin1String(kStripPicture)), QSize(window.width(), 30));
            images.body = drawnAt(readPng(QLatin1String(kBodyPicture)), QSize(window.width(), window.height() - 30));
            loadImagePluginsAhead();
            return images;
        }));
    }

    FramePixmaps take(const QSize& window)
    {
        const Key key(window.width(), window.height());
        const auto kept = m_kept.find(key);
        if (kept != m_kept.end())
            return kept->second;
        ahead(window);
        const auto decoding = m_decoding.find(key);
        FrameImages images = decoding->second.result();
        m_decoding.erase(decoding);
        FramePixmaps pixmaps;
        pixmaps.strip = QPixmap::fromImage(std::move(images.strip));
        pixmaps.body = QPixmap::fromImage(std::move(images.body));
        if (m_kept.empty())
            qAddPostRoutine([] { instance().m_kept.clear(); });
        m_kept.emplace(key, pixmaps);
        return pixmaps;
    }

private:
    using Key = std::pair<int, int>;
    std::map<Key, FramePixmaps> m_kept;
    std::map<Key, QFuture<FrameImages>> m_decoding;
};

} // namespace

void setupWindow(QDialog* window)
{
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualGeometry();
    window->setFixedSize(desktop.width() - 300, desktop.height() - 300);
    loadFontsAhead();
    FramePictures::instance().ahead(window->size());
    window->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    window->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    window->setAutoFillBackground(true);
    window->setAttribute(Qt::WA_TranslucentBackground);
}

Frame buildFrame(QDialog* window, const QString& title, int closeRight)
{
    const int w = window->width();
    const int h = window->height();
    Frame frame;
    frame.strip = new QLabel(window);
    frame.strip->setGeometry(0, 0, w, 30);
    frame.strip->setStyleSheet(QLatin1String(kTransparent));
    frame.body = new QLabel(window);
    frame.body->setGeometry(0, 30, w, h - 30);
    frame.body->setStyleSheet(QLatin1String(kTransparent));

    QFile style(QStringLiteral(":/images/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        window->setStyleSheet(QString::fromUtf8(style.readAll()));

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

void finishFrame(const Frame& frame)
{
    const QWidget* window = frame.strip->parentWidget();
    const FramePixmaps pictures = FramePictures::instance().take(window->size());
    frame.strip->setPixmap(pictures.strip);
    frame.body->setPixmap(pictures.body);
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
    // The name asked for last: a picture for an earlier one is dropped.
    const int askedKey = 0x4247;
    item->setData(askedKey, imageName);
    if (imageName.isEmpty()) {
        item->hide();
        return;
    }
    const QString file = backgroundFile(imageName);
    QGraphicsScene* scene = item->scene();
    if (file.isEmpty() || !scene)
        return;
    // Decoded off the GUI thread; the scene, which holds the item, must still
    // be there and hold it.
    decodePictureFileLater(scene, file, [scene, item, imageName, askedKey](const DecodedPicture& picture) {
        if (picture.image.isNull() || !scene->items().contains(item) || item->data(askedKey).toString() != imageName)
            return;
        item->setPixmap(QPixmap::fromImage(picture.image));
        item->show();
    }, [](DecodedPicture& picture) { picture.image = readyForPixmap(picture.image); });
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

void tellPrintLogFailure(QWidget* window, TemplateEditor* editor, const std::function<void()>& tell)
{
    static const char kTold[] = "printLogFailureTold";
    QObject::connect(editor, &TemplateEditor::printLogNotWritten, window, [window, tell] {
        if (window->property(kTold).toBool())
            return;
        window->setProperty(kTold, true);
        QTimer::singleShot(0, window, tell);
    });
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

bool deleteDirectory(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString root = PageImages::root();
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
        removed = PageImages::removeTree(folder);
    for (QString parent = info.absolutePath(); parent == root || isBelow(parent, root);
         parent = QFileInfo(parent).absolutePath()) {
        if (!QDir(parent).isEmpty() || !QDir().rmdir(parent))
            break;
    }
    return removed;
}

int addPages(QGraphicsScene* scene, const QString& folder, bool removeFiles, qreal top)
{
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
        proxy->setPos(0, top + page * picture.height());
        proxy->setZValue(1);
        const qreal width = top > 0 ? qMax<qreal>(scene->sceneRect().width(), picture.width()) : picture.width();
        scene->setSceneRect(0, 0, width, top + picture.height() * (page + 1));
        if (removeFiles)
            QFile::remove(file);
    }
    return page;
}

qreal belowPages(const QGraphicsScene* scene)
{
    qreal bottom = 0;
    for (const QGraphicsItem* item : scene->items()) {
        if (qgraphicsitem_cast<const QGraphicsProxyWidget*>(item))
            bottom = qMax(bottom, item->sceneBoundingRect().bottom());
    }
    return bottom > 0 ? bottom + 10 : 0;
}

QGraphicsPixmapItem* backgroundAt(QGraphicsScene* scene, QGraphicsPixmapItem* first, qreal top)
{
    if (qFuzzyIsNull(top))
        return first;
    auto* item = new QGraphicsPixmapItem;
    item->setPos(0, top);
    item->setZValue(0);
    scene->addItem(item);
    return item;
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
