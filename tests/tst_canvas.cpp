// The template canvas: scene, items, view, ruler, undo commands, palette,
// the item writer and reader, and the code pictures.
#include "barcode.h"
#include "codeimagemaker.h"
#include "commands.h"
#include "diagrampixmapitem.h"
#include "diagramrectitem.h"
#include "diagramscene.h"
#include "diagramtextitem.h"
#include "drawingruler.h"
#include "fakeservice.h"
#include "finders.h"
#include "guipausemeter.h"
#include "hostilepictures.h"
#include "securerequest.h"
#include "graphicsview.h"
#include "mouse.h"
#include "picturework.h"
#include "pagepainter.h"
#include "templateitems.h"
#include "testenv.h"
#include "titleview.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QGraphicsLineItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QToolBox>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>
#include <QTextDocument>
#include <QUndoStack>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace ZORVA::Print;
using ZORVA::gui::AddCommand;
using ZORVA::gui::DeleteCommand;
using ZORVA::gui::MoveCommand;

namespace {

// Every making and destruction of a counted item, by serial number, to see each go exactly once.
QList<int> g_made;
QList<int> g_gone;

class CountedRect : public DiagramRectItem
{
public:
    CountedRect() : serial(g_made.size() + 1) { g_made << serial; setRect(0, 0, 40, 40); }
    ~CountedRect() override { g_gone << serial; }
    const int serial;
};

class CountedText : public DiagramTextItem
{
public:
    CountedText() : serial(g_made.size() + 1) { g_made << serial; setPlainText(QStringLiteral("text")); }
    ~CountedText() override { g_gone << serial; }
    const int serial;
};

int serialOf(QGraphicsItem* item)
{
    if (auto* rect = dynamic_cast<CountedRect*>(item))
        return rect->serial;
    if (auto* text = dynamic_cast<CountedText*>(item))
        return text->serial;
    return 0;  // not one of the counted items
}

void resetCounts()
{
    g_made.clear();
    g_gone.clear();
}

bool eachGoneOnce()
{
    if (g_gone.size() != g_made.size())
        return false;
    for (int p : qAsConst(g_made)) {
        if (g_gone.count(p) != 1)
            return false;
    }
    return true;
}

QPixmap filled(int w, int h, const QColor& color)
{
    QPixmap pixmap(w, h);
    pixmap.fill(color);
    return pixmap;
}

QByteArray pngBytes(const QPixmap& pixmap)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return bytes;
}

// The scene with what an editor in edit mode adds: an undo stack of limit 10
// that turns insertions and moves into commands, and a plain view to press on.
struct Canvas
{
    DiagramScene scene;
    QUndoStack stack;
    QGraphicsView view;

    Canvas()
    {
        scene.setSceneRect(0, 0, 700, 500);
        stack.setUndoLimit(10);
        QObject::connect(&scene, &DiagramScene::addUndoItem, &scene, [this](QGraphicsItem* item, QPointF pos) {
            stack.push(new AddCommand(item, &scene, pos));
        });
        QObject::connect(&scene, &DiagramScene::itemMoved, &scene, [this](QGraphicsItem* item, QPointF from) {
            stack.push(new MoveCommand(item, from));
        });
        view.setScene(&scene);
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(760, 560);
        view.show();
    }
    ~Canvas() { stack.clear(); }

    QPoint at(const QPointF& scenePos) const { return view.mapFromScene(scenePos); }
    void press(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        testkit::sendMouse(view.viewport(), QEvent::MouseButtonPress, at(p), b, b);
    }
    void moveTo(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        testkit::sendMouse(view.viewport(), QEvent::MouseMove, at(p), Qt::NoButton, b);
    }
    void release(const QPointF& p, Qt::MouseButton b = Qt::LeftButton)
    {
        testkit::sendMouse(view.viewport(), QEvent::MouseButtonRelease, at(p), b, Qt::NoButton);
    }
    void dragItem(const QPointF& from, const QPointF& to)
    {
        press(from);
        moveTo((from + to) / 2);
        moveTo(to);
        release(to);
    }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&scene, &press);
    }
    void keyUp(int key)
    {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&scene, &release);
    }
    void drop(QMimeData* mime, const QPointF& p)  // takes the mime data
    {
        const std::unique_ptr<QMimeData> owned(mime);
        QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
        event.setScenePos(p);
        event.setMimeData(mime);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        QApplication::sendEvent(&scene, &event);
    }
    template <typename T> QList<T*> itemsOf() const
    {
        QList<T*> found;
        const QList<QGraphicsItem*> all = scene.items(Qt::AscendingOrder);
        for (QGraphicsItem* item : all) {
            if (auto* t = dynamic_cast<T*>(item))
                found << t;
        }
        return found;
    }
    QGraphicsItem* add(QGraphicsItem* item, const QPointF& pos)
    {
        stack.push(new AddCommand(item, &scene, pos));
        return item;
    }
};

// Waits for the pictures the scene decodes and copies off the GUI thread:
// at the caps, seconds each on a loaded machine.
bool picturesSettled(const DiagramScene& scene)
{
    return TestKit::waitFor([&scene] { return scene.pendingPictures() == 0; }, TestKit::kWorkWaitMs);
}

QMimeData* mimeOf(const QString& text, const QString& name = QString())
{
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setObjectName(name);
    return mime;
}

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    // scene
    void fieldItemsWrapRows();
    void shortAddressIsBoldAndLarge();
    void oneShotModesWaitForThePalette_data();
    void oneShotModesWaitForThePalette();
    void freeLinesFollowTheMouse();
    void rightButtonChangesNothing();
    void arrowKeysSpareGuideLines();
    void controlKeysResizePicturesOnly();
    void guideLineDrops_data();
    void guideLineDrops();
    void fieldDropPlacesCaption();
    void pictureDropByPathAndFileUrl_data();
    void pictureDropByPathAndFileUrl();
    void dropWithoutPictureAddsNothing();
    void sellersPictureRefused_data();
    void sellersPictureRefused();
    void picturesDecodedOffTheGuiThread_data();
    void picturesDecodedOffTheGuiThread();
    void pictureForAGoneOwnerIsDropped_data();
    void pictureForAGoneOwnerIsDropped();
    void pictureCopiesAreTheUsersAlone();
    void pendingPictureKeepsItsSizeInTheTemplate();
    void sameFileNameFromTwoFoldersKeepsBoth();
    void failedCacheSaveLosesNoPicture();
    void pictureFromServiceIsCached();
    void downloadCaps_data();
    void downloadCaps();
    void hostilePictures_data();
    void hostilePictures();
    void encodedPictureDownloadRefused_data();
    void encodedPictureDownloadRefused();
    void silentPictureServerEndsTheDownload();
    void onlyWebAddressesAreDownloaded_data();
    void onlyWebAddressesAreDownloaded();
    void selectionReportsGeometry();

    // items
    void textWidthDragStartsAtRightBand_data();
    void textWidthDragStartsAtRightBand();
    void rectEdgeBands_data();
    void rectEdgeBands();
    void rectEdgeStopsAtOppositeEdge();
    void doubleClickEditsAndEmptiedTextGoes();

    // undo
    void undoneAddIsDroppedByNextPush();
    void deletedItemsComeBackInReverse();
    void dragsOfOneItemMerge();
    void commandTexts();
    void itemsGoOnceWithStackAndScene_data();
    void itemsGoOnceWithStackAndScene();
    void stackLimitKeepsDeletedItemForItsCommand();

    // palette
    void palettePagesPerModelType_data();
    void palettePagesPerModelType();
    void paletteKeyTables();
    void clickOnLabelAddsField();
    void paletteFreedDuringItsDrag();
    void buttonsEmitTheirKeysAndPopUp_data();
    void buttonsEmitTheirKeysAndPopUp();
    void customTextBoxSignals();
    void customItemSelectedFillsTheBox();
    void customTextSurvivesAClick_data();
    void customTextSurvivesAClick();
    void pageBoxHeight();

    // format
    void emptyCanvasWritesNoItems();
    void goldenItems();
    void writeReadWriteKeepsItems();
    void readingRules();
    void picturesThatLoadFromNoFileAreReported();
    void picturesBeyondTheBoundStayEmpty_data();
    void picturesBeyondTheBoundStayEmpty();
    void templateNumbersBounded_data();
    void templateNumbersBounded();

    // codes
    void barcodeSizes_data();
    void barcodeSizes();
    void qrSizes_data();
    void qrSizes();
    void codesScan_data();
    void codesScan();
    void sceneCodeItems();
    void sampleTemplateOnTheCanvas();
    void benchCode128Picture();
    void benchQrPicture();
    void benchReadSampleTemplate();
    void benchPictureRoads_data();
    void benchPictureRoads();

    // view and ruler
    void viewReportsScrollTotals();
    void viewSwallowsRightButtonAndRefusesFileDrags();
    void rulerTicks_data();
    void rulerTicks();
};

// --- scene ---------------------------------------------------------------

void TestCanvas::fieldItemsWrapRows()
{
    Canvas c;
    for (int i = 0; i < 5; ++i)
        c.scene.addTextItem(QStringLiteral("收货人-姓名"), QStringLiteral("CUSTOMERNAME"));
    const QList<DiagramTextItem*> items = c.itemsOf<DiagramTextItem>();
    QCOMPARE(items.size(), 5);
    const QList<QPointF> expected = {{10, 0}, {160, 0}, {310, 0}, {460, 0}, {10, 30}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(items.at(i)->pos(), expected.at(i));
        QCOMPARE(items.at(i)->zValue(), qreal(i + 1));
        QCOMPARE(items.at(i)->data(0).toString(), QStringLiteral("CUSTOMERNAME"));
    }
    QCOMPARE(c.scene.getTextName(), QStringLiteral("收货人-姓名"));
    QCOMPARE(c.stack.count(), 5);
}

void TestCanvas::shortAddressIsBoldAndLarge()
{
    Canvas c;
    c.scene.addTextItem(QStringLiteral("大头笔"), QStringLiteral("shortaddress"));
    c.scene.addTextItem(QStringLiteral("邮编"), QStringLiteral("ZIPCODE"));
    const QList<DiagramTextItem*> items = c.itemsOf<DiagramTextItem>();
    QCOMPARE(items.at(0)->font().pixelSize(), 24);
    QCOMPARE(items.at(0)->font().weight(), 75);
    QCOMPARE(items.at(0)->font().family(), QStringLiteral("宋体"));
    QCOMPARE(items.at(1)->font().pixelSize(), 12);
    QCOMPARE(items.at(1)->font().weight(), 50);
}

void TestCanvas::oneShotModesWaitForThePalette_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("data0");
    QTest::addColumn<QString>("data1");
    QTest::newRow("check mark") << 0 << 7 << ":/images/ap.bmp" << "CHECKNUMBER";
    QTest::newRow("horizontal solid") << 3 << 6 << "LINEITEM" << "HSOLIDLINE";
    QTest::newRow("horizontal dotted") << 4 << 6 << "LINEITEM" << "HDOTTEDLINE";
    QTest::newRow("vertical solid") << 5 << 6 << "LINEITEM" << "VSOLIDLINE";
    QTest::newRow("vertical dotted") << 6 << 6 << "LINEITEM" << "VDOTTEDLINE";
    QTest::newRow("rectangle") << 7 << 3 << "RECTITEM" << "";
}

void TestCanvas::oneShotModesWaitForThePalette()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(QString, data0);
    QFETCH(QString, data1);
    Canvas c;
    c.scene.otherItemInserted(kind);
    c.press({200, 200});
    c.release({200, 200});
    c.press({400, 300});
    c.release({400, 300});
    QCOMPARE(c.scene.items().size(), 1);
    QGraphicsItem* item = c.scene.items().constFirst();
    QCOMPARE(item->type(), type);
    QCOMPARE(item->data(0).toString(), data0);
    QCOMPARE(item->data(1).toString(), data1);
    if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
        const bool horizontal = data1.startsWith('H');
        QCOMPARE(line->line(), horizontal ? QLineF(160, 200, 240, 200) : QLineF(200, 160, 200, 240));
        QCOMPARE(line->pen().style(), data1.contains("SOLID") ? Qt::SolidLine : Qt::DotLine);
    } else if (auto* rect = dynamic_cast<DiagramRectItem*>(item)) {
        QCOMPARE(rect->rect(), QRectF(150, 150, 100, 100));
    } else {
        QCOMPARE(item->pos(), QPointF(200, 200));
    }

    c.scene.otherItemInserted(kind);  // the palette's button again
    c.press({400, 300});
    c.release({400, 300});
    QCOMPARE(c.scene.items().size(), 2);
    // Other palette kinds, the table among them, do not re-arm.
    c.scene.otherItemInserted(8);
    c.scene.setMode(static_cast<DiagramScene::Mode>(kind == 0 ? 0 : kind - 1));
    c.press({100, 400});
    c.release({100, 400});
    QCOMPARE(c.scene.items().size(), 2);
}

void TestCanvas::freeLinesFollowTheMouse()
{
    Canvas c;
    c.scene.otherItemInserted(2);
    for (int i = 0; i < 2; ++i) {
        c.press({100, 100.0 + i * 50});
        c.moveTo({150, 120.0 + i * 50});
        c.moveTo({300, 140.0 + i * 50});
        c.release({300, 140.0 + i * 50});
    }
    const QList<QGraphicsLineItem*> lines = c.itemsOf<QGraphicsLineItem>();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1)->line(), QLineF(100, 150, 300, 190));
    QCOMPARE(lines.at(1)->pen().style(), Qt::DotLine);
    QCOMPARE(lines.at(1)->data(1).toString(), QStringLiteral("LINEITEM"));
    QVERIFY(!lines.at(1)->isSelected());
    QCOMPARE(c.stack.count(), 2);
    c.scene.otherItemInserted(1);
    c.press({10, 10});
    c.moveTo({20, 10});
    c.release({20, 10});
    QCOMPARE(c.itemsOf<QGraphicsLineItem>().last()->pen().style(), Qt::SolidLine);
}

void TestCanvas::rightButtonChangesNothing()
{
    Canvas c;
    c.scene.addTextItem(QStringLiteral("甲"), QStringLiteral("SENNAME"));
    c.scene.addTextItem(QStringLiteral("乙"), QStringLiteral("SENNAME"));
    const QList<DiagramTextItem*> items = c.itemsOf<DiagramTextItem>();
    c.press(items.at(0)->pos() + QPointF(5, 5));
    c.release(items.at(0)->pos() + QPointF(5, 5));
    QVERIFY(items.at(0)->isSelected());
    const QString highlighted = items.at(0)->toHtml();
    const QString plainHtml = items.at(1)->toHtml();

    c.scene.otherItemInserted(7);
    c.press(items.at(1)->pos() + QPointF(5, 5), Qt::RightButton);
    c.release(items.at(1)->pos() + QPointF(5, 5), Qt::RightButton);
    QVERIFY(items.at(0)->isSelected());
    QVERIFY(!items.at(1)->isSelected());
    QCOMPARE(items.at(0)->toHtml(), highlighted);
    QCOMPARE(items.at(1)->toHtml(), plainHtml);
    QCOMPARE(c.scene.items().size(), 2);
}

void TestCanvas::arrowKeysSpareGuideLines()
{
    Canvas c;
    auto* rect = static_cast<DiagramRectItem*>(c.add(new DiagramRectItem, {100, 100}));
    rect->setRect(0, 0, 50, 50);
    c.drop(mimeOf(QString(), QStringLiteral("HFLOATINGLINE")), {0, 200});
    QGraphicsLineItem* guide = c.itemsOf<QGraphicsLineItem>().constFirst();
    rect->setSelected(true);
    guide->setSelected(true);
    QSignalSpy reported(&c.scene, &DiagramScene::selectedItemPos);
    const int commands = c.stack.count();
    c.key(Qt::Key_Right);
    c.key(Qt::Key_Right);
    c.key(Qt::Key_Down);
    c.key(Qt::Key_Left);
    c.key(Qt::Key_Up);
    c.key(Qt::Key_Up);
    QCOMPARE(rect->pos(), QPointF(101, 99));
    QCOMPARE(guide->pos(), QPointF(0, 0));
    QCOMPARE(c.stack.count(), commands);  // keyboard moves are not undoable
    QCOMPARE(reported.count(), 0);        // two selected: no read-out
    guide->setSelected(false);
    c.key(Qt::Key_Left);
    QCOMPARE(reported.count(), 1);
    QCOMPARE(rect->pos(), QPointF(100, 99));
}

void TestCanvas::controlKeysResizePicturesOnly()
{
    Canvas c;
    auto* picture = new DiagramPixmapItem;
    picture->setUnscaledPixmap(filled(100, 50, Qt::red));
    picture->setPixmap(picture->unscaledPixmap());
    c.add(picture, {10, 10});
    auto* rect = static_cast<DiagramRectItem*>(c.add(new DiagramRectItem, {200, 200}));
    rect->setRect(0, 0, 50, 50);
    picture->setSelected(true);
    rect->setSelected(true);

    c.key(Qt::Key_Control, Qt::ControlModifier);
    c.key(Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(picture->pixmap().size(), QSize(105, 50));
    c.key(Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(picture->pixmap().size(), QSize(99, 50));  // 105 * 0.95238 truncated
    c.key(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(picture->pixmap().size(), QSize(99, 52));
    c.key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(picture->pixmap().size(), QSize(94, 49));
    c.key(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(picture->pixmap().size(), QSize(98, 51));
    QCOMPARE(picture->pos(), QPointF(10, 10));
    QCOMPARE(rect->pos(), QPointF(200, 200));
    QCOMPARE(rect->rect(), QRectF(0, 0, 50, 50));
    QCOMPARE(picture->unscaledPixmap().size(), QSize(100, 50));

    c.keyUp(Qt::Key_Control);
    c.key(Qt::Key_Right);
    QCOMPARE(picture->pixmap().size(), QSize(98, 51));
    QCOMPARE(picture->pos(), QPointF(11, 10));
    QCOMPARE(rect->pos(), QPointF(201, 200));
}

void TestCanvas::guideLineDrops_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLineF>("line");
    QTest::newRow("horizontal") << "HFLOATINGLINE" << QLineF(-10, 120, 720, 120);
    QTest::newRow("vertical") << "VHFLOATINGLINE" << QLineF(80, -10, 80, 520);
}

void TestCanvas::guideLineDrops()
{
    QFETCH(QString, name);
    QFETCH(QLineF, line);
    Canvas c;
    c.scene.addTextItem(QStringLiteral("x"), QStringLiteral("ZIPCODE"));
    c.drop(mimeOf(QStringLiteral("ignored"), name), {80, 120});
    const QList<QGraphicsLineItem*> lines = c.itemsOf<QGraphicsLineItem>();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0)->line(), line);
    QCOMPARE(lines.at(0)->data(0).toString(), name);
    QCOMPARE(lines.at(0)->zValue(), 65535.0);
    QCOMPARE(lines.at(0)->pen().color(), QColor(0, 255, 0));
    QCOMPARE(c.scene.items(Qt::DescendingOrder).constFirst(), lines.at(0));
    QCOMPARE(c.stack.count(), 1);  // no undo step
}

void TestCanvas::fieldDropPlacesCaption()
{
    Canvas c;
    c.scene.setTextColor(Qt::blue);
    c.drop(mimeOf(QStringLiteral("收货人-邮编"), QStringLiteral("ZIPCODE")), {333, 222});
    QCOMPARE(c.stack.count(), 1);
    DiagramTextItem* item = c.itemsOf<DiagramTextItem>().constFirst();
    QCOMPARE(item->pos(), QPointF(333, 222));
    QCOMPARE(item->toPlainText(), QStringLiteral("收货人-邮编"));
    QCOMPARE(item->data(0).toString(), QStringLiteral("ZIPCODE"));
    QCOMPARE(item->defaultTextColor(), QColor(Qt::blue));
    QCOMPARE(c.scene.getTextName(), QStringLiteral("收货人-邮编"));
    // The next palette field goes on from the drop point.
    c.scene.addTextItem(QStringLiteral("a"), QStringLiteral("ZIPCODE"));
    QCOMPARE(c.itemsOf<DiagramTextItem>().last()->pos(), QPointF(483, 222));
}

void TestCanvas::pictureDropByPathAndFileUrl_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("path") << false << "pic.png";
    QTest::newRow("file url") << true << "图 片 #1.png";
}

void TestCanvas::pictureDropByPathAndFileUrl()
{
    QFETCH(bool, asUrl);
    QFETCH(QString, fileName);
    TestKit::TestEnv env;
    QDir().mkpath(env.path("pictures"));
    const QString file = env.path("pictures/" + fileName);
    QVERIFY(filled(40, 20, Qt::red).save(file, "PNG"));
    Canvas c;
    auto* mime = new QMimeData;
    if (asUrl)
        mime->setUrls({QUrl::fromLocalFile(file)});
    else
        mime->setText(file);
    c.drop(mime, {100, 100});
    QVERIFY(picturesSettled(c.scene));
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.at(0)->pos(), QPointF(80, 90));
    QCOMPARE(pictures.at(0)->data(1).toString(), QStringLiteral("PICTURE"));
    const QString cached = pictures.at(0)->data(0).toString();
    QCOMPARE(cached, QStringLiteral("./source/%1/%2").arg(QFileInfo(c.scene.cacheFolder()).fileName(), fileName));
    QCOMPARE(QImage(env.path(cached)).pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(pictures.at(0)->unscaledPixmap().size(), QSize(40, 20));
}

void TestCanvas::dropWithoutPictureAddsNothing()
{
    TestKit::TestEnv env;
    Canvas c;
    c.drop(mimeOf(env.path("missing.png")), {100, 100});
    c.drop(mimeOf(QStringLiteral("qrc:/images/ap.bmp")), {100, 100});
    auto* onlyImage = new QMimeData;
    onlyImage->setImageData(QImage(10, 10, QImage::Format_ARGB32));
    c.drop(onlyImage, {100, 100});
    QVERIFY(picturesSettled(c.scene));
    QCOMPARE(c.scene.items().size(), 0);
    QCOMPARE(c.stack.count(), 0);
}

namespace {
// A 300 dpi waybill scan as Windows writes it: 2717 x 1500, 24 bits, 12.2 MB.
QByteArray largeBmp()
{
    static const QByteArray bytes = [] {
        QImage scan(2717, 1500, QImage::Format_RGB32);
        scan.fill(Qt::white);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        scan.save(&buffer, "BMP");
        return out;
    }();
    return bytes;
}

// The seller's roads to the canvas: "insert" ("自定义打印图片" with a path),
// "drop path", "drop bytes" (a dropped picture's own bytes, its file honest).
void sellersRoad(Canvas& c, const QString& road, const QString& path, const QByteArray& bytes)
{
    if (road == QLatin1String("insert")) {
        c.scene.imageInserted(path, QStringLiteral("PICTURE"));
    } else if (road == QLatin1String("drop path")) {
        c.drop(mimeOf(path), {100, 100});
    } else {
        auto* mime = mimeOf(path);
        mime->setData(QStringLiteral("image/png"), bytes);
        c.drop(mime, {100, 100});
    }
}
} // namespace

void TestCanvas::sellersPictureRefused_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");  // as the file chooser's filter expects
    const QByteArray svg = TestKit::svgDrawing(QSize(40, 20), "<rect width=\"40\" height=\"20\" fill=\"red\"/>");
    const QByteArray utf7 = TestKit::utf7Svg(TestKit::svgDrawing(
        QSize(40, 20), "<image width=\"40\" height=\"20\" xlink:href=\"" + QFile::encodeName(TestKit::localPictureFile())
                           + "\"/>"));
    for (const char* road : {"insert", "drop path", "drop bytes"}) {
        QTest::addRow("%s: SVG named .png", road) << road << svg << "logo.png";
        QTest::addRow("%s: UTF-7 SVG naming a local file", road) << road << utf7 << "logo.png";
        QTest::addRow("%s: 12 MB BMP", road) << road << largeBmp() << "scan.bmp";
    }
}

// A picture the seller picks is judged as a downloaded one is: refused at
// once, with a word, and nothing drawn or copied that the next opening
// would lose.
void TestCanvas::sellersPictureRefused()
{
    QFETCH(QString, road);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    TestKit::TestEnv env;
    const QString path = env.path("pictures/" + fileName);
    // Dropped bytes come with an honest file: the bytes are what is judged.
    env.writeFile("pictures/" + fileName, road == QLatin1String("drop bytes") ? pngBytes(filled(10, 10, Qt::red)) : bytes);
    Canvas c;
    QSignalSpy refused(&c.scene, &DiagramScene::pictureRefused);
    const int guiDecodes = guiThreadDecodesForTesting();
    sellersRoad(c, road, path, bytes);
    QVERIFY(picturesSettled(c.scene));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toString(), path);
    QCOMPARE(c.scene.items().size(), 0);
    QCOMPARE(c.stack.count(), 0);
    QVERIFY(QDir(c.scene.cacheFolder()).entryList(QDir::Files).isEmpty());
    QCOMPARE(guiThreadDecodesForTesting(), guiDecodes);
}

void TestCanvas::picturesDecodedOffTheGuiThread_data()
{
    QTest::addColumn<QString>("road");
    for (const char* road : {"download", "insert", "drop path", "drop bytes", "template file"})
        QTest::newRow(road) << road;
}

// Each road decodes (and copies) on a picture thread; the picture reaches
// its item, and the copy the item names holds it.
void TestCanvas::picturesDecodedOffTheGuiThread()
{
    QFETCH(QString, road);
    TestKit::TestEnv env;
    TestKit::FakeService service;
    const QByteArray picture = pngBytes(filled(300, 200, Qt::green));
    service.setReply(QStringLiteral("/pics/shop.png"), TestKit::ScriptedReply::raw(picture, "image/png"));
    env.writeFile(QStringLiteral("pictures/shop.png"), road == QLatin1String("drop bytes") ? pngBytes(filled(10, 10, Qt::red)) : picture);
    Canvas c;
    const int guiDecodes = guiThreadDecodesForTesting();
    if (road == QLatin1String("download")) {
        c.scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/shop.png"), QStringLiteral("PICTURE"));
        QTRY_COMPARE(c.stack.count(), 1);
    } else if (road == QLatin1String("template file")) {
        BarCode barCode;
        const CodeImageMaker codes(&barCode, 96, 96 / 2.54);
        ItemReader reader(&c.scene, &codes, 0);
        QVERIFY(reader.readItem(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", "./pictures/shop.png"}}));
        QVERIFY(reader.downloads().isEmpty());
    } else {
        sellersRoad(c, road, env.path("pictures/shop.png"), picture);
    }
    QVERIFY(picturesSettled(c.scene));
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first()->pixmap().size(), QSize(300, 200));
    QCOMPARE(pictures.first()->pixmap().toImage().pixelColor(150, 100), QColor(Qt::green));
    const QString source = pictures.first()->data(0).toString();
    if (road != QLatin1String("template file")) {
        QVERIFY2(source.startsWith(QLatin1String("./source/")), qPrintable(source));
        QCOMPARE(QImage(env.path(source)).size(), QSize(300, 200));
    }
    QCOMPARE(guiThreadDecodesForTesting(), guiDecodes);
}

void TestCanvas::pictureForAGoneOwnerIsDropped_data()
{
    QTest::addColumn<QString>("gone");
    QTest::newRow("template item deleted") << "template item";
    QTest::newRow("waiting download item deleted") << "download item";
    QTest::newRow("canvas closed during an insert") << "canvas";
}

// What a picture thread hands back after its item or canvas went is
// dropped: nothing crashes, nothing is placed.
void TestCanvas::pictureForAGoneOwnerIsDropped()
{
    QFETCH(QString, gone);
    TestKit::TestEnv env;
    TestKit::FakeService service;
    const QByteArray picture = pngBytes(filled(300, 200, Qt::green));
    service.setReply(QStringLiteral("/pics/shop.png"), TestKit::ScriptedReply::raw(picture, "image/png"));
    env.writeFile(QStringLiteral("pictures/shop.png"), picture);
    auto c = std::make_unique<Canvas>();
    BarCode barCode;
    const CodeImageMaker codes(&barCode, 96, 96 / 2.54);
    if (gone == QLatin1String("template item")) {
        ItemReader reader(&c->scene, &codes, 0);
        QVERIFY(reader.readItem(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", "./pictures/shop.png"}}));
        // Gone before the event loop could hand the picture over.
        delete c->scene.items().constFirst();
        QCOMPARE(c->scene.pendingPictures(), 1);
    } else if (gone == QLatin1String("download item")) {
        auto* manager = c->scene.findChild<QNetworkAccessManager*>();
        qRegisterMetaType<QNetworkReply*>();
        QSignalSpy finished(manager, &QNetworkAccessManager::finished);
        c->scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/shop.png"), QStringLiteral("PICTURE"));
        QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        QCOMPARE(c->scene.pendingPictures(), 1);
        delete c->scene.items().constFirst();
    } else {
        c->scene.imageInserted(env.path("pictures/shop.png"), QStringLiteral("PICTURE"));
        QCOMPARE(c->scene.pendingPictures(), 1);
        c.reset();
        QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
        QCoreApplication::processEvents();
        return;
    }
    QVERIFY(picturesSettled(c->scene));
    QCOMPARE(c->scene.items().size(), 0);
    QCOMPARE(c->stack.count(), 0);
    // A download's copy for no item is not kept.
    QVERIFY(QDir(c->scene.cacheFolder()).entryList(QDir::Files).isEmpty());
}

// Another account cannot put its own picture in place of the seller's copy,
// whatever the umask.
void TestCanvas::pictureCopiesAreTheUsersAlone()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("pictures/shop.png"), pngBytes(filled(30, 20, Qt::green)));
    const mode_t was = ::umask(0);
    Canvas c;
    c.scene.imageInserted(env.path("pictures/shop.png"), QStringLiteral("PICTURE"));
    const bool settled = picturesSettled(c.scene);
    ::umask(was);
    QVERIFY(settled);
    QCOMPARE(c.itemsOf<DiagramPixmapItem>().size(), 1);
    const QString copy = env.path(c.itemsOf<DiagramPixmapItem>().first()->data(0).toString());
    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(modeOf(env.path("source")), 0700);
    QCOMPARE(modeOf(c.scene.cacheFolder()), 0700);
    QCOMPARE(modeOf(copy), 0600);
}

// A template saved while its pictures are still decoding keeps their sizes.
void TestCanvas::pendingPictureKeepsItsSizeInTheTemplate()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("pictures/shop.png"), pngBytes(filled(30, 20, Qt::green)));
    BarCode barCode;
    const CodeImageMaker codes(&barCode, 96, 96 / 2.54);
    DiagramScene scene;
    ItemReader reader(&scene, &codes, 0);
    QVERIFY(reader.readItem(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", "./pictures/shop.png"},
                                        {"WIDTH", "120"}, {"HEIGHT", "80"}}));
    QCOMPARE(scene.pendingPictures(), 1);
    const QJsonObject written = ItemWriter::encItems(&scene).first().toObject();
    QCOMPARE(written.value("WIDTH").toString(), QStringLiteral("120"));
    QCOMPARE(written.value("HEIGHT").toString(), QStringLiteral("80"));
    QVERIFY(picturesSettled(scene));
    QCOMPARE(static_cast<DiagramPixmapItem*>(scene.items().first())->pixmap().size(), QSize(120, 80));
}

void TestCanvas::sameFileNameFromTwoFoldersKeepsBoth()
{
    TestKit::TestEnv env;
    QDir().mkpath(env.path("a"));
    QDir().mkpath(env.path("b"));
    QVERIFY(filled(10, 10, Qt::red).save(env.path("a/logo.png"), "PNG"));
    QVERIFY(filled(10, 10, Qt::blue).save(env.path("b/logo.png"), "PNG"));
    Canvas c;
    c.drop(mimeOf(env.path("a/logo.png")), {50, 50});
    c.scene.imageInserted(env.path("b/logo.png"), QStringLiteral("PICTURE"));
    QVERIFY(picturesSettled(c.scene));
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    QCOMPARE(pictures.size(), 2);
    // Decoded side by side: either may come first.
    QString first = pictures.at(0)->data(0).toString();
    QString second = pictures.at(1)->data(0).toString();
    QVERIFY(first.startsWith("./source/"));
    QVERIFY(second.startsWith("./source/"));
    QVERIFY(first != second);
    if (QImage(env.path(first)).pixelColor(0, 0) != QColor(Qt::red))
        std::swap(first, second);
    QCOMPARE(QImage(env.path(first)).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(QImage(env.path(second)).pixelColor(0, 0), QColor(Qt::blue));
    // A picture already in the cache is not copied again.
    c.scene.imageInserted(second, QStringLiteral("PICTURE"));
    QVERIFY(picturesSettled(c.scene));
    QCOMPARE(c.itemsOf<DiagramPixmapItem>().last()->data(0).toString(), second);
    QCOMPARE(QDir(c.scene.cacheFolder()).entryList(QDir::Files).size(), 2);
}

// With no copy in the cache, a picture keeps a source that a template read
// finds again (its web address, a path inside the working folder); one that
// would be lost with the template is not put on the canvas.
void TestCanvas::failedCacheSaveLosesNoPicture()
{
    TestKit::FakeService service;
    service.setReply(QStringLiteral("/pics/shop.png"),
                     TestKit::ScriptedReply::raw(pngBytes(filled(30, 20, Qt::green)), "image/png"));
    TestKit::TestEnv env;
    QVERIFY(filled(10, 10, Qt::red).save(env.path("pic.png"), "PNG"));
    QDir().mkpath(env.path("pictures"));
    QVERIFY(filled(10, 10, Qt::blue).save(env.path("pictures/pic.png"), "PNG"));
    env.writeFile(QStringLiteral("source"), "a file where the cache folder would go");
    Canvas c;
    c.scene.imageInserted(env.path("pic.png"), QStringLiteral("PICTURE"));
    c.drop(mimeOf(env.path("pic.png")), {100, 100});
    QVERIFY(picturesSettled(c.scene));
    QCOMPARE(c.itemsOf<DiagramPixmapItem>().size(), 0);
    QCOMPARE(c.stack.count(), 0);

    const QString address = service.baseUrl() + QStringLiteral("/pics/shop.png");
    c.scene.imageInserted(QStringLiteral("pictures/pic.png"), QStringLiteral("PICTURE"));
    c.scene.imageInserted(address, QStringLiteral("PICTURE"));
    QTRY_COMPARE(c.stack.count(), 2);
    QStringList sources;
    for (DiagramPixmapItem* picture : c.itemsOf<DiagramPixmapItem>()) {
        QVERIFY(!picture->pixmap().isNull());
        sources << picture->data(0).toString();
    }
    sources.sort();
    QCOMPARE(sources, (QStringList{address, QStringLiteral("pictures/pic.png")}));

    // The written template finds both again: one from its file, one to fetch.
    BarCode barCode;
    const CodeImageMaker codes(&barCode, 96, 96 / 2.54);
    DiagramScene again;
    ItemReader reader(&again, &codes, 0);
    reader.readItems(ItemWriter::encItems(&c.scene));
    QVERIFY(picturesSettled(again));
    QCOMPARE(reader.downloads().size(), 1);
    QCOMPARE(reader.downloads().first()->data(0).toString(), address);
    int loaded = 0;
    for (QGraphicsItem* item : again.items()) {
        auto* picture = dynamic_cast<DiagramPixmapItem*>(item);
        loaded += picture && !picture->pixmap().isNull() ? 1 : 0;
    }
    QCOMPARE(loaded, 1);
}

void TestCanvas::pictureFromServiceIsCached()
{
    TestKit::TestEnv env;
    TestKit::FakeService service;
    service.setReply(QStringLiteral("/pics/shop.png"),
                     TestKit::ScriptedReply::raw(pngBytes(filled(30, 20, Qt::green)), "image/png"));
    service.setReply(QStringLiteral("/pics/broken.png"), TestKit::ScriptedReply::raw("not a picture", "image/png"));
    Canvas c;
    QList<QPointF> added;
    QObject::connect(&c.scene, &DiagramScene::addUndoItem, &c.scene,
                     [&added](QGraphicsItem*, QPointF pos) { added << pos; });
    const QString url = service.baseUrl() + QStringLiteral("/pics/shop.png");
    c.scene.imageInserted(url, QStringLiteral("PICTURE"));
    c.scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/broken.png"), QStringLiteral("PICTURE"));
    QCOMPARE(c.itemsOf<DiagramPixmapItem>().size(), 2);  // waiting on the canvas
    QTRY_COMPARE(added.size(), 1);
    QTRY_COMPARE(service.count(), 2);
    // Both downloads handled, the broken one's decode included.
    QTRY_VERIFY(testkit::transfersDone(&c.scene));
    QVERIFY(picturesSettled(c.scene));
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures.at(0)->pixmap().size(), QSize(30, 20));
    QCOMPARE(pictures.at(0)->pos(), QPointF(50, 50));
    const QString cached = pictures.at(0)->data(0).toString();
    QVERIFY2(cached.startsWith("./source/") && cached.endsWith("/shop.png"), qPrintable(cached));
    QVERIFY(QFile::exists(env.path(cached)));
    QVERIFY(pictures.at(1)->pixmap().isNull());  // no picture came: it stays empty
    QCOMPARE(c.stack.count(), 1);
}

void TestCanvas::onlyWebAddressesAreDownloaded_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file url") << "file://<work>/local.png";
    QTest::newRow("resource url") << "qrc:/images/ap.bmp";
    QTest::newRow("ftp") << "ftp://127.0.0.1/x.png";
    QTest::newRow("no scheme") << "nothing-here.png";
}

void TestCanvas::onlyWebAddressesAreDownloaded()
{
    QFETCH(QString, address);
    TestKit::TestEnv env;
    QVERIFY(filled(10, 10, Qt::red).save(env.path("local.png"), "PNG"));
    Canvas c;
    int added = 0;
    QObject::connect(&c.scene, &DiagramScene::addUndoItem, &c.scene, [&added] { ++added; });
    c.scene.imageInserted(address.replace("<work>", env.workDir()), QStringLiteral("PICTURE"));
    QTest::qWait(100);
    QCOMPARE(added, 0);
    QCOMPARE(c.scene.items().size(), 0);
}

// A picture of sides and pixels within the caps and no more bytes than the
// cap, as a PNG of one bit per pixel (small bytes for many pixels).
QByteArray monoPng(int w, int h)
{
    QImage picture(w, h, QImage::Format_Mono);
    picture.fill(1);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

namespace {
// Pictures that cost far more than their bytes, or are broken, or are
// honest at the caps.
void addHostilePictureRows()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QSize>("shown");  // empty: no picture
    QTest::addColumn<bool>("refused");  // before any decoding
    for (const TestKit::HostilePicture& row : TestKit::hostilePictures())
        QTest::newRow(row.name.constData()) << row.bytes << row.shown << row.refused;
}

// The one picture item the canvas makes of a download of these bytes,
// nullptr when it makes none or the download never ends.
DiagramPixmapItem* downloadedItem(Canvas& c, TestKit::FakeService& service, const QByteArray& body)
{
    service.setReply(QStringLiteral("/pics/p.png"), TestKit::ScriptedReply::raw(body, "image/png"));
    auto* manager = c.scene.findChild<QNetworkAccessManager*>();
    if (!manager)
        return nullptr;
    qRegisterMetaType<QNetworkReply*>();
    QSignalSpy finished(manager, &QNetworkAccessManager::finished);
    c.scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/p.png"), QStringLiteral("PICTURE"));
    if (!TestKit::waitFor([&finished] { return finished.count() == 1; }, TestKit::kWorkWaitMs)
        || !picturesSettled(c.scene))
        return nullptr;
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    return pictures.size() == 1 ? pictures.first() : nullptr;
}
} // namespace

void TestCanvas::hostilePictures_data()
{
    addHostilePictureRows();
}

// Through the one decoder, as bytes and as a file saved from a download, and
// through the roads that read pictures: a template's picture file, and a
// picture downloaded into the canvas, whose copy is written only when it
// decodes.
void TestCanvas::hostilePictures()
{
    QFETCH(QByteArray, body);
    QFETCH(QSize, shown);
    QFETCH(bool, refused);
    bool wasRefused = !refused;
    const QSize none(0, 0);
    QImage decoded;
    // No picture costs more than an honest one at the caps.
    const TestKit::StepCost cost = TestKit::measuredStep(QTest::currentDataTag(), [&] {
        decoded = decodePicture(body, &wasRefused);
    });
    QVERIFY2(cost.peakMiB <= TestKit::kHonestPeakMiB, qPrintable(QString::number(cost.peakMiB)));
    QCOMPARE(decoded.size(), shown.isEmpty() ? none : shown);
    QCOMPARE(wasRefused, refused);
    decoded = QImage();

    TestKit::TestEnv env;
    env.writeFile("pics/p.bin", body);
    wasRefused = !refused;
    QCOMPARE(decodePictureFile(env.path("pics/p.bin"), &wasRefused).size(), shown.isEmpty() ? none : shown);
    QCOMPARE(wasRefused, refused);

    // A template's picture in the working folder.
    BarCode barCode;
    const CodeImageMaker codes(&barCode, 96, 96 / 2.54);
    DiagramScene scene;
    ItemReader reader(&scene, &codes, 0);
    QVERIFY(reader.readItem(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", "./pics/p.bin"}}));
    auto* item = static_cast<DiagramPixmapItem*>(scene.items().constFirst());
    QVERIFY(picturesSettled(scene));
    QCOMPARE(item->pixmap().size(), shown.isEmpty() ? none : shown);

    // A download into the canvas: no copy of what does not decode.
    TestKit::FakeService service;
    Canvas c;
    DiagramPixmapItem* downloaded = downloadedItem(c, service, body);
    QVERIFY(downloaded);
    QCOMPARE(downloaded->pixmap().size(), shown.isEmpty() ? none : shown);
    QCOMPARE(downloaded->data(0).toString().startsWith(QLatin1String("./source/")), !shown.isEmpty());
}

void TestCanvas::encodedPictureDownloadRefused_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<bool>("shown");
    QTest::newRow("gzip") << QByteArray("gzip") << false;
    QTest::newRow("deflate") << QByteArray("deflate") << false;
    QTest::newRow("br, in capitals") << QByteArray("BR") << false;
    QTest::newRow("identity") << QByteArray("identity") << true;
}

// Every picture download asks for the bytes as they are; a reply encoded all
// the same is refused at its headers, never inflated.
void TestCanvas::encodedPictureDownloadRefused()
{
    QFETCH(QByteArray, encoding);
    QFETCH(bool, shown);
    // 30 MB of zeros in 30 KB: what Qt would have inflated whole.
    const QByteArray packed = qCompress(QByteArray(30 * 1024 * 1024, '\0'), 9).mid(4);
    const QByteArray body = shown ? pngBytes(filled(30, 20, Qt::green)) : packed;
    TestKit::FakeService service;
    service.setReply(QStringLiteral("/pics/p.png"),
                     TestKit::ScriptedReply::raw(body, "image/png").withHeader("Content-Encoding", encoding));
    TestKit::TestEnv env;
    Canvas c;
    auto* manager = c.scene.findChild<QNetworkAccessManager*>();
    // Looked at as the scene has handled it, before it goes.
    int finished = 0;
    bool failed = false;
    bool refused = false;
    QObject::connect(manager, &QNetworkAccessManager::finished, &c.scene, [&](QNetworkReply* reply) {
        ++finished;
        failed = reply->error() != QNetworkReply::NoError;
        refused = ZORVA::Client::encodingRefused(reply);
    });
    c.scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/p.png"), QStringLiteral("PICTURE"));
    QTRY_COMPARE(finished, 1);
    QCOMPARE(failed, !shown);
    QCOMPARE(refused, !shown);
    QCOMPARE(service.last().header("accept-encoding"), QByteArray("identity"));
    QVERIFY(picturesSettled(c.scene));
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first()->pixmap().size(), shown ? QSize(30, 20) : QSize(0, 0));
}

void TestCanvas::downloadCaps_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QSize>("shown");  // empty: no picture
    const QByteArray small = pngBytes(filled(30, 20, Qt::green));
    QTest::newRow("small") << small << QSize(30, 20);
    // A PNG ends at its last chunk: what follows would be read and ignored.
    QTest::newRow("bytes past the cap") << small + QByteArray(int(kMaxDownloadBytes) + 1 - small.size(), '\0')
                                        << QSize();
    QTest::newRow("longest side") << monoPng(kMaxPictureSide, 1) << QSize(kMaxPictureSide, 1);
    QTest::newRow("side past the cap") << monoPng(kMaxPictureSide + 1, 1) << QSize();
    QTest::newRow("pixels past the cap") << monoPng(6100, 6000) << QSize();
}

// A download is cut past its bytes, and a picture is not decoded past its
// sides or pixels: the item stays empty, as for a reply that is no picture.
void TestCanvas::downloadCaps()
{
    QFETCH(QByteArray, body);
    QFETCH(QSize, shown);
    TestKit::FakeService service;
    TestKit::TestEnv env;
    Canvas c;
    DiagramPixmapItem* downloaded = downloadedItem(c, service, body);
    QVERIFY(downloaded);
    QCOMPARE(downloaded->pixmap().size(), shown.isEmpty() ? QSize(0, 0) : shown);
    QCOMPARE(c.stack.count(), shown.isEmpty() ? 0 : 1);
}

// The scene's downloads carry the transfer time-out of every request, so a
// silent picture server ends in the failure road.
void TestCanvas::silentPictureServerEndsTheDownload()
{
    TestKit::FakeService service;
    service.setReply(QStringLiteral("/pics/late.png"), TestKit::ScriptedReply::silent());
    TestKit::TestEnv env;
    Canvas c;
    auto* manager = c.scene.findChild<QNetworkAccessManager*>();
    c.scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/late.png"), QStringLiteral("PICTURE"));
    auto* reply = manager->findChild<QNetworkReply*>();
    QVERIFY(reply);
    QCOMPARE(reply->request().transferTimeout(), 30000);
    QVERIFY(c.itemsOf<DiagramPixmapItem>().first()->pixmap().isNull());
}

void TestCanvas::selectionReportsGeometry()
{
    Canvas c;
    auto* picture = new DiagramPixmapItem;
    picture->setPixmap(filled(30, 20, Qt::red));
    c.add(picture, {40, 60});
    auto* rect = static_cast<DiagramRectItem*>(c.add(new DiagramRectItem, {0, 0}));
    rect->setRect(100, 100, 50, 40);
    QSignalSpy reported(&c.scene, &DiagramScene::selectedItemPos);
    picture->setSelected(true);
    c.scene.checkItemPosChange();
    // A selectable picture's bounds stand half a pixel out; the report takes that back.
    QCOMPARE(reported.last(), (QVariantList{40.0, 60.0, 31.0, 21.0}));
    picture->setSelected(false);
    rect->setSelected(true);
    c.scene.checkItemPosChange();
    QCOMPARE(reported.last(), (QVariantList{99.5, 99.5, 51.0, 41.0}));  // the pen's half width around
    c.scene.setCurrentRectItemWidth(80);
    c.scene.setCurrentRectItemHeight(30);
    // Each setter starts from the bounds, half a pen out.
    QCOMPARE(rect->rect(), QRectF(99, 99, 79, 29));
}

// --- items ---------------------------------------------------------------

void TestCanvas::textWidthDragStartsAtRightBand_data()
{
    QTest::addColumn<qreal>("pressX");
    QTest::addColumn<bool>("resizes");
    QTest::newRow("x 141 drags the width") << 141.0 << true;
    QTest::newRow("x 140 moves the item") << 140.0 << false;
}

void TestCanvas::textWidthDragStartsAtRightBand()
{
    QFETCH(qreal, pressX);
    QFETCH(bool, resizes);
    Canvas c;
    auto* item = static_cast<DiagramTextItem*>(c.add(new DiagramTextItem, {100, 100}));
    item->setPlainText(QStringLiteral("收货人-姓名"));
    QCOMPARE(item->textWidth(), 150.0);
    const QPointF from(100 + pressX, 105);
    c.dragItem(from, from + QPointF(30, 0));
    if (resizes) {
        QCOMPARE(item->textWidth(), 180.0);
        QCOMPARE(item->pos(), QPointF(100, 100));
    } else {
        QCOMPARE(item->textWidth(), 150.0);
        QCOMPARE(item->pos(), QPointF(130, 100));
    }
    QVERIFY(item->isSelected());
    QCOMPARE(item->getTextName(), QStringLiteral("收货人-姓名"));
    QCOMPARE(item->toPlainText(), QStringLiteral("收货人-姓名"));
}

void TestCanvas::rectEdgeBands_data()
{
    QTest::addColumn<QPointF>("press");  // in item coordinates
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QPointF>("pos");
    QTest::newRow("top, near the left edge") << QPointF(2, 3) << QPointF(10, 10) << QRectF(0, 10, 100, 90) << QPointF(100, 100);
    QTest::newRow("top band ends at 5") << QPointF(50, 5) << QPointF(10, 10) << QRectF(0, 0, 100, 100) << QPointF(110, 110);
    QTest::newRow("bottom band is 10") << QPointF(50, 92) << QPointF(0, 20) << QRectF(0, 0, 100, 120) << QPointF(100, 100);
    QTest::newRow("above the bottom band") << QPointF(50, 89) << QPointF(0, 20) << QRectF(0, 0, 100, 100) << QPointF(100, 120);
    QTest::newRow("left") << QPointF(3, 50) << QPointF(-20, 0) << QRectF(-20, 0, 120, 100) << QPointF(100, 100);
    QTest::newRow("right") << QPointF(97, 50) << QPointF(15, 0) << QRectF(0, 0, 115, 100) << QPointF(100, 100);
}

void TestCanvas::rectEdgeBands()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, delta);
    QFETCH(QRectF, rect);
    QFETCH(QPointF, pos);
    Canvas c;
    auto* item = static_cast<DiagramRectItem*>(c.add(new DiagramRectItem, {100, 100}));
    item->setRect(0, 0, 100, 100);
    const QPointF from = item->mapToScene(press);
    c.dragItem(from, from + delta);
    QCOMPARE(item->rect(), rect);
    QCOMPARE(item->pos(), pos);
}

void TestCanvas::rectEdgeStopsAtOppositeEdge()
{
    Canvas c;
    auto* item = static_cast<DiagramRectItem*>(c.add(new DiagramRectItem, {100, 100}));
    item->setRect(0, 0, 100, 100);
    c.press({150, 102});
    c.moveTo({150, 190});
    QCOMPARE(item->rect(), QRectF(0, 88, 100, 12));
    c.moveTo({150, 260});  // past the bottom edge: refused
    QCOMPARE(item->rect(), QRectF(0, 88, 100, 12));
    c.moveTo({150, 250});  // back by 10 from where the mouse is
    QCOMPARE(item->rect(), QRectF(0, 78, 100, 22));
    c.release({150, 250});
    QVERIFY(!item->isSelected());
    QCOMPARE(item->pos(), QPointF(100, 100));
}

void TestCanvas::doubleClickEditsAndEmptiedTextGoes()
{
    resetCounts();
    {
        Canvas c;
        auto* held = static_cast<CountedText*>(c.add(new CountedText, {100, 100}));
        auto* loose = new CountedText;
        QObject::connect(loose, &DiagramTextItem::lostFocus, &c.scene, &DiagramScene::editorLostFocus);
        QObject::connect(held, &DiagramTextItem::lostFocus, &c.scene, &DiagramScene::editorLostFocus);
        c.scene.addItem(loose);
        loose->setPos(300, 300);

        c.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&c.view));
        QTest::mouseDClick(c.view.viewport(), Qt::LeftButton, Qt::NoModifier, c.at({105, 105}));
        QCOMPARE(held->textInteractionFlags(), Qt::TextEditorInteraction);
        QFocusEvent out(QEvent::FocusOut);
        held->setPlainText(QStringLiteral("kept"));
        c.scene.sendEvent(held, &out);
        QCOMPARE(held->textInteractionFlags(), Qt::NoTextInteraction);
        QCOMPARE(held->scene(), &c.scene);

        held->setPlainText(QString());
        loose->setPlainText(QString());
        const int looseSerial = loose->serial;
        c.scene.sendEvent(held, &out);
        c.scene.sendEvent(loose, &out);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c.scene.items().contains(held));
        QCOMPARE(g_gone, QList<int>{looseSerial});  // the held one waits for its command
        c.stack.undo();  // the add of the emptied item
        c.stack.redo();
        QCOMPARE(held->scene(), &c.scene);
    }
    QVERIFY(eachGoneOnce());
    QCOMPARE(g_made.size(), 2);
}

// --- undo ----------------------------------------------------------------

void TestCanvas::undoneAddIsDroppedByNextPush()
{
    resetCounts();
    Canvas c;
    QGraphicsItem* first = c.add(new CountedRect, {10, 10});
    const int firstSerial = serialOf(first);
    QCOMPARE(first->scene(), &c.scene);
    QCOMPARE(first->pos(), QPointF(10, 10));
    c.stack.undo();
    QCOMPARE(first->scene(), nullptr);
    QVERIFY(g_gone.isEmpty());
    c.add(new CountedRect, {20, 20});
    QCOMPARE(g_gone, QList<int>{firstSerial});
    QCOMPARE(c.stack.count(), 1);
}

void TestCanvas::deletedItemsComeBackInReverse()
{
    Canvas c;
    QList<QGraphicsItem*> items;
    for (int i = 0; i < 3; ++i)
        items << c.add(new CountedRect, {i * 50.0, 0});
    for (QGraphicsItem* item : qAsConst(items))
        item->setSelected(true);
    QList<QGraphicsItem*> removed;
    for (int i = 0; i < 3; ++i) {
        auto* command = new DeleteCommand(&c.scene, nullptr);
        c.stack.push(command);
        for (QGraphicsItem* item : qAsConst(items)) {
            if (!item->scene() && !removed.contains(item))
                removed << item;
        }
    }
    QCOMPARE(c.scene.items().size(), 0);
    QCOMPARE(removed.size(), 3);
    for (int i = 2; i >= 0; --i) {
        c.stack.undo();
        QCOMPARE(removed.at(i)->scene(), &c.scene);
        for (int j = 0; j < i; ++j)
            QCOMPARE(removed.at(j)->scene(), nullptr);
    }
}

void TestCanvas::dragsOfOneItemMerge()
{
    Canvas c;
    QGraphicsItem* a = c.add(new CountedRect, {100, 100});
    QGraphicsItem* b = c.add(new CountedRect, {300, 100});
    const int base = c.stack.count();
    c.dragItem({120, 120}, {140, 130});
    c.dragItem({140, 130}, {150, 150});
    QCOMPARE(c.stack.count(), base + 1);  // two drags of a: one step
    QCOMPARE(a->pos(), QPointF(130, 130));
    c.stack.undo();
    QCOMPARE(a->pos(), QPointF(100, 100));
    c.stack.redo();
    QCOMPARE(a->pos(), QPointF(130, 130));

    c.dragItem({320, 120}, {330, 120});  // b between
    c.dragItem({150, 150}, {160, 150});
    QCOMPARE(c.stack.count(), base + 3);
    QCOMPARE(b->pos(), QPointF(310, 100));
    c.stack.undo();
    QCOMPARE(a->pos(), QPointF(130, 130));
    c.stack.undo();
    QCOMPARE(b->pos(), QPointF(300, 100));
}

void TestCanvas::commandTexts()
{
    Canvas c;
    c.scene.addTextItem(QStringLiteral("a"), QStringLiteral("ZIPCODE"));
    QCOMPARE(c.stack.text(0), QStringLiteral("Add 8 at (10, 0)"));
    QGraphicsItem* rect = c.add(new CountedRect, {12.5, 1234567});
    QCOMPARE(c.stack.text(1), QStringLiteral("Add 3 at (12.5, 1.23457e+06)"));
    rect->setSelected(true);
    c.stack.push(new DeleteCommand(&c.scene, rect));
    QCOMPARE(c.stack.text(2), QStringLiteral("Delete 3 at (12.5, 1.23457e+06)"));
    c.stack.undo();
    rect->setPos(5, 5);
    c.stack.push(new MoveCommand(rect, QPointF(12.5, 1234567)));
    QCOMPARE(c.stack.text(2), QStringLiteral("Move 3 at (5, 5)"));
}

void TestCanvas::itemsGoOnceWithStackAndScene_data()
{
    QTest::addColumn<bool>("stackFirst");
    QTest::newRow("stack goes first") << true;
    QTest::newRow("scene goes first") << false;
}

void TestCanvas::itemsGoOnceWithStackAndScene()
{
    QFETCH(bool, stackFirst);
    resetCounts();
    auto* scene = new DiagramScene;
    auto* stack = new QUndoStack;
    auto add = [&](QGraphicsItem* item) { stack->push(new AddCommand(item, scene, {1, 1})); return item; };
    QGraphicsItem* onCanvas = add(new CountedRect);
    QGraphicsItem* deleted = add(new CountedRect);
    QGraphicsItem* undone = add(new CountedRect);
    auto* emptied = static_cast<CountedText*>(add(new CountedText));
    QObject::connect(emptied, &DiagramTextItem::lostFocus, scene, &DiagramScene::editorLostFocus);
    stack->push(new MoveCommand(onCanvas, {0, 0}));
    deleted->setSelected(true);
    stack->push(new DeleteCommand(scene, deleted));
    emptied->setPlainText(QString());
    QFocusEvent out(QEvent::FocusOut);
    scene->sendEvent(emptied, &out);
    stack->push(new MoveCommand(undone, {0, 0}));
    stack->undo();
    stack->undo();  // the delete of "deleted": back on the canvas
    stack->redo();
    Q_UNUSED(undone)
    if (stackFirst) {
        delete stack;
        delete scene;
    } else {
        delete scene;
        delete stack;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(g_made.size(), 4);
    QVERIFY(eachGoneOnce());
}

void TestCanvas::stackLimitKeepsDeletedItemForItsCommand()
{
    resetCounts();
    {
        Canvas c;
        QGraphicsItem* victim = c.add(new CountedRect, {5, 5});
        victim->setSelected(true);
        c.stack.push(new DeleteCommand(&c.scene, victim));
        for (int i = 0; i < 9; ++i)
            c.add(new CountedRect, {i * 10.0, 100});
        // The add of the victim has fallen off the stack; its delete can still be undone.
        QVERIFY(g_gone.isEmpty());
        for (int i = 0; i < 10; ++i)
            c.stack.undo();
        QCOMPARE(victim->scene(), &c.scene);
        c.stack.redo();
        QCOMPARE(victim->scene(), nullptr);
        c.add(new CountedRect, {1, 1});  // the undone adds fall away
        QCOMPARE(g_gone.size(), 9);
        const int victimSerial = serialOf(victim);
        QVERIFY(!g_gone.contains(victimSerial));
        for (int i = 0; i < 9; ++i)
            c.add(new CountedRect, {1, 1});  // and the delete falls off the limit
        QCOMPARE(g_gone.size(), 10);
        QVERIFY(g_gone.contains(victimSerial));
    }
    QVERIFY(eachGoneOnce());
}


// --- palette -------------------------------------------------------------

namespace {

QToolBox* toolBoxOf(TitleView& palette)
{
    return palette.findChild<QToolBox*>();
}

QStringList pageCaptions(TitleView& palette)
{
    QStringList captions;
    QToolBox* box = toolBoxOf(palette);
    for (int i = 0; i < box->count(); ++i)
        captions << box->itemText(i);
    return captions;
}

template <typename W> QList<W*> entriesOf(QWidget* page)
{
    QList<W*> entries;
    const QList<W*> all = page->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
    for (W* w : all) {
        if (!w->accessibleName().isEmpty())
            entries << w;
    }
    return entries;
}

QLabel* labelWithKey(TitleView& palette, const QString& key)
{
    const QList<QLabel*> labels = palette.findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label->accessibleName() == key)
            return label;
    }
    return nullptr;
}

QPushButton* buttonWithKey(TitleView& palette, const QString& key)
{
    const QList<QPushButton*> buttons = palette.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->accessibleName() == key)
            return button;
    }
    return nullptr;
}

// Every signal of the palette in order, as "name(args)".
struct PaletteLog
{
    QStringList entries;
    QObject context;  // the connections end with the log
    explicit PaletteLog(TitleView& p)
    {
        QObject::connect(&p, &TitleView::addChild, &context, [this](QString d, QString k) { entries << "addChild(" + d + "," + k + ")"; });
        QObject::connect(&p, &TitleView::otherItemInserted, &context, [this](int t) { entries << QString("otherItemInserted(%1)").arg(t); });
        QObject::connect(&p, &TitleView::textItemInserted, &context, [this] { entries << "textItemInserted()"; });
        QObject::connect(&p, &TitleView::printCodeInserted, &context, [this](QString k) { entries << "printCodeInserted(" + k + ")"; });
        QObject::connect(&p, &TitleView::tableItemInserted, &context, [this](QString n, QString k) { entries << "tableItemInserted(" + n + "," + k + ")"; });
        QObject::connect(&p, qOverload<QString>(&TitleView::customTextChanged), &context,
                         [this](QString t) { entries << "customTextChanged(" + t + ")"; });
    }
};

// A palette on screen with the page of the given label open; the label's centre in palette coordinates.
QPoint showLabel(TitleView& palette, QLabel* label)
{
    QToolBox* box = toolBoxOf(palette);
    for (int i = 0; i < box->count(); ++i) {
        if (box->widget(i)->isAncestorOf(label))
            box->setCurrentIndex(i);
    }
    QApplication::processEvents();
    return label->mapTo(&palette, label->rect().center());
}

} // namespace

void TestCanvas::palettePagesPerModelType_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("printLabels");
    QTest::addColumn<QStringList>("printButtons");
    const QStringList allCodes{"  图片", "  二维码", "  条码(订单编号)", "  条码(运单号码)"};
    QTest::newRow("paper waybill") << 0
        << QStringList{" 自定义打印", " 收货人信息", " 发货人信息", " 交易信息", " 宝贝信息", " 打印信息", " 其它"}
        << 12 << allCodes;
    QTest::newRow("packing list") << 1
        << QStringList{" 自定义打印", " 装箱单表格", " 收货人信息", " 发货人信息", " 交易信息", " 宝贝信息", " 打印信息", " 其它"}
        << 12 << allCodes;
    QTest::newRow("electronic waybill") << 2 << QStringList{" 自定义打印", " 打印信息", " 其它"} << 6
        << QStringList{"  图片", "  二维码"};
}

void TestCanvas::palettePagesPerModelType()
{
    QFETCH(int, modelType);
    QFETCH(QStringList, pages);
    QFETCH(int, printLabels);
    QFETCH(QStringList, printButtons);
    TitleView palette(static_cast<TitleView::ModelType>(modelType));
    QCOMPARE(pageCaptions(palette), pages);
    QToolBox* box = toolBoxOf(palette);
    QWidget* printPage = box->widget(pages.indexOf(" 打印信息"));
    const QList<QLabel*> labels = entriesOf<QLabel>(printPage);
    QCOMPARE(labels.size(), printLabels);
    QCOMPARE(labels.last()->accessibleName(), modelType == 2 ? QStringLiteral("PRINTDATED") : QStringLiteral("SHIPPINGBRANCHNAME"));
    QStringList buttons;
    for (QPushButton* b : entriesOf<QPushButton>(printPage))
        buttons << b->text();
    QCOMPARE(buttons, printButtons);
    // The print page's labels all leave the bottom border to what follows.
    QVERIFY(labels.last()->styleSheet().contains("solid solid none solid"));
    QVERIFY(entriesOf<QPushButton>(printPage).last()->styleSheet().contains("solid solid solid solid"));
    QCOMPARE(box->currentIndex(), 0);
}

void TestCanvas::paletteKeyTables()
{
    TitleView palette(TitleView::PackingList);
    QToolBox* box = toolBoxOf(palette);
    struct Page { int index; int count; QString first; QString last; };
    const QList<Page> pages{{1, 8, "PRODUCTNAME", "SHORTTITLE"},
                            {2, 14, "BUYERNICK", "ZIPCODE"},
                            {3, 12, "SHOPNAME", "SENZIPCODE"},
                            {4, 10, "BUYERMESSAGE+SERVICEREMARK", "PAYTIME"},
                            {5, 20, "QUANTITY", "GOODS+PRODUCTCOUNT+SHORTTITLE+OUTERID+WAREUNIT+QUANTITY+-"},
                            {7, 8, "CHECKNUMBER", "RECTANGLE"}};
    for (const Page& page : pages) {
        QList<QWidget*> entries;
        for (QLabel* l : entriesOf<QLabel>(box->widget(page.index)))
            entries << l;
        for (QPushButton* b : entriesOf<QPushButton>(box->widget(page.index)))
            entries << b;
        QCOMPARE(entries.size(), page.count);
        QCOMPARE(entries.first()->accessibleName(), page.first);
        QCOMPARE(entries.last()->accessibleName(), page.last);
        QVERIFY(entries.last()->styleSheet().contains("solid solid solid solid"));
        QVERIFY(entries.first()->styleSheet().contains("solid solid none solid"));
        QCOMPARE(entries.first()->size(), QSize(170, 29));
    }
    // Goods captions ending in "(换行)" have keys ending in "+-".
    for (QLabel* l : entriesOf<QLabel>(box->widget(5))) {
        QCOMPARE(l->toolTip().endsWith("(换行)"), l->accessibleName().endsWith("+-"));
        QVERIFY(l->text().startsWith("  "));
    }
    QLabel* recipient = labelWithKey(palette, "CUSTOMERNAME");
    QCOMPARE(recipient->text(), QStringLiteral("  收货人-姓名"));
    QCOMPARE(recipient->toolTip(), QStringLiteral("收货人-姓名"));
    QCOMPARE(buttonWithKey(palette, "CHECKNUMBER")->toolTip(), QStringLiteral("对号--√"));
    QCOMPARE(labelWithKey(palette, "CUSTOM")->text(), QStringLiteral("自定义文本"));
}

void TestCanvas::clickOnLabelAddsField()
{
    TitleView palette(TitleView::PaperWaybill);
    palette.resize(200, 700);
    palette.show();
    PaletteLog log(palette);
    const QPoint on = showLabel(palette, labelWithKey(palette, "CUSTOMERNAME"));
    log.entries.clear();
    testkit::click(&palette, Qt::LeftButton, on);
    QCOMPARE(log.entries, (QStringList{"textItemInserted()", "addChild(收货人-姓名,CUSTOMERNAME)"}));

    log.entries.clear();
    QLabel* header = palette.findChild<QLabel*>();
    testkit::click(&palette, Qt::LeftButton, header->geometry().center());
    QCOMPARE(log.entries, QStringList());

    // A press on a blank part, a release over a label: the label's field, no drag.
    testkit::sendMouse(&palette, QEvent::MouseButtonPress, QPoint(195, 690), Qt::LeftButton, Qt::LeftButton);
    testkit::sendMouse(&palette, QEvent::MouseButtonRelease, on, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(log.entries, QStringList{"addChild(收货人-姓名,CUSTOMERNAME)"});

    log.entries.clear();
    testkit::click(&palette, Qt::RightButton, on);
    QCOMPARE(log.entries, QStringList());

    const QPoint custom = showLabel(palette, labelWithKey(palette, "CUSTOM"));
    log.entries.clear();
    testkit::click(&palette, Qt::LeftButton, custom);
    QCOMPARE(log.entries, (QStringList{"textItemInserted()", "addChild(自定义文本,CUSTOM)"}));
}

// A label dragged from the palette runs the platform's drag loop; the editor
// may close and free the palette meanwhile, and the drag's end must not
// reach it. Offscreen drags end at once, so this runs on a virtual X server.
void TestCanvas::paletteFreedDuringItsDrag()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("the offscreen platform runs no drag loop (the suite's tst_canvas_drag entry runs this on X)");
    QWidget other;
    other.resize(100, 100);
    other.show();
    auto* palette = new TitleView(TitleView::PaperWaybill);
    palette->resize(200, 700);
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    const QPoint on = showLabel(*palette, labelWithKey(*palette, "CUSTOMERNAME"));
    bool freed = false;
    bool released = false;
    // Inside the drag's loop: the palette goes, then the button comes up.
    QTimer::singleShot(200, &other, [&] {
        delete palette;
        freed = true;
        QTimer::singleShot(100, &other, [&] {
            testkit::sendMouse(&other, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::LeftButton, Qt::NoButton);
            released = true;
        });
    });
    testkit::sendMouse(palette, QEvent::MouseButtonPress, on, Qt::LeftButton, Qt::LeftButton);
    testkit::sendMouse(palette, QEvent::MouseMove, on + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    QTRY_VERIFY(freed && released);
}

void TestCanvas::buttonsEmitTheirKeysAndPopUp_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("signal");
    QTest::newRow("QR code") << "QRCODE" << "printCodeInserted(QRCODE)";
    QTest::newRow("waybill barcode") << "BARCODE(WAYBILL)" << "printCodeInserted(BARCODE(WAYBILL))";
    QTest::newRow("goods column") << "PRODUCTNAME" << "tableItemInserted(商品名称,PRODUCTNAME)";
    QTest::newRow("rectangle") << "RECTANGLE" << "otherItemInserted(7)";
    QTest::newRow("check mark") << "CHECKNUMBER" << "otherItemInserted(0)";
    QTest::newRow("free dotted line") << "DOTTEDLINE" << "otherItemInserted(2)";
}

void TestCanvas::buttonsEmitTheirKeysAndPopUp()
{
    QFETCH(QString, key);
    QFETCH(QString, signal);
    TitleView palette(TitleView::PackingList);
    PaletteLog log(palette);
    QPushButton* button = buttonWithKey(palette, key);
    button->click();
    QCOMPARE(log.entries, QStringList{signal});
    QVERIFY(!button->isChecked());
}

void TestCanvas::customTextBoxSignals()
{
    TitleView palette(TitleView::PaperWaybill);
    PaletteLog log(palette);
    auto* box = palette.findChild<TextEdit*>();
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_B);
    QCOMPARE(log.entries, (QStringList{"customTextChanged(a)", "customTextChanged(a<br>)", "customTextChanged(a<br>b)"}));
    log.entries.clear();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    QCOMPARE(log.entries, (QStringList{"customTextChanged()", "customTextChanged(a<br>b)"}));
    QCOMPARE(box->toPlainText(), QString());
    log.entries.clear();
    QApplication::sendEvent(box, &out);
    QCOMPARE(log.entries, QStringList());
}

void TestCanvas::customItemSelectedFillsTheBox()
{
    TitleView palette(TitleView::PaperWaybill);
    palette.show();
    palette.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&palette));
    PaletteLog log(palette);
    toolBoxOf(palette)->setCurrentIndex(3);
    log.entries.clear();
    palette.customItemSelected(QStringLiteral("一<br>二"));
    auto* box = palette.findChild<TextEdit*>();
    QCOMPARE(toolBoxOf(palette)->currentIndex(), 0);
    QCOMPARE(box->toPlainText(), QStringLiteral("一\n二"));
    QVERIFY(box->hasFocus());
    QCOMPARE(log.entries.first(), QStringLiteral("textItemInserted()"));  // back on page 0
}

void TestCanvas::customTextSurvivesAClick_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("less-than") << "A<B";
    QTest::newRow("ampersand") << "R&D";
    QTest::newRow("markup") << "<b>x</b>";
    QTest::newRow("entity") << "&lt; is <";
    QTest::newRow("blanks") << "a  b";
    QTest::newRow("two lines") << "1 < 2\n3 > 2";
}

void TestCanvas::customTextSurvivesAClick()
{
    QFETCH(QString, text);
    Canvas c;
    TitleView palette(TitleView::PaperWaybill);
    // The wiring the editors make.
    QObject::connect(&palette, &TitleView::addChild, &c.scene, &DiagramScene::addTextItem);
    QObject::connect(&palette, qOverload<QString>(&TitleView::customTextChanged), &c.scene, &DiagramScene::customTextChanged);
    QObject::connect(&c.scene, &DiagramScene::itemSelected, &palette, [&palette](QGraphicsItem* item) {
        if (item->isSelected() && item->data(0).toString() == QLatin1String("CUSTOM"))
            palette.customItemSelected(static_cast<DiagramTextItem*>(item)->toPlainText().replace("\n", "<br>"));
    });
    palette.show();
    const QPoint custom = showLabel(palette, labelWithKey(palette, "CUSTOM"));
    testkit::click(&palette, Qt::LeftButton, custom);
    DiagramTextItem* item = c.itemsOf<DiagramTextItem>().constFirst();
    item->setSelected(true);
    auto* box = palette.findChild<TextEdit*>();
    box->setPlainText(text);
    QCOMPARE(item->toPlainText(), text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    QCOMPARE(item->toPlainText(), text);

    const QPointF on = item->pos() + QPointF(5, 5);
    c.press(on);
    c.release(on);
    QCOMPARE(item->toPlainText(), text);
    QCOMPARE(box->toPlainText(), text);  // the palette shows it back unchanged
    QApplication::sendEvent(box, &out);
    c.press({600, 450});  // a press elsewhere clears every highlight
    c.release({600, 450});
    QCOMPARE(item->toPlainText(), text);
}

void TestCanvas::pageBoxHeight()
{
    QWidget host;  // a child widget takes its resize at once
    host.resize(400, 1000);
    TitleView palette(TitleView::PaperWaybill, &host);
    TitleView packing(TitleView::PackingList, &host);
    host.show();
    palette.resize(200, 900);
    packing.resize(200, 900);
    QToolBox* box = toolBoxOf(palette);
    const int top = box->y();
    palette.resize(200, top + 5 + 565);
    QCOMPARE(box->height(), 320);
    palette.resize(200, top + 5 + 300);
    QCOMPARE(box->height(), 300);
    palette.resize(200, top + 5 + 700);
    box->setCurrentIndex(2);
    QCOMPARE(box->height(), 530);
    packing.resize(200, toolBoxOf(packing)->y() + 5 + 700);
    QCOMPARE(toolBoxOf(packing)->height(), 350);
    toolBoxOf(packing)->setCurrentIndex(1);
    QCOMPARE(toolBoxOf(packing)->height(), 560);
}


// --- format --------------------------------------------------------------

namespace {

QByteArray compact(const QJsonArray& items)
{
    return QJsonDocument(items).toJson(QJsonDocument::Compact);
}

// The barcode painter and code maker an editor keeps, at 96 dpi.
struct Codes
{
    BarCode barCode;
    CodeImageMaker maker{&barCode, 96, 96 / 2.54};
};

QString zbar(const QPixmap& picture, int magnify = 1)
{
    QImage flat(picture.size() * magnify, QImage::Format_RGB32);
    flat.fill(Qt::white);  // a transparent ground would read as black
    {
        QPainter painter(&flat);
        painter.drawPixmap(flat.rect(), picture);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath("code.png");
    flat.save(file, "PNG");
    QProcess process;
    process.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    process.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QJsonObject sampleTemplate()
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

void TestCanvas::emptyCanvasWritesNoItems()
{
    DiagramScene scene;
    QCOMPARE(compact(ItemWriter::encItems(&scene)), QByteArray("[]"));
    auto* background = new DiagramPixmapItem;
    background->setData(0, QStringLiteral("backgroundImage"));
    background->setPixmap(filled(10, 10, Qt::gray));
    scene.addItem(background);
    for (const char* name : {"LEFTLINE", "RIGHTLINE", "TOPLINE", "BOTTOMLINE", "HFLOATINGLINE", "VHFLOATINGLINE"}) {
        auto* line = new QGraphicsLineItem(0, 0, 10, 10);
        line->setData(0, QString::fromLatin1(name));
        scene.addItem(line);
    }
    auto* otherRect = new DiagramRectItem;
    scene.addItem(otherRect);  // no "RECTITEM": not a template item
    QCOMPARE(compact(ItemWriter::encItems(&scene)), QByteArray("[]"));
}

void TestCanvas::goldenItems()
{
    DiagramScene scene;
    auto* text = new DiagramTextItem;
    text->setPlainText(QStringLiteral("收货人"));
    text->setData(0, QStringLiteral("CUSTOMERNAME"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setWeight(63);
    font.setItalic(true);
    text->setFont(font);
    text->setDefaultTextColor(Qt::red);
    text->setTextWidth(-1);
    QTextOption option;
    option.setAlignment(Qt::AlignHCenter);
    text->document()->setDefaultTextOption(option);
    text->setPos(10, 20.5);
    text->setZValue(3);
    scene.addItem(text);

    auto* line = new QGraphicsLineItem(10, 20, 110, 20);
    line->setData(0, QStringLiteral("LINEITEM"));
    line->setData(1, QStringLiteral("HDOTTEDLINE"));
    line->setPen(QPen(Qt::black, 2, Qt::DotLine));
    line->setZValue(4);
    scene.addItem(line);
    line->setPos(5, 5);

    auto* rect = new DiagramRectItem;
    rect->setData(0, QStringLiteral("RECTITEM"));
    rect->setRect(-50, -50, 100, 100);
    rect->setPen(QPen(QColor("#123456"), 1.5, Qt::SolidLine));
    rect->setPos(60, 70);
    rect->setZValue(1234567);
    scene.addItem(rect);

    auto* picture = new DiagramPixmapItem;
    picture->setData(0, QStringLiteral(":/images/ap.bmp"));
    picture->setData(1, QStringLiteral("CHECKNUMBER"));
    picture->setPixmap(filled(16, 16, Qt::white));
    picture->setPos(1.25, 2);
    picture->setZValue(2);
    scene.addItem(picture);

    const QByteArray expected =
        "[{\"COLOR\":\"#123456\",\"HEIGHT\":\"100\",\"ITEMTYPE\":\"RectItem\",\"LINEWIDTH\":\"2\",\"NAME\":\"RectItem\","
        "\"TYPE\":\"1\",\"WIDTH\":\"100\",\"X\":\"10\",\"Y\":\"20\",\"Z\":\"1.23457e+06\"},"
        "{\"COLOR\":\"#000000\",\"ITEMTYPE\":\"LineItem\",\"NAME\":\"HDOTTEDLINE\",\"TYPE\":\"3\",\"WIDTH\":\"2\","
        "\"X\":\"15\",\"X1\":\"115\",\"Y\":\"25\",\"Y1\":\"25\",\"Z\":\"4\"},"
        "{\"ALIGN\":\"left\",\"BOLD\":\"false\",\"COLOR\":\"#ff0000\",\"DESC\":\"收货人\",\"FONTSIZE\":\"12\","
        "\"FONTSTYLE\":\"宋体\",\"ITALIC\":\"true\",\"ITEMTYPE\":\"TextItem\",\"NAME\":\"CUSTOMERNAME\","
        "\"UNDERLINE\":\"false\",\"WIDTH\":\"-1\",\"X\":\"10\",\"Y\":\"20.5\",\"Z\":\"3\"},"
        "{\"DESC\":\":/images/ap.bmp\",\"HEIGHT\":\"16\",\"ITEMTYPE\":\"PixmapItem\",\"NAME\":\"CHECKNUMBER\","
        "\"WIDTH\":\"16\",\"X\":\"1.25\",\"Y\":\"2\",\"Z\":\"2\"}]";
    QCOMPARE(QString::fromUtf8(compact(ItemWriter::encItems(&scene))), QString::fromUtf8(expected));

    // Bold is weight 75 exactly; centred both ways is "center", right is "right".
    font.setWeight(75);
    text->setFont(font);
    option.setAlignment(Qt::AlignCenter);
    text->document()->setDefaultTextOption(option);
    QJsonObject entry = ItemWriter::encItem(text);
    QCOMPARE(entry.value("BOLD").toString(), QStringLiteral("true"));
    QCOMPARE(entry.value("ALIGN").toString(), QStringLiteral("center"));
    option.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->document()->setDefaultTextOption(option);
    QCOMPARE(ItemWriter::encItem(text).value("ALIGN").toString(), QStringLiteral("right"));
}

void TestCanvas::writeReadWriteKeepsItems()
{
    TestKit::TestEnv env;
    QVERIFY(filled(30, 20, Qt::red).save(env.path("logo.png"), "PNG"));
    Codes codes;
    Canvas c;
    c.scene.addTextItem(QStringLiteral("收货人-姓名\n第二行"), QStringLiteral("CUSTOMERNAME"));
    c.scene.addTextItem(QStringLiteral("大头笔"), QStringLiteral("SHORTADDRESS"));
    c.scene.addTextItem(QStringLiteral("自定义文本"), QStringLiteral("CUSTOM"));
    DiagramTextItem* custom = c.itemsOf<DiagramTextItem>().last();
    QTextOption centred;
    centred.setAlignment(Qt::AlignCenter);
    custom->document()->setDefaultTextOption(centred);
    custom->setTextWidth(188.98);
    c.scene.setLineColor(QColor("#336699"));
    for (int kind : {3, 6, 7, 0}) {
        c.scene.otherItemInserted(kind);
        c.press({200.0 + kind * 20, 200});
        c.release({200.0 + kind * 20, 200});
    }
    c.scene.otherItemInserted(1);
    c.press({10, 400});
    c.moveTo({90, 420});
    c.release({90, 420});
    c.scene.imageInserted(env.path("logo.png"), QStringLiteral("PICTURE"));
    c.scene.imageInserted(QStringLiteral("https://shop.example.com/店铺"), QStringLiteral("QRCODE"));
    c.scene.imageInserted(QStringLiteral("192530512848627"), QStringLiteral("BARCODE(ORDER)"));
    c.scene.imageInserted(QStringLiteral("731234567890"), QStringLiteral("BARCODE(WAYBILL)"));
    QVERIFY(picturesSettled(c.scene));
    const QJsonArray first = ItemWriter::encItems(&c.scene);
    QCOMPARE(first.size(), 12);

    DiagramScene again;
    ItemReader reader(&again, &codes.maker, 0);
    reader.readItems(first);
    QVERIFY(picturesSettled(again));
    QCOMPARE(reader.maxZ(), 13.0);
    QVERIFY(reader.downloads().isEmpty());
    const QJsonArray second = ItemWriter::encItems(&again);
    for (int i = 0; i < first.size(); ++i)
        QCOMPARE(QString::fromUtf8(QJsonDocument(second.at(i).toObject()).toJson(QJsonDocument::Compact)),
                 QString::fromUtf8(QJsonDocument(first.at(i).toObject()).toJson(QJsonDocument::Compact)));
    QCOMPARE(second, first);
}

void TestCanvas::readingRules()
{
    Codes codes;
    DiagramScene scene;
    const QByteArray json = R"json([
        {"ITEMTYPE":"TextItem","NAME":"SENNAME SELLERPHONE","DESC":"<b>粗</b>  体\n二","X":"5","Y":"6","Z":"7",
         "WIDTH":"-1","FONTSTYLE":"Arial","FONTSIZE":"0","BOLD":"TRUE","ITALIC":"true","UNDERLINE":"true",
         "COLOR":"blue","ALIGN":"center"},
        {"ITEMTYPE":"TextItem","NAME":"CUSTOM","DESC":"c","WIDTH":"188.98","FONTSIZE":"15","ALIGN":"right","Z":2},
        {"ITEMTYPE":"LineItem","NAME":"VSOLIDLINE","X":"1","Y":"2","X1":"1","Y1":"80","Z":"30","WIDTH":"2","COLOR":"#00ff00"},
        {"ITEMTYPE":"RectItem","X":"1","Y":"2","WIDTH":"30","HEIGHT":"40","LINEWIDTH":"3","TYPE":"1","COLOR":"red","Z":"4"},
        {"ITEMTYPE":"PixmapItem","NAME":"QRCODE","DESC":"x","WIDTH":"0","HEIGHT":"50","Z":"1"},
        {"ITEMTYPE":"PixmapItem","NAME":"QRCODE","DESC":"x","WIDTH":"60.7","HEIGHT":"50.2","Z":"1"},
        {"ITEMTYPE":"PixmapItem","NAME":"BARCODE(ORDER)","DESC":"192530512848627","WIDTH":"10","HEIGHT":"10","Z":"1"},
        {"ITEMTYPE":"PixmapItem","NAME":"SOMETHING","DESC":"x","X":"9","Y":"8","Z":"1"},
        {"ITEMTYPE":"TableItem","INDEX":"0"},
        "not an object"
    ])json";
    ItemReader textMode(&scene, &codes.maker, 0);
    const QJsonArray items = QJsonDocument::fromJson(json).array();
    QCOMPARE(textMode.readItem(items.at(8).toObject()), false);
    textMode.readItems(items);
    QCOMPARE(textMode.maxZ(), 31.0);
    QList<DiagramTextItem*> texts;
    QList<DiagramPixmapItem*> pictures;
    QGraphicsLineItem* line = nullptr;
    DiagramRectItem* rect = nullptr;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder)) {
        if (auto* t = dynamic_cast<DiagramTextItem*>(item)) texts << t;
        if (auto* p = dynamic_cast<DiagramPixmapItem*>(item)) pictures << p;
        if (auto* l = qgraphicsitem_cast<QGraphicsLineItem*>(item)) line = l;
        if (auto* r = dynamic_cast<DiagramRectItem*>(item)) rect = r;
    }
    QCOMPARE(scene.items().size(), 8);
    // sorted by stacking: the pictures (z 1) first in array order, then the custom text (2) ...
    DiagramTextItem* field = texts.last();
    QCOMPARE(field->data(0).toString(), QStringLiteral("SENNAME+SELLERPHONE"));
    QCOMPARE(field->toPlainText(), QStringLiteral("粗 体\n二"));  // markup and blank runs read as rich text
    QCOMPARE(field->textWidth(), 150.0);
    QCOMPARE(field->font().family(), QStringLiteral("Arial"));
    QVERIFY(field->font().pixelSize() <= 0);
    QCOMPARE(field->font().weight(), 50);
    QVERIFY(field->font().italic());
    QVERIFY(field->font().underline());
    QCOMPARE(field->defaultTextColor(), QColor(Qt::blue));
    QCOMPARE(field->document()->defaultTextOption().alignment(), Qt::AlignCenter);
    QCOMPARE(field->pos(), QPointF(5, 6));
    DiagramTextItem* custom = texts.first();
    QCOMPARE(custom->zValue(), 0.0);  // a number where text is due reads as empty
    QCOMPARE(custom->textWidth(), 188.98);
    QCOMPARE(custom->font().pixelSize(), 15);
    QCOMPARE(custom->document()->defaultTextOption().alignment(), Qt::AlignRight);
    QCOMPARE(line->line(), QLineF(1, 2, 1, 80));
    QCOMPARE(line->pen().style(), Qt::NoPen);  // no "TYPE": nothing drawn
    QCOMPARE(line->data(1).toString(), QStringLiteral("VSOLIDLINE"));
    QCOMPARE(rect->rect(), QRectF(1, 2, 30, 40));
    QCOMPARE(rect->pen().color(), QColor(Qt::red));
    QCOMPARE(rect->pen().widthF(), 3.0);
    QCOMPARE(pictures.size(), 4);
    QVERIFY(pictures.at(0)->pixmap().isNull());                 // QR of width 0
    QCOMPARE(pictures.at(1)->pixmap().size(), QSize(60, 50));    // whole parts
    QCOMPARE(pictures.at(1)->data(2).toDouble(), 60.7);
    QCOMPARE(pictures.at(2)->pixmap().size(), QSize(236, 45));   // barcodes keep their size
    QVERIFY(pictures.at(3)->pixmap().isNull());
    QCOMPARE(pictures.at(3)->pos(), QPointF(9, 8));

    DiagramScene printing;
    ItemReader printMode(&printing, &codes.maker, 1);
    printMode.readItem(items.at(0).toObject());
    QCOMPARE(static_cast<DiagramTextItem*>(printing.items().constFirst())->font().family(),
             QStringLiteral("Arial Unicode MS"));
}

void TestCanvas::picturesThatLoadFromNoFileAreReported()
{
    TestKit::TestEnv env;
    QDir().mkpath(env.path("source/1"));
    QVERIFY(filled(40, 40, Qt::red).save(env.path("source/1/a.png"), "PNG"));
    QVERIFY(filled(40, 40, Qt::blue).save(env.path("outside.png"), "PNG"));
    Codes codes;
    DiagramScene scene;
    ItemReader reader(&scene, &codes.maker, 0);
    auto picture = [](const QString& name, const QString& desc) {
        return QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", name}, {"DESC", desc}, {"WIDTH", "20.9"}, {"HEIGHT", "10"}};
    };
    reader.readItem(picture("PICTURE", "./source/1/a.png"));
    reader.readItem(picture("CHECKNUMBER", ":/images/ap.bmp"));
    reader.readItem(picture("PICTURE", "http://127.0.0.1:1/pics/a.png"));
    reader.readItem(picture("PICTURE", "./source/../../" + QFileInfo(env.workDir()).fileName() + "/outside.png"));
    reader.readItem(picture("PICTURE", env.path("outside.png")));
    QVERIFY(picturesSettled(scene));
    const QList<QGraphicsItem*> items = scene.items(Qt::AscendingOrder);
    auto* loaded = static_cast<DiagramPixmapItem*>(items.at(0));
    QCOMPARE(loaded->pixmap().size(), QSize(20, 10));
    QCOMPARE(loaded->unscaledPixmap().size(), QSize(20, 10));
    QCOMPARE(loaded->data(0).toString(), QStringLiteral("./source/1/a.png"));
    QCOMPARE(static_cast<DiagramPixmapItem*>(items.at(1))->pixmap().size(), QSize(20, 10));
    const QList<DiagramPixmapItem*> reported = reader.downloads();
    QCOMPARE(reported.size(), 3);  // the web address, and the paths outside the working folder
    QCOMPARE(reported.at(0)->data(0).toString(), QStringLiteral("http://127.0.0.1:1/pics/a.png"));
    for (DiagramPixmapItem* item : reported)
        QVERIFY(item->pixmap().isNull());
}

void TestCanvas::picturesBeyondTheBoundStayEmpty_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QSize>("size");  // the picture made; invalid for none
    const QByteArray qr = R"({"ITEMTYPE":"PixmapItem","NAME":"QRCODE","DESC":"x",)";
    const QByteArray logo = R"({"ITEMTYPE":"PixmapItem","NAME":"PICTURE","DESC":"logo.png",)";
    const QByteArray check = R"({"ITEMTYPE":"PixmapItem","NAME":"CHECKNUMBER","DESC":":/images/ap.bmp",)";
    QTest::newRow("QR 1e20 wide") << qr + R"("WIDTH":"1e20","HEIGHT":"5"})" << QSize();
    QTest::newRow("QR 1e20 high") << qr + R"("WIDTH":"5","HEIGHT":"1e20"})" << QSize();
    QTest::newRow("QR past the bound") << qr + R"("WIDTH":"10001","HEIGHT":"5"})" << QSize();
    QTest::newRow("QR infinite") << qr + R"("WIDTH":"inf","HEIGHT":"5"})" << QSize();
    QTest::newRow("QR at the bound") << qr + R"("WIDTH":"10000","HEIGHT":"5"})" << QSize(10000, 5);
    QTest::newRow("picture 1e20 wide") << logo + R"("WIDTH":"1e20","HEIGHT":"5"})" << QSize();
    QTest::newRow("picture past the bound") << logo + R"("WIDTH":"5","HEIGHT":"20000"})" << QSize();
    QTest::newRow("picture infinite") << logo + R"("WIDTH":"5","HEIGHT":"inf"})" << QSize();
    QTest::newRow("picture unsized") << logo + R"("WIDTH":"0","HEIGHT":"1e20"})" << QSize(4, 4);
    QTest::newRow("check number past the bound") << check + R"("WIDTH":"20000","HEIGHT":"5"})" << QSize();
    QTest::newRow("barcode ignores the size")
        << QByteArray(R"j({"ITEMTYPE":"PixmapItem","NAME":"BARCODE(ORDER)","DESC":"1","WIDTH":"1e20","HEIGHT":"1e20"})j")
        << QSize(55, 45);
}

// A template's sizes are outside input: no picture beyond the bound is made
// or fetched, and the item stays on the canvas, empty.
void TestCanvas::picturesBeyondTheBoundStayEmpty()
{
    QFETCH(QByteArray, entry);
    QFETCH(QSize, size);
    TestKit::TestEnv env;
    QVERIFY(filled(4, 4, Qt::green).save(env.path("logo.png"), "PNG"));
    Codes codes;
    DiagramScene scene;
    ItemReader reader(&scene, &codes.maker, 0);
    QVERIFY(reader.readItem(QJsonDocument::fromJson(entry).object()));
    QCOMPARE(scene.items().size(), 1);
    auto* item = static_cast<DiagramPixmapItem*>(scene.items().constFirst());
    QVERIFY(picturesSettled(scene));
    QCOMPARE(item->pixmap().isNull(), !size.isValid());
    QCOMPARE(item->unscaledPixmap().isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(item->pixmap().size(), size);
    QVERIFY(reader.downloads().isEmpty());
}

void TestCanvas::templateNumbersBounded_data()
{
    // One key of an otherwise plain entry set to the value; what the item
    // then holds. NaN expects what the entry without the key gives.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("expected");
    const double page = ItemReader::kPageSide;
    const double wholePage = std::floor(page);
    const double unset = qQNaN();
    const struct
    {
        const char* kind;
        const char* key;
        const char* value;
        double expected;
    } rows[] = {
        {"TextItem", "X", "inf", 0},
        {"TextItem", "X", "-inf", 0},
        {"TextItem", "X", "nan", 0},
        {"TextItem", "X", "1e999", 0},
        {"TextItem", "X", "1e300", page},
        {"TextItem", "X", "-1e300", -page},
        {"TextItem", "X", "5000", page},
        {"TextItem", "X", "-20", -20},
        {"TextItem", "Y", "INF", 0},
        {"TextItem", "Y", "99999", page},
        {"TextItem", "WIDTH", "inf", unset},
        {"TextItem", "WIDTH", "nan", unset},
        {"TextItem", "WIDTH", "-50", unset},
        {"TextItem", "WIDTH", "1e300", page},
        {"TextItem", "WIDTH", "5000", page},
        {"TextItem", "FONTSIZE", "2147483647", wholePage},
        {"TextItem", "FONTSIZE", "99999", wholePage},
        {"TextItem", "FONTSIZE", "-5", unset},
        {"TextItem", "FONTSIZE", "inf", unset},
        {"TextItem", "FONTSIZE", "nan", unset},
        {"TextItem", "Z", "nan", 0},
        {"TextItem", "Z", "-inf", 0},
        {"LineItem", "X", "inf", 0},
        {"LineItem", "X", "-1e300", -page},
        {"LineItem", "Y", "nan", 0},
        {"LineItem", "X1", "1e300", page},
        {"LineItem", "X1", "5000", page},
        {"LineItem", "Y1", "-inf", 0},
        {"LineItem", "Y1", "-5000", -page},
        {"LineItem", "WIDTH", "inf", 0},
        {"LineItem", "WIDTH", "nan", 0},
        {"LineItem", "WIDTH", "-3", 0},
        {"LineItem", "WIDTH", "1e300", page},
        {"LineItem", "Z", "inf", 0},
        {"RectItem", "X", "inf", 0},
        {"RectItem", "Y", "-1e300", -page},
        {"RectItem", "WIDTH", "inf", 0},
        {"RectItem", "WIDTH", "-inf", 0},
        {"RectItem", "WIDTH", "nan", 0},
        {"RectItem", "WIDTH", "-30", 0},
        {"RectItem", "WIDTH", "1e300", page},
        {"RectItem", "WIDTH", "5000", page},
        {"RectItem", "HEIGHT", "inf", 0},
        {"RectItem", "HEIGHT", "-1", 0},
        {"RectItem", "HEIGHT", "1e300", page},
        {"RectItem", "LINEWIDTH", "inf", 0},
        {"RectItem", "LINEWIDTH", "1e300", page},
        {"PixmapItem", "X", "inf", 0},
        {"PixmapItem", "X", "nan", 0},
        {"PixmapItem", "Y", "1e300", page},
        {"PixmapItem", "Y", "-1e300", -page},
        {"PixmapItem", "Z", "nan", 0},
    };
    for (const auto& row : rows)
        QTest::addRow("%s %s %s", row.kind, row.key, row.value)
            << QString::fromLatin1(row.kind) << QString::fromLatin1(row.key) << QString::fromLatin1(row.value)
            << row.expected;
}

// A template's numbers are outside input: whatever they say, an item lies
// within the page's bound, finite, and its canvas paints.
void TestCanvas::templateNumbersBounded()
{
    QFETCH(QString, kind);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(double, expected);
    QJsonObject entry{{"ITEMTYPE", kind}, {"X", "5"}, {"Y", "6"}, {"Z", "1"}, {"COLOR", "#000000"}, {"TYPE", "1"}};
    if (kind == QLatin1String("TextItem")) {
        entry.insert("NAME", "CUSTOM");
        entry.insert("DESC", QStringLiteral("收件人"));
        entry.insert("FONTSIZE", "12");
    } else if (kind == QLatin1String("LineItem")) {
        entry.insert("X1", "80");
        entry.insert("Y1", "6");
        entry.insert("WIDTH", "2");
    } else if (kind == QLatin1String("RectItem")) {
        entry.insert("WIDTH", "30");
        entry.insert("HEIGHT", "40");
        entry.insert("LINEWIDTH", "2");
    } else {
        entry.insert("NAME", "QRCODE");
        entry.insert("DESC", "x");
        entry.insert("WIDTH", "20");
        entry.insert("HEIGHT", "20");
    }
    // What the item holds for the key.
    const auto held = [&key](QGraphicsItem* item) -> double {
        const bool last = key.endsWith('1');
        if (key == QLatin1String("Z"))
            return item->zValue();
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
            const QPointF end = last ? line->line().p2() : line->line().p1();
            if (key == QLatin1String("WIDTH"))
                return line->pen().widthF();
            return key.startsWith('X') ? end.x() : end.y();
        }
        if (auto* rect = dynamic_cast<DiagramRectItem*>(item)) {
            const QRectF r = rect->rect();
            if (key == QLatin1String("WIDTH"))
                return r.width();
            if (key == QLatin1String("HEIGHT"))
                return r.height();
            if (key == QLatin1String("LINEWIDTH"))
                return rect->pen().widthF();
            return key == QLatin1String("X") ? r.x() : r.y();
        }
        if (auto* text = dynamic_cast<DiagramTextItem*>(item)) {
            if (key == QLatin1String("WIDTH"))
                return text->textWidth();
            if (key == QLatin1String("FONTSIZE"))
                return text->font().pixelSize();
        }
        return key == QLatin1String("X") ? item->pos().x() : item->pos().y();
    };
    Codes codes;
    if (qIsNaN(expected)) {
        DiagramScene plain;
        QJsonObject without = entry;
        without.remove(key);
        ItemReader(&plain, &codes.maker, 0).readItem(without);
        expected = held(plain.items().constFirst());
    }

    DiagramScene scene;
    ItemReader reader(&scene, &codes.maker, 0);
    entry.insert(key, value);
    QVERIFY(reader.readItem(entry));
    QCOMPARE(scene.items().size(), 1);
    QGraphicsItem* item = scene.items().constFirst();
    QCOMPARE(held(item), expected);
    QVERIFY(qIsFinite(reader.maxZ()));
    // The canvas as a view shows it, and its page as printed.
    const QRectF bounds = scene.itemsBoundingRect();
    QVERIFY(qIsFinite(bounds.x()) && qIsFinite(bounds.y()) && qIsFinite(bounds.width()) && qIsFinite(bounds.height()));
    QImage view(64, 64, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    {
        QPainter painter(&view);
        scene.render(&painter, QRectF(view.rect()), bounds);
    }
    QVERIFY(!PagePainter(&scene, QSizeF(378, 680)).image().isNull());
}

// --- codes ---------------------------------------------------------------

void TestCanvas::barcodeSizes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::newRow("0") << "" << 41;
    QTest::newRow("12") << "888888888888" << 199;
    QTest::newRow("13") << "1234567890123" << 210;
    QTest::newRow("15") << "192530512848627" << 236;
    QTest::newRow("16") << "1234567890123456" << 245;
    // Wider than the bound: no picture.
    QTest::newRow("too long") << QString(778, QLatin1Char('1')) << 0;
    QTest::newRow("huge") << QString(1 << 20, QLatin1Char('1')) << 0;
}

void TestCanvas::barcodeSizes()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    Codes codes;
    const QPixmap picture = codes.maker.createCodeImage(text, QStringLiteral("BARCODE(WAYBILL)"), 999, 999);
    QCOMPARE(CodeImageMaker::barcodeWidth(text.size(), 96), width);
    if (width == 0) {
        QVERIFY(picture.isNull());
        return;
    }
    QCOMPARE(picture.size(), QSize(width, 45));
    // Bars above, the bold text line in the bottom 15 pixels, transparent around.
    const QImage image = picture.toImage();
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    if (!text.isEmpty()) {
        int inkInBars = 0;
        for (int x = 0; x < width; ++x)
            inkInBars += qAlpha(image.pixel(x, 15)) > 0;
        QVERIFY(inkInBars > width / 4);
        int inkInText = 0;
        for (int y = 30; y < 45; ++y)
            for (int x = 0; x < width; ++x)
                inkInText += qAlpha(image.pixel(x, y)) > 0;
        QVERIFY(inkInText > 0);
    }
}

void TestCanvas::qrSizes_data()
{
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("h");
    QTest::addColumn<QSize>("size");
    QTest::newRow("truncated") << 80.9 << 80.2 << QSize(80, 80);
    QTest::newRow("not square") << 120.0 << 60.0 << QSize(120, 60);
    QTest::newRow("width 0") << 0.0 << 80.0 << QSize();
    QTest::newRow("below 1") << 80.0 << 0.9 << QSize();
    QTest::newRow("negative") << -5.0 << 80.0 << QSize();
    QTest::newRow("1e20 wide") << 1e20 << 5.0 << QSize();
    QTest::newRow("past the bound") << 5.0 << 10000.5 << QSize();
    QTest::newRow("at the bound") << 10000.0 << 5.0 << QSize(10000, 5);
    QTest::newRow("infinite") << qInf() << 5.0 << QSize();
    QTest::newRow("not a number") << 5.0 << qQNaN() << QSize();
}

void TestCanvas::qrSizes()
{
    QFETCH(double, w);
    QFETCH(double, h);
    QFETCH(QSize, size);
    Codes codes;
    const QPixmap picture = codes.maker.createCodeImage(QStringLiteral("https://example.com/"), QStringLiteral("QRCODE"), w, h);
    QCOMPARE(picture.isNull(), !size.isValid());
    if (size.isValid())
        QCOMPARE(picture.size(), size);
}

void TestCanvas::codesScan_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("side");
    QTest::newRow("sample order number") << "BARCODE(ORDER)" << "192530512848627" << 0;
    QTest::newRow("sample waybill number") << "BARCODE(WAYBILL)" << "888888888888" << 0;
    QTest::newRow("courier sample number") << "BARCODE(WAYBILL)" << "731234567890" << 0;
    QTest::newRow("20-character id") << "BARCODE(ORDER)" << "T2024051712345678AB9" << 0;
    QTest::newRow("QR with Chinese") << "QRCODE" << "https://shop.example.com/店铺?名=优选好货" << 150;
    QTest::newRow("QR at 1.5 cm") << "QRCODE" << "https://shop.example.com/" << 56;
}

void TestCanvas::codesScan()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, side);
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg is not installed");
    Codes codes;
    const QPixmap picture = codes.maker.createCodeImage(text, kind, side, side);
    QCOMPARE(zbar(picture), text);
}

void TestCanvas::sceneCodeItems()
{
    Canvas c;
    c.scene.imageInserted(QStringLiteral("https://shop.example.com/"), QStringLiteral("QRCODE"));
    c.scene.imageInserted(QStringLiteral("192530512848627"), QStringLiteral("BARCODE(ORDER)"));
    const QList<DiagramPixmapItem*> pictures = c.itemsOf<DiagramPixmapItem>();
    QCOMPARE(pictures.size(), 2);
    QCOMPARE(pictures.at(0)->pixmap().size(), QSize(56, 56));  // 1.5 cm at 96 dpi
    QCOMPARE(pictures.at(0)->data(0).toString(), QStringLiteral("https://shop.example.com/"));
    QCOMPARE(pictures.at(1)->pixmap().size(), QSize(236, 45));
    QCOMPARE(pictures.at(1)->data(1).toString(), QStringLiteral("BARCODE(ORDER)"));
    QCOMPARE(pictures.at(0)->codeText(), QStringLiteral("https://shop.example.com/"));
    QCOMPARE(pictures.at(0)->codeKind(), QStringLiteral("QRCODE"));
    QCOMPARE(pictures.at(1)->codeText(), QStringLiteral("192530512848627"));
    QCOMPARE(pictures.at(1)->codeKind(), QStringLiteral("BARCODE(ORDER)"));
    QCOMPARE(pictures.at(1)->pos(), QPointF(50, 50));
    QCOMPARE(c.stack.count(), 2);
}

void TestCanvas::sampleTemplateOnTheCanvas()
{
    const QJsonObject sample = sampleTemplate();
    QCOMPARE(sample.value("TEMPLATEWIDTH").toString(), QStringLiteral("100"));
    QCOMPARE(sample.value("TEMPLATEHEIGHT").toString(), QStringLiteral("180"));
    const QJsonArray items = sample.value("ITEMS").toArray();
    QMap<QString, int> kinds;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        const QString kind = o.value("ITEMTYPE").toString();
        kinds[kind == "PixmapItem" ? o.value("NAME").toString() : kind]++;
    }
    QCOMPARE(kinds.value("TextItem"), 14);
    QVERIFY(kinds.value("LineItem") >= 2);
    QCOMPARE(kinds.value("RectItem"), 1);
    QCOMPARE(kinds.value("CHECKNUMBER"), 1);
    QCOMPARE(kinds.value("BARCODE(WAYBILL)"), 1);
    QCOMPARE(kinds.value("QRCODE"), 1);

    // The view an editor shows: palette beside, rulers behind the view's margins.
    QWidget window;
    window.resize(1000, 860);
    TitleView palette(TitleView::PaperWaybill, &window);
    palette.setGeometry(0, 0, 200, 860);
    DrawingRuler ruler(&window);
    ruler.move(205, 0);
    DiagramScene scene;
    const qreal pxPerMm = 96 / 25.4;
    const QRectF page(0, 0, 100 * pxPerMm, 180 * pxPerMm);
    scene.setSceneRect(page.adjusted(-10, -10, 10, 10));
    scene.setBackgroundBrush(Qt::white);
    GraphicsView view(&scene, &window);
    view.setGeometry(205, 0, 790, 860);
    Codes codes;
    ItemReader reader(&scene, &codes.maker, 0);
    reader.readItems(items);
    QVERIFY(reader.downloads().isEmpty());
    QCOMPARE(scene.items().size(), items.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TestKit::saveScreenshot(&window, QStringLiteral("canvas_print_express"));

    // Every item lies on the page, and the page's codes scan.
    QImage rendered(page.size().toSize(), QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        scene.render(&painter, QRectF(rendered.rect()), page);
    }
    for (QGraphicsItem* item : scene.items())
        QVERIFY2(page.contains(item->sceneBoundingRect().adjusted(1, 1, -1, -1)), qPrintable(item->data(0).toString()));
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg is not installed");
    QString waybill;
    QString qr;
    for (const QJsonValue& v : items) {
        const QJsonObject o = v.toObject();
        if (o.value("NAME").toString() == "BARCODE(WAYBILL)") waybill = o.value("DESC").toString();
        if (o.value("NAME").toString() == "QRCODE") qr = o.value("DESC").toString();
    }
    QStringList found = zbar(QPixmap::fromImage(rendered)).split('\n');
    found.sort();
    QStringList expected{waybill, qr};
    expected.sort();
    QCOMPARE(found, expected);
}

namespace {
QByteArray jpegOf(const QSize& size, bool progressive)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return jpeg;
}
} // namespace

void TestCanvas::benchPictureRoads_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<QByteArray>("bytes");
    // Honest pictures at the caps in the bench run; small ones check the road otherwise.
    const QSize size = qEnvironmentVariableIsSet("TALLOWDESK_BENCH") ? QSize(6000, 6000) : QSize(300, 300);
    for (const char* road : {"canvas download", "seller's file"}) {
        QTest::addRow("%s: PNG", road) << road << TestKit::compactPng(size, 0, true);
        QTest::addRow("%s: JPEG", road) << road << jpegOf(size, false);
        QTest::addRow("%s: progressive JPEG", road) << road << jpegOf(size, true);
    }
}

// The longest turn of the GUI thread (a 1 ms timer's longest gap) while a
// picture arrives on the road until it is on its item: printed, not bounded.
void TestCanvas::benchPictureRoads()
{
    QFETCH(QString, road);
    QFETCH(QByteArray, bytes);
    TestKit::TestEnv env;
    TestKit::FakeService service;
    service.setReply(QStringLiteral("/pics/big.png"), TestKit::ScriptedReply::raw(bytes, "image/png"));
    env.writeFile(QStringLiteral("pictures/big.png"), bytes);
    Canvas c;
    qint64 worstGap = 0;
    TestKit::GuiPauseMeter meter;
    if (road == QLatin1String("canvas download"))
        c.scene.imageInserted(service.baseUrl() + QStringLiteral("/pics/big.png"), QStringLiteral("PICTURE"));
    else
        c.scene.imageInserted(env.path("pictures/big.png"), QStringLiteral("PICTURE"));
    QVERIFY(TestKit::waitFor([&c] { return c.stack.count() == 1; }, TestKit::kWorkWaitMs));
    worstGap = meter.worst();
    qInfo("%s: longest turn of the GUI thread %lld ms", QTest::currentDataTag(), worstGap);
    QVERIFY(!c.itemsOf<DiagramPixmapItem>().first()->pixmap().isNull());
}

void TestCanvas::benchCode128Picture()
{
    Codes codes;
    QPixmap picture;
    QBENCHMARK {
        picture = codes.maker.createCodeImage(QStringLiteral("192530512848627"), QStringLiteral("BARCODE(ORDER)"), 0, 0);
    }
    QCOMPARE(picture.size(), QSize(236, 45));
}

void TestCanvas::benchQrPicture()
{
    Codes codes;
    QPixmap picture;
    QBENCHMARK {
        picture = codes.maker.createCodeImage(QStringLiteral("https://shop.example.com/店铺"), QStringLiteral("QRCODE"), 94, 94);
    }
    QCOMPARE(picture.size(), QSize(94, 94));
}

void TestCanvas::benchReadSampleTemplate()
{
    const QJsonArray items = sampleTemplate().value("ITEMS").toArray();
    Codes codes;
    int made = 0;
    QBENCHMARK {
        DiagramScene scene;
        ItemReader reader(&scene, &codes.maker, 2);
        reader.readItems(items);
        made = scene.items().size();
    }
    QCOMPARE(made, items.size());
}

// --- view and ruler -------------------------------------------------------

void TestCanvas::viewReportsScrollTotals()
{
    DiagramScene scene;
    scene.setSceneRect(0, 0, 3000, 3000);
    GraphicsView view(&scene);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.viewport()->geometry().topLeft(), QPoint(27 + view.frameWidth(), 27 + view.frameWidth()));
    view.horizontalScrollBar()->setValue(0);
    view.verticalScrollBar()->setValue(0);
    QPointF last;
    int reports = 0;
    QObject::connect(&view, &GraphicsView::scrollOffSet, &view, [&](QPointF& p) { last = p; ++reports; });
    view.horizontalScrollBar()->setValue(50);
    QCOMPARE(last, QPointF(-50, 0));
    view.verticalScrollBar()->setValue(20);
    view.horizontalScrollBar()->setValue(30);
    QCOMPARE(last, QPointF(-30, -20));
    QCOMPARE(reports, 3);
}

void TestCanvas::viewSwallowsRightButtonAndRefusesFileDrags()
{
    DiagramScene scene;
    scene.setSceneRect(0, 0, 500, 500);
    GraphicsView view(&scene);
    view.resize(600, 600);
    view.show();
    auto* rect = new DiagramRectItem;
    rect->setRect(0, 0, 100, 100);
    scene.addItem(rect);
    const QPoint on = view.mapFromScene(QPointF(50, 50));
    testkit::sendMouse(view.viewport(), QEvent::MouseButtonPress, on, Qt::RightButton, Qt::RightButton);
    testkit::sendMouse(view.viewport(), QEvent::MouseButtonRelease, on, Qt::RightButton, Qt::NoButton);
    QVERIFY(!rect->isSelected());
    QVERIFY(scene.mouseGrabberItem() == nullptr);
    testkit::click(view.viewport(), Qt::LeftButton, on);
    QVERIFY(rect->isSelected());

    // Drag moves reach the widget that took the drag's entry.
    auto dragMoveAccepted = [&](QMimeData* mime) {
        QDragEnterEvent enter(on, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(on, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        QDragLeaveEvent leave;
        QApplication::sendEvent(view.viewport(), &leave);
        return move.isAccepted();
    };
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.png")});
    QVERIFY(!dragMoveAccepted(&files));
    QMimeData text;
    text.setText(QStringLiteral("x"));
    QVERIFY(dragMoveAccepted(&text));
}

void TestCanvas::rulerTicks_data()
{
    QTest::addColumn<qreal>("offset");
    QTest::addColumn<QList<int>>("lengths");  // top ticks i = 0 .. 10
    QTest::addColumn<bool>("firstTopNumbered");
    // offset 0: millimetre 0 short and bare, 5 half, 10 numbered
    QTest::newRow("no scroll") << 0.0 << QList<int>{4, 2, 2, 2, 2, 4, 2, 2, 2, 2, 6} << false;
    // offset -50 px = 13.2 mm: the first tick is millimetre 13
    QTest::newRow("scrolled 50") << -50.0 << QList<int>{2, 2, 4, 2, 2, 2, 2, 6, 2, 2, 2} << false;
}

void TestCanvas::rulerTicks()
{
    QFETCH(qreal, offset);
    QFETCH(QList<int>, lengths);
    QFETCH(bool, firstTopNumbered);
    DrawingRuler ruler;
    QCOMPARE(ruler.m_pixelPerCmX, 96 / 2.54);
    ruler.m_offsetX = offset;
    QPalette palette = ruler.palette();
    palette.setColor(QPalette::Window, Qt::white);
    ruler.setPalette(palette);
    const QImage image = ruler.grab().toImage();
    auto black = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const qreal mm = 96 / 25.4;
    for (int i = 0; i < lengths.size(); ++i) {
        const int x = 27 + int(i * mm);
        const int length = lengths.at(i);
        QVERIFY2(black(x, 27 - length), qPrintable(QString("tick %1 shorter than %2").arg(i).arg(length)));
        QVERIFY2(!black(x, 27 - length - 1), qPrintable(QString("tick %1 longer than %2").arg(i).arg(length)));
    }
    // Numbers stand above the long ticks only.
    auto inkAbove = [&](int x) {
        for (int y = 0; y < 27 - 7; ++y)
            for (int dx = -4; dx <= 4; ++dx)
                if (black(x + dx, y))
                    return true;
        return false;
    };
    QCOMPARE(inkAbove(27), firstTopNumbered);
    const int numbered = lengths.indexOf(6);
    QVERIFY(inkAbove(27 + int(numbered * mm)));
    // The left ruler's first tick is long and numbered "0".
    QVERIFY(black(27 - 6, 27));
    QVERIFY(!black(27 - 7, 27));
    bool label = false;
    for (int y = 27; y < 27 + 12 && !label; ++y)
        for (int x = 5; x < 27 - 7; ++x)
            label = label || black(x, y);
    QVERIFY(label);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
