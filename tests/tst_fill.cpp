// Filling a print template with one trade record.
#include "barcode.h"
#include "codeimagemaker.h"
#include "diagrampixmapitem.h"
#include "diagramscene.h"
#include "editpreview.h"
#include "expresslistedit.h"
#include "pageimages.h"
#include "picturework.h"
#include "printcheck.h"
#include "printlog.h"
#include "public/DB/sqloperation.h"
#include "testenv.h"
#include "tradefill.h"
#include "tradestore.h"
#include "HttpBase/formbody.h"
#include "waybillrenderer.h"

#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QHostInfo>
#include <QScreen>
#include <QImageReader>
#include <QPointer>
#include <QPrinter>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QBuffer>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ZORVA::Print;
using TestKit::inkBox;
using TestKit::inkCorner;
using TestKit::onWhite;
using TestKit::pdfPage;
using TestKit::PdfPages;
using TestKit::PdfQueue;
using TestKit::zbar;

namespace {

QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 7, 9, 42));

const char* kTrade = R"({"ID":"77","TRADEIDS":"111,222","EXPEWAYBILLNUM":"731234567890","QUANTITY":"3",
  "CUSTOMERNAME":"张三","RECEIVERMOBILE":"139","RECEIVERPHONE":"","NOTE":"<b>x</b> & y","COUNT":5,
  "ORDERLIST":[{"SHORTTITLE":"T恤","PRODUCTCOUNT":"2","PRODUCTPRICE":"12.5","OUTERID":"A1","WAREUNIT":"L"},
               {},"not an object",
               {"SHORTTITLE":"袜子","PRODUCTCOUNT":"1","PRODUCTPRICE":"3","OUTERID":"B2","WAREUNIT":"M"}]})";

QJsonObject sampleTemplate()
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    file.open(QIODevice::ReadOnly);
    QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray items = object.value("ITEMS").toArray();
    items.append(json(R"x({"ITEMTYPE":"PixmapItem","NAME":"BARCODE(ORDER)","DESC":"192530512848627",
                          "X":"14","Y":"610","Z":"30","WIDTH":"199","HEIGHT":"45"})x"));
    object.insert("ITEMS", items);
    return object;
}

} // namespace

// Digits no other print on the queue carries: this process and a count.
QString uniqueTradeId()
{
    static int count = 0;
    return QStringLiteral("9%1%2").arg(QCoreApplication::applicationPid()).arg(++count);
}

// The editor's printing onto a printer the test chooses (a PDF file).
class PdfEditor : public ExpressListEdit
{
public:
    PdfEditor() : ExpressListEdit(PrintMode, UserTemplate) {}
    using ExpressListEdit::printOnto;
    DiagramScene* scene() const { return m_scene; }
    // The page as the editor paints it onto a picture, in template pixels.
    QImage pageImage()
    {
        QImage page(int(m_templateWidth), int(m_templateHeight), QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::transparent);
        QPainter painter(&page);
        paintPage(&painter, QPointF());
        return page;
    }
    void setOffsets(const QString& left, const QString& up)
    {
        m_horizontalOffsetEdit->setText(left);
        m_verticalOffsetEdit->setText(up);
    }
};

class TestFill : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fillsText_data();
    void fillsText();
    void goodsTotal_data();
    void goodsTotal();
    void markupInValuesPrintsLiterally();
    void hidesGuideLinesOnly();
    void codeItemsEncodeTradeAndStayInside();
    void emptyOrderListGivesNoRows();
    void tradeFolders_data();
    void tradeFolders();
    void pageImageFileKeepsEveryPixel_data();
    void pageImageFileKeepsEveryPixel();
    void pageImageFileRefusals();
    void pageImageScans();
    void pageImageHasNoFrameOrGround();
    void printLogRow_data();
    void renderRun_data();
    void renderRun();
    void runRendersInSlices();
    void newRunDropsPagesInHand();
    void pictureHoldsItsTrade_data();
    void pictureHoldsItsTrade();
    void pictureFileHoldsItsTrade();
    void editorPageHasNoFrameOrGround();
    void editorPageIsTheRenderersPage();
    void unknownPrinterLogsFailure();
    void oversizedTemplateSkipsItsTrades_data();
    void oversizedTemplateSkipsItsTrades();
    void rendererPaintsNoOversizedPage_data();
    void rendererPaintsNoOversizedPage();
    void loadByNameIsBound();
    void previewShowsSampleTrades_data();
    void printOffsetsGrowThePage_data();
    void printOffsetsGrowThePage();
    void previewShowsSampleTrades();
    void printLogRow();
    void runFreedByItsReport_data();
    void runFreedByItsReport();
    void trueSizeOnAnyScreen();
    void trueSizeChild();
    void printedBarcodesKeepWholeDots_data();
    void printedBarcodesKeepWholeDots();
    void standinTemplatesPrintTheGoods_data();
    void standinTemplatesPrintTheGoods();

private:
    std::unique_ptr<BarCode> m_barCode;
    std::unique_ptr<CodeImageMaker> m_codes;
};

void TestFill::initTestCase()
{
    m_barCode = std::make_unique<BarCode>();
    m_codes = std::make_unique<CodeImageMaker>(m_barCode.get(), 96, 96 / 2.54);
}

// The item's document as rich text ("html") or plain text.
void TestFill::fillsText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("expected");

    const QString def = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QTest::newRow("trade ids alone") << "TRADEIDS" << def << "" << false << "111";
    QTest::newRow("trade ids in composite") << "CUSTOMERNAME+TRADEIDS" << def << "" << false << "111";
    QTest::newRow("custom kept") << "CUSTOM" << def << "已验视" << false << "已验视";
    QTest::newRow("custom lower case kept") << "custom" << def << "寄" << false << "寄";
    QTest::newRow("date default") << "PRINTDATEYMDhms" << def << "" << false << "2024-03-05 14:07:09";
    QTest::newRow("date slash") << "PRINTDATEYMD" << "yyyy/MM/dd" << "" << false << "2024/03/05";
    QTest::newRow("date short format") << "PRINTDATEYMD" << "yyyy" << "" << false << "2024-03-05";
    QTest::newRow("date time only") << "PRINTDATEhms" << def << "" << false << "14:07:09";
    QTest::newRow("date year") << "PRINTDATEY" << def << "" << false << "2024";
    QTest::newRow("date month") << "PRINTDATEM" << def << "" << false << "03";
    QTest::newRow("date day") << "PRINTDATED" << def << "" << false << "05";
    QTest::newRow("total") << "TOTALPRICE" << def << "" << false << "28.00";
    QTest::newRow("composite blank") << "RECEIVERMOBILE+RECEIVERPHONE" << def << "" << false << "139 ";
    QTest::newRow("number value is empty") << "COUNT" << def << "x" << false << "";
    QTest::newRow("unknown key") << "NOSUCHKEY" << def << "x" << false << "";
    QTest::newRow("goods lines") << "GOODS+SHORTTITLE+PRODUCTCOUNT+-" << def << "" << true
                                 << " T恤 2;<br> 袜子 1;";
    QTest::newRow("goods one line") << "GOODS+SHORTTITLE+PRODUCTCOUNT" << def << "" << true << " T恤 2; 袜子 1;";
    QTest::newRow("goods unknown field adds nothing") << "GOODS+COLOUR" << def << "" << true << ";;";
    QTest::newRow("goods case and quantity") << "GOODS+outerid+QUANTITY" << def << "" << true << " A1 3; B2 3;";
    QTest::newRow("composite ends in break") << "CUSTOMERNAME+RECEIVERMOBILE+-" << def << "" << true
                                             << "张三<br>139<br>";
}

void TestFill::fillsText()
{
    QFETCH(QString, key);
    QFETCH(QString, dateFormat);
    QFETCH(QString, startText);
    QFETCH(bool, rich);
    QFETCH(QString, expected);

    const QJsonObject trade = json(kTrade);
    const TradeGoods goods = TradeGoods::read(trade);
    QGraphicsTextItem item(startText);
    item.setData(0, key);
    TradeFill::fillItem(&item, trade, goods, TradeFill::dateSeparator(dateFormat), kNow, 1000, *m_codes);
    if (rich) {
        const QString html = key.startsWith(QLatin1String("GOODS+")) ? TradeFill::goodsText(key, goods)
                                                                      : TradeFill::compositeText(key, trade);
        QCOMPARE(html, expected);
        QTextDocument doc;
        doc.setHtml(expected);
        QCOMPARE(item.toPlainText(), doc.toPlainText());
    } else {
        QCOMPARE(item.toPlainText(), expected);
    }
}

void TestFill::goodsTotal_data()
{
    QTest::addColumn<QString>("trade");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("rows");
    QTest::newRow("two lines") << QString::fromUtf8(kTrade) << "28.00" << 2;
    QTest::newRow("number price counts 0")
        << R"({"ORDERLIST":[{"PRODUCTPRICE":12.5,"PRODUCTCOUNT":"2"},{"PRODUCTPRICE":"3","PRODUCTCOUNT":"1"}]})"
        << "3.00" << 2;
    QTest::newRow("text not a number") << R"({"ORDERLIST":[{"PRODUCTPRICE":"abc","PRODUCTCOUNT":"2"}]})" << "0.00" << 1;
    QTest::newRow("no order list") << R"({"ID":"1"})" << "0.00" << 0;
    QTest::newRow("1e308 x 1e308 reads as 0")
        << R"({"ORDERLIST":[{"PRODUCTPRICE":"1e308","PRODUCTCOUNT":"1e308"},{"PRODUCTPRICE":"3","PRODUCTCOUNT":"1"}]})"
        << "3.00" << 2;
    QTest::newRow("1e308 x 10.00 reads as 0")
        << R"({"ORDERLIST":[{"PRODUCTPRICE":"10.00","PRODUCTCOUNT":"1e308"},{"PRODUCTPRICE":"3","PRODUCTCOUNT":"1"}]})"
        << "3.00" << 2;
}

void TestFill::goodsTotal()
{
    QFETCH(QString, trade);
    QFETCH(QString, total);
    QFETCH(int, rows);
    const TradeGoods goods = TradeGoods::read(json(trade.toUtf8().constData()));
    QCOMPARE(TradeFill::totalText(goods.total), total);
    QCOMPARE(goods.shortTitles.size(), rows);
    QCOMPARE(goods.wareUnits.size(), rows);
}

void TestFill::markupInValuesPrintsLiterally()
{
    const QJsonObject trade = json(R"({"NOTE":"<b>x</b> & y","ORDERLIST":[{"SHORTTITLE":"<i>a</i>"}]})");
    const TradeGoods goods = TradeGoods::read(trade);
    for (const QString& key : {QStringLiteral("NOTE"), QStringLiteral("NOTE+NOTE")}) {
        QGraphicsTextItem item;
        item.setData(0, key);
        TradeFill::fillItem(&item, trade, goods, QStringLiteral("-"), kNow, 1000, *m_codes);
        QVERIFY2(item.toPlainText().startsWith(QLatin1String("<b>x</b> & y")), qPrintable(item.toPlainText()));
    }
    QGraphicsTextItem goodsItem;
    goodsItem.setData(0, QStringLiteral("GOODS+SHORTTITLE"));
    TradeFill::fillItem(&goodsItem, trade, goods, QStringLiteral("-"), kNow, 1000, *m_codes);
    QCOMPARE(goodsItem.toPlainText().trimmed(), QStringLiteral("<i>a</i>;"));
}

void TestFill::hidesGuideLinesOnly()
{
    QGraphicsScene scene;
    auto* guide = scene.addLine(0, 0, 100, 0);
    guide->setData(0, QStringLiteral("HFLOATINGLINE"));
    auto* frame = scene.addLine(0, 0, 0, 100);
    frame->setData(0, QStringLiteral("LEFTLINE"));
    TradeFill::fillScene(&scene, json(kTrade), TradeGoods::read(json(kTrade)), QStringLiteral("yyyy-MM-dd"), kNow,
                         300, *m_codes);
    QVERIFY(!guide->isVisible());
    QVERIFY(frame->isVisible());
}

void TestFill::codeItemsEncodeTradeAndStayInside()
{
    QGraphicsScene scene;
    auto* order = new DiagramPixmapItem;
    order->setData(0, QStringLiteral("192530512848627"));
    order->setData(1, QStringLiteral("BARCODE(ORDER)"));
    scene.addItem(order);
    const QJsonObject trade = json(kTrade);
    TradeFill::fillScene(&scene, trade, TradeGoods::read(trade), QStringLiteral("-"), kNow, 1000, *m_codes);
    const QPixmap expected = m_codes->createCodeImage(QStringLiteral("111"), QStringLiteral("BARCODE(ORDER)"), 0, 0);
    QCOMPARE(order->pixmap().toImage(), expected.toImage());
    QCOMPARE(order->unscaledPixmap().toImage(), expected.toImage());
    // The item knows the code it shows (a printer gets it drawn); the
    // template keeps its own text.
    QCOMPARE(order->codeText(), QStringLiteral("111"));
    QCOMPARE(order->codeKind(), QStringLiteral("BARCODE(ORDER)"));
    QCOMPARE(order->data(0).toString(), QStringLiteral("192530512848627"));

    // 20 pixels past the right edge: moved left by 20, y kept.
    const int width = expected.width();
    order->setPos(100, 40);
    TradeFill::fillItem(order, trade, TradeGoods::read(trade), QStringLiteral("-"), kNow, 80 + width, *m_codes);
    QCOMPARE(order->pos(), QPointF(80, 40));

    // A QR code of a stored size is scaled to it; one of size 0 keeps its picture.
    auto* qr = new DiagramPixmapItem;
    qr->setData(0, QStringLiteral("https://shop.example.com"));
    qr->setData(1, QStringLiteral("QRCODE"));
    qr->setData(2, QStringLiteral("96"));
    qr->setData(3, QStringLiteral("70"));
    scene.addItem(qr);
    TradeFill::fillItem(qr, trade, TradeGoods::read(trade), QStringLiteral("-"), kNow, 1000, *m_codes);
    QCOMPARE(qr->pixmap().size(), QSize(96, 70));
    QCOMPARE(qr->codeText(), QStringLiteral("https://shop.example.com"));
    QCOMPARE(qr->codeKind(), QStringLiteral("QRCODE"));
    qr->setData(2, QStringLiteral("0"));
    TradeFill::fillItem(qr, trade, TradeGoods::read(trade), QStringLiteral("-"), kNow, 1000, *m_codes);
    QCOMPARE(qr->pixmap().size(), QSize(96, 70));
}

void TestFill::emptyOrderListGivesNoRows()
{
    const QJsonObject trade = json(R"({"ID":"5"})");
    const TradeGoods goods = TradeGoods::read(trade);
    QCOMPARE(TradeFill::goodsText(QStringLiteral("GOODS+SHORTTITLE+-"), goods), QString());
    QGraphicsTextItem total;
    total.setData(0, QStringLiteral("TOTALPRICE"));
    TradeFill::fillItem(&total, trade, goods, QStringLiteral("-"), kNow, 1000, *m_codes);
    QCOMPARE(total.toPlainText(), QStringLiteral("0.00"));
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void TestFill::tradeFolders_data()
{
    QTest::addColumn<QString>("tradeId");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digits") << "1000000000000001" << true;
    QTest::newRow("letters dash underscore") << "aZ-9_x" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("parent then name") << "../x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("absolute") << "/tmp" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "a b" << false;
    QTest::newRow("drive") << "C:" << false;
}

void TestFill::tradeFolders()
{
    QFETCH(QString, tradeId);
    QFETCH(bool, accepted);
    TestKit::TestEnv env;
    const QStringList before = filesBelow(env.workDir());
    WaybillRenderer renderer;
    renderer.setTemplate(sampleTemplate());
    const QString file = renderer.savePageImage(tradeId);
    if (accepted) {
        QCOMPARE(file, TestKit::pagePath(tradeId + "/0.png"));
        QCOMPARE(QImage(file).size(), renderer.pageSize());
    } else {
        QVERIFY(file.isEmpty());
        QCOMPARE(filesBelow(env.workDir()), before);
        QVERIFY(!QFileInfo::exists(TestKit::pagePath("")));
    }
}

void TestFill::pageImageFileKeepsEveryPixel_data()
{
    QTest::addColumn<QImage>("page");
    QTest::addColumn<int>("mostBytes");  // runs must shrink; 0: no bound

    QImage clear(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QTest::newRow("transparent") << clear << 64 * 1024;

    QImage solid(1000, 3, QImage::Format_RGB32);  // runs far past 258 bytes
    solid.fill(QColor(12, 200, 7));
    QTest::newRow("opaque, long rows") << solid << 8 * 1024;

    QImage stripes(1000, 300, QImage::Format_RGB32);  // each row unlike the one above: long coloured runs
    stripes.fill(QColor(255, 255, 255));
    for (int y = 0; y < stripes.height(); y += 2)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, qRgb(250, 3, 129));
    QTest::newRow("stripes") << stripes << 0;

    QImage ramp(256, 64, QImage::Format_ARGB32);  // every alpha, unpremultiplied on the way out
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgba((x * 7 + y) & 0xff, (y * 4) & 0xff, (255 - x) & 0xff, x));
    QTest::newRow("every alpha") << ramp << 0;

    QImage grayRamp(256, 16, QImage::Format_ARGB32);  // gray at every alpha: written as gray and alpha
    for (int y = 0; y < grayRamp.height(); ++y)
        for (int x = 0; x < grayRamp.width(); ++x)
            grayRamp.setPixel(x, y, qRgba((x * 3 + y) & 0xff, (x * 3 + y) & 0xff, (x * 3 + y) & 0xff, x));
    QTest::newRow("gray, every alpha") << grayRamp << 0;

    QImage lastColoured = grayRamp;  // gray to its last pixel
    lastColoured.setPixel(lastColoured.width() - 1, lastColoured.height() - 1, qRgba(200, 10, 60, 255));
    QTest::newRow("gray but the last pixel") << lastColoured << 0;

    QImage noise(97, 61, QImage::Format_ARGB32);  // nothing repeats: literals only
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, seed | 0xff000000u);
        }
    QTest::newRow("noise") << noise << 0;

    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.setPixel(0, 0, qRgba(1, 2, 3, 255));
    QTest::newRow("one pixel") << dot << 0;

    QImage column(1, 300, QImage::Format_ARGB32_Premultiplied);
    column.fill(Qt::transparent);
    column.setPixel(0, 150, qRgba(0, 0, 0, 255));
    QTest::newRow("one column") << column << 0;

    WaybillRenderer renderer;
    renderer.setTemplate(sampleTemplate());
    renderer.fill(json(kTrade), kNow);
    QTest::newRow("filled waybill") << renderer.pageImage() << 64 * 1024;
}

// Page images are written for speed (a gray page as gray and alpha); the
// toolkit's reader (and so the print-run window) must get every pixel back.
void TestFill::pageImageFileKeepsEveryPixel()
{
    QFETCH(QImage, page);
    QFETCH(int, mostBytes);
    QTemporaryDir dir;
    const QString file = dir.filePath("0.png");
    QVERIFY(PageImages::save(page, file));
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage back = reader.read();
    QVERIFY2(!back.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(back.size(), page.size());
    QCOMPARE(back.hasAlphaChannel(), true);
    // Pages are painted premultiplied: what is painted must come back.
    const QImage expected = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage got = back.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2: %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
    if (mostBytes > 0)
        QVERIFY2(QFileInfo(file).size() <= mostBytes, qPrintable(QString::number(QFileInfo(file).size())));
}

void TestFill::pageImageFileRefusals()
{
    QTemporaryDir dir;
    QImage page(10, 10, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::transparent);
    QVERIFY(!PageImages::save(page, dir.filePath("missing/0.png")));
    QVERIFY(!PageImages::save(QImage(), dir.filePath("0.png")));
    QVERIFY(!QFile::exists(dir.filePath("0.png")));
    // A second page of the same trade replaces the first.
    QVERIFY(PageImages::save(page, dir.filePath("0.png")));
    QImage smaller(4, 3, QImage::Format_RGB32);
    smaller.fill(Qt::black);
    QVERIFY(PageImages::save(smaller, dir.filePath("0.png")));
    QCOMPARE(QImage(dir.filePath("0.png")).size(), QSize(4, 3));
}

void TestFill::pageImageScans()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QSKIP("zbarimg is not installed");
    WaybillRenderer renderer;
    renderer.setTemplate(sampleTemplate());
    QCOMPARE(renderer.pageSize(), QSize(int(10 * renderer.pixelPerCmX()), int(18 * renderer.pixelPerCmY())));
    renderer.fill(json(R"({"ID":"9","TRADEIDS":"1000000000000001,1000000000000002",
                           "EXPEWAYBILLNUM":"731234567899","CUSTOMERNAME":"张三"})"), kNow);
    const QImage page = renderer.pageImage();
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens"));
    page.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/fill-page.png"));
    QStringList codes = zbar(page).split('\n');
    codes.sort();
    QCOMPARE(codes, (QStringList{"1000000000000001", "731234567899", "https://shop.example.com/店铺"}));

    // The next trade replaces the codes.
    renderer.fill(json(R"({"ID":"10","TRADEIDS":"42","EXPEWAYBILLNUM":"55501"})"), kNow);
    codes = zbar(renderer.pageImage()).split('\n');
    codes.sort();
    QCOMPARE(codes, (QStringList{"42", "55501", "https://shop.example.com/店铺"}));
}

void TestFill::pageImageHasNoFrameOrGround()
{
    WaybillRenderer renderer;
    renderer.setTemplate(sampleTemplate());
    renderer.fill(json(kTrade), kNow);
    const QImage page = renderer.pageImage();
    // The template's rectangle starts 6 px in: its margins are the ground,
    // where frame lines or a background would show.
    for (int y = 0; y < page.height(); ++y) {
        QCOMPARE(qAlpha(page.pixel(0, y)), 0);
        QCOMPARE(qAlpha(page.pixel(page.width() - 1, y)), 0);
    }
    for (int x = 0; x < page.width(); ++x) {
        QCOMPARE(qAlpha(page.pixel(x, 0)), 0);
        QCOMPARE(qAlpha(page.pixel(x, page.height() - 1)), 0);
    }
}

void TestFill::printLogRow_data()
{
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("waybill");
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("error");
    QTest::newRow("printed") << "中通快递" << "P1" << "1234" << "A" << "0" << "";
    QTest::newRow("no waybill number") << "中通快递" << "P1" << "" << "A" << "0" << "";
    QTest::newRow("preview print") << "中通快递" << "" << "1234" << "" << "0" << "";
    QTest::newRow("courier outside the defaults") << "极兔速递" << "P1" << "1234" << "A" << "0" << "";
    QTest::newRow("quotes") << "O'Brien 快递" << "P'1" << "12'34" << "a'b" << "0" << "";
    QTest::newRow("printer did not start") << "中通快递" << "nosuch" << "1234" << "A" << "1" << "printer did not start";
}

void TestFill::printLogRow()
{
    QFETCH(QString, courier);
    QFETCH(QString, printer);
    QFETCH(QString, waybill);
    QFETCH(QString, operatorName);
    QFETCH(QString, state);
    QFETCH(QString, error);

    TestKit::TestEnv env;
    PrintLog::setClockForTesting([] { return kNow; });
    PrintLogRow row;
    row.courier = courier;
    row.printerName = printer;
    row.waybillNumber = waybill;
    row.operatorName = operatorName;
    row.state = state;
    row.error = error;
    PrintLog::write(row);
    PrintLog::setClockForTesting({});

    QList<QSqlRecord> rows;
    ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), rows);
    QCOMPARE(rows.size(), 1);
    const QSqlRecord r = rows.first();
    QCOMPARE(r.value("ID").toString(), QStringLiteral("20240305140709042"));
    QCOMPARE(r.value("COMPNAME").toString(), courier);
    QCOMPARE(r.value("PRINTMATHNAME").toString(), printer);
    QCOMPARE(r.value("BILLTYPE").toString(), QStringLiteral("0"));
    QCOMPARE(r.value("PRINTSTATE").toString(), state);
    QCOMPARE(r.value("EXPRESSNUM").toString(), waybill);
    QCOMPARE(r.value("PRINTDATE").toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(r.value("PRINTER").toString(), operatorName);
    QCOMPARE(r.value("COMPUTENAME").toString(), QHostInfo::localHostName());
    QCOMPARE(r.value("PRINTPAGE").toString(), QStringLiteral("1"));
    QCOMPARE(r.value("PRINTTIME").toString(), QStringLiteral("14:07:09"));
    QCOMPARE(r.value("ERRORDIAL").isNull(), error.isEmpty());
    QCOMPARE(r.value("ERRORDIAL").toString(), error);
}

QJsonArray tradesOf(const QStringList& ids)
{
    QJsonArray trades;
    for (const QString& id : ids) {
        if (id == QLatin1String("{}")) {
            trades.append(QJsonObject());
            continue;
        }
        trades.append(QJsonObject{{"ID", id}, {"TRADEIDS", id + "00"}, {"EXPEWAYBILLNUM", "73" + id}});
    }
    return trades;
}

void TestFill::renderRun_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("signalled");
    QTest::newRow("three trades") << QStringList{"31", "32", "33"} << QStringList{"31", "32", "33"};
    QTest::newRow("no trades") << QStringList{} << QStringList{"0"};
    QTest::newRow("empty record skipped") << QStringList{"41", "{}", "43"} << QStringList{"41", "43"};
    QTest::newRow("ids outside the folder") << QStringList{"..", "../x", "a/b", "51"} << QStringList{"51"};
}

void TestFill::renderRun()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, signalled);
    TestKit::TestEnv env;
    const QStringList before = filesBelow(env.workDir());
    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    QStringList seen;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&seen](QString& id) { seen << id; });
    QJsonObject templateObject = sampleTemplate();
    QJsonArray trades = tradesOf(ids);
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(seen, signalled);
    QTest::qWait(50);
    QCOMPARE(seen, signalled);

    QStringList expected = before;
    for (const QString& id : signalled)
        expected << QDir(env.workDir()).relativeFilePath(TestKit::pagePath(id + "/0.png"));
    expected.sort();
    QCOMPARE(filesBelow(env.workDir()), expected);
    QCOMPARE(QDir(env.workDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains("x"), false);
    if (!ids.isEmpty() && ids.first() == QLatin1String("31")
        && !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        QStringList codes = zbar(QImage(TestKit::pagePath("32/0.png"))).split('\n');
        codes.sort();
        QCOMPARE(codes, (QStringList{"3200", "7332", "https://shop.example.com/店铺"}));
    }
}

// A run renders from the event loop in slices, so the window that runs it
// stays responsive and a long run never nests: the call returns before any
// page, then each trade is filled and painted in turns of its own. Every
// trade is reported once, in order, with its page on disk.
void TestFill::runRendersInSlices()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    QStringList reported;
    QStringList missing;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&](QString& id) {
        reported << id;
        if (!QFile::exists(TestKit::pagePath(id + "/0.png")))
            missing << id;
    });
    // Counts the turns of the event loop.
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&turns] { ++turns; });
    QJsonObject small = json(R"({"TEMPLATEWIDTH":"20","TEMPLATEHEIGHT":"10","ITEMS":[{"ITEMTYPE":"TextItem",
        "NAME":"TRADEIDS","DESC":"x","X":"2","Y":"2","Z":"1","WIDTH":"60"}]})");
    QStringList ids;
    for (int i = 0; i < 2000; ++i)
        ids << QString::number(i);
    QJsonArray trades = tradesOf(ids);
    turn.start();
    editor.loadJsonObject(small, trades);
    QCOMPARE(reported.size(), 0);
    QVERIFY(TestKit::waitFor([&reported, &ids] { return reported.size() == ids.size(); }, TestKit::kWorkWaitMs));
    turn.stop();
    QCOMPARE(reported, ids);
    QCOMPARE(missing, QStringList());
    QVERIFY2(turns >= 2 * ids.size(), qPrintable(QStringLiteral("%1 turns").arg(turns)));
}

// A new run (or the end of one) takes no report of the last run's pages
// still being written, and leaves none of them behind.
void TestFill::newRunDropsPagesInHand()
{
    TestKit::TestEnv env;
    const QStringList before = filesBelow(env.workDir());
    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    QStringList reported;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&](QString& id) {
        reported << id;
        if (reported.size() == 1) {
            QJsonObject none;
            QJsonArray nothing;
            editor.loadJsonObject(none, nothing);
        }
    });
    QJsonObject templateObject = sampleTemplate();
    QStringList ids;
    for (int i = 0; i < 40; ++i)
        ids << QString::number(700 + i);
    QJsonArray trades = tradesOf(ids);
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(reported.size(), 1);
    QTest::qWait(200);
    QCOMPARE(reported, QStringList{"700"});
    QStringList expected = before;
    expected << QDir(env.workDir()).relativeFilePath(TestKit::pagePath("700/0.png"));
    expected.sort();
    QCOMPARE(filesBelow(env.workDir()), expected);
}

void TestFill::pictureHoldsItsTrade_data()
{
    QTest::addColumn<bool>("answered");
    QTest::newRow("delayed picture") << true;
    QTest::newRow("lost picture ends at the time-out") << false;
}

// A picture server on 127.0.0.1 that answers after a while, or never.
void TestFill::pictureHoldsItsTrade()
{
    QFETCH(bool, answered);
    TestKit::TestEnv env;
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QByteArray png;
    {
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    bool served = false;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        held << socket;
        if (!answered)
            return;
        QTimer::singleShot(300, socket, [socket, png, &served] {
            served = true;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(png.size()) + "\r\n\r\n" + png);
            socket->flush();
        });
    });

    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    // A picture that comes must not meet the time-out on a loaded machine.
    editor.setDownloadTimeout(answered ? TestKit::kConditionWaitMs : 400);
    QStringList seen;
    // No trade is finished before its picture came, or before the time-out.
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&](QString& id) {
        QCOMPARE(served, answered);
        seen << id;
    });
    QJsonObject templateObject = sampleTemplate();
    QJsonArray items = templateObject.value("ITEMS").toArray();
    items.append(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"},
                             {"DESC", QStringLiteral("http://127.0.0.1:%1/logo.png").arg(server.serverPort())},
                             {"X", "300"}, {"Y", "20"}, {"Z", "40"}, {"WIDTH", "20"}, {"HEIGHT", "20"}});
    templateObject.insert("ITEMS", items);
    QJsonArray trades = tradesOf({"81", "82"});
    editor.loadJsonObject(templateObject, trades);
    QVERIFY(TestKit::waitFor([&seen] { return seen == QStringList{"81", "82"}; }, TestKit::kWorkWaitMs));
    const QImage page(TestKit::pagePath("81/0.png"));
    QCOMPARE(page.pixelColor(310, 30) == QColor(Qt::red), answered);
    qDeleteAll(held);
}

// A template's picture file is decoded off the GUI thread; no page is
// painted before it is on its item.
void TestFill::pictureFileHoldsItsTrade()
{
    TestKit::TestEnv env;
    {
        // Large enough that its decode outlasts the run's first slices.
        QImage red(3000, 3000, QImage::Format_RGB32);
        red.fill(Qt::red);
        QDir().mkpath(env.path("pictures"));
        QVERIFY(red.save(env.path("pictures/logo.png"), "PNG"));
    }
    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    QStringList seen;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&seen](QString& id) { seen << id; });
    QJsonObject templateObject = sampleTemplate();
    QJsonArray items = templateObject.value("ITEMS").toArray();
    items.append(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", "./pictures/logo.png"},
                             {"X", "300"}, {"Y", "20"}, {"Z", "40"}, {"WIDTH", "20"}, {"HEIGHT", "20"}});
    templateObject.insert("ITEMS", items);
    QJsonArray trades = tradesOf({"83", "84"});
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    editor.loadJsonObject(templateObject, trades);
    QVERIFY(TestKit::waitFor([&seen] { return seen == QStringList{"83", "84"}; }, TestKit::kWorkWaitMs));
    for (const char* trade : {"83/0.png", "84/0.png"})
        QCOMPARE(QImage(TestKit::pagePath(trade)).pixelColor(310, 30), QColor(Qt::red));
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
}

void TestFill::editorPageHasNoFrameOrGround()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    int done = 0;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&done](QString&) { ++done; });
    QJsonObject templateObject = sampleTemplate();
    QJsonArray trades = tradesOf({"61"});
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(done, 1);
    const QImage page(TestKit::pagePath("61/0.png"));
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens"));
    page.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/fill-editor-page.png"));
    QCOMPARE(page.size(), QSize(int(10 * 96 / 2.54), int(18 * 96 / 2.54)));
    for (int y = 0; y < page.height(); ++y) {
        QCOMPARE(qAlpha(page.pixel(0, y)), 0);
        QCOMPARE(qAlpha(page.pixel(page.width() - 1, y)), 0);
    }
    for (int x = 0; x < page.width(); ++x) {
        QCOMPARE(qAlpha(page.pixel(x, 0)), 0);
        QCOMPARE(qAlpha(page.pixel(x, page.height() - 1)), 0);
    }
}

// The hidden editor paints its pages with the renderer's page painter: the
// same template and trade give the same page, pixel for pixel. (The print
// library reads the real clock; the page shows the day.)
void TestFill::editorPageIsTheRenderersPage()
{
    TestKit::TestEnv env;
    const QDate day = QDate::currentDate();
    ExpressListEdit editor(ExpressListEdit::RenderMode, ExpressListEdit::UserTemplate);
    int done = 0;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&done](QString&) { ++done; });
    QJsonObject templateObject = sampleTemplate();
    QJsonArray trades = tradesOf({"62"});
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(done, 1);
    const QImage written = QImage(TestKit::pagePath("62/0.png")).convertToFormat(QImage::Format_ARGB32_Premultiplied);

    WaybillRenderer renderer;
    renderer.setTemplate(templateObject);
    renderer.fill(trades.at(0).toObject(), QDateTime::currentDateTime());
    const QImage painted = renderer.pageImage();
    if (QDate::currentDate() != day)
        QSKIP("the day changed while the pages were made");
    QCOMPARE(written.size(), painted.size());
    QVERIFY(written == painted);
}

// Prints one trade through a hidden editor on the printer of that name;
// false unless the editor says it printed.
bool printTrade(const QString& printer, QJsonObject templateObject, const QString& tradeId)
{
    ExpressListEdit editor(ExpressListEdit::PrintMode, ExpressListEdit::UserTemplate);
    editor.m_printerName = printer;
    editor.m_operatorName = QStringLiteral("A");
    QSignalSpy printed(&editor, &ExpressListEdit::printFinished);
    QJsonArray trades = tradesOf({tradeId});
    editor.loadJsonObject(templateObject, trades);
    if (printed.isEmpty() && !printed.wait(TestKit::boundNow(TestKit::kWorkWaitMs)))
        return false;
    return printed.first().at(1).toBool();
}

void TestFill::unknownPrinterLogsFailure()
{
    TestKit::TestEnv env;
    ExpressListEdit editor(ExpressListEdit::PrintMode, ExpressListEdit::UserTemplate);
    editor.m_printerName = QStringLiteral("no-such-printer");
    editor.m_operatorName = QStringLiteral("A");
    QSignalSpy spy(&editor, &ExpressListEdit::printFinished);
    QJsonObject templateObject = sampleTemplate();
    // A courier the hidden editor's box does not hold still names the row.
    templateObject.insert("EXPNETNAME", QStringLiteral("示例物流"));
    const PdfQueue queue;
    const int before = queue.missing().isEmpty() ? PdfQueue::lastJob() : 0;
    const QString id = uniqueTradeId();
    QJsonArray trades = tradesOf({id});
    editor.loadJsonObject(templateObject, trades);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).toString(), id);
    QCOMPARE(spy.first().at(1).toBool(), false);

    QList<QSqlRecord> rows;
    ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), rows);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value("PRINTSTATE").toString(), QStringLiteral("1"));
    QVERIFY(rows.first().value("ERRORDIAL").toString().contains("no-such-printer"));
    QCOMPARE(rows.first().value("COMPNAME").toString(), QStringLiteral("示例物流"));
    QCOMPARE(rows.first().value("EXPRESSNUM").toString(), "73" + id);
    QCOMPARE(rows.first().value("PRINTER").toString(), QStringLiteral("A"));
    QCOMPARE(rows.first().value("PRINTPAGE").toString(), QStringLiteral("1"));

    if (!queue.missing().isEmpty())
        QSKIP(qPrintable("no CUPS queue to look for a stray job in: " + queue.missing()));
    // Nothing went to CUPS, not even to the default printer (scripts/test
    // makes this checkout's queue the default, as other clones on the machine
    // print to queues of their own): a trade printed after it comes out, and
    // no job before it shows the first trade.
    const QString marker = uniqueTradeId();
    QVERIFY(printTrade(queue.name(), sampleTemplate(), marker));
    QStringList seen;
    QVERIFY(!queue.waitForPage(before, "73" + marker, TestKit::kWorkWaitMs, &seen).isEmpty());
    QVERIFY2(!seen.contains("73" + id), qPrintable(seen.join(' ')));
}

void TestFill::oversizedTemplateSkipsItsTrades_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("width");
    QTest::newRow("page images") << int(ExpressListEdit::RenderMode) << "600";
    QTest::newRow("prints") << int(ExpressListEdit::PrintMode) << "600";
}

// A stored size past 500 mm a side bypasses no check in a run: no page image
// or printer page is made, and each trade is still reported (as not printed,
// with the reason, in a print run) so the run goes on.
void TestFill::oversizedTemplateSkipsItsTrades()
{
    QFETCH(int, mode);
    QFETCH(QString, width);
    TestKit::TestEnv env;
    const QStringList before = filesBelow(env.workDir());
    ExpressListEdit editor(ExpressListEdit::ModeType(mode), ExpressListEdit::UserTemplate);
    // Nothing of this run may reach a printer, with or without the bound.
    editor.m_printerName = QStringLiteral("no-such-printer");
    QStringList rendered;
    connect(&editor, &ExpressListEdit::loadJsonObjectFinished, this, [&rendered](QString& id) { rendered << id; });
    QSignalSpy printed(&editor, &ExpressListEdit::printFinished);
    QJsonObject templateObject = sampleTemplate();
    templateObject.insert("TEMPLATEWIDTH", width);
    QJsonArray trades = tradesOf({"71", "72"});
    editor.loadJsonObject(templateObject, trades);
    if (mode == ExpressListEdit::RenderMode) {
        QTRY_COMPARE(rendered, (QStringList{"71", "72"}));
    } else {
        QTRY_COMPARE(printed.count(), 1);
        QCOMPARE(printed.first().at(0).toString(), QStringLiteral("71"));
        QCOMPARE(printed.first().at(1).toBool(), false);
        QCOMPARE(printed.first().at(2).toString(), QStringLiteral("模板宽高不能超过500mm！"));
        QList<QSqlRecord> rows;
        ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), rows);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("PRINTSTATE").toString(), QStringLiteral("1"));
        QCOMPARE(rows.first().value("ERRORDIAL").toString(), QStringLiteral("模板宽高不能超过500mm！"));
    }
    QStringList pages;
    for (const QString& file : filesBelow(env.workDir())) {
        // The database's write-ahead log and its index are no pages.
        if (!before.contains(file) && !file.endsWith(QLatin1String("-wal")) && !file.endsWith(QLatin1String("-shm")))
            pages << file;
    }
    QCOMPARE(pages, QStringList());
}

void TestFill::rendererPaintsNoOversizedPage_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("page");
    QTest::newRow("the largest") << "500" << "500" << QSize(1889, 1889);
    QTest::newRow("a fraction past") << "500.01" << "10" << QSize(0, 0);
    QTest::newRow("metres") << "3000" << "3000" << QSize(0, 0);
    QTest::newRow("no number") << "10" << "inf" << QSize(0, 0);
}

void TestFill::rendererPaintsNoOversizedPage()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, page);
    TestKit::TestEnv env;
    WaybillRenderer renderer;
    QJsonObject templateObject = sampleTemplate();
    templateObject.insert("TEMPLATEWIDTH", width);
    templateObject.insert("TEMPLATEHEIGHT", height);
    renderer.setTemplate(templateObject);
    renderer.fill(json(kTrade), kNow);
    QCOMPARE(renderer.pageSize(), page);
    if (!page.isEmpty())
        return;
    QVERIFY(renderer.pageImage().isNull());
    QCOMPARE(renderer.savePageImage(QStringLiteral("77")), QString());
    QVERIFY(!QDir(TestKit::pagePath("77")).exists());
}

void TestFill::loadByNameIsBound()
{
    TestKit::TestEnv env;
    QJsonObject stored = sampleTemplate();
    stored.insert("TEMPLATENAME", "it's");
    const QString encoded = QString::fromLatin1(QJsonDocument(stored).toJson(QJsonDocument::Compact).toBase64());
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_express_template"), QStringList{"template_name", "jason_info"},
                QVariantList{"it's.json", encoded}) >= 0);

    ExpressListEdit editor(ExpressListEdit::EditMode, ExpressListEdit::UserTemplate);
    QJsonObject empty = json(R"({"TEMPLATENAME":"it's","TEMPLATEWIDTH":"50","TEMPLATEHEIGHT":"50","ITEMS":[]})");
    editor.decJsonObject(empty);
    QVERIFY(QJsonDocument::fromJson(editor.encJsonObject()).object().value("ITEMS").toArray().isEmpty());
    editor.loadActionTriggered();
    const QJsonObject loaded = QJsonDocument::fromJson(editor.encJsonObject()).object();
    QCOMPARE(loaded.value("ITEMS").toArray().size(), stored.value("ITEMS").toArray().size());
    QCOMPARE(loaded.value("EXPNETNAME").toString(), QStringLiteral("中通快递"));
}

void TestFill::previewShowsSampleTrades_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("printType");
    QTest::newRow("edit") << int(ExpressListEdit::EditMode) << int(EditPreView::PrintAtOnce);
    QTest::newRow("new") << int(ExpressListEdit::NewMode) << int(EditPreView::AskForPrinter);
}

void TestFill::previewShowsSampleTrades()
{
    QFETCH(int, mode);
    QFETCH(int, printType);
    TestKit::TestEnv env;
    QFile samples(TestKit::TestEnv::distDir() + "/tradelist.config");
    QVERIFY(samples.open(QIODevice::ReadOnly));
    env.writeFile("tradelist.config", samples.readAll());
    ExpressListEdit editor(ExpressListEdit::ModeType(mode), ExpressListEdit::UserTemplate);
    QJsonObject templateObject = sampleTemplate();
    editor.decJsonObject(templateObject);
    editor.previewActionTriggered();
    auto* preview = editor.findChild<EditPreView*>();
    QVERIFY(preview);
    QCOMPARE(int(preview->printType()), printType);
    QTRY_COMPARE(preview->pageCount(), 2);
    QVERIFY(QFile::exists(TestKit::pagePath("9001/0.png")));
    QVERIFY(QFile::exists(TestKit::pagePath("9002/0.png")));
    if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        QStringList codes = zbar(QImage(TestKit::pagePath("9001/0.png"))).split('\n');
        codes.sort();
        QCOMPARE(codes, (QStringList{"1000000000000001", "731234567890", "https://shop.example.com/店铺"}));
    }
    QImage(TestKit::pagePath("9002/0.png")).save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/fill-preview-9002.png"));
}

void TestFill::printOffsetsGrowThePage_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("up");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::newRow("5 and 3") << "5" << "3" << 105.0 << 183.0;
    QTest::newRow("2.5 counts 0") << "2.5" << "0" << 100.0 << 180.0;
    QTest::newRow("negative makes it smaller") << "0" << "-4" << 100.0 << 176.0;
}

// The hidden editor prints a trade to the PDF queue by its name; the job's
// PDF has the template's page grown by the offsets. Without CUPS the same
// page goes to a PDF file through QPrinter.
void TestFill::printOffsetsGrowThePage()
{
    QFETCH(QString, left);
    QFETCH(QString, up);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo is not installed");
    TestKit::TestEnv env;
    QJsonObject templateObject = sampleTemplate();
    templateObject.insert("LEFTOFFSET", left);
    templateObject.insert("UPOFFSET", up);
    const PdfQueue queue;
    const QString missing = queue.missing();
    QString pdf;
    if (missing.isEmpty()) {
        const int before = PdfQueue::lastJob();
        const QString id = uniqueTradeId();
        QVERIFY(printTrade(queue.name(), templateObject, id));
        pdf = queue.waitForPage(before, "73" + id, TestKit::boundNow(TestKit::kWorkWaitMs));
        QVERIFY2(!pdf.isEmpty(), qPrintable("no page of waybill 73" + id + " from " + queue.name()));

        QList<QSqlRecord> rows;
        ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), rows);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("PRINTSTATE").toString(), QStringLiteral("0"));
        QCOMPARE(rows.first().value("PRINTMATHNAME").toString(), queue.name());
        QCOMPARE(rows.first().value("EXPRESSNUM").toString(), "73" + id);
    } else {
        qInfo("no CUPS queue: %s; printing to a PDF file through QPrinter instead", qPrintable(missing));
        PdfEditor editor;
        editor.m_mode = ExpressListEdit::EditMode;  // load without starting a run
        editor.decJsonObject(templateObject);
        pdf = env.path("print.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QCOMPARE(editor.printOnto(printer), QString());
    }

    const PdfPages info = PdfPages::of(pdf);
    QVERIFY2(info.sizeMm.isValid(), qPrintable(info.text));
    QCOMPARE(info.pages, 1);
    // Offsets are cut to whole pixels (0.26 mm) and the queue's PDF to whole
    // points (0.35 mm).
    QVERIFY2(qAbs(info.sizeMm.width() - widthMm) < 0.7 && qAbs(info.sizeMm.height() - heightMm) < 0.7,
             qPrintable(info.text));

    // The template itself moves by the offsets: its ink starts where the
    // bare page's does, shifted (and cut at the paper's edge).
    WaybillRenderer renderer;
    renderer.setTemplate(templateObject);
    renderer.fill(json(R"({"ID":"1"})"), kNow);
    const QPointF bare = inkCorner(renderer.pageImage(), renderer.pixelPerCmX() / 10);
    const QImage printed = pdfPage(pdf, 96);
    QVERIFY(!printed.isNull());
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens"));
    printed.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/fill-print-%1.png").arg(QTest::currentDataTag()));
    const QPointF ink = inkCorner(printed, 96 / 25.4);
    const QPointF expected(qMax(0.0, bare.x() + left.toInt()), qMax(0.0, bare.y() + up.toInt()));
    QVERIFY2(qAbs(ink.x() - expected.x()) < 0.7 && qAbs(ink.y() - expected.y()) < 0.7,
             qPrintable(QStringLiteral("ink at %1, %2 mm; expected %3, %4 mm")
                            .arg(ink.x()).arg(ink.y()).arg(expected.x()).arg(expected.y())));
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the page went to a PDF file, not through CUPS: ") + missing));
}

void TestFill::runFreedByItsReport_data()
{
    QTest::addColumn<int>("at");
    QTest::newRow("first report") << 1;
    QTest::newRow("second report") << 2;
}

// The print-run window answers a trade's report with a modal box in which
// the hidden editor may be freed: nothing of the editor runs after that.
void TestFill::runFreedByItsReport()
{
    QFETCH(int, at);
    TestKit::TestEnv env;
    QPointer<ExpressListEdit> editor = new ExpressListEdit(ExpressListEdit::PrintMode, ExpressListEdit::UserTemplate);
    editor->m_printerName = QStringLiteral("no-such-printer");
    int reports = 0;
    QObject::connect(editor.data(), &ExpressListEdit::printFinished, [&](const QString&, bool, const QString&) {
        if (++reports == at)
            delete editor.data();
    });
    QJsonObject templateObject = sampleTemplate();
    QJsonArray trades = tradesOf({uniqueTradeId(), uniqueTradeId(), uniqueTradeId()});
    editor->loadJsonObject(templateObject, trades);
    QTRY_VERIFY(editor.isNull());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(reports, at);
}

// Runs trueSizeChild in a child process whose screen has that many dots per
// inch; false when it did not run. printed and image are the ink boxes in
// millimetres.
bool measureTrueSize(int dpi, QRectF& printed, QRectF& image, QString& said)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
    environment.insert(QStringLiteral("TALLOWDESK_TRUE_SIZE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("trueSizeChild")});
    if (!child.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs)))
        return false;
    said = QString::fromUtf8(child.readAllStandardOutput()) + QString::fromUtf8(child.readAllStandardError());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(R"(INKBOXES (\S+) (\S+) (\S+) (\S+) (\S+) (\S+) (\S+) (\S+))")).match(said);
    if (!match.hasMatch() || !said.contains(QStringLiteral("SCREEN %1\n").arg(dpi)) || said.contains("FAIL!"))
        return false;
    auto at = [&](int i) { return match.captured(i).toDouble(); };
    printed = QRectF(QPointF(at(1), at(2)), QPointF(at(3), at(4)));
    image = QRectF(QPointF(at(5), at(6)), QPointF(at(7), at(8)));
    return true;
}

// The sample waybill printed, and as a page image, has its frame at the same
// millimetres on screens of 96, 120 and 144 dots per inch: template geometry
// is 96 pixels per inch whatever the screen.
void TestFill::trueSizeOnAnyScreen()
{
    if (qEnvironmentVariableIsSet("TALLOWDESK_TRUE_SIZE_CHILD"))
        QSKIP("runs in the parent");
    const qreal printerDot = 25.4 / 300;
    const qreal imagePixel = 25.4 / 96;
    // The frame: a rectangle from 6 to 372 pixels across and 6 to 674 down,
    // drawn with a pen of 2.
    const QRectF frame(QPointF(5 * imagePixel, 5 * imagePixel), QPointF(373 * imagePixel, 675 * imagePixel));
    for (int dpi : {96, 120, 144}) {
        QRectF printed;
        QRectF image;
        QString said;
        QVERIFY2(measureTrueSize(dpi, printed, image, said), qPrintable(said));
        const QString where = QStringLiteral("screen of %1 dpi: printed %2, %3 to %4, %5 mm; image %6, %7 to %8, %9 mm")
                                  .arg(dpi)
                                  .arg(printed.left()).arg(printed.top()).arg(printed.right()).arg(printed.bottom())
                                  .arg(image.left()).arg(image.top()).arg(image.right()).arg(image.bottom());
        qInfo("%s", qPrintable(where));
        // The printed page is rasterised at 300 dpi: the frame's edges lie
        // within a printer dot of where the template puts them (plus the
        // antialiased half of the pen the rasteriser may leave out).
        for (qreal miss : {printed.left() - frame.left(), printed.top() - frame.top(),
                           printed.right() - frame.right(), printed.bottom() - frame.bottom()})
            QVERIFY2(qAbs(miss) <= imagePixel / 2 + printerDot, qPrintable(where));
        for (qreal miss : {image.left() - frame.left(), image.top() - frame.top(), image.right() - frame.right(),
                           image.bottom() - frame.bottom()})
            QVERIFY2(qAbs(miss) <= imagePixel, qPrintable(where));
    }
}

// The child of trueSizeOnAnyScreen: prints the sample waybill (to the PDF
// queue, or a PDF file without it) and writes the ink boxes of the printed
// page, rasterised at 300 dpi, and of the page image.
void TestFill::trueSizeChild()
{
    if (!qEnvironmentVariableIsSet("TALLOWDESK_TRUE_SIZE_CHILD"))
        QSKIP("the child of trueSizeOnAnyScreen");
    TestKit::TestEnv env;
    QJsonObject templateObject = sampleTemplate();
    const PdfQueue queue;
    QString pdf;
    if (queue.missing().isEmpty()) {
        const int before = PdfQueue::lastJob();
        const QString id = uniqueTradeId();
        QVERIFY(printTrade(queue.name(), templateObject, id));
        pdf = queue.waitForPage(before, "73" + id, TestKit::boundNow(TestKit::kWorkWaitMs));
        QVERIFY2(!pdf.isEmpty(), qPrintable("no page of waybill 73" + id + " from " + queue.name()));
    } else {
        PdfEditor editor;
        editor.m_mode = ExpressListEdit::EditMode;  // load without starting a run
        editor.decJsonObject(templateObject);
        pdf = env.path("print.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QCOMPARE(editor.printOnto(printer), QString());
    }
    const QImage page = pdfPage(pdf, 300);
    QVERIFY(!page.isNull());
    const QRectF printed = inkBox(page, 300 / 25.4);

    WaybillRenderer renderer;
    renderer.setTemplate(templateObject);
    renderer.fill(json(R"({"ID":"1"})"), kNow);
    // The page image holds the template's 100 by 180 mm in template pixels.
    const QImage image = renderer.pageImage();
    const QRectF inImage = inkBox(image, 96 / 25.4);
    const QScreen* screen = QGuiApplication::primaryScreen();
    printf("SCREEN %d\n", screen ? qRound(screen->logicalDotsPerInchX()) : 0);
    printf("INKBOXES %f %f %f %f %f %f %f %f\n", printed.left(), printed.top(), printed.right(), printed.bottom(),
           inImage.left(), inImage.top(), inImage.right(), inImage.bottom());
    fflush(stdout);
    QCOMPARE(image.size(), QSize(377, 680));
}

// The lengths of the dark and light runs along row y from x0 to x1, from the
// first dark dot to the last.
QList<int> runsAlong(const QImage& flat, int y, int x0, int x1)
{
    QList<int> runs;
    bool dark = false;
    for (int x = qMax(0, x0); x <= qMin(x1, flat.width() - 1); ++x) {
        const bool here = qGray(flat.pixel(x, y)) < 128;
        if (runs.isEmpty() && !here)
            continue;
        if (runs.isEmpty() || here != dark)
            runs << 0;
        dark = here;
        ++runs.last();
    }
    if (!runs.isEmpty() && !dark)
        runs.removeLast();
    return runs;
}

void TestFill::printedBarcodesKeepWholeDots_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<int>("widenTo");  // the order barcode's width set in the editor; 0: as made
    QTest::newRow("203 dpi") << 203 << true << 0;
    QTest::newRow("300 dpi") << 300 << true << 0;
    QTest::newRow("300 dpi, widened in the editor") << 300 << false << 300;
}

// The waybill printed through the PDF queue at the printer's resolution and
// read back at that resolution: the codes scan, and each barcode's bars and
// spaces are whole multiples of one width in dots, the same all along it.
// Without the queue the page goes to a PDF file through QPrinter.
void TestFill::printedBarcodesKeepWholeDots()
{
    QFETCH(int, dpi);
    QFETCH(bool, filled);
    QFETCH(int, widenTo);
    for (const char* tool : {"pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    TestKit::TestEnv env;
    const QString id = uniqueTradeId();
    QJsonObject templateObject = sampleTemplate();
    PdfEditor editor;
    editor.m_mode = ExpressListEdit::EditMode;  // load without starting a run
    editor.decJsonObject(templateObject);
    QStringList expected{"https://shop.example.com/店铺"};
    if (filled) {
        QJsonObject trade{{"ID", id}, {"TRADEIDS", id + "00"}, {"EXPEWAYBILLNUM", "73" + id}};
        editor.decJsonObjectData(trade);
        expected << id + "00" << "73" + id;
    } else {
        expected << "192530512848627" << "731234567890";
    }
    QList<DiagramPixmapItem*> barcodes;
    for (QGraphicsItem* item : editor.scene()->items())
        if (auto* code = dynamic_cast<DiagramPixmapItem*>(item))
            if (code->data(1).toString().startsWith(QLatin1String("BARCODE")))
                barcodes << code;
    QCOMPARE(barcodes.size(), 2);
    if (widenTo > 0) {
        for (DiagramPixmapItem* code : barcodes)
            code->setSelected(code->data(1).toString() == QLatin1String("BARCODE(ORDER)"));
        editor.scene()->setCurrentRectItemWidth(widenTo);
        editor.scene()->clearSelection();
    }
    const QImage shown = onWhite(editor.pageImage());

    const PdfQueue queue;
    const QString missing = queue.missing();
    const QString title = QStringLiteral("codes-%1-%2dpi").arg(id).arg(dpi);
    QPrinter printer(QPrinter::HighResolution);
    if (missing.isEmpty()) {
        printer.setPrinterName(queue.name());
        QCOMPARE(printer.printerName(), queue.name());
        printer.setDocName(title);
    } else {
        qInfo("no CUPS queue: %s; printing to a PDF file through QPrinter instead", qPrintable(missing));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(env.path("codes.pdf"));
    }
    printer.setResolution(dpi);
    const int before = missing.isEmpty() ? PdfQueue::lastJob() : 0;
    QCOMPARE(editor.printOnto(printer), QString());
    const QString pdf =
        missing.isEmpty() ? queue.waitForTitle(before, title, TestKit::kWorkWaitMs) : env.path("codes.pdf");
    QVERIFY2(!pdf.isEmpty(), qPrintable("no job " + title + " from " + queue.name()));
    const QImage page = onWhite(pdfPage(pdf, dpi));
    QVERIFY(!page.isNull());
    QDir().mkpath(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens"));
    page.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/fill-codes-%1.png").arg(QTest::currentDataTag()));

    // The reader wants two samples of a module: each dot doubled, no width changed.
    QStringList codes = zbar(page.scaled(page.size() * 2)).split('\n');
    codes.sort();
    expected.sort();
    QCOMPARE(codes, expected);

    // The page's own pixels onto the printer's dots, from where the ink lies.
    const QRect from = TestKit::inkPixels(shown);
    const QRect to = TestKit::inkPixels(page);
    QVERIFY(from.width() > 100 && to.width() > 100);
    const qreal scale = qreal(to.width()) / from.width();
    const QPointF shift = QPointF(to.topLeft()) - scale * QPointF(from.topLeft());
    for (DiagramPixmapItem* code : barcodes) {
        const QRectF item(code->scenePos() + code->offset(), QSizeF(code->pixmap().size()));
        if (widenTo > 0 && code->data(1).toString() == QLatin1String("BARCODE(ORDER)"))
            QCOMPARE(item.width(), qreal(widenTo));
        const QRectF bars = QRectF(shift + scale * item.topLeft(), scale * QSizeF(item.width(), item.height() - 15));
        QList<int> first;
        for (qreal along : {0.3, 0.5, 0.7}) {
            const int y = int(bars.top() + along * bars.height());
            const QList<int> runs = runsAlong(page, y, int(bars.left()) - 3, int(bars.right()) + 3);
            QString said;
            for (int run : runs)
                said += QString::number(run) + QLatin1Char(' ');
            const QString where = QStringLiteral("%1 at dot row %2: %3").arg(code->codeText()).arg(y).arg(said);
            QVERIFY2(runs.size() > 20, qPrintable(where));
            const int narrowest = *std::min_element(runs.begin(), runs.end());
            // Code 128's bars and spaces are one to four modules wide.
            for (int run : runs)
                QVERIFY2(run % narrowest == 0 && run <= 4 * narrowest, qPrintable(where));
            if (first.isEmpty())
                first = runs;
            QVERIFY2(runs == first, qPrintable(where));
        }
    }
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the page went to a PDF file, not through CUPS: ") + missing));
}

void TestFill::standinTemplatesPrintTheGoods_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("steps");  // action?body, each answered with success
    QTest::addColumn<QString>("tradeId");
    const QStringList numbered;
    // A pending trade taken along the road: its record is made from its goods.
    const QStringList road{
        "goExpressChooseExpressAction?ids=880013&onlineordelivery=1",
        "expressChangeCmpSaveChooseExpressAction?ids=880013&expNetId=1502&onlineordelivery=0&expNetName=中通快递&force=1",
        "moveToPrintPrintAction?ids=880013&onlineordelivery=1&sendWareHouseId=9001",
        "saveWaybillNumTemplateAction?ids=880013&waybillNums=731234599013&nextNum=&expNetId=1502"};
    for (const char* name : {"中通快递(标准)", "顺丰速运(标准)"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, a sample record").arg(name))) << name << numbered << "88003";
        QTest::newRow(qPrintable(QStringLiteral("%1, a trade from pending").arg(name))) << name << road << "880013";
    }
}

// The stand-in's paper templates print the goods of the trade they are
// filled with, as the print road promises.
void TestFill::standinTemplatesPrintTheGoods()
{
    QFETCH(QString, templateName);
    QFETCH(QStringList, steps);
    QFETCH(QString, tradeId);
    const QString replies = QStringLiteral(STANDIN_REPLIES_DIR);
    Standin::TradeStore store(replies);
    auto ask = [&store](const QString& action, const QString& body) {
        return QJsonDocument::fromJson(store.reply(action, ZORVA::Client::decodeForm(body.toUtf8()))).object();
    };
    for (const QString& step : steps)
        QCOMPARE(ask(step.section('?', 0, 0), step.section('?', 1)).value("RESULT").toString(), QStringLiteral("success"));
    const QJsonObject record = ask("getPackageinfoServicePrintAction", "ids=" + tradeId)
                                   .value("DATA").toObject().value("LIST").toArray().first().toObject();
    const QJsonArray lines = record.value("ORDERLIST").toArray();
    QVERIFY(!lines.isEmpty());

    QFile file(replies + "/queryPubTemplate.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJsonObject publicTemplate;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll())
                                   .object().value("DATA").toObject().value("TEMPLATELIST").toArray())
        if (v.toObject().value("TEMPLATENAME").toString() == templateName)
            publicTemplate = v.toObject();
    QVERIFY(!publicTemplate.isEmpty());
    // Stored as the template list stores a public template: the size of its picture.
    QJsonObject object{{"TEMPLATENAME", templateName}, {"TEMPLATEWIDTH", "230"}, {"TEMPLATEHEIGHT", "127"},
                       {"LEFTOFFSET", "0"}, {"UPOFFSET", "0"}, {"TIMEFORMSET", "yyyy-MM-dd HH:mm:ss"},
                       {"ITEMS", publicTemplate.value("ITEMS")}};
    WaybillRenderer renderer;
    renderer.setTemplate(object);
    renderer.fill(record, kNow);
    QString printed;
    for (QGraphicsItem* item : renderer.scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item))
            printed += text->toPlainText() + '\n';
    for (const QJsonValue& v : lines) {
        const QJsonObject line = v.toObject();
        const QString goods = line.value("SHORTTITLE").toString() + ' ' + line.value("PRODUCTCOUNT").toString();
        QVERIFY2(goods.size() > 2 && printed.contains(goods), qPrintable(goods + " not in:\n" + printed));
    }
    QVERIFY(printed.contains(record.value("CUSTOMERNAME").toString()));
}

QTEST_MAIN(TestFill)
#include "tst_fill.moc"
