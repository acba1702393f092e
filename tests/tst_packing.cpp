// The packing-list template editor: paper types and base templates, the
// goods table, the template format and its reader, the fill with a trade,
// pages, printing and the print log, saving, and the code tools.
#include "diagramproxy.h"
#include "diagramrectitem.h"
#include "diagramscene.h"
#include "diagramtextitem.h"
#include "editpreview.h"
#include "fakeservice.h"
#include "graphicsview.h"
#include "modalanswerer.h"
#include "packinglistedit.h"
#include "picturegate.h"
#include "picturework.h"
#include "printcheck.h"
#include "printlog.h"
#include "public/DB/sqloperation.h"
#include "tablewidget.h"
#include "templateitems.h"
#include "testenv.h"
#include "titleview.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolBox>
#include <QStandardPaths>
#include <QPointer>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace ZORVA::Print;

namespace {

const PackingListEdit::ModeType kEdit = PackingListEdit::EditMode;
const PackingListEdit::ModeType kPrint = PackingListEdit::PrintMode;
const PackingListEdit::ModeType kRender = PackingListEdit::RenderMode;
const PackingListEdit::ModeType kNew = PackingListEdit::NewMode;

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QJsonObject column(const QString& key, const QString& desc, int index, qreal x, int width, qreal y = 100, qreal z = 4)
{
    return QJsonObject{{"ITEMTYPE", "TableItem"}, {"NAME", key},
                       {"DESC", desc},            {"INDEX", QString::number(index)},
                       {"X", QString::number(x)}, {"Y", QString::number(y)},
                       {"WIDTH", QString::number(width)}, {"Z", QString::number(z)}};
}

QJsonObject textEntry(const QString& key, qreal x, qreal y, const QString& desc = QStringLiteral("t"))
{
    return QJsonObject{{"ITEMTYPE", "TextItem"}, {"NAME", key}, {"DESC", desc}, {"X", QString::number(x)},
                       {"Y", QString::number(y)}, {"Z", "1"},   {"FONTSIZE", "12"}, {"COLOR", "#000000"}};
}

// A 1/2 A4 template with the given items.
QJsonObject templateWith(const QJsonArray& items)
{
    return QJsonObject{{"ID", ""},
                       {"TEMPLATENAME", "装箱单"},
                       {"PAGERTYPE", "1"},
                       {"TEMPLATEWIDTH", "210"},
                       {"TEMPLATEHEIGHT", "148.50"},
                       {"LEFTOFFSET", "0"},
                       {"UPOFFSET", "0"},
                       {"TIMEFORMSET", "yyyy-MM-dd HH:mm:ss"},
                       {"ITEMS", items}};
}

// Three goods columns at (40, 100).
QJsonObject goodsTemplate(const QJsonArray& extra = QJsonArray())
{
    QJsonArray items = {column("PRODUCTNAME", "商品名称", 0, 40, 200), column("WAREUNIT", "商品规格", 1, 240, 100),
                        column("OUTERID", "商家编码", 2, 340, 100)};
    for (const QJsonValue& value : extra)
        items.append(value);
    return templateWith(items);
}

// Two goods columns whose rows keep the table's own row height.
QJsonObject pagesTemplate(const QJsonArray& extra = QJsonArray())
{
    QJsonArray items = {column("WAREUNIT", "商品规格", 0, 40, 200), column("OUTERID", "商家编码", 1, 240, 200)};
    for (const QJsonValue& value : extra)
        items.append(value);
    return templateWith(items);
}

QJsonObject goods(int n, const QString& name = QString())
{
    return QJsonObject{{"PRODUCTNAME", name.isEmpty() ? QStringLiteral("商品%1").arg(n) : name},
                       {"WAREUNIT", "L"},
                       {"OUTERID", QStringLiteral("A%1").arg(n)},
                       {"PRODUCTCOUNT", QString::number(n % 3 + 1)},
                       {"PRODUCTPRICE", "10"},
                       {"TRANSACTIONPRICE", "10.5"}};
}

QJsonObject tradeWith(const QString& id, int goodsCount)
{
    QJsonArray list;
    for (int i = 0; i < goodsCount; ++i)
        list.append(goods(i));
    return QJsonObject{{"ID", id},
                       {"TRADEIDS", "1000" + id},
                       {"DELCMPNAME", "中通快递"},
                       {"EXPEWAYBILLNUM", "73" + id},
                       {"EXPNETID", "1502"},
                       {"CUSTOMERNAME", "张三"},
                       {"ORDERLIST", list}};
}

DiagramScene* sceneOf(PackingListEdit& editor)
{
    return editor.findChild<DiagramScene*>();
}

QLineEdit* field(PackingListEdit& editor, const char* name)
{
    return editor.findChild<QLineEdit*>(QLatin1String(name));
}

QGraphicsLineItem* frame(PackingListEdit& editor, const QString& name)
{
    for (QGraphicsItem* item : sceneOf(editor)->items()) {
        if (item->data(0).toString() == name)
            return qgraphicsitem_cast<QGraphicsLineItem*>(item);
    }
    return nullptr;
}

// The template's own items: neither frame lines nor guide lines.
QList<QGraphicsItem*> templateItems(PackingListEdit& editor)
{
    QList<QGraphicsItem*> out;
    for (QGraphicsItem* item : sceneOf(editor)->items()) {
        const QString key = item->data(0).toString();
        if (item->parentItem() || key.endsWith(QLatin1String("LINE")) || key.contains(QLatin1String("FLOATINGLINE")))
            continue;
        out << item;
    }
    return out;
}

DiagramTextItem* textItem(PackingListEdit& editor, const QString& key)
{
    for (QGraphicsItem* item : sceneOf(editor)->items()) {
        if (item->data(0).toString() == key)
            return dynamic_cast<DiagramTextItem*>(item);
    }
    return nullptr;
}

// The button of a goods column on the palette's goods-table page, when the palette offers that page.
QPushButton* goodsButton(PackingListEdit& editor, const QString& key)
{
    auto* box = editor.findChild<TitleView*>()->findChild<QToolBox*>();
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemText(i) != QStringLiteral(" 装箱单表格"))
            continue;
        for (QPushButton* button : box->widget(i)->findChildren<QPushButton*>()) {
            if (button->accessibleName() == key)
                return button;
        }
    }
    return nullptr;
}

QStringList headers(const QTableWidget* table)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}

int columnSum(const QTableWidget* table)
{
    int sum = 0;
    for (int c = 0; c < table->columnCount(); ++c)
        sum += table->columnWidth(c);
    return sum;
}

QList<QSqlRecord> rowsOf(const QString& table)
{
    QList<QSqlRecord> rows;
    ZORVA::sql::sqlOperation::GetInstance()->select(table, QString(), rows);
    return rows;
}

bool runSql(const QString& databaseFile, const QString& statement)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("packing-test"));
        db.setDatabaseName(databaseFile);
        ok = db.open() && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("packing-test"));
    return ok;
}

void storeTemplate(const QString& name, const QJsonObject& templateObject, const QString& isDefault = "0")
{
    const QString encoded =
        QString::fromLatin1(QJsonDocument(templateObject).toJson(QJsonDocument::Compact).toBase64());
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_pack_template"),
                QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
                QVariantList{name, "1", isDefault, encoded}) >= 0);
}

QByteArray png(const QSize& size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Which rows of a goods table each painting showed: one entry per page,
// as the pages are rendered or printed.
class PageWatcher : public QObject
{
public:
    PageWatcher() { qApp->installEventFilter(this); }
    ~PageWatcher() override { qApp->removeEventFilter(this); }

    QList<QList<int>> pages;
    QHash<int, int> heights;  // of each row as it was shown

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* table = qobject_cast<TableWidget*>(watched->parent());
        if (!table || table->viewport() != watched)
            return false;
        QList<int> shown;
        for (int r = 0; r < table->rowCount(); ++r) {
            if (!table->isRowHidden(r)) {
                shown << r;
                heights.insert(r, table->rowHeight(r));
            }
        }
        if (pages.isEmpty() || pages.last() != shown)
            pages << shown;
        return false;
    }
};

// CUPS job ids, highest first ("all" or "not-completed").
QList<int> cupsJobs(const QString& which)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), which, QStringLiteral("-o")});
    lpstat.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs));
    QList<int> ids;
    const QRegularExpression line(QStringLiteral(R"(^\S+-(\d+)\s)"), QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = line.globalMatch(QString::fromUtf8(lpstat.readAllStandardOutput()));
    while (it.hasNext())
        ids << it.next().captured(1).toInt();
    std::sort(ids.begin(), ids.end(), std::greater<int>());
    return ids;
}

// The editor's printing onto a printer the test chooses.
class PdfEditor : public PackingListEdit
{
public:
    explicit PdfEditor(ModeType mode = PrintMode) : PackingListEdit(mode) {}
    using PackingListEdit::printOnto;
};

// The rows of a page (flattened onto white) that hold dark ink.
QPair<int, int> inkRows(const QImage& flat)
{
    int top = flat.height();
    int bottom = -1;
    for (int y = 0; y < flat.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            if (qGray(line[x]) < 160) {
                top = qMin(top, y);
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

// A goods table's right frame line on a page with nothing right of the
// table: the rightmost upright dark line of a fifth of the ink's height.
struct FrameLine
{
    int x = -1;
    int top = 0;
    int bottom = -1;
};

FrameLine rightFrameLine(const QImage& flat)
{
    const QPair<int, int> ink = inkRows(flat);
    const int least = qMax(10, (ink.second - ink.first) / 5);
    for (int x = flat.width() - 1; x >= 0; --x) {
        int start = -1;
        for (int y = 0; y <= flat.height(); ++y) {
            if (y < flat.height() && qGray(flat.pixel(x, y)) < 160) {
                if (start < 0)
                    start = y;
            } else {
                if (start >= 0 && y - start >= least)
                    return {x, start, y - 1};
                start = -1;
            }
        }
    }
    return {};
}

// Dots of any ink right of the frame line, beside the table (one dot of the
// line's own edge left out).
int inkRightOf(const QImage& flat, const FrameLine& frame)
{
    int dots = 0;
    for (int y = frame.top; y <= frame.bottom; ++y)
        for (int x = frame.x + 2; x < flat.width(); ++x)
            dots += qGray(flat.pixel(x, y)) < 250 ? 1 : 0;
    return dots;
}

// Light grey (the header's ground) just inside the frame, in the header band.
int headerGroundInside(const QImage& flat, const FrameLine& frame)
{
    const int band = (frame.bottom - frame.top) / 8;
    int dots = 0;
    for (int y = frame.top + 2; y < frame.top + band; ++y)
        for (int x = qMax(0, frame.x - 10); x < frame.x - 2; ++x) {
            const int gray = qGray(flat.pixel(x, y));
            dots += gray >= 200 && gray < 250 ? 1 : 0;
        }
    return dots;
}

// Both halves of the table's check on one page; empty when it holds.
QString frameFault(const QImage& page, const QString& screenshot)
{
    const QImage flat = TestKit::onWhite(page);
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens"));
    flat.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/") + screenshot);
    const FrameLine frame = rightFrameLine(flat);
    if (frame.x < 0)
        return QStringLiteral("no frame line found");
    const int outside = inkRightOf(flat, frame);
    if (outside > 0)
        return QStringLiteral("%1 dots of ink right of the frame line at x %2 (rows %3 to %4)")
            .arg(outside)
            .arg(frame.x)
            .arg(frame.top)
            .arg(frame.bottom);
    if (headerGroundInside(flat, frame) == 0)
        return QStringLiteral("no grey header ground inside the frame at x %1").arg(frame.x);
    return QString();
}

// A goods table at (40, 300) below a QR code that tells its page among the
// jobs of a shared queue.
QJsonObject markedTableTemplate(const QString& marker)
{
    return templateWith({column("WAREUNIT", "商品规格", 0, 40, 200, 300), column("OUTERID", "商家编码", 1, 240, 200, 300),
                         QJsonObject{{"ITEMTYPE", "PixmapItem"},
                                     {"NAME", "QRCODE"},
                                     {"DESC", marker},
                                     {"X", "40"},
                                     {"Y", "10"},
                                     {"Z", "2"},
                                     {"WIDTH", "240"},
                                     {"HEIGHT", "240"}}});
}

} // namespace

class TestPacking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    // window and paper types
    void windowAtStart();
    void hiddenModesStayHidden();
    void newTemplateStartsOnTheHalfA4Base();
    void paperTypes_data();
    void paperTypes();
    void newTemplateFollowsThePaperBase();
    void newModeOffersNoGoodsPage();

    // goods table
    void firstColumnMakesTheTable();
    void columnsAppendRemoveAndComeBack();
    void headerResizeAndMoveKeepTheLists();
    void deletingTableAndTextUndoesTheTextOnly();

    // format and reader
    void goldenTableEntries();
    void paperTypeWritten_data();
    void paperTypeWritten();
    void unknownPaperTypeWrittenBack_data();
    void unknownPaperTypeWrittenBack();
    void writeReadWrite();
    void readerColumnsByMode_data();
    void readerColumnsByMode();
    void readerTitlesByKey();
    void tableStandsAtItsSmallestX_data();
    void tableStandsAtItsSmallestX();
    void indexOutsideTheEightPlacesIsSkipped();
    void columnWidthsBeyondTheBound_data();
    void columnWidthsBeyondTheBound();
    void readingAgainLeavesNothingBehind();
    void readerFlagsAndGuideLines();
    void perTradeReadFreesWhatItTakesOff();
    void emptyTradeRecordIsSkipped();

    // fill
    void goodsRowsAndTotals();
    void goodsNumbersNotFinite_data();
    void goodsNumbersNotFinite();
    void goodsTotalsStayFinite_data();
    void goodsTotalsStayFinite();
    void emptyOrderList();
    void goodsPictures_data();
    void goodsPictures();
    void canvasPicturesFetchedOnceForTheRun_data();
    void canvasPicturesFetchedOnceForTheRun();
    void picturesDecodedOffTheGuiThread_data();
    void picturesDecodedOffTheGuiThread();
    void lateGoodsPictureIsDropped_data();
    void lateGoodsPictureIsDropped();
    void goodsMarkupStaysLiteral();
    void datesWithoutFormatJoinByDash();

    // pages and printing
    void pagesByRows_data();
    void pagesByRows();
    void itemsBelowTheTableEndItsRoom_data();
    void itemsBelowTheTableEndItsRoom();
    void overTallRowGoesAlone();
    void pageImagesOfALongList();
    void printedPdfHasTheTemplateSize();
    void pageImageHeaderStaysInsideTheFrame();
    void printedGoodsTableIsTextInsideItsFrame();
    void printedTableFollowsTheWidget();
    void printRunThroughTheQueue();
    void unknownPrinterLogsFailure();
    void oversizedTemplateSkipsItsTrades_data();
    void oversizedTemplateSkipsItsTrades();

    // saving
    void uniqueNameSavesAtOnce();
    void duplicateName_data();
    void duplicateName();
    void duplicateInNewModeOverwrites();
    void editedTemplateAsksNothing();
    void failedInsertKeepsEditorOpen();
    void quoteInNameStoredAsTyped();

    // tools
    void waybillBarcode_data();
    void waybillBarcode();
    void noBackgroundControls();
    void lineWidthKeepsTheRectanglesPen();
    void pointerResetsTheWindowCursor();
    void selectAllDeleteUndoAndClose();
    void runFreedByItsReport_data();
    void runFreedByItsReport();
    void previewOfThePackingList_data();
    void previewOfThePackingList();

    void screenshotEditorWithBaseTemplate();

private:
    TestKit::ModalAnswerer m_answerer;
};

void TestPacking::initTestCase()
{
    qRegisterMetaType<QNetworkReply*>();
    QCOMPARE(qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()), 96);
}

void TestPacking::cleanup()
{
    m_answerer.setEnabled(true);
    PrintLog::setClockForTesting({});
}

// ---------------------------------------------------------------- window

void TestPacking::windowAtStart()
{
    PackingListEdit editor(kEdit);
    QCOMPARE(editor.windowTitle(), QStringLiteral("新建装箱单模板"));
    QCOMPARE(editor.paperTypeCombo()->count(), 4);
    QCOMPARE(editor.paperTypeCombo()->currentText(), QStringLiteral("1/2 A4纸"));
    QCOMPARE(field(editor, "templateWidthEdit")->text(), QStringLiteral("210"));
    QCOMPARE(field(editor, "templateHeightEdit")->text(), QStringLiteral("148.5"));
    QVERIFY(!field(editor, "templateWidthEdit")->isEnabled());
    QVERIFY(!field(editor, "templateHeightEdit")->isEnabled());
    QVERIFY(templateItems(editor).isEmpty());
    QVERIFY(!editor.tableWidget);
    QVERIFY(!editor.isNewTemplate);
    QVERIFY(editor.findChild<QLabel*>("hintLabel")->text().startsWith(QStringLiteral("*温馨提示")));
}

void TestPacking::hiddenModesStayHidden()
{
    TestKit::TestEnv env;
    for (PackingListEdit::ModeType mode : {kPrint, kRender}) {
        QWidget owner;
        owner.show();
        auto* editor = new PackingListEdit(mode, &owner);
        QJsonObject templateObject = goodsTemplate();
        QJsonArray trades = {tradeWith("1", 1)};
        editor->m_printerName = QStringLiteral("no-such-printer");
        editor->loadJsonObject(templateObject, trades);
        QVERIFY(!editor->isVisible());
    }
}

void TestPacking::newTemplateStartsOnTheHalfA4Base()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    QVERIFY(editor.isNewTemplate);
    QCOMPARE(editor.paperTypeCombo()->currentIndex(), 1);
    QVERIFY(!field(editor, "templateWidthEdit")->isEnabled());
    QCOMPARE(field(editor, "templateHeightEdit")->text(), QStringLiteral("148.50"));
    // The installed "系统模板1/2": a title, two fields and three goods columns.
    QCOMPARE(field(editor, "templateNameEdit")->text(), QStringLiteral("系统模板1/2"));
    QVERIFY(textItem(editor, "TRADEIDS"));
    QVERIFY(editor.tableWidget);
    QCOMPARE(editor.tableKeys, (QStringList{"PRODUCTNAME", "WAREUNIT", "DELIVERYCHARO"}));
    QCOMPARE(editor.tableWidget->height(), 180);
}

void TestPacking::paperTypes_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<double>("pixelWidth");
    QTest::addColumn<double>("pixelHeight");
    QTest::addColumn<QString>("canvas");
    QTest::newRow("A4纸") << 0 << "210" << "297" << false << 793.7 << 1122.5 << "page";
    QTest::newRow("1/3 A4纸") << 2 << "210" << "99" << false << 793.7 << 374.2 << "window";
    QTest::newRow("自定义") << 3 << "200" << "100" << true << 755.9 << 378.0 << "unchanged";
}

// A stored template keeps its items whatever paper is chosen; the sizes
// follow the paper table at 96 dots per inch.
void TestPacking::paperTypes()
{
    QFETCH(int, index);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(bool, enabled);
    QFETCH(double, pixelWidth);
    QFETCH(double, pixelHeight);
    QFETCH(QString, canvas);
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject stored = goodsTemplate({textEntry("CUSTOMERNAME", 400, 40)});
    QJsonArray none;
    editor.loadJsonObject(stored, none);
    const int itemsBefore = templateItems(editor).size();
    const QRectF before = sceneOf(editor)->sceneRect();

    editor.paperTypeCombo()->setCurrentIndex(index);
    if (enabled) {
        field(editor, "templateWidthEdit")->setText(width);
        field(editor, "templateHeightEdit")->setText(height);
    }
    QCOMPARE(field(editor, "templateWidthEdit")->text(), width);
    QCOMPARE(field(editor, "templateHeightEdit")->text(), height);
    QCOMPARE(field(editor, "templateWidthEdit")->isEnabled(), enabled);
    QCOMPARE(field(editor, "templateHeightEdit")->isEnabled(), enabled);
    const QLineF right = frame(editor, "RIGHTLINE")->line();
    const QLineF bottom = frame(editor, "BOTTOMLINE")->line();
    QCOMPARE(qRound(right.x1() * 10), qRound(pixelWidth * 10));
    QCOMPARE(qRound(bottom.y1() * 10), qRound(pixelHeight * 10));
    const QRectF rect = sceneOf(editor)->sceneRect();
    if (canvas == QLatin1String("page"))
        QCOMPARE(rect, QRectF(0, 0, right.x1() + 100, bottom.y1() + 100));
    else if (canvas == QLatin1String("window"))
        QCOMPARE(rect, QRectF(0, 0, editor.width(), editor.height()));
    else
        QCOMPARE(rect, before);
    QCOMPARE(templateItems(editor).size(), itemsBefore);
    QVERIFY(textItem(editor, "CUSTOMERNAME"));
}

void TestPacking::newTemplateFollowsThePaperBase()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    editor.paperTypeCombo()->setCurrentIndex(0);
    QCOMPARE(field(editor, "templateNameEdit")->text(), QStringLiteral("系统模板A4"));
    QCOMPARE(field(editor, "templateHeightEdit")->text(), QStringLiteral("297"));
    editor.paperTypeCombo()->setCurrentIndex(3);
    QCOMPARE(field(editor, "templateNameEdit")->text(), QStringLiteral("系统模板自定义"));
    QVERIFY(field(editor, "templateWidthEdit")->isEnabled());
    QCOMPARE(qRound(frame(editor, "BOTTOMLINE")->line().y1()), qRound(14.0 * 96 / 2.54));
    // One table: the base template's, not one per paper chosen.
    int tables = 0;
    for (QGraphicsItem* item : sceneOf(editor)->items())
        tables += item->type() == QGraphicsProxyWidget::Type ? 1 : 0;
    QCOMPARE(tables, 1);
}

void TestPacking::newModeOffersNoGoodsPage()
{
    PackingListEdit edit(kEdit);
    PackingListEdit fresh(kNew);
    QVERIFY(goodsButton(edit, "PRODUCTNAME"));
    QVERIFY(!goodsButton(fresh, "PRODUCTNAME"));
}

// ---------------------------------------------------------------- goods table

void TestPacking::firstColumnMakesTheTable()
{
    PackingListEdit editor(kEdit);
    goodsButton(editor, "PRODUCTNAME")->click();
    QVERIFY(editor.tableWidget);
    QVERIFY(editor.tableProxy);
    QCOMPARE(editor.tableProxy->type(), 12);
    QCOMPARE(editor.tableProxy->scene(), sceneOf(editor));
    QCOMPARE(editor.tableProxy->pos(), QPointF(20, 100));
    QCOMPARE(editor.tableWidget->rowCount(), 5);
    QCOMPARE(editor.tableWidget->height(), 180);
    QCOMPARE(editor.tableWidget->width(), editor.tableWidget->columnWidth(0) + 5);
    QCOMPARE(editor.tableCaptions, QStringList{"商品名称"});
    QCOMPARE(editor.tableKeys, QStringList{"PRODUCTNAME"});
    QCOMPARE(sceneOf(editor)->mode(), DiagramScene::InsertTable);
}

void TestPacking::columnsAppendRemoveAndComeBack()
{
    PackingListEdit editor(kEdit);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* view = editor.findChild<GraphicsView*>();
    auto clickCanvas = [&] {
        const QPoint at = view->mapFromScene(QPointF(60, 150));
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    goodsButton(editor, "PRODUCTNAME")->click();
    editor.tableProxy->setPos(50, 60);
    editor.tableProxy->setZValue(7);
    goodsButton(editor, "PRODUCTPRICE")->click();
    goodsButton(editor, "OUTERID")->click();
    QCOMPARE(editor.tableCaptions, (QStringList{"商品名称", "商品价格", "商家编码"}));
    QCOMPARE(editor.tableKeys, (QStringList{"PRODUCTNAME", "PRODUCTPRICE", "OUTERID"}));
    QCOMPARE(headers(editor.tableWidget), editor.tableCaptions);
    QCOMPARE(editor.tableProxy->pos(), QPointF(50, 60));
    QCOMPARE(editor.tableProxy->zValue(), 7.0);

    const int priceWidth = editor.tableWidget->columnWidth(1);
    const int before = editor.tableWidget->width();
    goodsButton(editor, "PRODUCTPRICE")->click();
    QCOMPARE(editor.tableCaptions, (QStringList{"商品名称", "商家编码"}));
    QCOMPARE(editor.tableKeys, (QStringList{"PRODUCTNAME", "OUTERID"}));
    QCOMPARE(headers(editor.tableWidget), editor.tableCaptions);
    QCOMPARE(editor.tableWidget->width(), before - priceWidth);
    clickCanvas();

    goodsButton(editor, "PRODUCTNAME")->click();
    goodsButton(editor, "OUTERID")->click();
    QVERIFY(!editor.tableWidget);
    QVERIFY(!editor.tableProxy);
    QVERIFY(editor.tableCaptions.isEmpty());
    QVERIFY(editor.tableKeys.isEmpty());
    clickCanvas();
    for (QGraphicsItem* item : sceneOf(editor)->items())
        QVERIFY(item->type() != QGraphicsProxyWidget::Type);

    goodsButton(editor, "WAREUNIT")->click();
    QVERIFY(editor.tableProxy);
    QCOMPARE(editor.tableProxy->pos(), QPointF(20, 100));
    QCOMPARE(editor.tableKeys, QStringList{"WAREUNIT"});
    clickCanvas();
}

void TestPacking::headerResizeAndMoveKeepTheLists()
{
    PackingListEdit editor(kEdit);
    for (const char* key : {"PRODUCTNAME", "WAREUNIT", "OUTERID"})
        goodsButton(editor, key)->click();
    QHeaderView* header = editor.tableWidget->horizontalHeader();
    const int before = editor.tableWidget->width();
    header->resizeSection(1, editor.tableWidget->columnWidth(1) + 40);
    QCOMPARE(editor.tableWidget->width(), before + 40);
    QCOMPARE(editor.tableWidget->width(), columnSum(editor.tableWidget) + 5);

    const int movedWidth = editor.tableWidget->columnWidth(2);
    header->moveSection(2, 0);
    QCOMPARE(editor.tableCaptions, (QStringList{"商家编码", "商品名称", "商品规格"}));
    QCOMPARE(editor.tableKeys, (QStringList{"OUTERID", "PRODUCTNAME", "WAREUNIT"}));
    QCOMPARE(headers(editor.tableWidget), editor.tableCaptions);
    QCOMPARE(editor.tableWidget->columnWidth(0), movedWidth);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(header->visualIndex(c), c);
    // What is written follows the lists.
    const QJsonArray items = QJsonDocument::fromJson(editor.encJsonObject()).object().value("ITEMS").toArray();
    QCOMPARE(items.at(0).toObject().value("NAME").toString(), QStringLiteral("OUTERID"));
    QCOMPARE(items.at(0).toObject().value("WIDTH").toString(), QString::number(movedWidth));
}

void TestPacking::deletingTableAndTextUndoesTheTextOnly()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject stored = goodsTemplate({textEntry("CUSTOMERNAME", 400, 40)});
    QJsonArray none;
    editor.loadJsonObject(stored, none);
    textItem(editor, "CUSTOMERNAME")->setSelected(true);
    editor.tableProxy->setSelected(true);
    editor.deleteItem();
    QVERIFY(!editor.tableWidget);
    QVERIFY(!editor.tableProxy);
    QVERIFY(editor.tableKeys.isEmpty());
    QVERIFY(!textItem(editor, "CUSTOMERNAME"));
    editor.findChild<QUndoStack*>()->undo();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(textItem(editor, "CUSTOMERNAME"));
    for (QGraphicsItem* item : sceneOf(editor)->items())
        QVERIFY(item->type() != QGraphicsProxyWidget::Type);
    QVERIFY(QJsonDocument::fromJson(editor.encJsonObject()).object().value("ITEMS").toArray().size() == 1);
}

// ---------------------------------------------------------------- format and reader

void TestPacking::goldenTableEntries()
{
    PackingListEdit editor(kEdit);
    goodsButton(editor, "PRODUCTNAME")->click();
    goodsButton(editor, "PRODUCTPRICE")->click();
    editor.tableWidget->setColumnWidth(0, 100);
    editor.tableWidget->setColumnWidth(1, 80);
    editor.tableProxy->setZValue(4);
    const QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    const QJsonArray items = written.value("ITEMS").toArray();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).toObject(), json(R"({"ITEMTYPE":"TableItem","NAME":"PRODUCTNAME","DESC":"商品名称",
        "X":"20","Y":"100","WIDTH":"100","Z":"4","INDEX":"0"})"));
    QCOMPARE(items.at(1).toObject(), json(R"({"ITEMTYPE":"TableItem","NAME":"PRODUCTPRICE","DESC":"商品价格",
        "X":"120","Y":"100","WIDTH":"80","Z":"4","INDEX":"1"})"));
    QStringList keys = written.keys();
    QCOMPARE(keys, (QStringList{"ID", "ITEMS", "LEFTOFFSET", "PAGERTYPE", "TEMPLATEHEIGHT", "TEMPLATENAME",
                                "TEMPLATEWIDTH", "TIMEFORMSET", "UPOFFSET"}));
}

void TestPacking::paperTypeWritten_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("written");
    QTest::newRow("A4纸") << 0 << "0";
    QTest::newRow("1/2 A4纸") << 1 << "1";
    QTest::newRow("自定义") << 3 << "3";
}

void TestPacking::paperTypeWritten()
{
    QFETCH(int, index);
    QFETCH(QString, written);
    PackingListEdit editor(kEdit);
    editor.paperTypeCombo()->setCurrentIndex(index);
    const QJsonObject document = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(document.value("PAGERTYPE").toString(), written);
    QVERIFY(document.value("ITEMS").toArray().isEmpty());
}

void TestPacking::unknownPaperTypeWrittenBack_data()
{
    QTest::addColumn<QString>("paperType");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("height");
    QTest::newRow("known") << "2" << 2 << "99";
    QTest::newRow("one past") << "4" << -1 << "148.50";
    QTest::newRow("negative") << "-2" << -1 << "148.50";
    QTest::newRow("far past") << "12" << -1 << "148.50";
}

// A "PAGERTYPE" the box does not hold reads the template's own size and goes
// back out as it came in, until a paper type is chosen.
void TestPacking::unknownPaperTypeWrittenBack()
{
    QFETCH(QString, paperType);
    QFETCH(int, shown);
    QFETCH(QString, height);
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject templateObject = templateWith({});
    templateObject.insert("PAGERTYPE", paperType);
    editor.decJsonObject(templateObject);
    QCOMPARE(editor.paperTypeCombo()->currentIndex(), shown);
    const QJsonObject written = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(written.value("PAGERTYPE").toString(), paperType);
    QCOMPARE(written.value("TEMPLATEHEIGHT").toString(), height);
    editor.paperTypeCombo()->setCurrentIndex(0);
    QCOMPARE(QJsonDocument::fromJson(editor.encJsonObject()).object().value("PAGERTYPE").toString(),
             QStringLiteral("0"));
}

void TestPacking::writeReadWrite()
{
    TestKit::TestEnv env;
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject sample = QJsonDocument::fromJson(file.readAll()).object();
    QVERIFY(!sample.isEmpty());
    PackingListEdit first(kEdit);
    QJsonArray none;
    first.loadJsonObject(sample, none);
    const QByteArray once = first.encJsonObject();
    QJsonObject read = QJsonDocument::fromJson(once).object();
    int columns = 0;
    for (const QJsonValue& item : read.value("ITEMS").toArray())
        columns += item.toObject().value("ITEMTYPE").toString() == QLatin1String("TableItem") ? 1 : 0;
    QVERIFY(columns >= 3);
    PackingListEdit second(kEdit);
    second.loadJsonObject(read, none);
    // Items of one stacking value come in the order they were made: compare them as a set.
    auto sorted = [](const QByteArray& text) {
        QJsonObject document = QJsonDocument::fromJson(text).object();
        QStringList items;
        for (const QJsonValue& item : document.take("ITEMS").toArray())
            items << QString::fromUtf8(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact));
        items.sort();
        return QStringList{QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact))} + items;
    };
    QCOMPARE(sorted(second.encJsonObject()), sorted(once));
}

void TestPacking::readerColumnsByMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("edit") << int(kEdit) << QStringList{"商品名称", "商品规格", "商家编码"}
                          << QStringList{"PRODUCTNAME", "WAREUNIT", "OUTERID"};
    QTest::newRow("render") << int(kRender)
                            << QStringList{"序号", "商品名称", "商品规格", "商家编码", "数量", "成交价格"}
                            << QStringList{"PRODUCTNAME", "WAREUNIT", "OUTERID", "PRODUCTCOUNT", "TRANSACTIONPRICE"};
}

void TestPacking::readerColumnsByMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, keys);
    TestKit::TestEnv env;
    PackingListEdit editor{PackingListEdit::ModeType(mode)};
    QSignalSpy loaded(&editor, &PackingListEdit::notifyLoadModelFinished);
    QJsonObject templateObject = goodsTemplate();
    editor.decJsonObject(templateObject);
    QCOMPARE(headers(editor.tableWidget), titles);
    QCOMPARE(editor.tableKeys, keys);
    QCOMPARE(editor.tableWidget->width(), columnSum(editor.tableWidget) + 5);
    QCOMPARE(editor.tableWidget->columnWidth(titles.indexOf("商品名称")), 200);
    if (mode == kEdit) {
        QCOMPARE(editor.tableWidget->rowCount(), 5);
        QCOMPARE(editor.tableWidget->height(), 180);
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.first().at(0).toReal(), 5.0);
    } else {
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(editor.tableWidget->horizontalHeaderItem(0)->data(Qt::DecorationRole).toString(),
                 QStringLiteral("NUMBER"));
    }
}

void TestPacking::readerTitlesByKey()
{
    PackingListEdit editor(kEdit);
    QJsonObject templateObject = templateWith(
        {column("PICURL", "图", 0, 20, 80), column("OUTERID", "货号", 1, 100, 80)});
    editor.decJsonObject(templateObject);
    QCOMPARE(editor.tableCaptions, (QStringList{"商品图片", "货号"}));
    QCOMPARE(editor.tableKeys, (QStringList{"PICURL", "OUTERID"}));
}

void TestPacking::tableStandsAtItsSmallestX_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<double>("shownZ");
    const double side = qRound(ItemReader::kPageSide);  // a widget in the scene stands on whole pixels
    QTest::newRow("inside the window") << 300.0 << 120.0 << 250.0 << 95.0 << 6.0 << QPointF(120, 95) << 6.0;
    QTest::newRow("right of the window") << 1800.0 << 1700.0 << 1750.0 << 95.0 << 6.0 << QPointF(1700, 95) << 6.0;
    // A template's numbers are outside input: bound to a page, and finite.
    QTest::newRow("beyond the page") << 5300.0 << 5120.0 << 5250.0 << 1e300 << 6.0 << QPointF(side, side) << 6.0;
    QTest::newRow("far left and up") << -1e300 << 120.0 << 250.0 << -5000.0 << 6.0 << QPointF(-side, -side) << 6.0;
    QTest::newRow("infinite") << qInf() << 120.0 << 250.0 << -qInf() << qInf() << QPointF(0, 0) << 0.0;
    QTest::newRow("not a number") << 300.0 << qQNaN() << 250.0 << qQNaN() << qQNaN() << QPointF(0, 0) << 0.0;
}

// Where the table stands must not depend on the size of a window.
void TestPacking::tableStandsAtItsSmallestX()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(QPointF, pos);
    QFETCH(double, shownZ);
    for (PackingListEdit::ModeType mode : {kEdit, kRender}) {
        PackingListEdit editor(mode);
        QVERIFY(editor.width() < 1700);
        QJsonObject templateObject =
            templateWith({column("PRODUCTNAME", "", 0, a, 50, y), column("WAREUNIT", "", 1, b, 50, y),
                          column("OUTERID", "", 2, c, 50, y, z)});
        editor.decJsonObject(templateObject);
        QCOMPARE(editor.tableProxy->pos(), pos);
        QCOMPARE(editor.tableProxy->zValue(), shownZ);
    }
}

void TestPacking::indexOutsideTheEightPlacesIsSkipped()
{
    PackingListEdit editor(kEdit);
    QJsonObject templateObject = templateWith({column("PRODUCTNAME", "", 0, 20, 80), column("OUTERID", "x", 9, 100, 80),
                                               column("WAREUNIT", "", -1, 180, 80)});
    editor.decJsonObject(templateObject);
    QCOMPARE(editor.tableKeys, QStringList{"PRODUCTNAME"});
    QCOMPARE(editor.tableWidget->columnCount(), 1);
    QCOMPARE(editor.tableWidget->width(), 85);
}

void TestPacking::columnWidthsBeyondTheBound_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("shown");
    QTest::newRow("1e20") << "1e20" << 0;
    QTest::newRow("past the bound") << "20000" << 0;
    QTest::newRow("infinite") << "inf" << 0;
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("at the bound") << "10000" << 10000;
    QTest::newRow("rounded") << "80.6" << 81;
}

// A column asked wider than any picture may be stays, empty.
void TestPacking::columnWidthsBeyondTheBound()
{
    QFETCH(QString, width);
    QFETCH(int, shown);
    PackingListEdit editor(kEdit);
    QByteArray json = R"({"ITEMS":[{"ITEMTYPE":"TableItem","INDEX":"0","NAME":"PRODUCTNAME","WIDTH":"@","X":"1","Y":"1","Z":"1"}]})";
    json.replace('@', width.toUtf8());
    QJsonObject templateObject = QJsonDocument::fromJson(json).object();
    editor.decJsonObject(templateObject);
    QVERIFY(editor.tableWidget);
    QCOMPARE(editor.tableKeys, QStringList{"PRODUCTNAME"});
    QCOMPARE(editor.tableWidget->columnWidth(0), shown);
    QCOMPARE(editor.tableWidget->width(), shown + 5);
}

// One editor reads template after template: what a read takes off the canvas
// is freed once the event loop delivers its deferred deletions, so nothing
// piles up in a long-lived editor.
void TestPacking::readingAgainLeavesNothingBehind()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject picture{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", "http://127.0.0.1:1/a.png"},
                        {"WIDTH", "10"}, {"HEIGHT", "10"}};
    QJsonObject qr{{"ITEMTYPE", "PixmapItem"}, {"NAME", "QRCODE"}, {"DESC", "x"}, {"WIDTH", "1e20"}, {"HEIGHT", "5"}};
    QJsonObject templateObject = goodsTemplate({textEntry("CUSTOMERNAME", 400, 40), picture, qr});
    auto read = [&] {
        editor.decJsonObject(templateObject);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    read();
    const int items = sceneOf(editor)->items().size();
    const int widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 20; ++i)
        read();
    QCOMPARE(sceneOf(editor)->items().size(), items);
    QCOMPARE(QApplication::allWidgets().size(), widgets);
}

void TestPacking::readerFlagsAndGuideLines()
{
    PackingListEdit editor(kEdit);
    auto* guide = new QGraphicsLineItem(0, 50, 300, 50);
    guide->setData(0, QStringLiteral("HFLOATINGLINE"));
    guide->hide();
    sceneOf(editor)->addItem(guide);
    QJsonObject bold = textEntry("CUSTOMERNAME", 10, 10);
    bold.insert("BOLD", "True");
    QJsonObject line{{"ITEMTYPE", "LineItem"}, {"NAME", "l"}, {"X", "0"}, {"Y", "0"}, {"X1", "9"},
                     {"Y1", "0"},              {"Z", "1"},    {"WIDTH", "1"}, {"TYPE", "1"}, {"COLOR", "#000000"}};
    QJsonObject first = templateWith({bold, line, column("PRODUCTNAME", "", 0, 20, 80)});
    editor.decJsonObject(first);
    QCOMPARE(textItem(editor, "CUSTOMERNAME")->font().weight(), int(QFont::Normal));
    auto lineOf = [&] {
        for (QGraphicsItem* item : sceneOf(editor)->items()) {
            if (item->data(0).toString() == QLatin1String("LINEITEM"))
                return item;
        }
        return static_cast<QGraphicsItem*>(nullptr);
    };
    QVERIFY(lineOf());
    QJsonObject second = templateWith({});
    editor.decJsonObject(second);
    QVERIFY(guide->scene() == sceneOf(editor));
    QVERIFY(guide->isVisible());
    QVERIFY(templateItems(editor).isEmpty());
    QVERIFY(!lineOf());
    QVERIFY(!editor.tableWidget);
    QVERIFY(editor.tableKeys.isEmpty());
}

void TestPacking::perTradeReadFreesWhatItTakesOff()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    QJsonObject templateObject = goodsTemplate({textEntry("CUSTOMERNAME", 400, 40)});
    QJsonArray trades = {tradeWith("1", 1), tradeWith("2", 1)};
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(finished.count(), 1);
    QPointer<TableWidget> firstTable = editor.tableWidget;
    QPointer<DiagramTextItem> firstText = textItem(editor, "CUSTOMERNAME");
    QVERIFY(firstTable && firstText);
    QTRY_COMPARE(finished.count(), 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!firstTable);
    QVERIFY(!firstText);
    QVERIFY(editor.tableWidget);
}

// An empty record has no id of its own: it is skipped, and no page of the
// trade before it is written again.
void TestPacking::emptyTradeRecordIsSkipped()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    QJsonObject templateObject = goodsTemplate();
    QJsonArray trades = {tradeWith("71", 1), QJsonObject(), tradeWith("72", 1)};
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(finished.count(), 1);
    QFile::remove(TestKit::pagePath("71/0.png"));
    QTRY_COMPARE(finished.count(), 2);
    QTest::qWait(50);
    QCOMPARE(finished.count(), 2);
    QCOMPARE(editor.currentTradeId(), QStringLiteral("72"));
    QVERIFY(QFile::exists(TestKit::pagePath("72/0.png")));
    QVERIFY(!QFile::exists(TestKit::pagePath("71/0.png")));
}

// ---------------------------------------------------------------- fill

void TestPacking::goodsRowsAndTotals()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    QJsonObject templateObject = goodsTemplate();
    QJsonObject trade = tradeWith("31", 0);
    trade.insert("ORDERLIST", QJsonArray{json(R"({"PRODUCTNAME":"衬衫","WAREUNIT":"红","OUTERID":"S1",
                                                   "PRODUCTCOUNT":"2","TRANSACTIONPRICE":"10"})"),
                                         json(R"({"PRODUCTNAME":"袜子","WAREUNIT":"蓝","OUTERID":"S2",
                                                   "PRODUCTCOUNT":"1","TRANSACTIONPRICE":"5.5"})"),
                                         json(R"({"PRODUCTNAME":"帽子","WAREUNIT":"白","OUTERID":"S3",
                                                   "PRODUCTCOUNT":"3","TRANSACTIONPRICE":"1"})")});
    QJsonArray trades = {trade};
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(finished.count(), 1);
    QTableWidget* table = editor.tableWidget;
    QCOMPARE(table->rowCount(), 4);
    const QStringList first = {"1", "衬衫", "红", "S1", "2", "10"};
    for (int c = 0; c < first.size(); ++c)
        QCOMPARE(table->item(0, c)->text(), first.at(c));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("帽子"));
    QCOMPARE(table->item(3, 0)->text(), QStringLiteral("合计"));
    QCOMPARE(table->item(3, 1)->text(), QStringLiteral("总数量：6"));
    const int half = (table->columnCount() - 1) / 2;
    QCOMPARE(table->item(3, half + 1)->text(), QStringLiteral("总成交金额：28.50"));
    QCOMPARE(table->columnSpan(3, 1), half);
    QCOMPARE(table->width(), columnSum(table) + 5);
    QVERIFY(QFile::exists(TestKit::pagePath("31/0.png")));
}

void TestPacking::goodsNumbersNotFinite_data()
{
    QTest::addColumn<QString>("bad");
    for (const char* bad : {"inf", "-inf", "nan", "1e999", "1e308"})
        QTest::newRow(bad) << QString::fromLatin1(bad);
}

namespace {
// The totals row of a packing list of one trade with these goods lines:
// its count and its amount as printed.
QStringList goodsTotals(const QJsonArray& lines)
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    QJsonObject trade = tradeWith("33", 0);
    trade.insert("ORDERLIST", lines);
    QJsonArray trades = {trade};
    QJsonObject templateObject = goodsTemplate();
    editor.loadJsonObject(templateObject, trades);
    if (finished.count() != 1)
        return {};
    QTableWidget* table = editor.tableWidget;
    const int totals = table->rowCount() - 1;
    return {table->item(totals, 1)->text(), table->item(totals, (table->columnCount() - 1) / 2 + 1)->text()};
}
} // namespace

// A count or a price that is no finite number reads as 0 in the rows' totals.
void TestPacking::goodsNumbersNotFinite()
{
    QFETCH(QString, bad);
    const QJsonArray lines{QJsonObject{{"PRODUCTNAME", "衬衫"}, {"PRODUCTCOUNT", "2"}, {"TRANSACTIONPRICE", "10"}},
                           QJsonObject{{"PRODUCTNAME", "袜子"}, {"PRODUCTCOUNT", bad}, {"TRANSACTIONPRICE", "5"}},
                           QJsonObject{{"PRODUCTNAME", "帽子"}, {"PRODUCTCOUNT", "1"}, {"TRANSACTIONPRICE", bad}}};
    QCOMPARE(goodsTotals(lines), (QStringList{"总数量：3", "总成交金额：20.00"}));
}

void TestPacking::goodsTotalsStayFinite_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("totalCount");
    QTest::addColumn<QString>("totalAmount");
    QTest::newRow("1e308 x 1e308") << "1e308" << "1e308" << "总数量：2" << "总成交金额：20.00";
    QTest::newRow("1e308 x 10.00") << "1e308" << "10.00" << "总数量：2" << "总成交金额：20.00";
    QTest::newRow("3 x 1e308") << "3" << "1e308" << "总数量：5" << "总成交金额：20.00";
    QTest::newRow("-1e308 x 10.00") << "-1e308" << "10.00" << "总数量：2" << "总成交金额：20.00";
    QTest::newRow("at the bound") << "1000000000" << "1" << "总数量：1000000002" << "总成交金额：1000000020.00";
    QTest::newRow("just beyond") << "1000000001" << "1" << "总数量：2" << "总成交金额：20.00";
    QTest::newRow("many pieces, all digits") << "1234567" << "0.01" << "总数量：1234569" << "总成交金额：12365.67";
}

// A count or a price no trade holds (its product or the sum would not be
// finite) reads as 0, as a number that is not finite does.
void TestPacking::goodsTotalsStayFinite()
{
    QFETCH(QString, count);
    QFETCH(QString, price);
    QFETCH(QString, totalCount);
    QFETCH(QString, totalAmount);
    const QJsonArray lines{QJsonObject{{"PRODUCTNAME", "衬衫"}, {"PRODUCTCOUNT", "2"}, {"TRANSACTIONPRICE", "10"}},
                           QJsonObject{{"PRODUCTNAME", "袜子"}, {"PRODUCTCOUNT", count}, {"TRANSACTIONPRICE", price}}};
    QCOMPARE(goodsTotals(lines), (QStringList{totalCount, totalAmount}));
}

void TestPacking::emptyOrderList()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QJsonObject templateObject = goodsTemplate();
    QJsonArray trades = {tradeWith("32", 0)};
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(finished.count(), 1);
    QTableWidget* table = editor.tableWidget;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("合计"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("总数量：0"));
    QCOMPARE(table->item(0, (table->columnCount() - 1) / 2 + 1)->text(), QStringLiteral("总成交金额：0.00"));
    // The totals row keeps the whole width of the table.
    QCOMPARE(table->width(), columnSum(table) + 5);
    QVERIFY(table->columnWidth(1) >= 200);
}

void TestPacking::goodsPictures_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("gets");
    QTest::addColumn<bool>("shown");
    QTest::newRow("three failures, then served") << "late" << 4 << true;
    QTest::newRow("always failing") << "failing" << 4 << false;
    QTest::newRow("never answering") << "silent" << 4 << false;
    QTest::newRow("not a web address") << "file" << 0 << false;
    QTest::newRow("past the picture caps, not asked again") << "wide" << 1 << false;
}

// A goods picture is asked for four times at most; a timed-out attempt is
// one of them, and the pages are made whatever came back.
void TestPacking::goodsPictures()
{
    QFETCH(QString, how);
    QFETCH(int, gets);
    QFETCH(bool, shown);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    const QString path = QStringLiteral("/pics/goods.png");
    if (how == QLatin1String("late")) {
        for (int i = 0; i < 3; ++i)
            service.queueReply(path, TestKit::ScriptedReply::httpStatus(500, "no"));
        service.setReply(path, TestKit::ScriptedReply::raw(png(QSize(40, 40), Qt::red), "image/png"));
    } else if (how == QLatin1String("failing")) {
        service.setReply(path, TestKit::ScriptedReply::httpStatus(404, "missing"));
    } else if (how == QLatin1String("silent")) {
        service.setReply(path, TestKit::ScriptedReply::timedOut());
    } else if (how == QLatin1String("wide")) {
        QImage wide(10001, 1, QImage::Format_Mono);
        wide.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        wide.save(&buffer, "PNG");
        service.setReply(path, TestKit::ScriptedReply::raw(bytes, "image/png"));
    }
    PackingListEdit editor(kRender);
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    QJsonObject templateObject = templateWith({column("PICURL", "", 0, 20, 80), column("PRODUCTNAME", "", 1, 100, 120)});
    QJsonObject trade = tradeWith("41", 0);
    const QString address = how == QLatin1String("file") ? QStringLiteral("file:///etc/hostname")
                                                          : service.baseUrl() + path;
    trade.insert("ORDERLIST", QJsonArray{QJsonObject{{"PICURL", address}, {"PRODUCTNAME", "杯子"},
                                                     {"PRODUCTCOUNT", "1"}, {"TRANSACTIONPRICE", "3"}}});
    QJsonArray trades = {trade};
    editor.loadJsonObject(templateObject, trades);
    QVERIFY(TestKit::waitFor([&finished] { return finished.count() == 1; }, TestKit::kWorkWaitMs));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(path), gets);
    QVERIFY(QFile::exists(TestKit::pagePath("41/0.png")));
    auto* label = qobject_cast<QLabel*>(editor.tableWidget->cellWidget(0, 1));
    QVERIFY(label);
    QCOMPARE(!label->pixmap(Qt::ReturnByValue).isNull(), shown);
}

void TestPacking::canvasPicturesFetchedOnceForTheRun_data()
{
    QTest::addColumn<bool>("served");
    QTest::addColumn<int>("gets");
    QTest::newRow("served") << true << 1;
    QTest::newRow("never a picture: four attempts in all") << false << 4;
}

// Each trade reads the template again, but its pictures are fetched once
// for the run, and again only for another template; two items of one
// address share the fetch.
void TestPacking::canvasPicturesFetchedOnceForTheRun()
{
    QFETCH(bool, served);
    QFETCH(int, gets);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    const QString path = QStringLiteral("/pics/logo.png");
    service.setReply(path, served ? TestKit::ScriptedReply::raw(png(QSize(8, 8), Qt::red), "image/png")
                                  : TestKit::ScriptedReply::httpStatus(404, "missing"));
    auto picture = [&service, &path](int x) {
        return QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", service.baseUrl() + path},
                           {"X", QString::number(x)}, {"Y", "20"}, {"Z", "3"}, {"WIDTH", "20"}, {"HEIGHT", "20"}};
    };
    PackingListEdit editor(kRender);
    QStringList rendered;
    connect(&editor, &PackingListEdit::loadJsonObjectFinished, this, [&rendered](QString& id) { rendered << id; });
    QJsonObject templateObject = templateWith({picture(300), picture(400)});
    QJsonArray trades = {tradeWith("71", 1), tradeWith("72", 1), tradeWith("73", 1)};
    editor.loadJsonObject(templateObject, trades);
    QVERIFY(TestKit::waitFor([&rendered] { return rendered == QStringList{"71", "72", "73"}; }, TestKit::kWorkWaitMs));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(path), gets);
    for (const QString& id : rendered) {
        const QImage page(TestKit::pagePath(id + "/0.png"));
        QCOMPARE(page.pixelColor(310, 30) == QColor(Qt::red), served);
        QCOMPARE(page.pixelColor(410, 30) == QColor(Qt::red), served);
    }

    // A print run loads the same template once more for each trade.
    QJsonArray one = {tradeWith("74", 1)};
    editor.loadJsonObject(templateObject, one);
    QTRY_COMPARE(rendered.size(), 4);
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(path), gets);
    QCOMPARE(QImage(TestKit::pagePath("74/0.png")).pixelColor(310, 30) == QColor(Qt::red), served);

    QJsonObject another = templateObject;
    another.insert("TEMPLATENAME", "另一个");
    editor.loadJsonObject(another, one);
    QVERIFY(TestKit::waitFor([&rendered] { return rendered.size() == 5; }, TestKit::kWorkWaitMs));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(path), 2 * gets);
}

void TestPacking::picturesDecodedOffTheGuiThread_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("goods picture downloaded") << "goods";
    QTest::newRow("goods picture saved as a file") << "file";
    QTest::newRow("canvas picture downloaded") << "canvas";
}

// A run's pictures are decoded on the picture threads; the run waits for
// them, so its page shows them.
void TestPacking::picturesDecodedOffTheGuiThread()
{
    QFETCH(QString, road);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    const QString path = QStringLiteral("/pics/goods.png");
    service.setReply(path, TestKit::ScriptedReply::raw(png(QSize(40, 40), Qt::red), "image/png"));
    env.writeFile(QStringLiteral("goods.png"), png(QSize(40, 40), Qt::red));
    QJsonObject templateObject;
    QJsonObject trade = tradeWith("61", 0);
    if (road == QLatin1String("canvas")) {
        templateObject = templateWith({QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"},
                                                   {"DESC", service.baseUrl() + path}, {"X", "300"}, {"Y", "20"},
                                                   {"Z", "3"}, {"WIDTH", "20"}, {"HEIGHT", "20"}}});
    } else {
        templateObject =
            templateWith({column("PICURL", "", 0, 20, 80), column("PRODUCTNAME", "", 1, 100, 120)});
        const QString address = road == QLatin1String("file") ? QStringLiteral("goods.png") : service.baseUrl() + path;
        trade.insert("ORDERLIST", QJsonArray{QJsonObject{{"PICURL", address}, {"PRODUCTNAME", "杯子"},
                                                         {"PRODUCTCOUNT", "1"}, {"TRANSACTIONPRICE", "3"}}});
    }
    QJsonArray trades = {trade};
    const int guiDecodes = guiThreadDecodesForTesting();
    PackingListEdit editor(kRender);
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    {
        TestKit::PictureGate gate;
        editor.loadJsonObject(templateObject, trades);
        QTRY_COMPARE(gate.entered(), 1);
        // The run waits for the picture held on its thread.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
    }
    QVERIFY(TestKit::waitFor([&finished] { return finished.count() == 1; }, TestKit::kWorkWaitMs));
    QVERIFY(service.waitForQuiet());
    QCOMPARE(service.count(path), road == QLatin1String("file") ? 0 : 1);
    const QImage page(TestKit::pagePath("61/0.png"));
    QVERIFY(!page.isNull());
    if (road == QLatin1String("canvas")) {
        QCOMPARE(page.pixelColor(310, 30), QColor(Qt::red));
    } else {
        auto* label = qobject_cast<QLabel*>(editor.tableWidget->cellWidget(0, 1));
        QVERIFY(label);
        QVERIFY(!label->pixmap(Qt::ReturnByValue).isNull());
        int red = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                red += page.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY(red > 0);
    }
    QCOMPARE(guiThreadDecodesForTesting(), guiDecodes);
}

void TestPacking::lateGoodsPictureIsDropped_data()
{
    QTest::addColumn<bool>("editorGone");
    QTest::newRow("another run loaded meanwhile") << false;
    QTest::newRow("the editor gone meanwhile") << true;
}

// A goods picture decoded for a run that has been replaced, or for an
// editor that has gone, is dropped: it neither shows nor ends the new run's
// wait for its own picture.
void TestPacking::lateGoodsPictureIsDropped()
{
    QFETCH(bool, editorGone);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    service.setReply("/pics/a.png", TestKit::ScriptedReply::raw(png(QSize(40, 40), Qt::red), "image/png"));
    // The second run's picture comes after the first run's decode ends.
    service.setReply("/pics/b.png", TestKit::ScriptedReply::raw(png(QSize(40, 40), Qt::blue), "image/png")
                                        .heldUntil([] { return pictureWorksRunningForTesting() == 0; }));
    auto withPicture = [&service](const QString& id, const QString& path) {
        QJsonObject trade = tradeWith(id, 0);
        trade.insert("ORDERLIST", QJsonArray{QJsonObject{{"PICURL", service.baseUrl() + path}, {"PRODUCTNAME", "杯子"},
                                                         {"PRODUCTCOUNT", "1"}, {"TRANSACTIONPRICE", "3"}}});
        return QJsonArray{trade};
    };
    QJsonObject templateObject =
        templateWith({column("PICURL", "", 0, 20, 80), column("PRODUCTNAME", "", 1, 100, 120)});
    auto* editor = new PackingListEdit(kRender);
    QStringList rendered;
    connect(editor, &PackingListEdit::loadJsonObjectFinished, this, [&rendered](QString& id) { rendered << id; });
    TestKit::PictureGate gate(1);
    QJsonArray first = withPicture("81", "/pics/a.png");
    editor->loadJsonObject(templateObject, first);
    QTRY_COMPARE(gate.entered(), 1);
    if (editorGone) {
        delete editor;
        gate.release();
        QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
        QCoreApplication::processEvents();
        QVERIFY(rendered.isEmpty());
        return;
    }
    QJsonArray second = withPicture("82", "/pics/b.png");
    editor->loadJsonObject(templateObject, second);
    gate.release();
    QVERIFY(TestKit::waitFor([&rendered] { return rendered.size() == 1; }, TestKit::kWorkWaitMs));
    QCOMPARE(rendered, QStringList{"82"});
    auto* label = qobject_cast<QLabel*>(editor->tableWidget->cellWidget(0, 1));
    QVERIFY(label);
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    delete editor;
}

void TestPacking::goodsMarkupStaysLiteral()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QJsonObject templateObject = goodsTemplate({textEntry("GOODS+PRODUCTNAME", 400, 20), textEntry("NOTE", 400, 60)});
    QJsonObject trade = tradeWith("42", 0);
    trade.insert("NOTE", "<i>a</i> & b");
    trade.insert("ORDERLIST", QJsonArray{QJsonObject{{"PRODUCTNAME", "<b>粗</b>"}, {"PRODUCTCOUNT", "1"}}});
    QJsonArray trades = {trade};
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(editor.tableWidget->item(0, 1)->text(), QStringLiteral("<b>粗</b>"));
    QCOMPARE(textItem(editor, "GOODS+PRODUCTNAME")->toPlainText(), QStringLiteral("<b>粗</b>;"));
    QCOMPARE(textItem(editor, "NOTE")->toPlainText(), QStringLiteral("<i>a</i> & b"));
}

void TestPacking::datesWithoutFormatJoinByDash()
{
    TestKit::TestEnv env;
    PrintLog::setClockForTesting([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    PackingListEdit editor(kRender);
    QJsonObject templateObject = goodsTemplate({textEntry("PRINTDATEYMD", 400, 20)});
    templateObject.remove("TIMEFORMSET");
    QJsonArray trades = {tradeWith("43", 1)};
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(textItem(editor, "PRINTDATEYMD")->toPlainText(), QStringLiteral("2024-03-05"));
}

// ---------------------------------------------------------------- pages

void TestPacking::pagesByRows_data()
{
    QTest::addColumn<int>("goodsRows");
    QTest::addColumn<int>("limitRows");  // goods rows that fit below the header; 0 for the page's own bottom
    QTest::addColumn<int>("pages");  // -1 for more than one
    QTest::newRow("three rows, one page") << 3 << 0 << 1;
    QTest::newRow("forty rows") << 40 << 0 << -1;
    QTest::newRow("exact fit") << 9 << 9 << 2;
}

// Each page shows the header and the next rows that fit; the totals row
// comes last; every row is on exactly one page.
void TestPacking::pagesByRows()
{
    QFETCH(int, goodsRows);
    QFETCH(int, limitRows);
    QFETCH(int, pages);
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QJsonArray extra;
    const int rowHeight = TableWidget().verticalHeader()->defaultSectionSize();
    qreal limit = 29.7 * 96 / 2.54 * 0.5;
    if (limitRows > 0) {
        // An item whose top ends the room exactly after limitRows rows.
        limit = 100 + 30 + limitRows * rowHeight;
        extra.append(textEntry("CUSTOMERNAME", 300, limit));
    }
    QJsonObject templateObject = pagesTemplate(extra);
    QJsonArray trades = {tradeWith("51", goodsRows)};
    PageWatcher watcher;
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(finished.count(), 1);

    if (pages < 0) {
        QVERIFY(watcher.pages.size() > 1);
        pages = watcher.pages.size();
    }
    QCOMPARE(watcher.pages.size(), pages);
    QList<int> all;
    for (int p = 0; p < pages; ++p) {
        const QList<int>& page = watcher.pages.at(p);
        QVERIFY(!page.isEmpty());
        int used = 100 + 30;
        for (int r : page)
            used += watcher.heights.value(r);
        QVERIFY2(used <= limit, qPrintable(QStringLiteral("page %1 runs over").arg(p)));
        if (p + 1 < pages)
            QVERIFY(used + watcher.heights.value(page.last() + 1) > limit);
        QVERIFY(QFile::exists(TestKit::pagePath(QStringLiteral("51/%1.png").arg(p))));
        all << page;
    }
    QVERIFY(!QFile::exists(TestKit::pagePath(QStringLiteral("51/%1.png").arg(pages))));
    if (limitRows > 0 && goodsRows >= limitRows)
        QCOMPARE(watcher.pages.first().size(), limitRows);
    QList<int> everyRow;
    for (int r = 0; r <= goodsRows; ++r)
        everyRow << r;
    QCOMPARE(all, everyRow);
    QCOMPARE(editor.tableWidget->item(goodsRows, 0)->text(), QStringLiteral("合计"));
}

void TestPacking::itemsBelowTheTableEndItsRoom_data()
{
    QTest::addColumn<int>("below");
    QTest::addColumn<bool>("limits");
    QTest::newRow("200 below the table's top") << 200 << true;
    QTest::newRow("150 below the table's top") << 150 << false;
}

void TestPacking::itemsBelowTheTableEndItsRoom()
{
    QFETCH(int, below);
    QFETCH(bool, limits);
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    const int rowHeight = TableWidget().verticalHeader()->defaultSectionSize();
    QJsonObject templateObject = pagesTemplate({textEntry("CUSTOMERNAME", 500, 100 + below)});
    QJsonArray trades = {tradeWith("52", 30)};
    PageWatcher watcher;
    editor.loadJsonObject(templateObject, trades);
    const qreal limit = limits ? 100 + below : 29.7 * 96 / 2.54 * 0.5;
    QCOMPARE(watcher.pages.first().size(), int((limit - 130) / rowHeight));
}

// A row taller than an empty page goes on a page of its own, and the
// trade's pages end.
void TestPacking::overTallRowGoesAlone()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QJsonObject templateObject = templateWith({column("PRODUCTNAME", "", 0, 20, 40)});
    QJsonObject trade = tradeWith("53", 0);
    trade.insert("ORDERLIST", QJsonArray{goods(1), goods(2, QString(600, QChar(0x5b57))), goods(3)});
    QJsonArray trades = {trade};
    PageWatcher watcher;
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    editor.loadJsonObject(templateObject, trades);
    QCOMPARE(finished.count(), 1);
    QVERIFY(watcher.heights.value(1) > 600);
    QCOMPARE(watcher.pages, (QList<QList<int>>{{0}, {1}, {2, 3}}));
}

void TestPacking::pageImagesOfALongList()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kRender);
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject templateObject = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject trade = tradeWith("60", 40);
    trade.insert("RECEIVERSTATE", "浙江省");
    // The installation's goods pictures in some rows.
    QJsonArray list = trade.value("ORDERLIST").toArray();
    const QStringList pictures = {"tshirt", "sock", "cup"};
    for (int i = 0; i < pictures.size(); ++i) {
        QFile picture(TestKit::TestEnv::distDir() + "/goods/" + pictures.at(i) + ".png");
        QVERIFY(picture.open(QIODevice::ReadOnly));
        env.writeFile("goods/" + pictures.at(i) + ".png", picture.readAll());
    }
    for (int r = 0; r < list.size(); ++r) {
        QJsonObject row = list.at(r).toObject();
        row.insert("PICURL", "./goods/" + pictures.at(r % 3) + ".png");
        list.replace(r, row);
    }
    trade.insert("ORDERLIST", list);
    QJsonArray trades = {trade};
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(finished.count(), 1);
    const QStringList pages = QDir(TestKit::pagePath("60")).entryList({"*.png"}, QDir::Files, QDir::Name);
    QVERIFY(pages.size() > 1);
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens"));
    for (const QString& page : pages) {
        const QImage image(TestKit::pagePath("60/" + page));
        QCOMPARE(image.size(), QSize(793, 1122));
        // The header band is the same on every page.
        const QRect header(40, int(editor.tableProxy->y()), 300, 30);
        QCOMPARE(image.copy(header), QImage(TestKit::pagePath("60/0.png")).copy(header));
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        flat.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/packing-40-rows-page-") + page);
    }
}

void TestPacking::printedPdfHasTheTemplateSize()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    TestKit::TestEnv env;
    PdfEditor editor;
    QJsonObject templateObject = goodsTemplate();
    templateObject.insert("LEFTOFFSET", "5");
    editor.decJsonObject(templateObject);
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(env.path("page.pdf"));
    QCOMPARE(editor.printOnto(printer), QString());
    const TestKit::PdfPages info = TestKit::PdfPages::of(env.path("page.pdf"));
    QCOMPARE(info.pages, 1);
    QVERIFY(qAbs(info.sizeMm.width() - 215) < 0.5);
    QVERIFY(qAbs(info.sizeMm.height() - 148.5) < 0.5);
}

// A trade's page image: the goods table's grey header ends at the table's
// right frame line, not at the widget's edge beyond it.
void TestPacking::pageImageHeaderStaysInsideTheFrame()
{
    TestKit::TestEnv env;
    PdfEditor editor(kRender);
    QJsonObject templateObject = markedTableTemplate(QStringLiteral("page"));
    QJsonArray trades = {tradeWith("81", 3)};
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(finished.count(), 1);
    const QImage page(TestKit::pagePath("81/0.png"));
    QVERIFY(!page.isNull());
    const QString fault = frameFault(page, QStringLiteral("packing-table-page-image.png"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The goods table printed at 300 dpi (to the CUPS PDF queue, or to a PDF
// file without it) is text and lines: pdftotext finds its captions and
// cells row by row, and on the 300 dpi raster its header and lines end at
// its frame.
void TestPacking::printedGoodsTableIsTextInsideItsFrame()
{
    for (const char* tool : {"pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    TestKit::TestEnv env;
    static int count = 0;
    const QString marker = QStringLiteral("table-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    PdfEditor editor(kRender);
    QJsonObject templateObject = markedTableTemplate(marker);
    QJsonArray trades = {tradeWith("82", 3)};
    QSignalSpy finished(&editor, &PackingListEdit::loadJsonObjectFinished);
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(finished.count(), 1);

    // The run leaves its one page's rows shown: that page is printed.
    const TestKit::PdfQueue queue;
    const QString missing = queue.missing();
    QPrinter printer(QPrinter::HighResolution);
    QString pdf;
    int before = 0;
    if (missing.isEmpty()) {
        before = TestKit::PdfQueue::lastJob();
        printer.setPrinterName(queue.name());
    } else {
        qInfo("no CUPS queue: %s; printing to a PDF file instead", qPrintable(missing));
        pdf = env.path("table.pdf");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    printer.setResolution(300);
    QCOMPARE(editor.printOnto(printer), QString());
    if (missing.isEmpty()) {
        pdf = queue.waitForPage(before, marker, TestKit::boundNow(TestKit::kWorkWaitMs));
        QVERIFY2(!pdf.isEmpty(), qPrintable("no page showing " + marker + " from " + queue.name()));
    }

    const QString text = TestKit::pdfText(pdf);
    const QStringList rows = {QStringLiteral("商品规格 商家编码 数量 成交价格"), QStringLiteral("1 L A0 1 10.5"),
                              QStringLiteral("2 L A1 2 10.5"), QStringLiteral("3 L A2 3 10.5")};
    QVERIFY2(TestKit::hasRenamedLines(text, rows), qPrintable("the table's text is not in the PDF's text:\n" + text));
    const QImage page = TestKit::pdfPage(pdf, 300);
    QVERIFY(!page.isNull());
    const QString fault = frameFault(page, QStringLiteral("packing-table-printed-300dpi.png"));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// What the widget shows is what prints: columns in their moved order,
// hidden rows and columns left out, a span's text once.
void TestPacking::printedTableFollowsTheWidget()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    TestKit::TestEnv env;
    auto* table = new TableWidget;
    table->setColumnCount(3);
    table->setRowCount(4);
    const QStringList captions = {"甲列", "乙列", "丙列"};
    for (int c = 0; c < 3; ++c) {
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(captions.at(c)));
        table->setColumnWidth(c, 90);
        for (int r = 0; r < 3; ++r)
            table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1%2").arg(QChar('a' + c)).arg(r)));
    }
    table->setSpan(3, 0, 1, 3);
    table->setItem(3, 0, new QTableWidgetItem(QStringLiteral("合计")));
    table->horizontalHeader()->moveSection(2, 0);
    table->setColumnHidden(1, true);
    table->setRowHidden(1, true);
    table->setFixedSize(3 * 90 + 5, 30 + 4 * table->rowHeight(0));
    QGraphicsScene scene;
    auto* proxy = new DiagramProxy;
    proxy->setWidget(table);
    scene.addItem(proxy);

    const QString pdf = env.path("widget.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setResolution(300);
    QPainter painter;
    QVERIFY(painter.begin(&printer));
    scene.render(&painter, QRectF(0, 0, proxy->size().width(), proxy->size().height()), proxy->sceneBoundingRect());
    painter.end();

    const QStringList lines = TestKit::pdfText(pdf).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    auto lineWith = [&lines](const QString& text) {
        for (const QString& line : lines)
            if (line.contains(text))
                return line.simplified();
        return QString();
    };
    QCOMPARE(lineWith(QStringLiteral("甲列")), QStringLiteral("丙列 甲列"));
    QCOMPARE(lineWith(QStringLiteral("a0")), QStringLiteral("c0 a0"));
    QCOMPARE(lineWith(QStringLiteral("a2")), QStringLiteral("c2 a2"));
    QCOMPARE(lineWith(QStringLiteral("合计")), QStringLiteral("合计"));
    for (const char* hidden : {"乙列", "b0", "a1", "c1"})
        QVERIFY2(lineWith(QString::fromUtf8(hidden)).isEmpty(), hidden);
}

// A trade printed by the hidden editor on the CUPS PDF queue: one job per
// page, each of the template's size, and one print-log row with the count.
void TestPacking::printRunThroughTheQueue()
{
    const QString queue = qEnvironmentVariable("TALLOWDESK_TEST_PRINTER");
    const QString folder = qEnvironmentVariable("TALLOWDESK_TEST_PDF_DIR");
    if (queue.isEmpty() || folder.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("no CUPS PDF queue (scripts/test sets TALLOWDESK_TEST_PRINTER and TALLOWDESK_TEST_PDF_DIR)");
    TestKit::TestEnv env;
    QJsonObject templateObject = pagesTemplate();
    templateObject.insert("PAGERTYPE", "3");
    templateObject.insert("TEMPLATEWIDTH", "123");
    templateObject.insert("TEMPLATEHEIGHT", "77");
    QJsonArray trades = {tradeWith("61", 20)};
    // The printer is not shown the table's widget: the trade's page images
    // tell how many pages it has.
    PackingListEdit pageImages(kRender);
    QSignalSpy rendered(&pageImages, &PackingListEdit::loadJsonObjectFinished);
    pageImages.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(rendered.count(), 1);
    const int pages = QDir(TestKit::pagePath("61")).entryList({"*.png"}, QDir::Files).size();
    QVERIFY(pages > 1);

    PackingListEdit editor(kPrint);
    editor.m_printerName = queue;
    editor.m_operatorName = QStringLiteral("操作员");
    QSignalSpy printed(&editor, &PackingListEdit::printFinished);
    const int before = cupsJobs(QStringLiteral("all")).value(0);
    editor.loadJsonObject(templateObject, trades);
    QVERIFY(TestKit::waitFor([&printed] { return printed.count() == 1; }, TestKit::kWorkWaitMs));
    QCOMPARE(printed.first().at(1).toBool(), true);

    // Others may print on the shared queue meanwhile: this run's PDFs are
    // told by the page size no other suite uses.
    QList<int> jobs = cupsJobs(QStringLiteral("all"));
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [before](int id) { return id <= before; }), jobs.end());
    QVERIFY(jobs.size() >= pages);
    auto finished = [&] {
        const QList<int> open = cupsJobs(QStringLiteral("not-completed"));
        return std::none_of(jobs.begin(), jobs.end(), [&](int job) { return open.contains(job); });
    };
    QVERIFY(TestKit::waitFor(finished, TestKit::kWorkWaitMs));
    // Only a job of this queue leaves its PDF in its folder.
    QList<int> here;
    for (const TestKit::PdfQueue::Job& job : TestKit::PdfQueue::jobsSince(before))
        if (job.queue == queue)
            here << job.id;
    int ours = 0;
    for (int job : jobs) {
        if (!here.contains(job))
            continue;
        QString pdf;
        const auto written = [&] {
            pdf = QDir(folder).entryList({QStringLiteral("*job_%1.pdf").arg(job)}, QDir::Files).value(0);
            return !pdf.isEmpty();
        };
        if (!TestKit::waitFor(written, TestKit::kWorkWaitMs))
            continue;
        const TestKit::PdfPages info = TestKit::PdfPages::of(QDir(folder).filePath(pdf));
        // The PDF keeps the size in whole points.
        if (qAbs(info.sizeMm.width() - 123) < 0.5 && qAbs(info.sizeMm.height() - 77) < 0.5) {
            QCOMPARE(info.pages, 1);
            ++ours;
        }
    }
    QCOMPARE(ours, pages);
    const QList<QSqlRecord> rows = rowsOf(QStringLiteral("t_printrecord"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("PRINTPAGE").toString(), QString::number(pages));
    QCOMPARE(rows.first().value("BILLTYPE").toString(), QStringLiteral("1"));
    QCOMPARE(rows.first().value("PRINTSTATE").toString(), QStringLiteral("0"));
    QCOMPARE(rows.first().value("COMPNAME").toString(), QStringLiteral("中通快递"));
    QCOMPARE(rows.first().value("EXPRESSNUM").toString(), QStringLiteral("7361"));
    QCOMPARE(rows.first().value("PRINTMATHNAME").toString(), queue);
    QCOMPARE(rows.first().value("PRINTER").toString(), QStringLiteral("操作员"));
}

void TestPacking::unknownPrinterLogsFailure()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kPrint);
    editor.m_printerName = QStringLiteral("no-such-printer");
    QSignalSpy printed(&editor, &PackingListEdit::printFinished);
    QJsonObject templateObject = goodsTemplate();
    QJsonArray trades = {tradeWith("62", 3), tradeWith("63", 40)};
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(printed.count(), 2);
    QCOMPARE(printed.at(0).at(0).toString(), QStringLiteral("62"));
    QCOMPARE(printed.at(1).at(0).toString(), QStringLiteral("63"));
    QCOMPARE(printed.at(0).at(1).toBool(), false);
    const QList<QSqlRecord> rows = rowsOf(QStringLiteral("t_printrecord"));
    QCOMPARE(rows.size(), 2);
    for (const QSqlRecord& row : rows) {
        QCOMPARE(row.value("PRINTSTATE").toString(), QStringLiteral("1"));
        QVERIFY(row.value("ERRORDIAL").toString().contains("no-such-printer"));
        QCOMPARE(row.value("PRINTPAGE").toString(), QStringLiteral("1"));
    }
}

void TestPacking::oversizedTemplateSkipsItsTrades_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("paperType");
    QTest::newRow("page images, own size") << int(kRender) << "3";
    QTest::newRow("prints, own size") << int(kPrint) << "3";
    QTest::newRow("page images, the size as stored") << int(kRender) << "1";
}

// A stored size past 500 mm a side makes no page image or printer page: each
// trade is reported (not printed, with the reason) and the run goes on. A
// paper type of its own decides the size instead.
void TestPacking::oversizedTemplateSkipsItsTrades()
{
    QFETCH(int, mode);
    QFETCH(QString, paperType);
    TestKit::TestEnv env;
    PackingListEdit editor{PackingListEdit::ModeType(mode)};
    editor.m_printerName = QStringLiteral("no-such-printer");
    QStringList rendered;
    connect(&editor, &PackingListEdit::loadJsonObjectFinished, this, [&rendered](QString& id) { rendered << id; });
    QSignalSpy printed(&editor, &PackingListEdit::printFinished);
    QJsonObject templateObject = goodsTemplate();
    templateObject.insert("PAGERTYPE", paperType);
    templateObject.insert("TEMPLATEWIDTH", "600");
    QJsonArray trades = {tradeWith("81", 2), tradeWith("82", 40)};
    editor.loadJsonObject(templateObject, trades);
    if (mode == kRender) {
        QTRY_COMPARE(rendered, (QStringList{"81", "82"}));
        QVERIFY(!QFile::exists(TestKit::pagePath("81/0.png")));
        QVERIFY(!QFile::exists(TestKit::pagePath("82/0.png")));
    } else {
        QTRY_COMPARE(printed.count(), 2);
        for (const QList<QVariant>& report : printed) {
            QCOMPARE(report.at(1).toBool(), false);
            QCOMPARE(report.at(2).toString(), QStringLiteral("模板宽高不能超过500mm！"));
        }
        const QList<QSqlRecord> rows = rowsOf(QStringLiteral("t_printrecord"));
        QCOMPARE(rows.size(), 2);
        for (const QSqlRecord& row : rows)
            QCOMPARE(row.value("ERRORDIAL").toString(), QStringLiteral("模板宽高不能超过500mm！"));
    }

    // A paper type of its own sets the size again.
    QJsonObject a4 = templateObject;
    a4.insert("PAGERTYPE", "0");
    QJsonArray next = {tradeWith("83", 2)};
    rendered.clear();
    printed.clear();
    editor.loadJsonObject(a4, next);
    if (mode == kRender) {
        QTRY_COMPARE(rendered, QStringList{"83"});
        QCOMPARE(QImage(TestKit::pagePath("83/0.png")).size(), QSize(793, 1122));
    } else {
        QTRY_COMPARE(printed.count(), 1);
        QVERIFY(printed.first().at(2).toString().contains("no-such-printer"));
    }
}

// ---------------------------------------------------------------- saving

void TestPacking::uniqueNameSavesAtOnce()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    editor.show();
    field(editor, "templateNameEdit")->setText(QStringLiteral("新装箱单"));
    QSignalSpy saved(&editor, &PackingListEdit::notifySaveModel);
    m_answerer.clear();
    editor.saveButtonClicked();
    QCOMPARE(m_answerer.count(), 0);
    QCOMPARE(saved.count(), 1);
    const QJsonObject document = QJsonDocument::fromJson(saved.first().at(0).toString().toUtf8()).object();
    QCOMPARE(document.value("TEMPLATENAME").toString(), QStringLiteral("新装箱单"));
    QCOMPARE(document.value("PAGERTYPE").toString(), QStringLiteral("1"));
    QVERIFY(!editor.isVisible());
    QVERIFY(rowsOf("t_pack_template").isEmpty());
}

void TestPacking::duplicateName_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("saves");
    QTest::newRow("取消") << "取消" << false;
    QTest::newRow("closed") << "" << false;
    QTest::newRow("确定") << "确定" << true;
}

void TestPacking::duplicateName()
{
    QFETCH(QString, answer);
    QFETCH(bool, saves);
    TestKit::TestEnv env;
    storeTemplate(QStringLiteral("重名"), goodsTemplate());
    PackingListEdit editor(kEdit);
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    editor.show();
    field(editor, "templateNameEdit")->setText(QStringLiteral("重名"));
    QSignalSpy saved(&editor, &PackingListEdit::notifySaveModel);
    m_answerer.clear();
    if (!answer.isEmpty())
        m_answerer.answerNext(answer);
    editor.saveButtonClicked();
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QVERIFY(m_answerer.last().text.contains(QStringLiteral("新建模板与已建模板重名")));
    QCOMPARE(saved.count(), saves ? 1 : 0);
    QCOMPARE(editor.isVisible(), !saves);
}

// In the new mode the editor stores the template itself: "确定" overwrites
// the row of that name, keeping whether it is the default.
void TestPacking::duplicateInNewModeOverwrites()
{
    TestKit::TestEnv env;
    storeTemplate(QStringLiteral("重名"), goodsTemplate(), QStringLiteral("1"));
    PackingListEdit editor(kNew);
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    editor.show();
    editor.paperTypeCombo()->setCurrentIndex(2);
    field(editor, "templateNameEdit")->setText(QStringLiteral("重名"));
    m_answerer.clear();
    m_answerer.answerNext(QStringLiteral("确定"));
    editor.saveButtonClicked();
    QCOMPARE(m_answerer.count(), 1);
    QVERIFY(!editor.isVisible());
    const QList<QSqlRecord> rows = rowsOf("t_pack_template");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("paper_type").toString(), QStringLiteral("2"));
    QCOMPARE(rows.first().value("default_isnot").toString(), QStringLiteral("1"));
    const QJsonObject stored =
        QJsonDocument::fromJson(QByteArray::fromBase64(rows.first().value("jason_info").toByteArray())).object();
    QCOMPARE(stored.value("PAGERTYPE").toString(), QStringLiteral("2"));
    QCOMPARE(stored.value("TEMPLATENAME").toString(), QStringLiteral("重名"));
}

void TestPacking::editedTemplateAsksNothing()
{
    TestKit::TestEnv env;
    storeTemplate(QStringLiteral("其他"), goodsTemplate());
    PackingListEdit editor(kEdit);
    QJsonObject stored = goodsTemplate();
    QJsonArray none;
    editor.loadJsonObject(stored, none);
    editor.show();
    field(editor, "templateNameEdit")->setText(QStringLiteral("其他"));
    QSignalSpy saved(&editor, &PackingListEdit::notifySaveModel);
    m_answerer.clear();
    editor.saveButtonClicked();
    QCOMPARE(m_answerer.count(), 0);
    QCOMPARE(saved.count(), 1);
    QVERIFY(!editor.isVisible());
}

void TestPacking::failedInsertKeepsEditorOpen()
{
    TestKit::TestEnv env;
    QVERIFY(runSql(env.path(QStringLiteral("DB/user.data")),
                   QStringLiteral("create trigger refuse before insert on t_pack_template "
                                  "begin select raise(abort, 'attempt to write a readonly database'); end")));
    PackingListEdit editor(kNew);
    editor.show();
    field(editor, "templateNameEdit")->setText(QStringLiteral("模板"));
    m_answerer.clear();
    editor.saveButtonClicked();
    QCOMPARE(m_answerer.count(), 1);
    QVERIFY(m_answerer.last().text.contains(QStringLiteral("模板保存失败！")));
    QVERIFY(editor.isVisible());
    QVERIFY(rowsOf("t_pack_template").isEmpty());
}

void TestPacking::quoteInNameStoredAsTyped()
{
    TestKit::TestEnv env;
    for (int round = 0; round < 2; ++round) {
        PackingListEdit editor(kNew);
        QJsonObject empty;
        QJsonArray none;
        editor.loadJsonObject(empty, none);
        editor.show();
        field(editor, "templateNameEdit")->setText(QStringLiteral("it's"));
        m_answerer.clear();
        if (round == 1)
            m_answerer.answerNext(QStringLiteral("确定"));
        editor.saveButtonClicked();
        QCOMPARE(m_answerer.count(), round);
        QVERIFY(!editor.isVisible());
    }
    const QList<QSqlRecord> rows = rowsOf("t_pack_template");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("template_name").toString(), QStringLiteral("it's"));
    PackingListEdit loader(kEdit);
    field(loader, "templateNameEdit")->setText(QStringLiteral("it's"));
    loader.loadActionTriggered();
    QVERIFY(loader.tableWidget);
}

// ---------------------------------------------------------------- tools

void TestPacking::waybillBarcode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("no courier-number file") << QByteArray();
    QTest::newRow("no entry without a courier")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ExpNetNumConfig><ExpNets><ExpNetID>1502</ExpNetID>"
                      "<Number>731234567890</Number></ExpNets></ExpNetNumConfig>");
}

void TestPacking::waybillBarcode()
{
    QFETCH(QByteArray, file);
    TestKit::TestEnv env;
    QFile::remove(env.path("expNetNumConfig.xml"));
    if (!file.isEmpty())
        env.writeFile("expNetNumConfig.xml", file);
    PackingListEdit editor(kEdit);
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    QSignalSpy inserted(&editor, &PackingListEdit::imageInserted);
    editor.printCodeInserted(QStringLiteral("BARCODE(WAYBILL)"));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(0).toString(), QStringLiteral("888888888888"));
    QCOMPARE(inserted.first().at(1).toString(), QStringLiteral("BARCODE(WAYBILL)"));
    editor.printCodeInserted(QStringLiteral("BARCODE(ORDER)"));
    QCOMPARE(inserted.last().at(0).toString(), QStringLiteral("192530512848627"));
}

void TestPacking::noBackgroundControls()
{
    PackingListEdit editor(kEdit);
    QVERIFY(!editor.findChild<QLineEdit*>("backgroundEdit"));
    QVERIFY(!editor.findChild<QComboBox*>("courierCombo"));
    for (QPushButton* button : editor.findChildren<QPushButton*>()) {
        QVERIFY(button->text() != QStringLiteral("上传"));
        QVERIFY(button->text() != QStringLiteral("浏览"));
    }
    // Pictures come in; nothing is sent up.
    QVERIFY(!editor.findChild<QNetworkAccessManager*>("uploadManager"));
    QVERIFY(editor.findChild<QNetworkAccessManager*>("downloadManager"));
}

void TestPacking::lineWidthKeepsTheRectanglesPen()
{
    PackingListEdit editor(kEdit);
    auto* line = new QGraphicsLineItem(0, 0, 50, 0);
    line->setFlag(QGraphicsItem::ItemIsSelectable);
    auto* rect = new DiagramRectItem;
    rect->setRect(0, 0, 20, 20);
    QPen pen = rect->pen();
    pen.setCosmetic(false);
    rect->setPen(pen);
    DiagramTextItem* text = nullptr;
    QJsonObject withText = templateWith({textEntry("CUSTOMERNAME", 10, 10)});
    editor.decJsonObject(withText);
    text = textItem(editor, "CUSTOMERNAME");
    sceneOf(editor)->addItem(line);
    sceneOf(editor)->addItem(rect);
    for (QGraphicsItem* item : {static_cast<QGraphicsItem*>(line), static_cast<QGraphicsItem*>(rect),
                                static_cast<QGraphicsItem*>(text)})
        item->setSelected(true);
    const QFont before = text->font();
    editor.setLineWidth(4);
    QCOMPARE(line->pen().width(), 4);
    QCOMPARE(rect->pen().width(), 4);
    QVERIFY(!rect->pen().isCosmetic());
    QCOMPARE(text->font(), before);
}

void TestPacking::pointerResetsTheWindowCursor()
{
    PackingListEdit editor(kEdit);
    editor.setCursor(Qt::SizeHorCursor);
    editor.pointerActionTriggered(false);
    QCOMPARE(editor.cursor().shape(), Qt::SizeHorCursor);
    editor.pointerActionTriggered(true);
    QCOMPARE(editor.cursor().shape(), Qt::ArrowCursor);
    auto* view = editor.findChild<GraphicsView*>();
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(view->dragMode(), QGraphicsView::RubberBandDrag);
    QCOMPARE(sceneOf(editor)->mode(), DiagramScene::MoveItem);
}

// "Select all" and delete on a full packing list: the goods table goes for
// good, every other item by an undoable command of its own; undo brings each
// back, and closing frees everything once.
void TestPacking::selectAllDeleteUndoAndClose()
{
    TestKit::TestEnv env;
    auto editor = std::make_unique<PackingListEdit>(kEdit);
    QJsonArray texts;
    // Enough items that the scene's selection set reorders as it shrinks.
    for (int i = 0; i < 60; ++i)
        texts.append(textEntry(QStringLiteral("CUSTOMERNAME"), 10 + (i % 10) * 60, 300 + (i / 10) * 20));
    QJsonObject templateObject = goodsTemplate(texts);
    editor->decJsonObject(templateObject);
    DiagramScene* scene = sceneOf(*editor);
    for (QGraphicsItem* item : scene->items())
        item->setSelected(true);
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    QList<QGraphicsItem*> others;
    int tables = 0;
    for (QGraphicsItem* item : selected) {
        if (item->type() == QGraphicsProxyWidget::Type)
            ++tables;
        else
            others << item;
    }
    QCOMPARE(tables, 1);
    QVERIFY(others.size() >= 60);

    editor->deleteItem();
    // Items of steps past the undo limit are freed already: looked for only.
    const QList<QGraphicsItem*> left = scene->items();
    for (QGraphicsItem* item : qAsConst(others))
        QVERIFY(!left.contains(item));
    for (QGraphicsItem* item : left)
        QVERIFY(item->type() != QGraphicsProxyWidget::Type);
    // The table is freed from the event loop; undo must not bring it back.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* stack = editor->findChild<QUndoStack*>();
    QVERIFY(stack);
    // One step per item, as far as the stack's limit keeps them: the last
    // deleted come back, each the item its step took. Items of steps past
    // the limit are freed, so they are only looked for, never read.
    const int kept = qMin(others.size(), stack->undoLimit());
    QCOMPARE(stack->count(), kept);
    while (stack->canUndo())
        stack->undo();
    const QList<QGraphicsItem*> back = scene->items();
    for (int i = 0; i < others.size(); ++i)
        QCOMPARE(back.contains(others.at(i)), i >= others.size() - kept);
    for (QGraphicsItem* item : scene->items())
        QVERIFY(item->type() != QGraphicsProxyWidget::Type);
    editor.reset();
}

void TestPacking::runFreedByItsReport_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("at");
    QTest::newRow("first report") << true << 1;
    QTest::newRow("second report") << true << 2;
    // A run without a template reads its paper type's base template.
    QTest::newRow("base template, first report") << false << 1;
}

// The print-run window answers a trade's report with a modal box in which
// the hidden editor may be freed: nothing of the editor runs after that.
void TestPacking::runFreedByItsReport()
{
    QFETCH(bool, stored);
    QFETCH(int, at);
    TestKit::TestEnv env;
    QPointer<PackingListEdit> editor = new PackingListEdit(kPrint);
    editor->m_printerName = QStringLiteral("no-such-printer");
    int reports = 0;
    QObject::connect(editor.data(), &PackingListEdit::printFinished, [&](const QString&, bool, const QString&) {
        if (++reports == at)
            delete editor.data();
    });
    QJsonObject templateObject = stored ? pagesTemplate() : QJsonObject();
    QJsonArray trades = {tradeWith("71", 2), tradeWith("72", 2), tradeWith("73", 2)};
    editor->loadJsonObject(templateObject, trades);
    QTRY_VERIFY(editor.isNull());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(reports, at);
}

void TestPacking::previewOfThePackingList_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("printType");
    QTest::newRow("edit") << int(kEdit) << int(EditPreView::PrintAtOnce);
    QTest::newRow("new") << int(kNew) << int(EditPreView::AskForPrinter);
}

void TestPacking::previewOfThePackingList()
{
    QFETCH(int, mode);
    QFETCH(int, printType);
    TestKit::TestEnv env;
    PackingListEdit editor{PackingListEdit::ModeType(mode)};
    QJsonObject templateObject = goodsTemplate();
    editor.decJsonObject(templateObject);
    editor.previewActionTriggered();
    auto* preview = editor.findChild<EditPreView*>();
    QVERIFY(preview);
    QCOMPARE(int(preview->printType()), printType);
    QCOMPARE(int(preview->modelType()), int(TitleView::PackingList));
}

void TestPacking::screenshotEditorWithBaseTemplate()
{
    TestKit::TestEnv env;
    PackingListEdit editor(kEdit);
    editor.setFixedSize(1600, 1000);
    editor.move(0, 0);
    // Shown first, then given the template, as the template list does.
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QJsonObject empty;
    QJsonArray none;
    editor.loadJsonObject(empty, none);
    QCOMPARE(editor.tableKeys.size(), 3);
    QCOMPARE(editor.findChild<GraphicsView*>()->horizontalScrollBar()->value(), 0);
    QVERIFY(!TestKit::saveScreenshot(&editor, QStringLiteral("packing-editor-half-a4")).isEmpty());
}

QTEST_MAIN(TestPacking)
#include "tst_packing.moc"
