// The waybill template editor: window, tools, courier list, saving, loading,
// the picture and QR dialogs and the background upload.
#include "configexpresslist.h"
#include "diagrampixmapitem.h"
#include "diagramrectitem.h"
#include "diagramscene.h"
#include "diagramtextitem.h"
#include "expresslistedit.h"
#include "fakeservice.h"
#include "finders.h"
#include "graphicsview.h"
#include "hostilepictures.h"
#include "modalanswerer.h"
#include "picturework.h"
#include "mouse.h"
#include "testenv.h"
#include "titleview.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QDrag>
#include <QFontComboBox>
#include <QGraphicsLineItem>
#include <QLabel>
#include <QScreen>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QPainter>
#include <QNetworkReply>
#include <QScrollBar>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTextDocument>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace ZORVA::Print;

namespace {

const ExpressListEdit::ModeType kEdit = ExpressListEdit::EditMode;
const ExpressListEdit::ModeType kNew = ExpressListEdit::NewMode;

// The editor's parts, found as the window holds them.
struct Parts
{
    explicit Parts(ExpressListEdit* e)
        : editor(e)
        , scene(e->findChild<DiagramScene*>())
        , view(e->findChild<GraphicsView*>())
        , undo(e->findChild<QUndoStack*>())
        , courier(e->findChild<QComboBox*>(QStringLiteral("courierCombo")))
        , type(e->findChild<QComboBox*>(QStringLiteral("templateTypeCombo")))
        , name(e->findChild<QLineEdit*>(QStringLiteral("templateNameEdit")))
        , width(e->findChild<QLineEdit*>(QStringLiteral("templateWidthEdit")))
        , height(e->findChild<QLineEdit*>(QStringLiteral("templateHeightEdit")))
        , itemWidth(e->findChild<QLineEdit*>(QStringLiteral("itemWidthEdit")))
        , itemHeight(e->findChild<QLineEdit*>(QStringLiteral("itemHeightEdit")))
        , vertical(e->findChild<QLineEdit*>(QStringLiteral("verticalOffsetEdit")))
        , horizontal(e->findChild<QLineEdit*>(QStringLiteral("horizontalOffsetEdit")))
        , background(e->findChild<QLineEdit*>(QStringLiteral("backgroundEdit")))
        , fontBox(e->findChild<QFontComboBox*>())
        , sizeBox(nullptr)
    {
        for (QComboBox* box : e->findChildren<QComboBox*>()) {
            if (box->isEditable() && !qobject_cast<QFontComboBox*>(box))
                sizeBox = box;
        }
    }

    QAction* action(const QString& text) const
    {
        for (QAction* a : editor->findChildren<QAction*>()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }
    QToolButton* toolButton(const QString& tip) const
    {
        for (QToolButton* b : editor->findChildren<QToolButton*>()) {
            if (b->toolTip() == tip)
                return b;
        }
        return nullptr;
    }
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : editor->findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
    QGraphicsLineItem* frame(const QString& name) const
    {
        for (QGraphicsItem* item : scene->items()) {
            if (item->data(0).toString() == name)
                return qgraphicsitem_cast<QGraphicsLineItem*>(item);
        }
        return nullptr;
    }
    // Canvas items that a template writes: neither frame lines nor the background.
    QList<QGraphicsItem*> templateItems() const
    {
        QList<QGraphicsItem*> out;
        for (QGraphicsItem* item : scene->items()) {
            const QString key = item->data(0).toString();
            if (!key.endsWith(QLatin1String("LINE")) && key != QLatin1String("backgroundImage"))
                out << item;
        }
        return out;
    }

    ExpressListEdit* editor;
    DiagramScene* scene;
    GraphicsView* view;
    QUndoStack* undo;
    QComboBox* courier;
    QComboBox* type;
    QLineEdit* name;
    QLineEdit* width;
    QLineEdit* height;
    QLineEdit* itemWidth;
    QLineEdit* itemHeight;
    QLineEdit* vertical;
    QLineEdit* horizontal;
    QLineEdit* background;
    QFontComboBox* fontBox;
    QComboBox* sizeBox;
};

DiagramTextItem* addText(DiagramScene* scene, const QString& key, const QString& text, const QPointF& pos)
{
    auto* item = new DiagramTextItem(nullptr);
    item->setPlainText(text);
    item->setData(0, key);
    if (key == QLatin1String("CUSTOM"))
        item->setCustom(true);
    item->setPos(pos);
    scene->addItem(item);
    return item;
}

QGraphicsLineItem* addLine(DiagramScene* scene, const QLineF& line)
{
    auto* item = new QGraphicsLineItem(line);
    item->setData(0, QStringLiteral("LINEITEM"));
    item->setData(1, QStringLiteral("LINEITEM"));
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    scene->addItem(item);
    return item;
}

DiagramRectItem* addRect(DiagramScene* scene, const QRectF& rect)
{
    auto* item = new DiagramRectItem(nullptr);
    item->setRect(rect);
    item->setData(0, QStringLiteral("RECTITEM"));
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    scene->addItem(item);
    return item;
}

qreal oneDecimal(qreal value)
{
    return qRound(value * 10) / 10.0;
}

QByteArray courierFile(const QByteArray& entries)
{
    return "<ExpNetNumConfig>" + entries + "</ExpNetNumConfig>";
}

QByteArray entry(const QByteArray& id, const QByteArray& number)
{
    return "<ExpNets><ExpNetID>" + id + "</ExpNetID><Number>" + number + "</Number></ExpNets>";
}

QJsonArray couriers(const QList<QPair<QString, QString>>& list)
{
    QJsonArray array;
    for (const auto& c : list)
        array.append(QJsonObject{{QStringLiteral("NET_NAME"), c.first}, {QStringLiteral("NET_ID"), c.second}});
    return array;
}

// The rows of "t_express_template", read beside the library's own gateway.
QList<QVariantMap> templateRows(const QString& databaseFile)
{
    QList<QVariantMap> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editor-test"));
        db.setDatabaseName(databaseFile);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("select template_name, company_name, express_type, default_isnot, "
                                           "jason_info, template_type from t_express_template"),
                            db);
            while (query.next()) {
                QVariantMap row;
                for (int i = 0; i < 6; ++i)
                    row.insert(query.record().fieldName(i), query.value(i));
                rows << row;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("editor-test"));
    return rows;
}

bool runSql(const QString& databaseFile, const QString& statement)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("editor-test"));
        db.setDatabaseName(databaseFile);
        ok = db.open() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("editor-test"));
    return ok;
}

QByteArray png(const QSize& size, const QColor& color, int dotsPerMetre = 3780)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject sampleTemplate()
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonObject templateWith(const QJsonArray& items, const QJsonObject& keys = QJsonObject())
{
    QJsonObject document{{"TEMPLATENAME", "t"}, {"TEMPLATEWIDTH", "100"}, {"TEMPLATEHEIGHT", "180"},
                         {"ITEMS", items}};
    for (auto it = keys.begin(); it != keys.end(); ++it)
        document.insert(it.key(), it.value());
    return document;
}

QJsonObject pictureEntry(const QString& source, const QString& kind = QStringLiteral("PICTURE"))
{
    return QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", kind}, {"DESC", source}, {"X", "10"},
                       {"Y", "20"},                {"Z", "3"},    {"WIDTH", "40"},  {"HEIGHT", "30"}};
}

DiagramPixmapItem* pictureOf(const Parts& p, const QString& source)
{
    for (QGraphicsItem* item : p.scene->items()) {
        if (item->data(0).toString() == source)
            return dynamic_cast<DiagramPixmapItem*>(item);
    }
    return nullptr;
}

// Frees what deleteLater left, as the event loop would.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts its own destruction, to see a load free it.
class CountedRect : public DiagramRectItem
{
public:
    explicit CountedRect(int* gone) : m_gone(gone) { setRect(0, 0, 10, 10); setData(0, QStringLiteral("RECTITEM")); }
    ~CountedRect() override { ++*m_gone; }

private:
    int* m_gone;
};

QDialog* topLevelDialog(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog && dialog->windowTitle() == title && !qobject_cast<ExpressListEdit*>(dialog))
            return dialog;
    }
    return nullptr;
}

QPushButton* buttonOf(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

// Every file below a folder, by its path.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

void setSession(const QString& value)
{
    QJsonArray none;
    ConfigExpressList list(none);
    list.setNetCookie({QNetworkCookie("ZSESSION", value.toUtf8())});
}

// A scanned waybill of 100 x 180 mm at 96 dpi: form lines on a tinted paper.
QByteArray scannedWaybill()
{
    QImage image(378, 680, QImage::Format_RGB32);
    image.fill(QColor(252, 246, 226));
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        QPainter painter(&image);
        painter.setPen(QPen(QColor(200, 60, 60), 2));
        painter.drawRect(6, 6, 366, 668);
        for (int y : {60, 110, 186, 300, 400, 525})
            painter.drawLine(6, y, 372, y);
        painter.drawLine(50, 186, 50, 400);
        QFont font;
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(QColor(200, 60, 60));
        painter.drawText(QRect(250, 10, 120, 20), Qt::AlignRight, QStringLiteral("客户服务热线"));
        painter.drawText(QRect(10, 640, 360, 20), Qt::AlignLeft, QStringLiteral("寄件人签名：            日期："));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestExpressEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // window
    void windowAtStart();
    void downloadedPictureKeepsTheBound_data();
    void downloadedPictureKeepsTheBound();
    void couriersAtStart();
    void hiddenModesStayHidden_data();
    void hiddenModesStayHidden();
    void pressZones_data();
    void pressZones();
    void guideDragWaitsForTheMouse_data();
    void guideDragWaitsForTheMouse();
    void maximiseToggleAndChangeEvents();
    void keysNeverCloseTheWindow();

    // tools
    void fontToolsOnSelection();
    void selectingKeepsEachFont();
    void colourMenusAndOthersCancelled();
    void alignment_data();
    void alignment();
    void lineWidth();
    void deleteThreeUndoThree();
    void undoCommandsOnlyWhileEditing_data();
    void undoCommandsOnlyWhileEditing();
    void paletteChoicesSwitchTheView_data();
    void paletteChoicesSwitchTheView();
    void offsetButtons_data();
    void offsetButtons();
    void templateWidthEmptiedOrZero();
    void typedTemplateSizeBound_data();
    void typedTemplateSizeBound();
    void readoutAndItemSize();
    void customItemSendsItsLines();

    // courier list and courier-number file
    void courierNumberFile_data();
    void courierNumberFile();
    void installedCourierNumbers();
    void courierListReplaced();
    void chosenCourierKept_data();
    void chosenCourierKept();
    void barcodesFromThePalette();

    // saving
    void emptyNameStaysOpen();
    void newTemplateRowHoldsTheSignalText();
    void paymentTypeByCodMark_data();
    void paymentTypeByCodMark();
    void unknownPaymentTypeWrittenBack_data();
    void unknownPaymentTypeWrittenBack();
    void quoteInNameKeptIntact();
    void refusedInsertKeepsEditorOpen();
    void writerTopLevelKeys();

    // loading
    void loadingTwiceLeavesOneSetOfItems();
    void itemsTakenOffAreFreed_data();
    void itemsTakenOffAreFreed();
    void itemsOfUndoCommandsOutliveTheLoad();
    void linesWithoutTypeHaveNoPen();
    void arialByMode_data();
    void arialByMode();
    void picturesFromDiskOrWeb();
    void downloadsDecodedOffTheGuiThread_data();
    void downloadsDecodedOffTheGuiThread();
    void hangingDownloadEndsWithoutPicture();
    void downloadsPastTheCapsShowNoPicture();
    void storedTemplateSizeBound_data();
    void storedTemplateSizeBound();
    void topLevelKeysRead_data();
    void topLevelKeysRead();
    void writeLoadWriteKeepsTheTemplate();
    void backgroundFromTheTemplateFolder();
    void backgroundDownloaded_data();
    void backgroundDownloaded();
    void backgroundForAClosedEditorIsDropped();
    void earlierTemplatesBackgroundIsDropped();
    void noBackground();
    void loadModelInfoTakesCouriersAndTemplate();

    // picture and QR dialogs
    void pictureDialog();
    void refusedPictureIsTold_data();
    void refusedPictureIsTold();
    void qrDialog();
    void paletteKeysSwitchTheDialogs();
    void localPictureThroughTheLink();

    // background upload
    void uploadSendsTheFileWithTheSession();
    void uploadSizeLimit_data();
    void uploadSizeLimit();
    void uploadReplies_data();
    void uploadReplies();
    void nothingToUpload();
    void oneClickOneUpload();
    void refusedPictureNamesWriteNothingOutside_data();
    void refusedPictureNamesWriteNothingOutside();
    void failedUploadLeavesTheNextTemplateItsSize_data();
    void failedUploadLeavesTheNextTemplateItsSize();
    void editorGoneUnderItsUploadMessage();
    void pictureOfHardlyAnyDotsSizesNoTemplate();

    // screenshots on the X server
    void screenshotEditorOverUploadedBackground();
    void screenshotQrDialog();

private:
    TestKit::ModalAnswerer m_answerer;
};

void TestExpressEditor::initTestCase()
{
    qRegisterMetaType<QNetworkReply*>();
}

void TestExpressEditor::cleanup()
{
    // A test that stopped half way leaves no box unanswered for the next one.
    m_answerer.setEnabled(true);
}

// ---------------------------------------------------------------- window

// A picture that arrives for an item whose stored size is past the bound
// leaves that item empty, as the reader does; a sane size scales it.
namespace {
class PictureProbe : public ExpressListEdit
{
public:
    PictureProbe() : ExpressListEdit(kEdit, ExpressListEdit::UserTemplate) {}
    using TemplateEditor::m_scene;
    using TemplateEditor::placeDownloadedPicture;
};
} // namespace

void TestExpressEditor::downloadedPictureKeepsTheBound_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QSize>("shown");  // invalid: no picture
    QTest::newRow("sized") << qreal(20) << qreal(10) << QSize(20, 10);
    QTest::newRow("unsized keeps its own") << qreal(0) << qreal(0) << QSize(4, 3);
    QTest::newRow("1e20 wide") << qreal(1e20) << qreal(5) << QSize();
    QTest::newRow("past the bound") << qreal(5) << qreal(10001) << QSize();
}

void TestExpressEditor::downloadedPictureKeepsTheBound()
{
    QFETCH(qreal, width);
    QFETCH(qreal, height);
    QFETCH(QSize, shown);
    PictureProbe editor;
    const QUrl address(QStringLiteral("http://127.0.0.1:1/logo.png"));
    auto* item = new DiagramPixmapItem;
    item->setData(0, address.toString());
    item->setData(2, width);
    item->setData(3, height);
    editor.m_scene->addItem(item);
    QPixmap picture(4, 3);
    picture.fill(Qt::red);
    editor.placeDownloadedPicture(address, picture);
    QCOMPARE(item->pixmap().isNull(), !shown.isValid());
    if (shown.isValid())
        QCOMPARE(item->pixmap().size(), shown);
}

void TestExpressEditor::windowAtStart()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QCOMPARE(editor.windowTitle(), QStringLiteral("编辑模版"));
    QVERIFY(editor.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!editor.isModal());
    const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
    QCOMPARE(editor.size(), desktop - QSize(200, 200));

    // At 96 dpi: 21 x 14.85 cm.
    QCOMPARE(p.width->text(), QStringLiteral("210"));
    QCOMPARE(p.height->text(), QStringLiteral("148.5"));
    QCOMPARE(oneDecimal(p.frame("RIGHTLINE")->line().x1()), 793.7);
    QCOMPARE(oneDecimal(p.frame("BOTTOMLINE")->line().y1()), 561.3);
    QCOMPARE(p.frame("LEFTLINE")->line(), QLineF(0, 0, 0, p.frame("BOTTOMLINE")->line().y1()));
    QCOMPARE(p.frame("TOPLINE")->pen().color(), QColor(Qt::red));
    QCOMPARE(p.frame("TOPLINE")->zValue(), 65535.0);
    QCOMPARE(p.scene->sceneRect().size().toSize(), QSize(894, 661));

    QCOMPARE(p.sizeBox->currentText(), QStringLiteral("12"));
    QCOMPARE(p.sizeBox->count(), 48);
    QCOMPARE(p.vertical->text(), QStringLiteral("0"));
    QCOMPARE(p.horizontal->text(), QStringLiteral("0"));
    QVERIFY(p.action(QStringLiteral("鼠标"))->isChecked());
    QCOMPARE(p.view->dragMode(), QGraphicsView::RubberBandDrag);
    QCOMPARE(p.type->count(), 3);
    QCOMPARE(p.type->itemText(2), QStringLiteral("在线支付、货到付款"));
    QVERIFY(editor.findChild<QLabel*>() != nullptr);
    bool readout = false;
    for (QLabel* label : editor.findChildren<QLabel*>())
        readout = readout || label->text() == QStringLiteral("Left:0mm  Top:0mm  Width:0mm  Height:0mm");
    QVERIFY(readout);
    QVERIFY(p.templateItems().isEmpty());
}

void TestExpressEditor::couriersAtStart()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    const QStringList names = {"请选择",   "EMS",      "顺丰速运", "宅急送",      "申通快递", "圆通速递",
                               "中通快递", "百世汇通", "韵达快递", "EMS经济快递", "邮政包裹"};
    const QStringList ids = {"", "999", "1001", "1002", "1500", "1501", "1502", "1503", "1504", "1588", "108"};
    QCOMPARE(p.courier->count(), 11);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(p.courier->itemText(i), names.at(i));
        QCOMPARE(p.courier->itemData(i).toString(), ids.at(i));
    }
    QCOMPARE(p.courier->itemData(0).userType(), int(QMetaType::QString));
    QCOMPARE(p.courier->currentIndex(), 0);
}

void TestExpressEditor::hiddenModesStayHidden_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("visible");
    QTest::newRow("edit") << 0 << true;
    QTest::newRow("print") << 1 << false;
    QTest::newRow("render") << 2 << false;
    QTest::newRow("new") << 3 << true;
}

void TestExpressEditor::hiddenModesStayHidden()
{
    QFETCH(int, mode);
    QFETCH(bool, visible);
    QWidget owner;
    auto* editor = new ExpressListEdit(ExpressListEdit::ModeType(mode), ExpressListEdit::UserTemplate, &owner);
    owner.show();
    QVERIFY(!editor->isVisible());
    // The owner shows an editing window itself; a hidden run's window stays hidden.
    if (mode == 0 || mode == 3)
        editor->show();
    QCOMPARE(editor->isVisible(), visible);
}

void TestExpressEditor::pressZones_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("change");  // added to the geometry: x, y, width, height

    const int noCursor = -1;
    QTest::newRow("top edge at y 4") << "top" << int(Qt::SizeVerCursor) << QPoint(7, -10) << QRect(0, -10, 0, 10);
    QTest::newRow("y 5 is neither edge nor title") << "y5" << noCursor << QPoint(7, 10) << QRect();
    QTest::newRow("title at y 6") << "y6" << int(Qt::SizeAllCursor) << QPoint(30, 20) << QRect(30, 20, 0, 0);
    QTest::newRow("title near the left edge") << "title-left" << int(Qt::SizeAllCursor) << QPoint(-15, 12)
                                               << QRect(-15, 12, 0, 0);
    QTest::newRow("title near the right edge") << "title-right" << int(Qt::SizeAllCursor) << QPoint(15, 3)
                                                << QRect(15, 3, 0, 0);
    QTest::newRow("left edge dragged right") << "left" << int(Qt::SizeHorCursor) << QPoint(30, 5)
                                              << QRect(30, 0, -30, 0);
    QTest::newRow("right edge") << "right" << int(Qt::SizeHorCursor) << QPoint(-20, 5) << QRect(0, 0, -20, 0);
    QTest::newRow("bottom edge") << "bottom" << int(Qt::SizeVerCursor) << QPoint(5, -25) << QRect(0, 0, 0, -25);
}

void TestExpressEditor::pressZones()
{
    QFETCH(QString, where);
    QFETCH(int, cursor);
    QFETCH(QPoint, delta);
    QFETCH(QRect, change);

    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.move(60, 40);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const int w = editor.width();
    const int h = editor.height();
    const QMap<QString, QPoint> points = {{"top", {w / 2, 4}},        {"y5", {w / 2, 5}},
                                          {"y6", {w / 2, 6}},         {"title-left", {2, 15}},
                                          {"title-right", {w - 2, 15}}, {"left", {2, h / 2}},
                                          {"right", {w - 2, h / 2}},  {"bottom", {w / 2, h - 9}}};
    const QPoint local = points.value(where);
    const QPoint global(1000, 1000);
    const QRect before = editor.geometry();
    editor.setCursor(Qt::PointingHandCursor);

    testkit::sendMouse(&editor, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(int(editor.cursor().shape()), cursor < 0 ? int(Qt::PointingHandCursor) : cursor);
    testkit::sendMouse(&editor, QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, Qt::LeftButton);
    testkit::sendMouse(&editor, QEvent::MouseButtonRelease, local + delta, global + delta, Qt::LeftButton,
                       Qt::NoButton);
    QCOMPARE(editor.cursor().shape(), Qt::PointingHandCursor);

    const QRect after = editor.geometry();
    QCOMPARE(after.x() - before.x(), change.x());
    QCOMPARE(after.y() - before.y(), change.y());
    QCOMPARE(after.width() - before.width(), change.width());
    QCOMPARE(after.height() - before.height(), change.height());
    if (where == QLatin1String("left"))
        QCOMPARE(after.right(), before.right());
}

void TestExpressEditor::guideDragWaitsForTheMouse_data()
{
    QTest::addColumn<QPoint>("fromView");  // press point relative to the view's corner
    QTest::addColumn<QString>("guide");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("top ruler") << QPoint(120, 20) << "HFLOATINGLINE" << QPoint(102, 0);
    QTest::newRow("left ruler") << QPoint(10, 150) << "VHFLOATINGLINE" << QPoint(0, 123);
    QTest::newRow("inside the canvas") << QPoint(120, 150) << QString() << QPoint();
}

void TestExpressEditor::guideDragWaitsForTheMouse()
{
    QFETCH(QPoint, fromView);
    QFETCH(QString, guide);
    QFETCH(QPoint, hotSpot);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    Parts p(&editor);
    const QPoint local = p.view->pos() + fromView;
    testkit::sendMouse(&editor, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    QDrag* drag = editor.findChild<QDrag*>();
    if (guide.isEmpty()) {
        QVERIFY(!drag);
        return;
    }
    QVERIFY(drag);
    QCOMPARE(drag->mimeData()->text(), QStringLiteral("add floating line"));
    QCOMPARE(drag->mimeData()->objectName(), guide);
    QCOMPARE(drag->hotSpot(), hotSpot);
    QCOMPARE(drag->pixmap().size(), guide == QLatin1String("HFLOATINGLINE") ? QSize(p.view->width(), 4)
                                                                             : QSize(4, p.view->height()));
    // Released where it was pressed: the drag never starts and is gone.
    testkit::sendMouse(&editor, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!editor.findChild<QDrag*>());
}

void TestExpressEditor::maximiseToggleAndChangeEvents()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    Parts p(&editor);
    QPushButton* maximise = nullptr;
    for (QPushButton* b : editor.findChildren<QPushButton*>()) {
        if (b->styleSheet().contains(QLatin1String("window_max.png")))
            maximise = b;
    }
    QVERIFY(maximise);
    maximise->click();
    QVERIFY(editor.isMaximized());
    QVERIFY(maximise->styleSheet().contains(QLatin1String("window_normal.png")));

    // Other change events leave a maximised window maximised.
    editor.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&editor, &activation);
    QVERIFY(editor.isMaximized());

    maximise->click();
    QVERIFY(!editor.isMaximized());
    QVERIFY(maximise->styleSheet().contains(QLatin1String("window_max.png")));
}

void TestExpressEditor::keysNeverCloseTheWindow()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&editor, &press);
        QVERIFY(editor.isVisible());
    }
    // Ctrl+Z is taken by the window while Ctrl is held.
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(&editor, &ctrl);
    QKeyEvent z(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(&editor, &z);
    QVERIFY(z.isAccepted());
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(&editor, &ctrlUp);
    QKeyEvent z2(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    QApplication::sendEvent(&editor, &z2);
    QVERIFY(!z2.isAccepted());
}

// ---------------------------------------------------------------- tools

void TestExpressEditor::fontToolsOnSelection()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    DiagramTextItem* a = addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("收货人"), QPointF(10, 10));
    DiagramTextItem* b = addText(p.scene, QStringLiteral("CUSTOM"), QStringLiteral("自定义"), QPointF(10, 60));
    DiagramTextItem* untouched = addText(p.scene, QStringLiteral("SENDERNAME"), QStringLiteral("x"), QPointF(10, 90));
    const QFont untouchedFont = untouched->font();
    QGraphicsLineItem* line = addLine(p.scene, QLineF(0, 120, 100, 120));
    const QPen linePen = line->pen();
    a->setSelected(true);
    b->setSelected(true);
    line->setSelected(true);

    p.sizeBox->setCurrentIndex(p.sizeBox->findText(QStringLiteral("20")));
    QCOMPARE(a->font().pixelSize(), 20);
    QCOMPARE(b->font().pixelSize(), 20);
    p.action(QStringLiteral("加粗"))->trigger();
    p.action(QStringLiteral("倾斜"))->trigger();
    p.action(QStringLiteral("下划线"))->trigger();
    for (DiagramTextItem* item : {a, b}) {
        QCOMPARE(item->font().weight(), 75);
        QVERIFY(item->font().italic());
        QVERIFY(item->font().underline());
    }
    p.fontBox->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    QCOMPARE(a->font().family(), QStringLiteral("DejaVu Serif"));
    p.action(QStringLiteral("加粗"))->trigger();
    QCOMPARE(b->font().weight(), 50);
    QCOMPARE(b->font().family(), QStringLiteral("DejaVu Serif"));

    QCOMPARE(untouched->font(), untouchedFont);
    QCOMPARE(line->pen(), linePen);

    // Selecting a text item shows its font in the tools and leaves its font as it was.
    QFont own(QStringLiteral("DejaVu Sans"));
    own.setPixelSize(31);
    own.setWeight(75);
    untouched->setFont(own);
    p.scene->clearSelection();
    untouched->setSelected(true);
    emit p.scene->itemSelected(untouched);
    QCOMPARE(p.sizeBox->currentText(), QStringLiteral("31"));
    QVERIFY(p.action(QStringLiteral("加粗"))->isChecked());
    QVERIFY(!p.action(QStringLiteral("倾斜"))->isChecked());
    QCOMPARE(untouched->font(), own);
    QCOMPARE(a->font().pixelSize(), 20);
}

// Selecting items of different fonts, as a rubber band or Ctrl-clicks do, only
// shows a font in the tools: no item takes another's family or weight.
void TestExpressEditor::selectingKeepsEachFont()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    auto relayed = [&p](const QString& key, const QString& family, int weight, const QPointF& pos) {
        DiagramTextItem* item = addText(p.scene, key, key, pos);
        QFont font(family);
        font.setPixelSize(18);
        font.setWeight(weight);
        item->setFont(font);
        QObject::connect(item, &DiagramTextItem::selectedChange, p.scene, &DiagramScene::itemSelected);
        return item;
    };
    DiagramTextItem* bold = relayed(QStringLiteral("RECEIVERNAME"), QStringLiteral("DejaVu Sans"), 75, QPointF(10, 10));
    DiagramTextItem* plain = relayed(QStringLiteral("SENDERNAME"), QStringLiteral("DejaVu Serif"), 50, QPointF(10, 60));
    const QFont boldFont = bold->font();
    const QFont plainFont = plain->font();

    QPainterPath area;
    area.addRect(QRectF(0, 0, 400, 200));
    p.scene->setSelectionArea(area);
    QCOMPARE(p.scene->selectedItems().size(), 2);
    QCOMPARE(bold->font(), boldFont);
    QCOMPARE(plain->font(), plainFont);

    bold->setSelected(false);
    plain->setSelected(false);
    plain->setSelected(true);
    bold->setSelected(true);
    QCOMPARE(bold->font(), boldFont);
    QCOMPARE(plain->font(), plainFont);

    p.scene->clearSelection();
    QCOMPARE(bold->font(), boldFont);
    QCOMPARE(plain->font(), plainFont);
}

void TestExpressEditor::colourMenusAndOthersCancelled()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    DiagramTextItem* text = addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("收货人"), QPointF(10, 10));
    QGraphicsLineItem* line = addLine(p.scene, QLineF(0, 120, 100, 120));
    text->setDefaultTextColor(Qt::green);
    text->setSelected(true);
    line->setSelected(true);

    // Before any colour is chosen the text button hands black on.
    QToolButton* textButton = p.toolButton(QStringLiteral("字体颜色"));
    QToolButton* lineButton = p.toolButton(QStringLiteral("画线颜色"));
    QVERIFY(textButton && lineButton);
    textButton->click();
    QCOMPARE(text->defaultTextColor(), QColor(Qt::black));

    auto entry = [](QToolButton* button, const QString& name) -> QAction* {
        for (QAction* a : button->menu()->actions()) {
            if (a->text() == name)
                return a;
        }
        return nullptr;
    };
    QCOMPARE(textButton->menu()->actions().size(), 6);
    QCOMPARE(textButton->menu()->defaultAction()->text(), QStringLiteral("black"));
    entry(textButton, QStringLiteral("red"))->trigger();
    QCOMPARE(text->defaultTextColor(), QColor(Qt::red));
    entry(lineButton, QStringLiteral("blue"))->trigger();
    QCOMPARE(line->pen().color(), QColor(Qt::blue));

    // "others" cancelled: colours and icons stay, the next click applies the colour before.
    const qint64 textIcon = textButton->icon().cacheKey();
    const qint64 lineIcon = lineButton->icon().cacheKey();
    m_answerer.clear();
    entry(textButton, QStringLiteral("others"))->trigger();
    entry(lineButton, QStringLiteral("others"))->trigger();
    QCOMPARE(m_answerer.count(), 2);
    QCOMPARE(m_answerer.last().title, QStringLiteral("颜色选择"));
    QCOMPARE(textButton->icon().cacheKey(), textIcon);
    QCOMPARE(lineButton->icon().cacheKey(), lineIcon);
    text->setDefaultTextColor(Qt::green);
    line->setPen(QPen(Qt::green));
    textButton->click();
    lineButton->click();
    QCOMPARE(text->defaultTextColor(), QColor(Qt::red));
    QCOMPARE(line->pen().color(), QColor(Qt::blue));
}

void TestExpressEditor::alignment_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << "左对齐" << int(Qt::AlignLeft);
    QTest::newRow("centre") << "居中" << int(Qt::AlignCenter);
    QTest::newRow("right") << "右对齐" << int(Qt::AlignRight);
}

void TestExpressEditor::alignment()
{
    QFETCH(QString, action);
    QFETCH(int, alignment);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    DiagramTextItem* selected = addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("x"), QPointF(0, 0));
    DiagramTextItem* other = addText(p.scene, QStringLiteral("SENDERNAME"), QStringLiteral("y"), QPointF(0, 40));
    QTextOption wrapped = selected->document()->defaultTextOption();
    wrapped.setWrapMode(QTextOption::WrapAnywhere);
    selected->document()->setDefaultTextOption(wrapped);
    const Qt::Alignment otherBefore = other->document()->defaultTextOption().alignment();
    selected->setSelected(true);
    p.action(action)->trigger();
    QCOMPARE(int(selected->document()->defaultTextOption().alignment()), alignment);
    QCOMPARE(selected->document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(other->document()->defaultTextOption().alignment(), otherBefore);
}

void TestExpressEditor::lineWidth()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QSlider* slider = editor.findChild<QSlider*>();
    QCOMPARE(slider->maximum(), 100);
    QGraphicsLineItem* line = addLine(p.scene, QLineF(0, 0, 50, 0));
    DiagramRectItem* rect = addRect(p.scene, QRectF(0, 20, 40, 40));
    DiagramTextItem* field = addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("x"), QPointF(0, 80));
    const QFont fieldFont = field->font();
    const QColor fieldColor = field->defaultTextColor();
    const int lineWidthBefore = line->pen().width();

    // A field item alone: nothing changes.
    field->setSelected(true);
    slider->setValue(7);
    QCOMPARE(field->font(), fieldFont);
    QCOMPARE(field->defaultTextColor(), fieldColor);
    QCOMPARE(line->pen().width(), lineWidthBefore);

    line->setSelected(true);
    rect->setSelected(true);
    slider->setValue(4);
    QCOMPARE(line->pen().width(), 4);
    QCOMPARE(rect->pen().width(), 4);
    QVERIFY(rect->pen().isCosmetic());
    QVERIFY(!line->pen().isCosmetic());
}

void TestExpressEditor::deleteThreeUndoThree()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QList<QGraphicsItem*> items = {addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("x"), QPointF()),
                                   addLine(p.scene, QLineF(0, 50, 80, 50)), addRect(p.scene, QRectF(0, 70, 30, 30))};
    for (QGraphicsItem* item : items)
        item->setSelected(true);
    p.action(QStringLiteral("&删除"))->trigger();
    QCOMPARE(p.undo->count(), 3);
    QVERIFY(p.templateItems().isEmpty());
    for (int undone = 1; undone <= 3; ++undone) {
        p.undo->undo();
        QCOMPARE(p.templateItems().size(), undone);
    }
    for (QGraphicsItem* item : items)
        QCOMPARE(item->scene(), p.scene);
    QVERIFY(!p.undo->canUndo());
}

void TestExpressEditor::undoCommandsOnlyWhileEditing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("commands");
    QTest::newRow("edit") << 0 << 2;
    QTest::newRow("print") << 1 << 0;
    QTest::newRow("render") << 2 << 0;
    QTest::newRow("new") << 3 << 2;
}

void TestExpressEditor::undoCommandsOnlyWhileEditing()
{
    QFETCH(int, mode);
    QFETCH(int, commands);
    ExpressListEdit editor(ExpressListEdit::ModeType(mode), ExpressListEdit::UserTemplate);
    Parts p(&editor);
    DiagramRectItem* added = addRect(p.scene, QRectF(0, 0, 20, 20));
    emit p.scene->addUndoItem(added, QPointF(7, 7));
    DiagramRectItem* moved = addRect(p.scene, QRectF(0, 0, 20, 20));
    moved->setPos(5, 5);
    emit p.scene->itemMoved(moved, QPointF(0, 0));
    emit p.scene->itemMoved(nullptr, QPointF(0, 0));
    emit p.scene->addUndoItem(nullptr, QPointF(0, 0));
    QCOMPARE(p.undo->count(), commands);
    QCOMPARE(added->pos(), commands ? QPointF(7, 7) : QPointF(0, 0));
    if (commands) {
        p.undo->undo();
        QCOMPARE(moved->pos(), QPointF(0, 0));
        p.undo->undo();
        QCOMPARE(added->scene(), nullptr);
        p.undo->redo();
        QCOMPARE(added->scene(), p.scene);
    }
}

void TestExpressEditor::paletteChoicesSwitchTheView_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("pointer");
    QTest::addColumn<int>("sceneMode");
    QTest::newRow("check mark") << 0 << true << int(DiagramScene::InsertCheckMark);
    QTest::newRow("solid free line") << 1 << false << int(DiagramScene::InsertLine);
    QTest::newRow("dotted free line") << 2 << false << int(DiagramScene::InsertLine);
    QTest::newRow("horizontal solid") << 3 << true << int(DiagramScene::InsertHSolidLine);
    QTest::newRow("horizontal dotted") << 4 << true << int(DiagramScene::InsertHDottedLine);
    QTest::newRow("vertical solid") << 5 << true << int(DiagramScene::InsertVSolidLine);
    QTest::newRow("vertical dotted") << 6 << true << int(DiagramScene::InsertVDottedLine);
    QTest::newRow("rectangle") << 7 << true << int(DiagramScene::InsertRect);
    QTest::newRow("table") << 8 << false << int(DiagramScene::InsertTable);
}

void TestExpressEditor::paletteChoicesSwitchTheView()
{
    QFETCH(int, kind);
    QFETCH(bool, pointer);
    QFETCH(int, sceneMode);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    auto* palette = editor.findChild<TitleView*>();
    QAction* pointerAction = p.action(QStringLiteral("鼠标"));
    // A free line first switches the Pointer tool off.
    emit palette->otherItemInserted(1);
    QVERIFY(!pointerAction->isChecked());
    emit palette->otherItemInserted(kind);
    QCOMPARE(pointerAction->isChecked(), pointer);
    QCOMPARE(p.view->dragMode(), pointer ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag);
    QCOMPARE(p.view->viewport()->cursor().shape(), pointer ? Qt::ArrowCursor : Qt::CrossCursor);
    // The scene keeps the insertion mode the palette chose.
    QCOMPARE(int(p.scene->mode()), sceneMode);

    // Only the user's Pointer tool puts the scene back to moving items.
    pointerAction->setChecked(false);
    pointerAction->trigger();
    QCOMPARE(p.scene->mode(), DiagramScene::MoveItem);
    QCOMPARE(p.view->dragMode(), QGraphicsView::RubberBandDrag);
}

void TestExpressEditor::offsetButtons_data()
{
    QTest::addColumn<QString>("field");  // "vertical" or "horizontal"
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    QTest::newRow("up from 0") << "vertical" << "0" << "upoff" << "-1";
    QTest::newRow("up from 1.5") << "vertical" << "1.5" << "upoff" << "-1";
    QTest::newRow("down from text") << "vertical" << "abc" << "downoff" << "1";
    QTest::newRow("left from 3") << "horizontal" << "3" << "leftoff" << "2";
    QTest::newRow("right from -1") << "horizontal" << "-1" << "rightoff" << "0";
}

void TestExpressEditor::offsetButtons()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, after);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QLineEdit* edit = field == QLatin1String("vertical") ? p.vertical : p.horizontal;
    edit->setText(before);
    for (QPushButton* b : editor.findChildren<QPushButton*>()) {
        if (b->styleSheet().contains(button))
            b->click();
    }
    QCOMPARE(edit->text(), after);
}

void TestExpressEditor::templateWidthEmptiedOrZero()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    const QLineF right = p.frame("RIGHTLINE")->line();
    const QRectF sceneRect = p.scene->sceneRect();
    p.width->setText(QString());
    QCOMPARE(p.frame("RIGHTLINE")->line(), right);
    p.width->setText(QStringLiteral("0"));
    QCOMPARE(p.frame("RIGHTLINE")->line(), p.frame("LEFTLINE")->line());
    p.width->setText(QStringLiteral("100"));
    QCOMPARE(oneDecimal(p.frame("TOPLINE")->line().x2()), 378.0);
    p.height->setText(QStringLiteral("50"));
    QCOMPARE(oneDecimal(p.frame("BOTTOMLINE")->line().y1()), 189.0);
    QCOMPARE(p.scene->sceneRect(), sceneRect);
}

void TestExpressEditor::typedTemplateSizeBound_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("keys");      // typed one by one
    QTest::addColumn<QString>("text");      // set at once
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("sideMm");     // where the frame line stands
    QTest::addColumn<bool>("refused");
    QTest::newRow("typed up to the bound") << "width" << "500" << "" << "500" << 500.0 << false;
    QTest::newRow("typed past the bound") << "width" << "5000" << "" << "500" << 500.0 << true;
    QTest::newRow("a fraction past") << "height" << "" << "500.0001" << "180" << 180.0 << true;
    QTest::newRow("pasted metres") << "height" << "" << "3000" << "180" << 180.0 << true;
}

// A size past 500 mm a side is refused with a message: the field goes back to
// the last size taken, and the frame stays.
void TestExpressEditor::typedTemplateSizeBound()
{
    QFETCH(QString, side);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(double, sideMm);
    QFETCH(bool, refused);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.width->setText(QStringLiteral("100"));
    p.height->setText(QStringLiteral("180"));
    m_answerer.clear();
    const bool width = side == QLatin1String("width");
    QLineEdit* field = width ? p.width : p.height;
    if (keys.isEmpty()) {
        field->setText(text);
    } else {
        field->selectAll();
        QTest::keyClicks(field, keys);
    }
    QCOMPARE(field->text(), shown);
    const qreal framed = width ? p.frame("TOPLINE")->line().x2() : p.frame("LEFTLINE")->line().y2();
    QCOMPARE(oneDecimal(framed * 25.4 / 96), sideMm);
    if (refused) {
        QTRY_COMPARE(m_answerer.count(), 1);
        QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
        QVERIFY(m_answerer.last().text.contains(QStringLiteral("模板宽高不能超过500mm！")));
    } else {
        QCoreApplication::processEvents();
        QCOMPARE(m_answerer.count(), 0);
    }
    const QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(written.value(width ? "TEMPLATEWIDTH" : "TEMPLATEHEIGHT").toString(), shown);
}

void TestExpressEditor::readoutAndItemSize()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    const qreal pxPerMm = 96 / 25.4;
    emit p.scene->selectedItemPos(10 * pxPerMm, 20 * pxPerMm, 30.5 * pxPerMm, 4 * pxPerMm);
    bool found = false;
    for (QLabel* label : editor.findChildren<QLabel*>())
        found = found || label->text() == QStringLiteral("Left:10.00mm  Top:20.00mm  Width:30.50mm  Height:4.00mm");
    QVERIFY(found);
    QCOMPARE(p.itemWidth->text(), QStringLiteral("30.50"));
    QCOMPARE(p.itemHeight->text(), QStringLiteral("4.00"));

    // Enter in the item fields resizes the selected rectangle; an empty field does nothing.
    DiagramRectItem* rect = addRect(p.scene, QRectF(0, 0, 10, 10));
    rect->setSelected(true);
    p.itemWidth->setText(QStringLiteral("20"));
    QTest::keyClick(p.itemWidth, Qt::Key_Return);
    QCOMPARE(qRound(rect->rect().width()), qRound(20 * pxPerMm) - 1);
    p.itemHeight->setText(QString());
    QTest::keyClick(p.itemHeight, Qt::Key_Return);
    QCOMPARE(rect->rect().height(), 10.0);
}

void TestExpressEditor::customItemSendsItsLines()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QSignalSpy spy(&editor, &ExpressListEdit::customItemSelected);
    DiagramTextItem* custom = addText(p.scene, QStringLiteral("CUSTOM"), QStringLiteral("第一行\n第二行"), QPointF());
    DiagramTextItem* field = addText(p.scene, QStringLiteral("CUSTOMER"), QStringLiteral("x"), QPointF(0, 50));
    field->setSelected(true);
    emit p.scene->itemSelected(field);
    custom->setSelected(false);
    emit p.scene->itemSelected(custom);
    QCOMPARE(spy.count(), 0);
    custom->setSelected(true);
    emit p.scene->itemSelected(custom);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("第一行<br>第二行"));
}

// ---------------------------------------------------------------- couriers

void TestExpressEditor::courierNumberFile_data()
{
    QTest::addColumn<QByteArray>("file");  // "<missing>" for no file
    QTest::addColumn<QString>("courierId");
    QTest::addColumn<QString>("number");

    const QByteArray two = entry("1502", "731") + entry("1001", "301");
    QTest::newRow("plain") << courierFile(two) << "1001" << "301";
    QTest::newRow("declaration first") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + courierFile(two)
                                       << "1502" << "731";
    QTest::newRow("comment first") << QByteArray("<!-- sample numbers -->\n") + courierFile(two) << "1001" << "301";
    QTest::newRow("other root name") << QByteArray("<Numbers>") + two + "</Numbers>" << "1502" << "731";
    QTest::newRow("first of two wins") << courierFile(entry("1502", "first") + entry("1502", "second")) << "1502"
                                       << "first";
    QTest::newRow("no Number gives empty") << courierFile("<ExpNets><ExpNetID>1502</ExpNetID></ExpNets>") << "1502"
                                           << "";
    QTest::newRow("empty id answers the empty id") << courierFile(two + entry("", "000")) << "" << "000";
    QTest::newRow("missing id answers the empty id")
        << courierFile(two + "<ExpNets><Number>111</Number></ExpNets>") << "" << "111";
    QTest::newRow("no entry for the empty id") << courierFile(two) << "" << "888888888888";
    QTest::newRow("trailing blank does not match") << courierFile(two) << "1502 " << "888888888888";
    QTest::newRow("other children skipped") << courierFile("<Other><ExpNetID>9</ExpNetID><Number>1</Number></Other>")
                                            << "9" << "888888888888";
    QTest::newRow("missing file") << QByteArray("<missing>") << "1502" << "888888888888";
    QTest::newRow("malformed") << QByteArray("<ExpNetNumConfig><ExpNets>") << "1502" << "888888888888";
}

void TestExpressEditor::courierNumberFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, courierId);
    QFETCH(QString, number);
    TestKit::TestEnv env;
    if (file != "<missing>")
        env.writeFile(QStringLiteral("expNetNumConfig.xml"), file);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    QCOMPARE(editor.readExpNetNumConfig(courierId), number);
}

void TestExpressEditor::installedCourierNumbers()
{
    TestKit::TestEnv env;
    QVERIFY(QFile::copy(TestKit::TestEnv::distDir() + QStringLiteral("/expNetNumConfig.xml"),
                        env.path(QStringLiteral("expNetNumConfig.xml"))));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    // Every default courier has a sample number of its own.
    QSet<QString> numbers;
    for (int i = 1; i < p.courier->count(); ++i) {
        const QString number = editor.readExpNetNumConfig(p.courier->itemData(i).toString());
        QVERIFY2(number != QLatin1String("888888888888"), qPrintable(p.courier->itemText(i)));
        numbers << number;
    }
    QCOMPARE(numbers.size(), p.courier->count() - 1);
    QCOMPARE(editor.readExpNetNumConfig(QStringLiteral("1502")), QStringLiteral("731234567890"));
}

void TestExpressEditor::courierListReplaced()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonArray list = couriers({{"顺丰速运", "1001"}, {"中通快递", "1502"}});
    list.append(QStringLiteral("not an object"));
    list.append(QJsonObject());
    list.append(QJsonObject{{QStringLiteral("NET_NAME"), QStringLiteral("德邦")}, {QStringLiteral("NET_ID"), 42}});
    editor.recvUpdateExpressInfo(list);
    QCOMPARE(p.courier->count(), 4);
    QCOMPARE(p.courier->itemText(0), QStringLiteral("请选择"));
    QCOMPARE(p.courier->itemData(0).toString(), QString());
    QCOMPARE(p.courier->itemText(2), QStringLiteral("中通快递"));
    QCOMPARE(p.courier->itemData(2).toString(), QStringLiteral("1502"));
    QCOMPARE(p.courier->itemText(3), QStringLiteral("德邦"));
    QCOMPARE(p.courier->itemData(3).toString(), QString());  // an id that is no text reads empty

    QJsonArray empty;
    editor.recvUpdateExpressInfo(empty);
    QCOMPARE(p.courier->count(), 4);

    // The written template names the chosen courier by the new list's ids.
    p.courier->setCurrentIndex(2);
    QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(written.value("EXPNETNAME").toString(), QStringLiteral("中通快递"));
    QCOMPARE(written.value("EXPNETID").toString(), QStringLiteral("1502"));
}

void TestExpressEditor::chosenCourierKept_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("list holds it") << QStringList{"EMS", "中通快递"} << "中通快递";
    QTest::newRow("list lacks it") << QStringList{"EMS", "圆通速递"} << "请选择";
}

void TestExpressEditor::chosenCourierKept()
{
    QFETCH(QStringList, names);
    QFETCH(QString, chosen);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.courier->setCurrentIndex(p.courier->findText(QStringLiteral("中通快递")));
    QList<QPair<QString, QString>> list;
    for (int i = 0; i < names.size(); ++i)
        list << qMakePair(names.at(i), QString::number(i + 1));
    QJsonArray array = couriers(list);
    editor.recvUpdateExpressInfo(array);
    QCOMPARE(p.courier->currentText(), chosen);
}

void TestExpressEditor::barcodesFromThePalette()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("expNetNumConfig.xml"), courierFile(entry("1502", "731234567890")));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    auto* palette = editor.findChild<TitleView*>();
    QSignalSpy inserted(&editor, &ExpressListEdit::imageInserted);

    // "请选择" asks for the empty courier id: the default number.
    emit palette->printCodeInserted(QStringLiteral("BARCODE(WAYBILL)"));
    p.courier->setCurrentIndex(p.courier->findData(QStringLiteral("1502")));
    emit palette->printCodeInserted(QStringLiteral("BARCODE(WAYBILL)"));
    emit palette->printCodeInserted(QStringLiteral("BARCODE(ORDER)"));
    QCOMPARE(inserted.count(), 3);
    QCOMPARE(inserted.at(0), (QList<QVariant>{"888888888888", "BARCODE(WAYBILL)"}));
    QCOMPARE(inserted.at(1), (QList<QVariant>{"731234567890", "BARCODE(WAYBILL)"}));
    QCOMPARE(inserted.at(2), (QList<QVariant>{"192530512848627", "BARCODE(ORDER)"}));

    // The scene made each item and the editor's command put it on the canvas.
    QCOMPARE(p.undo->count(), 3);
    QCOMPARE(p.scene->mode(), DiagramScene::InsertCode);
    QVERIFY(p.action(QStringLiteral("鼠标"))->isChecked());
    QStringList onCanvas;
    for (QGraphicsItem* item : p.templateItems())
        onCanvas << item->data(0).toString() + QLatin1Char('|') + item->data(1).toString();
    onCanvas.sort();
    QCOMPARE(onCanvas, (QStringList{"192530512848627|BARCODE(ORDER)", "731234567890|BARCODE(WAYBILL)",
                                    "888888888888|BARCODE(WAYBILL)"}));
    // The barcode of a 12-character number at 96 dpi.
    for (QGraphicsItem* item : p.templateItems()) {
        if (item->data(0).toString() == QLatin1String("731234567890"))
            QCOMPARE(static_cast<DiagramPixmapItem*>(item)->pixmap().size(), QSize(199, 45));
    }
    // A press between the bars grabs the code, as on a bar: no rubber band.
    for (QGraphicsItem* item : p.templateItems()) {
        const QImage bars = static_cast<DiagramPixmapItem*>(item)->pixmap().toImage();
        const int row = bars.height() / 2;
        int space = -1;
        for (int x = bars.width() / 4; x < bars.width() && space < 0; ++x) {
            if (qAlpha(bars.pixel(x, row)) == 0)
                space = x;
        }
        QVERIFY2(space >= 0, "the code has clear space between its bars");
        QVERIFY(p.scene->items(item->mapToScene(QPointF(space + 0.5, row + 0.5))).contains(item));
    }
}

// ---------------------------------------------------------------- saving

void TestExpressEditor::emptyNameStaysOpen()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(kNew, ExpressListEdit::UserTemplate);
    QSignalSpy saved(&editor, &ExpressListEdit::notifySaveModel);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    m_answerer.clear();
    Parts(&editor).button(QStringLiteral("保存"))->click();
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QVERIFY(m_answerer.last().text.contains(QStringLiteral("请输入模版名称！")));
    QVERIFY(editor.isVisible());
    QVERIFY(templateRows(env.path(QStringLiteral("DB/user.data"))).isEmpty());
    QCOMPARE(saved.count(), 0);

    // A name of blanks is a name.
    Parts(&editor).name->setText(QStringLiteral("  "));
    Parts(&editor).button(QStringLiteral("保存"))->click();
    QVERIFY(!editor.isVisible());
    QCOMPARE(templateRows(env.path(QStringLiteral("DB/user.data"))).size(), 1);
}

void TestExpressEditor::newTemplateRowHoldsTheSignalText()
{
    TestKit::TestEnv env;
    auto fill = [](ExpressListEdit& editor) {
        Parts p(&editor);
        p.name->setText(QStringLiteral("中通模板"));
        p.courier->setCurrentIndex(p.courier->findText(QStringLiteral("中通快递")));
        p.type->setCurrentIndex(1);
        p.width->setText(QStringLiteral("100"));
        p.height->setText(QStringLiteral("180"));
        p.vertical->setText(QStringLiteral("2"));
        addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("收货人-姓名"), QPointF(12.5, 30))->setZValue(3);
        addLine(p.scene, QLineF(0, 100, 300, 100))->setZValue(2);
    };
    ExpressListEdit editing(kEdit, ExpressListEdit::PublicTemplate);
    fill(editing);
    QSignalSpy saved(&editing, &ExpressListEdit::notifySaveModel);
    editing.show();
    Parts(&editing).action(QStringLiteral("保存"))->trigger();  // Ctrl+P's action
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(1).toInt(), 1);
    QVERIFY(!editing.isVisible());
    const QString signalText = saved.at(0).at(0).toString();
    QCOMPARE(QJsonDocument::fromJson(signalText.toUtf8()).toJson(QJsonDocument::Compact), signalText.toUtf8());
    QVERIFY(templateRows(env.path(QStringLiteral("DB/user.data"))).isEmpty());

    ExpressListEdit creating(kNew, ExpressListEdit::PublicTemplate);
    fill(creating);
    creating.show();
    Parts(&creating).button(QStringLiteral("保存"))->click();
    QVERIFY(!creating.isVisible());
    const QList<QVariantMap> rows = templateRows(env.path(QStringLiteral("DB/user.data")));
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.first();
    QCOMPARE(QString::fromUtf8(QByteArray::fromBase64(row.value("jason_info").toByteArray())), signalText);
    QCOMPARE(row.value("template_name").toString(), QStringLiteral("中通模板"));
    QCOMPARE(row.value("company_name").toString(), QStringLiteral("中通快递"));
    QCOMPARE(row.value("express_type").toString(), QStringLiteral("在线支付"));
    QCOMPARE(row.value("default_isnot").toString(), QStringLiteral("0"));
    QCOMPARE(row.value("template_type").toString(), QStringLiteral("1"));

    // Saving again under the same name adds a second row.
    creating.show();
    Parts(&creating).button(QStringLiteral("保存"))->click();
    QCOMPARE(templateRows(env.path(QStringLiteral("DB/user.data"))).size(), 2);
}

void TestExpressEditor::paymentTypeByCodMark_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    QTest::newRow("0") << 0 << "货到付款";
    QTest::newRow("1") << 1 << "在线支付";
    QTest::newRow("2") << 2 << "在线支付、货到付款";
}

void TestExpressEditor::paymentTypeByCodMark()
{
    QFETCH(int, index);
    QFETCH(QString, stored);
    TestKit::TestEnv env;
    ExpressListEdit editor(kNew, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.name->setText(QStringLiteral("模板"));
    p.type->setCurrentIndex(index);
    editor.saveButtonClicked();
    const QList<QVariantMap> rows = templateRows(env.path(QStringLiteral("DB/user.data")));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("express_type").toString(), stored);
    QCOMPARE(rows.first().value("company_name").toString(), QStringLiteral("请选择"));
    QCOMPARE(rows.first().value("template_type").toString(), QStringLiteral("0"));
    const QJsonObject written =
        QJsonDocument::fromJson(QByteArray::fromBase64(rows.first().value("jason_info").toByteArray())).object();
    QCOMPARE(written.value("CODMARK").toString(), QString::number(index));
    QCOMPARE(written.value("EXPNETID").toString(), QStringLiteral("0"));
}

void TestExpressEditor::unknownPaymentTypeWrittenBack_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<int>("shown");
    QTest::newRow("known") << "2" << 2;
    QTest::newRow("one past") << "3" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("far past") << "99" << -1;
}

// A "CODMARK" the type box does not hold shows no type and goes back out as
// it came in, until a type is chosen.
void TestExpressEditor::unknownPaymentTypeWrittenBack()
{
    QFETCH(QString, mark);
    QFETCH(int, shown);
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document = templateWith({}, QJsonObject{{"CODMARK", mark}});
    editor.decJsonObject(document);
    QCOMPARE(p.type->currentIndex(), shown);
    QCOMPARE(QJsonDocument::fromJson(editor.encJsonObject()).object().value("CODMARK").toString(), mark);
    p.type->setCurrentIndex(1);
    QCOMPARE(QJsonDocument::fromJson(editor.encJsonObject()).object().value("CODMARK").toString(),
             QStringLiteral("1"));
    // A known mark read later is no longer overridden.
    QJsonObject known = templateWith({}, QJsonObject{{"CODMARK", "0"}});
    editor.decJsonObject(known);
    QCOMPARE(QJsonDocument::fromJson(editor.encJsonObject()).object().value("CODMARK").toString(),
             QStringLiteral("0"));
}

void TestExpressEditor::quoteInNameKeptIntact()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(kNew, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    const QString name = QStringLiteral("O'Brien's 模板'); drop table t_express_template; --");
    p.name->setText(name);
    QJsonArray list = couriers({{"Mc'Courier", "7"}});
    editor.recvUpdateExpressInfo(list);
    p.courier->setCurrentIndex(1);
    editor.saveButtonClicked();
    const QList<QVariantMap> rows = templateRows(env.path(QStringLiteral("DB/user.data")));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("template_name").toString(), name);
    QCOMPARE(rows.first().value("company_name").toString(), QStringLiteral("Mc'Courier"));
}

void TestExpressEditor::refusedInsertKeepsEditorOpen()
{
    TestKit::TestEnv env;
    const QString database = env.path(QStringLiteral("DB/user.data"));
    // A database that takes no new template.
    QVERIFY(runSql(database, QStringLiteral("create trigger refuse before insert on t_express_template "
                                            "begin select raise(abort, 'attempt to write a readonly database'); end")));
    ExpressListEdit editor(kNew, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.name->setText(QStringLiteral("模板"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    m_answerer.clear();
    p.button(QStringLiteral("保存"))->click();
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QVERIFY(m_answerer.last().text.contains(QStringLiteral("模板保存失败！")));
    QVERIFY(editor.isVisible());
    QCOMPARE(p.name->text(), QStringLiteral("模板"));
    QVERIFY(templateRows(database).isEmpty());
}

void TestExpressEditor::writerTopLevelKeys()
{
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.width->setText(QStringLiteral("76.5"));
    p.height->setText(QString());
    p.horizontal->setText(QStringLiteral("-3"));
    const QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    const QStringList keys = {"CODMARK",   "EXPNETID",      "EXPNETNAME",     "ID",         "IMAGENAME",
                              "IMAGEPATH", "ITEMS",         "LEFTOFFSET",     "TEMPLATEHEIGHT", "TEMPLATENAME",
                              "TEMPLATEWIDTH", "TIMEFORMSET", "UPOFFSET"};
    QCOMPARE(written.keys(), keys);
    QCOMPARE(written.value("TEMPLATEWIDTH").toString(), QStringLiteral("76.5"));
    QCOMPARE(written.value("TEMPLATEHEIGHT").toString(), QString());
    QCOMPARE(written.value("LEFTOFFSET").toString(), QStringLiteral("-3"));
    QCOMPARE(written.value("EXPNETNAME").toString(), QStringLiteral("请选择"));
    QCOMPARE(written.value("EXPNETID").toString(), QStringLiteral("0"));
    QCOMPARE(written.value("TIMEFORMSET").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QCOMPARE(written.value("ITEMS").toArray().size(), 0);
    for (const QString& key : keys) {
        if (key != QLatin1String("ITEMS"))
            QVERIFY2(written.value(key).isString(), qPrintable(key));
    }
}

// ---------------------------------------------------------------- loading

void TestExpressEditor::loadingTwiceLeavesOneSetOfItems()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    auto* guide = new QGraphicsLineItem(0, 50, 300, 50);
    guide->setData(0, QStringLiteral("HFLOATINGLINE"));
    guide->hide();
    p.scene->addItem(guide);
    QJsonObject sample = sampleTemplate();
    const int count = sample.value("ITEMS").toArray().size();
    editor.decJsonObject(sample);
    editor.decJsonObject(sample);
    settle();
    QCOMPARE(p.templateItems().size(), count);
    QVERIFY(guide->isVisible());
    QCOMPARE(guide->scene(), p.scene);
    for (const char* frame : {"LEFTLINE", "RIGHTLINE", "TOPLINE", "BOTTOMLINE"})
        QVERIFY(p.frame(QString::fromLatin1(frame)));
    QCOMPARE(p.scene->items().size(), count + 1 + 4);
    // 100 x 180 mm.
    QCOMPARE(oneDecimal(p.frame("RIGHTLINE")->line().x1()), 378.0);
    QCOMPARE(oneDecimal(p.frame("BOTTOMLINE")->line().y1()), 680.3);
    QCOMPARE(p.view->horizontalScrollBar()->value(), 0);
    QCOMPARE(p.view->verticalScrollBar()->value(), 0);

    // A new item is stacked above every loaded one.
    qreal top = 0;
    for (QGraphicsItem* item : p.templateItems())
        top = qMax(top, item->zValue());
    emit editor.findChild<TitleView*>()->addChild(QStringLiteral("收货人-姓名"), QStringLiteral("RECEIVERNAME"));
    QCOMPARE(p.templateItems().size(), count + 1);
    qreal newest = 0;
    for (QGraphicsItem* item : p.templateItems()) {
        if (item->data(0).toString() == QLatin1String("RECEIVERNAME") && item->zValue() > newest)
            newest = item->zValue();
    }
    QVERIFY(newest > top);
}

void TestExpressEditor::itemsTakenOffAreFreed_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode < 4; ++mode)
        QTest::newRow(qPrintable(QStringLiteral("mode %1").arg(mode))) << mode;
}

void TestExpressEditor::itemsTakenOffAreFreed()
{
    QFETCH(int, mode);
    TestKit::TestEnv env;
    ExpressListEdit editor(ExpressListEdit::ModeType(mode), ExpressListEdit::UserTemplate);
    Parts p(&editor);
    int gone = 0;
    p.scene->addItem(new CountedRect(&gone));
    QPointer<DiagramTextItem> text = addText(p.scene, QStringLiteral("RECEIVERNAME"), QStringLiteral("x"), QPointF());
    QJsonObject sample = sampleTemplate();
    editor.decJsonObject(sample);
    settle();
    QCOMPARE(gone, 1);
    QVERIFY(text.isNull());
}

void TestExpressEditor::itemsOfUndoCommandsOutliveTheLoad()
{
    TestKit::TestEnv env;
    auto editor = std::make_unique<ExpressListEdit>(kEdit, ExpressListEdit::UserTemplate);
    Parts p(editor.get());
    int gone = 0;
    auto* moved = new CountedRect(&gone);
    p.scene->addItem(moved);
    moved->setPos(5, 5);
    emit p.scene->itemMoved(moved, QPointF(0, 0));
    QJsonObject sample = sampleTemplate();
    editor->decJsonObject(sample);
    settle();
    QCOMPARE(gone, 0);
    QCOMPARE(moved->scene(), nullptr);
    p.undo->undo();  // the command still reaches its item
    QCOMPARE(moved->pos(), QPointF(0, 0));
    p.undo->clear();
    QCOMPARE(gone, 1);
}

void TestExpressEditor::linesWithoutTypeHaveNoPen()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document = templateWith(
        {QJsonObject{{"ITEMTYPE", "LineItem"}, {"NAME", "HSOLIDLINE"}, {"X", "0"}, {"Y", "10"}, {"X1", "100"},
                     {"Y1", "10"}, {"Z", "1"}, {"WIDTH", "2"}, {"COLOR", "#ff0000"}},
         QJsonObject{{"ITEMTYPE", "RectItem"}, {"X", "0"}, {"Y", "20"}, {"WIDTH", "30"}, {"HEIGHT", "30"},
                     {"Z", "2"}, {"LINEWIDTH", "1"}, {"COLOR", "#000000"}},
         QJsonObject{{"ITEMTYPE", "LineItem"}, {"NAME", "HDOTTEDLINE"}, {"X", "0"}, {"Y", "60"}, {"X1", "100"},
                     {"Y1", "60"}, {"Z", "3"}, {"WIDTH", "1"}, {"COLOR", "#000000"}, {"TYPE", "3"}},
         QJsonObject{{"ITEMTYPE", "EllipseItem"}}});
    editor.decJsonObject(document);
    QCOMPARE(p.templateItems().size(), 3);
    for (QGraphicsItem* item : p.templateItems()) {
        const Qt::PenStyle style = item->type() == QGraphicsLineItem::Type
                                       ? static_cast<QGraphicsLineItem*>(item)->pen().style()
                                       : static_cast<QGraphicsRectItem*>(item)->pen().style();
        QCOMPARE(style, item->data(1).toString() == QLatin1String("HDOTTEDLINE") ? Qt::DotLine : Qt::NoPen);
    }
}

void TestExpressEditor::arialByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("family");
    QTest::newRow("edit") << 0 << "Arial";
    QTest::newRow("print") << 1 << "Arial Unicode MS";
    QTest::newRow("render") << 2 << "Arial";
    QTest::newRow("new") << 3 << "Arial";
}

void TestExpressEditor::arialByMode()
{
    QFETCH(int, mode);
    QFETCH(QString, family);
    TestKit::TestEnv env;
    ExpressListEdit editor(ExpressListEdit::ModeType(mode), ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document = templateWith({QJsonObject{{"ITEMTYPE", "TextItem"}, {"NAME", "RECEIVER NAME"},
                                                     {"DESC", "收货人"}, {"FONTSTYLE", "Arial"}, {"FONTSIZE", "14"},
                                                     {"WIDTH", "188.98"}}});
    editor.decJsonObject(document);
    // A rendering editor reads a template's items in slices from the event loop.
    QTRY_COMPARE(p.templateItems().size(), 1);
    auto* text = static_cast<DiagramTextItem*>(p.templateItems().first());
    QCOMPARE(text->font().family(), family);
    QCOMPARE(text->font().pixelSize(), 14);
    QCOMPARE(text->data(0).toString(), QStringLiteral("RECEIVER+NAME"));
    QCOMPARE(text->textWidth(), 188.98);
    if (mode == 1 || mode == 2)
        QVERIFY(!editor.isVisible());
}

void TestExpressEditor::picturesFromDiskOrWeb()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("pics/logo.png"), png(QSize(8, 6), Qt::red));
    service.setReply(QStringLiteral("/pics/web.png"), TestKit::ScriptedReply::raw(png(QSize(5, 5), Qt::blue), "image/png"));
    const QString web = service.url(QStringLiteral("/pics/web.png")).toString();
    const QString outside = QStringLiteral("file://") + env.path(QStringLiteral("pics/logo.png"));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document = templateWith({pictureEntry(QStringLiteral("./pics/logo.png")), pictureEntry(web),
                                         pictureEntry(outside), pictureEntry(QStringLiteral("qrc:/images/ap.bmp")),
                                         pictureEntry(QStringLiteral("../outside.png"))});
    editor.decJsonObject(document);

    // From the working folder, decoded off the GUI thread, scaled to the stored size.
    QTRY_COMPARE(pictureOf(p, QStringLiteral("./pics/logo.png"))->pixmap().size(), QSize(40, 30));
    QCOMPARE(pictureOf(p, QStringLiteral("./pics/logo.png"))->pixmap().toImage().pixelColor(20, 15), QColor(Qt::red));
    // From the web when the reply comes.
    QVERIFY(pictureOf(p, web)->pixmap().isNull());
    QTRY_VERIFY(!pictureOf(p, web)->pixmap().isNull());
    QCOMPARE(pictureOf(p, web)->pixmap().size(), QSize(40, 30));
    QCOMPARE(pictureOf(p, web)->unscaledPixmap().size(), QSize(40, 30));
    // Files, resources and paths outside are neither read nor fetched.
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(), 1);
    QCOMPARE(service.last().path, QStringLiteral("/pics/web.png"));
    QVERIFY(service.last().cookies.isEmpty());
    for (const QString& refused : {outside, QStringLiteral("qrc:/images/ap.bmp"), QStringLiteral("../outside.png")}) {
        QVERIFY(pictureOf(p, refused));
        QVERIFY(pictureOf(p, refused)->pixmap().isNull());
    }
}

void TestExpressEditor::downloadsDecodedOffTheGuiThread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("source");  // the item's name
    QTest::addColumn<QSize>("shown");
    QTest::newRow("template picture") << "picture" << "" << QSize(40, 30);
    QTest::newRow("background") << "background" << "backgroundImage" << QSize(377, 680);
}

// The editor's downloads are decoded (and the background copied) on a
// picture thread; the picture still reaches its item.
void TestExpressEditor::downloadsDecodedOffTheGuiThread()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    QFETCH(QSize, shown);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    service.setReply(QStringLiteral("/pics/web.png"), TestKit::ScriptedReply::raw(png(QSize(80, 60), Qt::blue), "image/png"));
    const QString web = service.url(QStringLiteral("/pics/web.png")).toString();
    if (source.isEmpty())
        source = web;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document = kind == QLatin1String("picture")
                               ? templateWith({pictureEntry(web)})
                               : templateWith({}, QJsonObject{{"IMAGENAME", "web.png"}, {"IMAGEPATH", "pics/web.png"}});
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    editor.decJsonObject(document);
    QTRY_VERIFY(pictureOf(p, source) && !pictureOf(p, source)->pixmap().isNull());
    const QImage picture = pictureOf(p, source)->pixmap().toImage();
    QCOMPARE(picture.size(), shown);
    QCOMPARE(picture.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    QCOMPARE(service.count(), 1);
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
}

void TestExpressEditor::hangingDownloadEndsWithoutPicture()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    service.setReply(QStringLiteral("/pics/slow.png"), TestKit::ScriptedReply::timedOut());
    const QString slow = service.url(QStringLiteral("/pics/slow.png")).toString();
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    auto* manager = editor.findChild<QNetworkAccessManager*>(QStringLiteral("downloadManager"));
    QSignalSpy finished(manager, &QNetworkAccessManager::finished);
    QJsonObject document = templateWith({pictureEntry(slow)});
    editor.decJsonObject(document);
    QVERIFY(finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QVERIFY(pictureOf(p, slow)->pixmap().isNull());
}

// A picture of one bit per pixel: few bytes for many pixels.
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

// A template picture or background whose download passes the byte cap or
// decodes past the picture caps stays away; the background is not kept.
void TestExpressEditor::downloadsPastTheCapsShowNoPicture()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    const QByteArray small = png(QSize(5, 5), Qt::blue);
    service.setReply(QStringLiteral("/pics/wide.png"), TestKit::ScriptedReply::raw(monoPng(10001, 1), "image/png"));
    service.setReply(QStringLiteral("/pics/heavy.png"),
                     TestKit::ScriptedReply::raw(small + QByteArray(10 * 1024 * 1024, '\0'), "image/png"));
    service.setReply(QStringLiteral("/up/scan.png"), TestKit::ScriptedReply::raw(monoPng(6100, 6000), "image/png"));
    const QString wide = service.url(QStringLiteral("/pics/wide.png")).toString();
    const QString heavy = service.url(QStringLiteral("/pics/heavy.png")).toString();
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    auto* manager = editor.findChild<QNetworkAccessManager*>(QStringLiteral("downloadManager"));
    QSignalSpy finished(manager, &QNetworkAccessManager::finished);
    QJsonObject document = templateWith({pictureEntry(wide), pictureEntry(heavy)},
                                        QJsonObject{{"IMAGENAME", "scan.png"}, {"IMAGEPATH", "up/scan.png"}});
    editor.decJsonObject(document);
    QVERIFY(TestKit::waitFor([&finished] { return finished.count() == 3; }, TestKit::kWorkWaitMs));
    QVERIFY(TestKit::waitFor([] { return ZORVA::Print::pictureWorksRunningForTesting() == 0; }, TestKit::kWorkWaitMs));
    QVERIFY(pictureOf(p, wide)->pixmap().isNull());
    QVERIFY(pictureOf(p, heavy)->pixmap().isNull());
    QVERIFY(!pictureOf(p, QStringLiteral("backgroundImage")));
    QVERIFY(!QFile::exists(env.roamingDir() + QStringLiteral("/template/scan.png")));
}

void TestExpressEditor::storedTemplateSizeBound_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<QString>("shownHeight");
    QTest::addColumn<int>("boxes");
    QTest::newRow("within") << "500" << "120" << "500" << "120" << 0;
    QTest::newRow("both past: one message") << "3000" << "3000" << "210" << "148.5" << 1;
    QTest::newRow("height past") << "120" << "900" << "120" << "148.5" << 1;
    QTest::newRow("not a number") << "inf" << "80" << "210" << "80" << 1;
}

// A stored size past the bound bypasses no check: the editor refuses it as
// a typed one, once for the template, and keeps the size it had.
void TestExpressEditor::storedTemplateSizeBound()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, shownWidth);
    QFETCH(QString, shownHeight);
    QFETCH(int, boxes);
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    m_answerer.clear();
    QJsonObject document = templateWith({}, QJsonObject{{"TEMPLATEWIDTH", width}, {"TEMPLATEHEIGHT", height}});
    editor.decJsonObject(document);
    QCOMPARE(p.width->text(), shownWidth);
    QCOMPARE(p.height->text(), shownHeight);
    QCOMPARE(oneDecimal(p.frame("BOTTOMLINE")->line().x2() * 25.4 / 96), shownWidth.toDouble());
    QCOMPARE(oneDecimal(p.frame("RIGHTLINE")->line().y2() * 25.4 / 96), oneDecimal(shownHeight.toDouble()));
    if (boxes > 0)
        QTRY_COMPARE(m_answerer.count(), boxes);
    QCoreApplication::processEvents();
    QCOMPARE(m_answerer.count(), boxes);
    if (boxes > 0)
        QVERIFY(m_answerer.last().text.contains(QStringLiteral("模板宽高不能超过500mm！")));
}

void TestExpressEditor::topLevelKeysRead_data()
{
    QTest::addColumn<QJsonObject>("keys");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("up");
    QTest::addColumn<int>("codMark");
    QTest::addColumn<QString>("courier");
    QTest::newRow("whole offsets") << QJsonObject{{"LEFTOFFSET", "7"}, {"UPOFFSET", "-3"}, {"CODMARK", "2"},
                                                  {"EXPNETNAME", "中通快递"}}
                                   << "7" << "-3" << 2 << "中通快递";
    QTest::newRow("decimal offset reads 0") << QJsonObject{{"LEFTOFFSET", "2.5"}, {"UPOFFSET", "x"}, {"CODMARK", "1"}}
                                            << "0" << "0" << 1 << "顺丰速运";
    QTest::newRow("numbers are no texts") << QJsonObject{{"LEFTOFFSET", 4}, {"CODMARK", 2}, {"EXPNETNAME", "德邦"}}
                                          << "0" << "0" << 0 << "顺丰速运";
    QTest::newRow("missing") << QJsonObject() << "0" << "0" << 0 << "顺丰速运";
}

void TestExpressEditor::topLevelKeysRead()
{
    QFETCH(QJsonObject, keys);
    QFETCH(QString, left);
    QFETCH(QString, up);
    QFETCH(int, codMark);
    QFETCH(QString, courier);
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.courier->setCurrentIndex(p.courier->findText(QStringLiteral("顺丰速运")));
    p.type->setCurrentIndex(1);
    QJsonObject document = templateWith({}, keys);
    editor.decJsonObject(document);
    QCOMPARE(p.horizontal->text(), left);
    QCOMPARE(p.vertical->text(), up);
    QCOMPARE(p.type->currentIndex(), codMark);
    QCOMPARE(p.courier->currentText(), courier);
    QCOMPARE(p.name->text(), QStringLiteral("t"));
    QCOMPARE(p.width->text(), QStringLiteral("100"));
}

void TestExpressEditor::writeLoadWriteKeepsTheTemplate()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    QJsonObject sample = sampleTemplate();
    sample.insert(QStringLiteral("ID"), QStringLiteral("pub-7"));
    sample.insert(QStringLiteral("TIMEFORMSET"), QStringLiteral("yyyy/MM/dd"));
    editor.decJsonObject(sample);
    const QByteArray first = editor.encJsonObject();
    QJsonObject written = QJsonDocument::fromJson(first).object();
    for (const char* key : {"ID", "TEMPLATENAME", "EXPNETNAME", "EXPNETID", "CODMARK", "TEMPLATEWIDTH",
                            "TEMPLATEHEIGHT", "LEFTOFFSET", "UPOFFSET", "TIMEFORMSET", "IMAGENAME", "IMAGEPATH"})
        QCOMPARE(written.value(QLatin1String(key)), sample.value(QLatin1String(key)));
    QCOMPARE(written.value("ITEMS").toArray().size(), sample.value("ITEMS").toArray().size());
    editor.decJsonObject(written);
    QCOMPARE(editor.encJsonObject(), first);
}

void TestExpressEditor::backgroundFromTheTemplateFolder()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("home/AppData/Roaming/Zorva/template/scans/zto.png"),
                  png(QSize(100, 60), Qt::yellow));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document = templateWith({}, QJsonObject{{"IMAGENAME", "scans\\zto.png"}, {"IMAGEPATH", "up\\zto.png"}});
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    editor.decJsonObject(document);
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
    DiagramPixmapItem* background = pictureOf(p, QStringLiteral("backgroundImage"));
    QVERIFY(background->isVisible());
    QCOMPARE(background->zValue(), 0.0);
    QCOMPARE(background->pixmap().size(), QSize(377, 680));  // the template's 100 x 180 mm
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(), 0);
    // Written back as it was read.
    const QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(written.value("IMAGENAME").toString(), QStringLiteral("scans\\zto.png"));
    QCOMPARE(written.value("IMAGEPATH").toString(), QStringLiteral("up\\zto.png"));

    // Another template without a background leaves none on the canvas.
    QJsonObject plain = templateWith({});
    editor.decJsonObject(plain);
    QVERIFY(!pictureOf(p, QStringLiteral("backgroundImage")));
}

void TestExpressEditor::backgroundDownloaded_data()
{
    QTest::addColumn<QString>("imageName");
    QTest::newRow("plain name") << "zto.png";
    QTest::newRow("as the public-template picker stores it") << "/zto.png";
}

void TestExpressEditor::backgroundDownloaded()
{
    QFETCH(QString, imageName);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl() + QStringLiteral("/"));
    service.setReply(QStringLiteral("/upload/2024/zto.png"),
                     TestKit::ScriptedReply::raw(png(QSize(800, 400), Qt::green, 3780), "image/png"));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject document =
        templateWith({}, QJsonObject{{"IMAGENAME", imageName}, {"IMAGEPATH", "\\upload\\2024\\zto.png"}});
    editor.decJsonObject(document);
    QVERIFY(service.waitForRequests(1));
    QCOMPARE(service.last().path, QStringLiteral("/upload/2024/zto.png"));
    QVERIFY(service.last().cookies.isEmpty());
    const QString file = env.roamingDir() + QStringLiteral("/template/zto.png");
    // Named in the field once the copy is whole.
    QTRY_COMPARE(p.background->text(), file);
    QCOMPARE(QImage(file).size(), QSize(800, 400));
    DiagramPixmapItem* background = pictureOf(p, QStringLiteral("backgroundImage"));
    QVERIFY(background && background->isVisible());
    // Not an upload's picture: the template keeps its size.
    QCOMPARE(p.width->text(), QStringLiteral("100"));
    QCOMPARE(background->pixmap().size(), QSize(377, 680));

    // Kept once: the next load of the template finds it on disk.
    editor.decJsonObject(document);
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(), 1);
}

// The editor closed while its background decodes: the picture is dropped.
void TestExpressEditor::backgroundForAClosedEditorIsDropped()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("home/AppData/Roaming/Zorva/template/scans/zto.png"),
                  png(QSize(2000, 2000), Qt::yellow));
    auto* editor = new ExpressListEdit(kEdit, ExpressListEdit::UserTemplate);
    QJsonObject document = templateWith({}, QJsonObject{{"IMAGENAME", "scans\\zto.png"}});
    editor->decJsonObject(document);
    QVERIFY(ZORVA::Print::pictureWorksRunningForTesting() > 0);
    delete editor;
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
}

// A template opened while the last one's background still decodes: the
// late picture is not shown on the new template.
void TestExpressEditor::earlierTemplatesBackgroundIsDropped()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("home/AppData/Roaming/Zorva/template/scans/zto.png"),
                  png(QSize(2000, 2000), Qt::yellow));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject withBackground = templateWith({}, QJsonObject{{"IMAGENAME", "scans\\zto.png"}});
    editor.decJsonObject(withBackground);
    QJsonObject plain = templateWith({});
    editor.decJsonObject(plain);
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!pictureOf(p, QStringLiteral("backgroundImage")));
}

void TestExpressEditor::noBackground()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonObject missing = templateWith({}, QJsonObject{{"IMAGENAME", "nothing.png"}});
    editor.decJsonObject(missing);
    QJsonObject none = templateWith({});
    editor.decJsonObject(none);
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(), 0);
    QVERIFY(!pictureOf(p, QStringLiteral("backgroundImage")));
}

void TestExpressEditor::loadModelInfoTakesCouriersAndTemplate()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QJsonArray list = couriers({{"中通快递", "1502"}, {"韵达快递", "1504"}});
    QJsonObject sample = sampleTemplate();
    editor.loadModelInfo(list, sample);
    QCOMPARE(p.courier->count(), 3);
    QCOMPARE(p.courier->currentText(), QStringLiteral("中通快递"));
    QCOMPARE(p.name->text(), QStringLiteral("示例快递单"));
    QCOMPARE(p.templateItems().size(), sample.value("ITEMS").toArray().size());

    // Empty couriers and an empty template change nothing.
    QJsonArray noCouriers;
    QJsonObject noTemplate;
    editor.loadModelInfo(noCouriers, noTemplate);
    QCOMPARE(p.courier->count(), 3);
    QCOMPARE(p.templateItems().size(), sample.value("ITEMS").toArray().size());
}

// ---------------------------------------------------------------- dialogs

void TestExpressEditor::pictureDialog()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("pics/stamp.png"), png(QSize(30, 20), Qt::red));
    m_answerer.setEnabled(false);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    QSignalSpy inserted(&editor, &ExpressListEdit::imageInserted);
    emit editor.findChild<TitleView*>()->printCodeInserted(QStringLiteral("PICTURE"));
    QDialog* dialog = topLevelDialog(QStringLiteral("自定义打印图片"));
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->size(), QSize(370, 180));
    auto* box = dialog->findChild<QTextEdit*>();
    QCOMPARE(box->placeholderText(),
             QStringLiteral("请在这里输入您想要打印图片的URL地址（强烈建议将图片存储在淘宝图片空间）"));

    // "确定" with an empty box places nothing and keeps the canvas mode.
    buttonOf(dialog, QStringLiteral("确定"))->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(p.scene->mode(), DiagramScene::MoveItem);

    emit editor.findChild<TitleView*>()->printCodeInserted(QStringLiteral("PICTURE"));
    box->setPlainText(QStringLiteral("./pics/stamp.png"));
    buttonOf(dialog, QStringLiteral("确定"))->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.at(0), (QList<QVariant>{"./pics/stamp.png", "PICTURE"}));
    QCOMPARE(p.scene->mode(), DiagramScene::InsertCode);
    QTRY_COMPARE(p.templateItems().size(), 1);
    QCOMPARE(static_cast<DiagramPixmapItem*>(p.templateItems().first())->pixmap().size(), QSize(30, 20));
    m_answerer.setEnabled(true);
}

namespace {
// A white BMP of five bits a colour: 2700 x 1700 is 9.2 MB, under the cap,
// but its copy, written at 24 bits, is 13.8 MB.
QByteArray sixteenBitBmp(const QSize& size)
{
    const int row = (size.width() * 2 + 3) / 4 * 4;
    QByteArray bmp;
    QDataStream out(&bmp, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint8('B') << quint8('M') << quint32(54 + row * size.height()) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(size.width()) << qint32(size.height()) << quint16(1) << quint16(16) << quint32(0)
        << quint32(row * size.height()) << qint32(3780) << qint32(3780) << quint32(0) << quint32(0);
    return bmp + QByteArray("\xff\x7f", 2).repeated(row / 2 * size.height());
}
} // namespace

void TestExpressEditor::refusedPictureIsTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("SVG named .png") << TestKit::svgDrawing(QSize(40, 20), "<rect width=\"40\" height=\"20\"/>")
                                    << "stamp.png";
    QTest::newRow("UTF-7 SVG naming a local file")
        << TestKit::utf7Svg(TestKit::svgDrawing(QSize(40, 20), "<image width=\"40\" height=\"20\" xlink:href=\""
                                                                   + QFile::encodeName(TestKit::localPictureFile())
                                                                   + "\"/>"))
        << "stamp.png";
    QImage scan(2717, 1500, QImage::Format_RGB32);
    scan.fill(Qt::white);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "BMP");
    QTest::newRow("12 MB BMP") << bmp << "scan.bmp";
    QTest::newRow("BMP whose copy passes 10 MB") << sixteenBitBmp(QSize(2700, 1700)) << "scan.bmp";
}

// A picture of the seller's that the decoder refuses, or whose copy the next
// opening would refuse, is told in a box, and nothing is placed or copied.
void TestExpressEditor::refusedPictureIsTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fileName);
    TestKit::TestEnv env;
    env.writeFile("pics/" + fileName, bytes);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    emit editor.findChild<TitleView*>()->printCodeInserted(QStringLiteral("PICTURE"));
    QDialog* dialog = topLevelDialog(QStringLiteral("自定义打印图片"));
    QVERIFY(dialog);
    dialog->findChild<QTextEdit*>()->setPlainText(env.path("pics/" + fileName));
    m_answerer.clear();
    buttonOf(dialog, QStringLiteral("确定"))->click();
    QTRY_COMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, QStringLiteral("图片格式不支持或图片过大，无法插入！"));
    QCOMPARE(p.scene->pendingPictures(), 0);
    QVERIFY(p.templateItems().isEmpty());
    QVERIFY(QDir(p.scene->cacheFolder()).entryList(QDir::Files).isEmpty());
}

void TestExpressEditor::qrDialog()
{
    TestKit::TestEnv env;
    m_answerer.setEnabled(false);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    emit editor.findChild<TitleView*>()->printCodeInserted(QStringLiteral("QRCODE"));
    QDialog* dialog = topLevelDialog(QStringLiteral("自定义打印二维码"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->size(), QSize(370, 230));
    auto* box = dialog->findChild<QTextEdit*>();
    QCOMPARE(box->placeholderText(), QStringLiteral("请在这里输入您想在二维码中包含的店铺网址"));
    QCOMPARE(box->size(), QSize(350, 100));
    // More than the 42 characters of the hint is placed all the same.
    const QString text = QStringLiteral("https://shop.example.com/") + QString(40, QLatin1Char('q'));
    box->setPlainText(text);
    buttonOf(dialog, QStringLiteral("确定"))->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(p.templateItems().size(), 1);
    QGraphicsItem* item = p.templateItems().first();
    QCOMPARE(item->data(0).toString(), text);
    QCOMPARE(item->data(1).toString(), QStringLiteral("QRCODE"));
    QCOMPARE(static_cast<DiagramPixmapItem*>(item)->pixmap().size(), QSize(56, 56));  // 1.5 cm
    m_answerer.setEnabled(true);
}

void TestExpressEditor::paletteKeysSwitchTheDialogs()
{
    m_answerer.setEnabled(false);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    auto* palette = editor.findChild<TitleView*>();
    emit palette->printCodeInserted(QStringLiteral("PICTURE"));
    QDialog* picture = topLevelDialog(QStringLiteral("自定义打印图片"));
    QDialog* qr = topLevelDialog(QStringLiteral("自定义打印二维码"));
    picture->findChild<QTextEdit*>()->setPlainText(QStringLiteral("typed"));
    emit palette->printCodeInserted(QStringLiteral("PICTURE"));
    QVERIFY(picture->isVisible());
    QVERIFY(picture->findChild<QTextEdit*>()->toPlainText().isEmpty());
    emit palette->printCodeInserted(QStringLiteral("QRCODE"));
    QVERIFY(!picture->isVisible());
    QVERIFY(qr->isVisible());
    buttonOf(qr, QStringLiteral("关闭"))->click();
    QVERIFY(!qr->isVisible());
    emit palette->printCodeInserted(QStringLiteral("QRCODE"));
    emit palette->printCodeInserted(QStringLiteral("RECEIVERNAME"));
    QVERIFY(!picture->isVisible());
    QVERIFY(!qr->isVisible());
    m_answerer.setEnabled(true);
}

void TestExpressEditor::localPictureThroughTheLink()
{
    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("pics/logo.png"), png(QSize(12, 9), Qt::blue));
    m_answerer.setEnabled(false);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    emit editor.findChild<TitleView*>()->printCodeInserted(QStringLiteral("PICTURE"));
    QDialog* dialog = topLevelDialog(QStringLiteral("自定义打印图片"));
    QLabel* link = nullptr;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text().contains(QStringLiteral("加载本地资源图片")))
            link = label;
    }
    QVERIFY(link);
    const QString file = env.path(QStringLiteral("pics/logo.png"));
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        caption = chooser->windowTitle();
        chooser->selectFile(file);
        QMetaObject::invokeMethod(chooser, "accept");
    });
    emit link->linkActivated(QStringLiteral("path"));
    QCOMPARE(caption, QStringLiteral("打开图片"));
    QVERIFY(!dialog->isVisible());
    QTRY_COMPARE(p.templateItems().size(), 1);
    QCOMPARE(static_cast<DiagramPixmapItem*>(p.templateItems().first())->pixmap().size(), QSize(12, 9));
    m_answerer.setEnabled(true);
}

// ---------------------------------------------------------------- upload

void TestExpressEditor::uploadSendsTheFileWithTheSession()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    const QByteArray picture = png(QSize(800, 400), Qt::gray, 3780);
    env.writeFile(QStringLiteral("scans/面单.png"), picture);
    service.setReply(QStringLiteral("FileUpload"),
                     TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "scan 1.png"},
                                                                 {"IMAGEPATH", "upload\\2024\\scan 1.png"}}));
    service.setReply(QStringLiteral("/upload/2024/scan 1.png"), TestKit::ScriptedReply::raw(picture, "image/png"));
    setSession(QStringLiteral("abc123"));

    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.background->setText(env.path(QStringLiteral("scans/面单.png")));
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    QVERIFY(!p.button(QStringLiteral("上传"))->isEnabled());
    QVERIFY(service.waitForRequests(1));

    const TestKit::RecordedRequest upload = service.requests(QStringLiteral("FileUpload")).first();
    QCOMPARE(upload.method, QByteArray("POST"));
    const QByteArray boundary = "------------------------0cdd66d44ba0611c";
    QCOMPARE(upload.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    const QByteArray expected = "--" + boundary + "\r\n"
                                "Content-Disposition: form-data; name=\"FirstFileInfo\"; filename=\"面单.png\"\r\n"
                                "Content-Type: image/jpg\r\n\r\n"
                                + picture + "--" + boundary + "\r\n"
                                "Content-Disposition: form-data; name=\"isPublic\"\r\n"
                                "--" + boundary + "--\r\n";
    QCOMPARE(upload.body, expected);
    QCOMPARE(upload.header("Content-Length"), QByteArray::number(expected.size()));
    QCOMPARE(upload.header("Cookie"), QByteArray("ZSESSION=abc123"));

    QTRY_COMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, QStringLiteral("上传图片成功！"));
    QVERIFY(p.button(QStringLiteral("上传"))->isEnabled());

    // The stored picture comes back without the session and sizes the template.
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));
    const TestKit::RecordedRequest download = service.requests(QStringLiteral("/upload/2024/scan 1.png")).first();
    QVERIFY(download.header("Cookie").isEmpty());
    const QString file = env.roamingDir() + QStringLiteral("/template/scan 1.png");
    QVERIFY(QFile::exists(file));
    QCOMPARE(p.background->text(), file);
    QCOMPARE(p.width->text(), QStringLiteral("212"));  // 800 px at 96 dpi
    QCOMPARE(p.height->text(), QStringLiteral("106"));
    // 800 px at 3780 dots per metre are 799.9 screen pixels, cut to whole ones.
    QCOMPARE(pictureOf(p, QStringLiteral("backgroundImage"))->pixmap().size(), QSize(799, 399));
    QCOMPARE(p.scene->sceneRect().toRect(), QRect(0, 0, 900, 500));
    const QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(written.value("IMAGENAME").toString(), QStringLiteral("scan 1.png"));
    QCOMPARE(written.value("IMAGEPATH").toString(), QStringLiteral("upload\\2024\\scan 1.png"));
}

void TestExpressEditor::uploadSizeLimit_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("sent");
    QTest::newRow("2 MiB exactly") << 2097152 << true;
    QTest::newRow("one byte more") << 2097153 << false;
}

void TestExpressEditor::uploadSizeLimit()
{
    QFETCH(int, size);
    QFETCH(bool, sent);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("big.png"), QByteArray(size, 'p'));
    service.setReply(QStringLiteral("FileUpload"), TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "big.png"}}));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.background->setText(env.path(QStringLiteral("big.png")));
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    QTRY_COMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, sent ? QStringLiteral("上传图片成功！") : QStringLiteral("图片大小不能超过2M！"));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(), sent ? 1 : 0);
    if (sent)
        QVERIFY(service.last().body.contains(QByteArray(size, 'p')));
}

void TestExpressEditor::uploadReplies_data()
{
    QTest::addColumn<TestKit::ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // "*" for the reply's own error text
    QTest::addColumn<int>("downloads");
    const QByteArray picture = png(QSize(10, 10), Qt::black);
    QTest::newRow("success") << TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "a.png"}, {"IMAGEPATH", "up/a.png"}})
                             << "上传图片成功！" << 1;
    QTest::newRow("success without a path") << TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "a.png"}})
                                            << "上传图片成功！" << 0;
    QTest::newRow("error") << TestKit::ScriptedReply::error(QStringLiteral("图片格式不对")) << "图片格式不对" << 0;
    QTest::newRow("other result") << TestKit::ScriptedReply::json(QJsonObject{{"RESULT", "fail"}})
                                  << "上传图片失败，请重试！" << 0;
    QTest::newRow("no JSON") << TestKit::ScriptedReply::raw("<html>busy</html>", "text/html")
                             << "上传图片失败，请重试！" << 0;
    // An encoded reply is refused at its headers, whatever its body says.
    QTest::newRow("encoded") << TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "a.png"}, {"IMAGEPATH", "up/a.png"}})
                                    .withHeader("Content-Encoding", "gzip")
                             << "服务器的回复无法识别，请稍后重试！" << 0;
    QTest::newRow("connection dropped") << TestKit::ScriptedReply::dropped() << "*" << 0;
    QTest::newRow("server error") << TestKit::ScriptedReply::httpStatus(500, "down") << "*" << 0;
}

void TestExpressEditor::uploadReplies()
{
    QFETCH(TestKit::ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(int, downloads);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("scan.png"), png(QSize(10, 10), Qt::black));
    service.setReply(QStringLiteral("FileUpload"), reply);
    service.setReply(QStringLiteral("/up/a.png"), TestKit::ScriptedReply::raw(png(QSize(10, 10), Qt::black), "image/png"));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.background->setText(env.path(QStringLiteral("scan.png")));
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    QTRY_COMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    if (message == QLatin1String("*"))
        QVERIFY(!m_answerer.last().text.isEmpty());
    else
        QCOMPARE(m_answerer.last().text, message);
    // The uploaded picture is fetched after the box: awaited, then nothing more.
    if (downloads)
        QTRY_COMPARE(service.count(QStringLiteral("/up/a.png")), downloads);
    QTRY_VERIFY(testkit::transfersDone(&editor));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(QStringLiteral("/up/a.png")), downloads);
    QTRY_VERIFY(p.button(QStringLiteral("上传"))->isEnabled());

}

void TestExpressEditor::nothingToUpload()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    p.background->setText(env.path(QStringLiteral("no such file.png")));
    p.button(QStringLiteral("上传"))->click();
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(), 0);
    QCOMPARE(m_answerer.count(), 0);
}

void TestExpressEditor::oneClickOneUpload()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("scan.png"), png(QSize(10, 10), Qt::black));
    service.setReply(QStringLiteral("FileUpload"), TestKit::ScriptedReply::success(QJsonObject()).delayed(300));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.show();
    Parts p(&editor);
    p.background->setText(env.path(QStringLiteral("scan.png")));
    m_answerer.clear();
    QPushButton* upload = p.button(QStringLiteral("上传"));
    QTest::mouseClick(upload, Qt::LeftButton);
    QTest::mouseClick(upload, Qt::LeftButton);
    QTRY_COMPARE(m_answerer.count(), 1);
    QCOMPARE(service.count(QStringLiteral("FileUpload")), 1);
    QVERIFY(upload->isEnabled());
}

void TestExpressEditor::refusedPictureNamesWriteNothingOutside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");  // below the template folder, empty when nothing is written
    QTest::newRow("parent folders") << "..\\..\\x.png" << QString();
    // Leading slashes mean the template folder, as in the picker's stored names.
    QTest::newRow("leading slash") << "/tmp/editor-upload-outside.png" << "tmp/editor-upload-outside.png";
    QTest::newRow("drive letter") << "C:/x.png" << QString();
    QTest::newRow("folder inside") << "scans\\./x.png" << "scans/x.png";
}

void TestExpressEditor::refusedPictureNamesWriteNothingOutside()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    QFile::remove(QStringLiteral("/tmp/editor-upload-outside.png"));
    env.writeFile(QStringLiteral("scan.png"), png(QSize(189, 95), Qt::darkGreen));
    service.setReply(QStringLiteral("FileUpload"),
                     TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", name}, {"IMAGEPATH", "up/x.png"}}));
    service.setReply(QStringLiteral("/up/x.png"), TestKit::ScriptedReply::raw(png(QSize(189, 95), Qt::darkGreen), "image/png"));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    const QStringList before = filesBelow(env.workDir());
    p.background->setText(env.path(QStringLiteral("scan.png")));
    p.button(QStringLiteral("上传"))->click();
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));

    QStringList added = filesBelow(env.workDir());
    for (const QString& file : before)
        added.removeOne(file);
    QCOMPARE(added, stored.isEmpty() ? QStringList() : QStringList{env.roamingDir() + QStringLiteral("/template/") + stored});
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/editor-upload-outside.png")));
    // The picture is shown all the same and sizes the template.
    QCOMPARE(p.width->text(), QStringLiteral("50"));
}

void TestExpressEditor::failedUploadLeavesTheNextTemplateItsSize_data()
{
    QTest::addColumn<TestKit::ScriptedReply>("reply");
    QTest::newRow("connection dropped") << TestKit::ScriptedReply::dropped();
    QTest::newRow("error") << TestKit::ScriptedReply::error(QStringLiteral("失败"));
    QTest::newRow("success without a path") << TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "a.png"}});
}

void TestExpressEditor::failedUploadLeavesTheNextTemplateItsSize()
{
    QFETCH(TestKit::ScriptedReply, reply);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("scan.png"), png(QSize(10, 10), Qt::black));
    service.setReply(QStringLiteral("FileUpload"), reply);
    service.setReply(QStringLiteral("/bg/zto.png"), TestKit::ScriptedReply::raw(png(QSize(800, 400), Qt::gray), "image/png"));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    p.background->setText(env.path(QStringLiteral("scan.png")));
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    QTRY_COMPARE(m_answerer.count(), 1);

    QJsonObject other = templateWith({}, QJsonObject{{"IMAGENAME", "zto.png"}, {"IMAGEPATH", "bg/zto.png"}});
    editor.decJsonObject(other);
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));
    QCOMPARE(p.width->text(), QStringLiteral("100"));
    QCOMPARE(p.height->text(), QStringLiteral("180"));
    QCOMPARE(pictureOf(p, QStringLiteral("backgroundImage"))->pixmap().size(), QSize(377, 680));
}

void TestExpressEditor::editorGoneUnderItsUploadMessage()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("scan.png"), png(QSize(10, 10), Qt::black));
    service.setReply(QStringLiteral("FileUpload"), TestKit::ScriptedReply::error(QStringLiteral("失败")));
    m_answerer.setEnabled(false);
    QPointer<ExpressListEdit> editor = new ExpressListEdit(kEdit, ExpressListEdit::UserTemplate);
    Parts p(editor);
    p.background->setText(env.path(QStringLiteral("scan.png")));
    // Whoever owns the editor frees it while the upload's message waits.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&] {
        // The print library's own copy of the message box.
        const QWidget* box = QApplication::activeModalWidget();
        if (box && QByteArray(box->metaObject()->className()) == "ZORVA::gui::CMessageBox")
            delete editor.data();
    });
    closer.start(10);
    p.button(QStringLiteral("上传"))->click();
    QTRY_VERIFY(editor.isNull());
    QTest::qWait(50);
}

// A picture that claims one dot per metre would make a template of
// kilometres: the upload's picture shows, the template keeps its size.
void TestExpressEditor::pictureOfHardlyAnyDotsSizesNoTemplate()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("scan.png"), png(QSize(800, 400), Qt::gray, 1));
    service.setReply(QStringLiteral("FileUpload"),
                     TestKit::ScriptedReply::success(QJsonObject{{"IMAGENAME", "scan.png"}, {"IMAGEPATH", "up/scan.png"}}));
    service.setReply(QStringLiteral("/up/scan.png"), TestKit::ScriptedReply::raw(png(QSize(800, 400), Qt::gray, 1), "image/png"));
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    Parts p(&editor);
    const QRectF sceneRect = p.scene->sceneRect();
    p.background->setText(env.path(QStringLiteral("scan.png")));
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));
    QTRY_COMPARE(m_answerer.count(), 2);
    const QString texts = m_answerer.texts().join(QLatin1Char('|'));
    QVERIFY2(texts.contains(QStringLiteral("上传图片成功！")), qPrintable(texts));
    QVERIFY2(texts.contains(QStringLiteral("信息提示: 模板宽高不能超过500mm！")), qPrintable(texts));
    QCOMPARE(p.width->text(), QStringLiteral("210"));
    QCOMPARE(p.height->text(), QStringLiteral("148.5"));
    QCOMPARE(p.scene->sceneRect(), sceneRect);
    // The picture is shown at the template's size.
    QCOMPARE(pictureOf(p, QStringLiteral("backgroundImage"))->pixmap().size(), QSize(793, 561));
}

// ---------------------------------------------------------------- screenshots

void TestExpressEditor::screenshotEditorOverUploadedBackground()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("taken on the X server run");
    // The stand-in answers: log in, upload, serve the picture.
    TestKit::FakeService service;
    service.useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("expNetNumConfig.xml"), courierFile(entry("1502", "731234567890")));
    QNetworkAccessManager login;
    QNetworkRequest request(service.url(QStringLiteral("loginSystemBs")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = login.post(request, "userPhone=13800138000&password=demo1234");
    QTRY_VERIFY(reply->isFinished());
    reply->deleteLater();
    setSession(QString::fromUtf8(login.cookieJar()->cookiesForUrl(service.url(QStringLiteral("x"))).value(0).value()));

    env.writeFile(QStringLiteral("scans/zto.png"), scannedWaybill());
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.setFixedSize(1600, 1000);
    editor.move(0, 0);
    Parts p(&editor);
    QJsonArray list = couriers({{"顺丰速运", "1001"}, {"中通快递", "1502"}, {"韵达快递", "1504"}});
    QJsonObject sample = sampleTemplate();
    editor.loadModelInfo(list, sample);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    p.background->setText(env.path(QStringLiteral("scans/zto.png")));
    m_answerer.clear();
    p.button(QStringLiteral("上传"))->click();
    QTRY_COMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().text, QStringLiteral("上传图片成功！"));
    QTRY_VERIFY(pictureOf(p, QStringLiteral("backgroundImage")));
    QCOMPARE(p.width->text(), QStringLiteral("100"));
    QCOMPARE(p.height->text(), QStringLiteral("180"));
    // Select one item so the read-out and the item fields show it.
    for (QGraphicsItem* item : p.templateItems()) {
        if (item->data(1).toString() == QLatin1String("BARCODE(WAYBILL)")) {
            item->setSelected(true);
            p.scene->checkItemPosChange();
        }
    }
    QTest::qWait(200);
    const QString file = TestKit::saveScreenshot(&editor, QStringLiteral("expresseditor_sample_over_background"));
    QCOMPARE(QImage(file).size(), QSize(1600, 1000));
}

void TestExpressEditor::screenshotQrDialog()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("taken on the X server run");
    m_answerer.setEnabled(false);
    ExpressListEdit editor(kEdit, ExpressListEdit::UserTemplate);
    editor.setFixedSize(1600, 1000);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    emit editor.findChild<TitleView*>()->printCodeInserted(QStringLiteral("QRCODE"));
    QDialog* dialog = topLevelDialog(QStringLiteral("自定义打印二维码"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->findChild<QTextEdit*>()->setPlainText(QStringLiteral("https://shop.example.com/店铺"));
    QTest::qWait(200);
    const QString file = TestKit::saveScreenshot(dialog, QStringLiteral("expresseditor_qr_dialog"));
    QCOMPARE(QImage(file).size(), QSize(370, 230));
    buttonOf(dialog, QStringLiteral("关闭"))->click();
    m_answerer.setEnabled(true);
}

QTEST_MAIN(TestExpressEditor)
#include "tst_expresseditor.moc"
