// The print-run window, the print preview, the editor preview and the
// printer-state layer under them.
#include "editpreview.h"
#include "expresslistedit.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "packinglistedit.h"
#include "pageimages.h"
#include "pagepainter.h"
#include "picturegate.h"
#include "picturework.h"
#include "printerstate.h"
#include "printlog.h"
#include "printerManage/printwindows.h"
#include "printpreview.h"
#include "public/DB/sqloperation.h"
#include "quirefold.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QGraphicsItem>
#include <QPaintEngine>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionGraphicsItem>
#include <QPainter>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

using namespace ZORVA::Print;
using ZORVA::platform::FakePrinterState;
using ZORVA::platform::PrinterState;
using ZORVA::platform::PrinterStatus;

namespace {

QJsonObject readObject(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(in.readAll()).object();
}

// The installation's sample waybill template at the given width.
QJsonObject waybillTemplate(const QString& name, int widthMm = 100)
{
    QJsonObject object = readObject(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    object.insert(QStringLiteral("TEMPLATENAME"), name);
    object.insert(QStringLiteral("TEMPLATEWIDTH"), QString::number(widthMm));
    return object;
}

// Trades made from the first sample trade, one per id.
QJsonArray trades(const QStringList& ids)
{
    QFile in(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    in.open(QIODevice::ReadOnly);
    const QJsonObject sample = QJsonDocument::fromJson(in.readAll()).array().first().toObject();
    QJsonArray out;
    for (const QString& id : ids) {
        QJsonObject trade = sample;
        trade.insert(QStringLiteral("ID"), id);
        out.append(trade);
    }
    return out;
}

QString encoded(const QJsonObject& object)
{
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

void insertWaybillTemplate(const QString& name, const QString& courier, const QString& type, bool isDefault,
                           int widthMm)
{
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_express_template"),
                {"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"},
                {name, courier, QStringLiteral("在线支付"), isDefault ? "1" : "0",
                 encoded(waybillTemplate(name, widthMm)), type})
            >= 0);
}

void insertPackTemplate(const QString& name, bool isDefault)
{
    QJsonObject object{{"TEMPLATENAME", name}, {"PAGERTYPE", "0"}, {"TEMPLATEWIDTH", "210"},
                       {"TEMPLATEHEIGHT", "99"}, {"ITEMS", QJsonArray()}};
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_pack_template"), {"template_name", "paper_type", "default_isnot", "jason_info"},
                {name, "0", isDefault ? "1" : "0", encoded(object)})
            >= 0);
}

int printLogRows()
{
    QList<QSqlRecord> rows;
    ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), rows);
    return rows.size();
}

QStringList comboItems(QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The page labels a scene holds, top to bottom.
QList<QGraphicsProxyWidget*> pages(QGraphicsScene* scene)
{
    QList<QGraphicsProxyWidget*> found;
    const auto items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem* item : items)
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item))
            found << proxy;
    std::sort(found.begin(), found.end(),
              [](QGraphicsProxyWidget* a, QGraphicsProxyWidget* b) { return a->y() < b->y(); });
    return found;
}

QGraphicsScene* sceneOf(QWidget* window)
{
    return window->findChild<QGraphicsView*>()->scene();
}

// Pages of the test's own in the window's folder.
void writePages(PageFolder& window, const QString& id, int count, const QSize& size)
{
    const QString folder = window.tradeFolder(id);
    QVERIFY(!folder.isEmpty());
    for (int i = 0; i < count; ++i) {
        QImage page(size, QImage::Format_ARGB32);
        page.fill(QColor(200, 220, 255));
        QVERIFY(page.save(PageImages::pageFile(folder, i)));
    }
}

// Template editors alive now, hidden ones included.
int liveEditors()
{
    int count = 0;
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets)
        count += qobject_cast<TemplateEditor*>(widget) != nullptr;
    return count;
}

// A fixed moment for the batch file's name.
QDateTime batchMoment()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
}

const QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// A path of a table: a leading "~temp" names the page images' folder.
QString placed(const QString& path)
{
    return path.startsWith(QLatin1String("~temp")) ? TestKit::pagePath("") + path.mid(5) : path;
}

void touch(const QString& where)
{
    const QString file = placed(where);
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("x");
}

// Records the texts a painter draws.
class TextRecorder : public QPaintEngine
{
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) { }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

class TextRecordingDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: case PdmHeight: return 200;
        case PdmWidthMM: case PdmHeightMM: return 53;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable TextRecorder m_engine;
};

// A print-run window on a batch, its reports recorded and the editor's
// print outcomes scripted (no printer is needed).
struct Run
{
    QuireFold* window = nullptr;
    QList<QPair<QString, int>> states;  // id, state
    int closes = 0;
    QList<bool> outcomes;               // next print outcomes; true once empty
    QString failReason = QStringLiteral("no paper");  // a failed outcome's reason
    QStringList handedOver;
    bool answer = true;
    bool reportLater = false;           // the outcome comes from the event loop
    bool holdReports = false;           // the outcome waits in held until the test sends it
    QList<std::function<void()>> held;

    void attach(QuireFold* w, bool scriptPrints = true)
    {
        window = w;
        QObject::connect(w, &QuireFold::notifyPrintState, w,
                         [this](QWidget*, QString id, int state, int) { states.append({id, state}); });
        QObject::connect(w, &QuireFold::notifyWindowClose, w, [this](QWidget*) { ++closes; });
        QObject::connect(w, &QuireFold::checkPrinterState, w,
                         [this](QWidget* object, QString) { static_cast<QuireFold*>(object)->startPrint(answer); });
        if (!scriptPrints)
            return;
        // The family's hidden editor comes in a turn after the constructor.
        (void)TestKit::waitFor([w] { return w->findChild<TemplateEditor*>() != nullptr; }, TestKit::kConditionWaitMs);
        auto* waybills = w->findChild<ExpressListEdit*>();
        auto* packing = w->findChild<PackingListEdit*>();
        if (waybills)
            QObject::disconnect(waybills, &ExpressListEdit::printFinished, w, &QuireFold::printFinished);
        if (packing)
            QObject::disconnect(packing, &PackingListEdit::printFinished, w, &QuireFold::printFinished);
        auto script = [this](QString id, bool, QString) {
            handedOver << id;
            const bool printed = outcomes.isEmpty() ? true : outcomes.takeFirst();
            const QString reason = failReason;
            auto report = [this, id, printed, reason] { window->printFinished(id, printed, printed ? QString() : reason); };
            if (holdReports)
                held << report;
            else if (reportLater)
                QTimer::singleShot(0, window, report);
            else
                report();
        };
        if (waybills)
            QObject::connect(waybills, &ExpressListEdit::printFinished, w, script);
        if (packing)
            QObject::connect(packing, &PackingListEdit::printFinished, w, script);
    }
    QStringList statesOf(int state) const
    {
        QStringList ids;
        for (const auto& s : states)
            if (s.second == state)
                ids << s.first;
        return ids;
    }
    // A waybill window on trades with these ids, rendered; the test ticks it by hand unless told.
    QuireFold& open(const QStringList& ids, int tickMs = 3600 * 1000)
    {
        QJsonObject object = waybillTemplate("T");
        QJsonArray batch = trades(ids);
        owned = std::make_unique<QuireFold>(object, batch, TitleView::PaperWaybill);
        owned->setTickInterval(tickMs);
        attach(owned.get());
        (void)TestKit::waitFor([this] { return startEnabled(); }, TestKit::kWorkWaitMs);  // the caller checks
        return *owned;
    }
    QString progress() const { return testkit::child<QLabel>(window, "m_progressLabel")->text(); }
    QString stateText() const { return testkit::child<QLabel>(window, "m_stateLabel")->text(); }
    bool startEnabled() const { return testkit::child<QPushButton>(window, "m_startButton")->isEnabled(); }

    std::unique_ptr<QuireFold> owned;  // last, so it goes first
};

} // namespace

class TestPrintRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void templateChoice_data();
    void templateChoice();
    void applyAfterTheTemplateWentCloses();
    void documentsOfOneTradeKeepTheirOwnPages();
    void sampleFilesRender_data();
    void sampleFilesRender();
    void frameHoldsItsPicturesOnceBuilt_data();
    void frameHoldsItsPicturesOnceBuilt();
    void editorComesAfterTheFirstPaintsWork();
    void tipShowsOnlyPicturesInTheTemplateFolder_data();
    void pickerPictureNameShowsTheForm();
    void tipShowsOnlyPicturesInTheTemplateFolder();
    void tipOfAnEarlierEntryIsDropped_data();
    void tipOfAnEarlierEntryIsDropped();

    void pageBrowser_data();
    void pageBrowser();
    void pagesStackAndPrintedMark();

    void startWaitsForTheWholeBatch();
    void handShake_data();
    void handShake();
    void runPrintsEveryRenderedTrade();
    void runningCaptionNamesTheTemplateAsItStands_data();
    void runningCaptionNamesTheTemplateAsItStands();
    void runReportsAndCompletes();
    void printedSheetWearsAChineseStamp();
    void packingListRunGoesThroughThePackingEditor();
    void printerStateAtTick_data();
    void printerStateAtTick();
    void failedPrintStaysNextInLine();
    void sizeRefusedTradesArePassedOver();
    void noSecondBoxWhileOneIsOpen_data();
    void noSecondBoxWhileOneIsOpen();
    void pauseAndResume();
    void exitQuestion_data();
    void exitQuestion();
    void closingAfterTheLastTradeCameBack_data();
    void closingAfterTheLastTradeCameBack();
    void closingStopsATradeStillInTheEditor_data();
    void closingStopsATradeStillInTheEditor();
    void closingStillReportsAPrintedTrade();
    void escapeClosesLikeTheCloseButton_data();
    void escapeClosesLikeTheCloseButton();
    void closedWindowIsFreed_data();
    void closedWindowIsFreed();
    void closedWindowWaitsForTheReportOnItsWay();
    void closedBeforeItsEditorCameRendersNothing();
    void batchFileIsTheUsersAloneWhileTheRunLasts();
    void batchFileTakesAnotherNameWhenItsOwnIsTaken();
    void pageImagesAreTheUsersAlone_data();
    void pageImagesAreTheUsersAlone();
    void leftoversGoAtTheNextStart();

    void closingRemovesOnlyPageFolders_data();
    void closingRemovesOnlyPageFolders();
    void deleteDirectoryStaysBelowTemp_data();
    void deleteDirectoryStaysBelowTemp();

    void printPreviewStacksAndRemovesOnlyItsFolders();
    void printPreviewClosedBeforeRenderingKeepsOthersFolders();
    void printPreviewShowsNothingAfterItsPrint();
    void editPreviewShowsSampleTrades();
    void editPreviewClosedEmptyKeepsTemp();
    void previewClosedByEscapeLeavesNothing_data();
    void previewClosedByEscapeLeavesNothing();
    void editPreviewPrint_data();
    void editPreviewPrint();
    void editPreviewDragsOnlyByTheTitleStrip_data();
    void editPreviewDragsOnlyByTheTitleStrip();

    void cupsLayerOnLocalQueue();
    void cupsLayerUnknownQueue();
    void cupsDefaultQueueIsPreselected();
    void queueChoice_data();
    void queueChoice();
    void twoTradesThroughThePdfQueue();
    void pageSizeThroughThePdfQueue_data();
    void pageSizeThroughThePdfQueue();

    void screenshots();
    void benchRun500();

private:
    FakePrinterState m_printers;
    std::unique_ptr<TestKit::TestEnv> m_env;
};

void TestPrintRun::init()
{
    m_printers = FakePrinterState();
    m_printers.printerNames = QStringList{"Office", "PDF"};
    m_printers.defaultName = QStringLiteral("PDF");
    m_printers.statuses.insert(QStringLiteral("PDF"), FakePrinterState::make(PrinterStatus::Idle));
    m_printers.statuses.insert(QStringLiteral("Office"), FakePrinterState::make(PrinterStatus::Idle));
    PrinterState::setInstance(&m_printers);
    m_env = std::make_unique<TestKit::TestEnv>();
    QFile::copy(TestKit::TestEnv::distDir() + "/tradelist.config", m_env->path("tradelist.config"));
    QFile::copy(TestKit::TestEnv::distDir() + "/print_express.json", m_env->path("print_express.json"));
    QFile::copy(TestKit::TestEnv::distDir() + "/print_packing.json", m_env->path("print_packing.json"));
}

void TestPrintRun::cleanup()
{
    // A tip goes on a timer after hideText(): gone before the next row, whose
    // tip of the same text (for a widget at the same address) would be taken
    // for this one and go with it.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<QDialog*>(w))
            w->hide();
    m_env.reset();
    PrinterState::setInstance(nullptr);
    PrintLog::setClockForTesting({});
}

// ---- template and printer choice ------------------------------------------

void TestPrintRun::templateChoice_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QStringList>("rows");  // name:template type:default
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("withoutApply");  // the default was rendered at once
    QTest::addColumn<int>("widthMm");         // of the template rendered

    QTest::newRow("paper: the default, without apply")
        << 0 << QStringList{"A:1:0", "B:0:0", "C:0:1"} << QStringList{"A", "B", "C"} << "C" << true << true << 70;
    QTest::newRow("paper: the first that suits")
        << 0 << QStringList{"A:1:0", "B:0:0"} << QStringList{"A", "B"} << "B" << true << false << 60;
    QTest::newRow("electronic: none suits, the first")
        << 2 << QStringList{"A:0:0", "B:0:0"} << QStringList{"A", "B"} << "A" << true << false << 50;
    QTest::newRow("electronic: a public template suits")
        << 2 << QStringList{"A:0:0", "B:1:0"} << QStringList{"A", "B"} << "B" << true << false << 60;
    QTest::newRow("two defaults: the later")
        << 0 << QStringList{"A:0:1", "B:0:1"} << QStringList{"A", "B"} << "B" << true << true << 60;
    QTest::newRow("packing: every template, the default current")
        << 1 << QStringList{"P1::0", "P2::1", "P3::0"} << QStringList{"P1", "P2", "P3"} << "P2" << true << true << 0;
    QTest::newRow("packing: no default, the first through apply")
        << 1 << QStringList{"P1::0", "P2::0"} << QStringList{"P1", "P2"} << "P1" << true << false << 0;
    QTest::newRow("a courier without templates: hidden")
        << 0 << QStringList{} << QStringList{} << "" << false << false << 0;
    QTest::newRow("another courier's templates: hidden")
        << 0 << QStringList{"other:X:0:1"} << QStringList{} << "" << false << false << 0;
}

void TestPrintRun::templateChoice()
{
    QFETCH(int, modelType);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, listed);
    QFETCH(QString, current);
    QFETCH(bool, visible);
    QFETCH(bool, withoutApply);
    QFETCH(int, widthMm);
    const QMap<QString, int> widths{{"A", 50}, {"B", 60}, {"C", 70}, {"X", 80}};
    for (const QString& row : rows) {
        const QStringList parts = row.split(':');
        if (parts.first() == "other")
            insertWaybillTemplate(parts.at(1), "别的快递", parts.at(2), parts.at(3) == "1", 80);
        else if (modelType == 1)
            insertPackTemplate(parts.at(0), parts.at(2) == "1");
        else
            insertWaybillTemplate(parts.at(0), "中通快递", parts.at(1), parts.at(2) == "1", widths.value(parts.at(0)));
    }
    QString courier = QStringLiteral("中通快递");
    QString pay = QStringLiteral("在线支付");
    QJsonArray batch = trades({"501"});
    QWidget creator;
    QSignalSpy closes(&creator, &QObject::destroyed);
    auto* window = new QuireFold(courier, pay, batch, QuireFold::ModelType(modelType), &creator);
    auto* combo = testkit::child<QComboBox>(window, "m_templateCombo");
    QCOMPARE(comboItems(combo), listed);
    QCOMPARE(combo->currentText(), current);
    QCOMPARE(window->isVisible(), visible);
    // Only the render step of a found default writes the batch's file, below
    // the page images' "~temp" (on a worker thread).
    QTRY_COMPARE(QDir(TestKit::pagePath("")).entryList({"*.txt"}, QDir::Files).size(), withoutApply ? 1 : 0);
    QCOMPARE(QDir(m_env->workDir()).entryList({"*.txt"}, QDir::Files), QStringList());
    QCOMPARE(window->windowTitle(), modelType == 1 ? QStringLiteral("打印装箱单") : QStringLiteral("打印任务监控"));
    QCOMPARE(testkit::child<QLabel>(window, "m_templateLabel")->text(),
             modelType == 1 ? QStringLiteral("装箱模板：") : QStringLiteral("快递模板："));
    if (widthMm > 0) {
        QTRY_COMPARE(pages(sceneOf(window)).size(), 1);
        const double expected = widthMm * window->logicalDpiX() / 25.4;
        QVERIFY2(qAbs(pages(sceneOf(window)).first()->size().width() - expected) <= 2.0,
                 qPrintable(QString::number(pages(sceneOf(window)).first()->size().width())));
    }
}

void TestPrintRun::applyAfterTheTemplateWentCloses()
{
    insertWaybillTemplate("B", "中通快递", "0", false, 60);
    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"601", "602"});
    QWidget creator;
    auto* window = new QuireFold(courier, pay, batch, TitleView::PaperWaybill, &creator);
    QVERIFY(window->isVisible());
    Run run;
    run.attach(window);
    QTRY_VERIFY(run.startEnabled());
    QVERIFY(QFile::exists(TestKit::pagePath("601/0.png")));
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->delet(QStringLiteral("t_express_template"),
                                                           QStringLiteral("template_name=?"), {"B"})
            >= 0);
    testkit::child<QPushButton>(window, "m_applyButton")->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(run.closes, 1);
    QVERIFY(!QFile::exists(TestKit::pagePath("601")));
    QVERIFY(!QFile::exists(TestKit::pagePath("")));
}

// A packing list and a waybill of the same trades, open at once: each window
// shows the pages its own editor wrote, and closing one leaves the other's.
void TestPrintRun::documentsOfOneTradeKeepTheirOwnPages()
{
    QJsonObject packingTemplate = readObject(m_env->path("print_packing.json"));
    QJsonObject waybillTemplate = ::waybillTemplate("T");
    QJsonArray batch = trades({"88003", "88004"});
    QuireFold packing(packingTemplate, batch, TitleView::PackingList);
    QuireFold waybill(waybillTemplate, batch, TitleView::PaperWaybill);
    for (QuireFold* window : {&packing, &waybill})
        QVERIFY(TestKit::waitFor([window] { return testkit::child<QPushButton>(window, "m_startButton")->isEnabled(); },
                                TestKit::kWorkWaitMs));
    const int packingWidth = qRound(PagePainter::templateSize(packingTemplate).width());
    const int waybillWidth = qRound(PagePainter::templateSize(waybillTemplate).width());
    QVERIFY(qAbs(packingWidth - waybillWidth) > 100);
    // The second sheet of each: that trade's page of its own document.
    const auto widthOfSecondSheet = [](QuireFold& window) {
        window.printPageLabelClick(QStringLiteral("next"));
        const auto laid = pages(sceneOf(&window));
        return laid.isEmpty() ? -1 : qRound(laid.first()->size().width());
    };
    QVERIFY(qAbs(widthOfSecondSheet(packing) - packingWidth) <= 2);
    QVERIFY(qAbs(widthOfSecondSheet(waybill) - waybillWidth) <= 2);
    const QString waybillPage = PageImages::pageFile(waybill.pageFolder().pagesOf("88003"), 0);
    QVERIFY(QFile::exists(waybillPage));
    const QString packingFolder = packing.pageFolder().path();
    QVERIFY(QFileInfo(packingFolder).isDir());
    packing.close();
    QVERIFY(!QFileInfo::exists(packingFolder));
    QVERIFY(QFile::exists(waybillPage));
    QVERIFY(qAbs(QImage(waybillPage).width() - waybillWidth) <= 2);
    waybill.printPageLabelClick(QStringLiteral("pre"));
    waybill.printPageLabelClick(QStringLiteral("next"));
    const auto laid = pages(sceneOf(&waybill));
    QCOMPARE(laid.size(), 1);
    QVERIFY(qAbs(laid.first()->size().width() - waybillWidth) <= 2);
    waybill.close();
    QVERIFY(!QFileInfo::exists(TestKit::pagePath("")));
}

void TestPrintRun::sampleFilesRender_data()
{
    QTest::addColumn<QString>("missing");  // a sample file taken away
    QTest::addColumn<QStringList>("rendered");
    QTest::newRow("both files") << "" << QStringList{"9001", "9002"};
    QTest::newRow("no template") << "print_express.json" << QStringList{};
    QTest::newRow("no trades") << "tradelist.config" << QStringList{};
}

void TestPrintRun::sampleFilesRender()
{
    QFETCH(QString, missing);
    QFETCH(QStringList, rendered);
    if (!missing.isEmpty())
        QVERIFY(QFile::remove(missing));
    QuireFold window(TitleView::PaperWaybill);
    QVERIFY(!window.isVisible());
    QVERIFY(testkit::child<QComboBox>(&window, "m_templateCombo")->isHidden());
    PrintPreView preview(TitleView::PaperWaybill);
    QCOMPARE(preview.windowTitle(), QStringLiteral("预览快递单模版"));
    int printed = -1;
    if (!rendered.isEmpty())
        QTRY_COMPARE(window.getTradeIDList(printed), rendered);
    QTRY_COMPARE(pages(sceneOf(&preview)).size(), rendered.size());
    QTest::qWait(20);
    QCOMPARE(window.getTradeIDList(printed), rendered);
}

namespace {
// The frame's title strip or body label: the child label over that rectangle.
QLabel* frameLabel(QWidget* window, const QRect& where)
{
    const auto labels = window->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLabel* label : labels)
        if (label->geometry() == where)
            return label;
    return nullptr;
}
} // namespace

void TestPrintRun::frameHoldsItsPicturesOnceBuilt_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("print-run window") << 0;
    QTest::newRow("print preview") << 1;
    QTest::newRow("editor preview") << 2;
}

// The title strip and body pictures are in their labels when the constructor
// returns, as the window draws them: each picture stretched smoothly to its
// label. A second window of the size takes the same pictures.
void TestPrintRun::frameHoldsItsPicturesOnceBuilt()
{
    QFETCH(int, kind);
    const auto make = [kind]() -> std::unique_ptr<QDialog> {
        QJsonObject object = waybillTemplate("T");
        QJsonArray batch = trades({"151"});
        if (kind == 0)
            return std::make_unique<QuireFold>(object, batch, TitleView::PaperWaybill);
        if (kind == 1)
            return std::make_unique<PrintPreView>(object, batch, TitleView::PaperWaybill);
        return std::make_unique<EditPreView>(EditPreView::PrintAtOnce, TitleView::PaperWaybill);
    };
    const std::unique_ptr<QDialog> window = make();
    const int w = window->width();
    const int h = window->height();
    QLabel* strip = frameLabel(window.get(), QRect(0, 0, w, 30));
    QLabel* body = frameLabel(window.get(), QRect(0, 30, w, h - 30));
    QVERIFY(strip && body);
    const QPixmap stripPicture = strip->pixmap(Qt::ReturnByValue);
    const QPixmap bodyPicture = body->pixmap(Qt::ReturnByValue);
    QVERIFY(!stripPicture.isNull() && !bodyPicture.isNull());
    QCOMPARE(stripPicture.toImage(), QPixmap(":/images/title.png")
                                         .scaled(w, 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .toImage());
    QCOMPARE(bodyPicture.toImage(), QPixmap(":/images/background.png")
                                        .scaled(w, h - 30, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                        .toImage());

    const std::unique_ptr<QDialog> second = make();
    QCOMPARE(frameLabel(second.get(), QRect(0, 0, w, 30))->pixmap(Qt::ReturnByValue).cacheKey(),
             stripPicture.cacheKey());
    QCOMPARE(frameLabel(second.get(), QRect(0, 30, w, h - 30))->pixmap(Qt::ReturnByValue).cacheKey(),
             bodyPicture.cacheKey());
}

// A shown window's first paint is done, with all it queued, before the
// hidden editor, the costliest part of the window, is made.
void TestPrintRun::editorComesAfterTheFirstPaintsWork()
{
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"152"});
    QuireFold window(object, batch, TitleView::PaperWaybill);
    window.show();
    (void)window.grab();  // paints the window
    QCoreApplication::sendPostedEvents();
    QVERIFY(!window.findChild<TemplateEditor*>());
    QTRY_VERIFY(window.findChild<TemplateEditor*>());
    int printed = -1;
    QTRY_COMPARE(window.getTradeIDList(printed), QStringList{"152"});
}

void TestPrintRun::tipShowsOnlyPicturesInTheTemplateFolder_data()
{
    QTest::addColumn<int>("modelType");
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<bool>("shown");
    QTest::newRow("paper, in the folder") << 0 << "bg.png" << true;
    QTest::newRow("electronic") << 2 << "bg.png" << false;
    QTest::newRow("as the picker stores it") << 0 << "/bg.png" << true;
    QTest::newRow("leaving the folder") << 0 << "../outside.png" << false;
    QTest::newRow("slashes, then leaving") << 0 << "//../outside.png" << false;
    QTest::newRow("absolute") << 0 << "OUTSIDE" << false;
}

void TestPrintRun::tipShowsOnlyPicturesInTheTemplateFolder()
{
    QFETCH(int, modelType);
    QFETCH(QString, imageName);
    QFETCH(bool, shown);
    const QString folder = m_env->homeDir() + "/AppData/Roaming/Zorva/template/";
    QDir().mkpath(folder);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(folder + "bg.png"));
    QVERIFY(picture.save(m_env->homeDir() + "/AppData/Roaming/Zorva/outside.png"));
    const QString name = imageName == "OUTSIDE" ? m_env->homeDir() + "/AppData/Roaming/Zorva/outside.png" : imageName;
    QJsonObject object = waybillTemplate("T");
    object.insert("IMAGENAME", name);
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_express_template"), {"template_name", "company_name", "default_isnot", "jason_info"},
                {"T", "中通快递", "0", encoded(object)})
            >= 0);
    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"1"});
    QWidget creator;
    auto* window = new QuireFold(courier, pay, batch, QuireFold::ModelType(modelType), &creator);
    // The window shows itself, and its activation (which hides any tip) comes
    // a turn later: done before the pointer goes over the list, as for a seller.
    QTRY_VERIFY(window->isActiveWindow());
    window->tipComboHighlighted("T");
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    if (shown) {
        QTRY_VERIFY(QToolTip::isVisible());
        // The picture as decoded off the GUI thread, not the file for the tip to read.
        QVERIFY(QToolTip::text().contains("<img src=\"data:image/png;base64,"));
        QVERIFY(!QToolTip::text().contains(folder));
    } else {
        QCoreApplication::processEvents();
        QVERIFY(!QToolTip::isVisible());
    }
    QToolTip::hideText();
}

void TestPrintRun::tipOfAnEarlierEntryIsDropped_data()
{
    QTest::addColumn<bool>("windowGone");
    QTest::newRow("another entry highlighted meanwhile") << false;
    QTest::newRow("the window gone meanwhile") << true;
}

// A template's tip decoded after another entry was highlighted, or after its
// window went, is not shown.
void TestPrintRun::tipOfAnEarlierEntryIsDropped()
{
    QFETCH(bool, windowGone);
    const QString folder = m_env->homeDir() + "/AppData/Roaming/Zorva/template/";
    QDir().mkpath(folder);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(folder + "bg.png"));
    for (const QString& name : {QStringLiteral("T"), QStringLiteral("U")}) {
        QJsonObject object = waybillTemplate(name);
        object.insert("IMAGENAME", name == QLatin1String("T") ? "bg.png" : "none.png");
        QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                    QStringLiteral("t_express_template"),
                    {"template_name", "company_name", "default_isnot", "jason_info"},
                    {name, "中通快递", "0", encoded(object)})
                >= 0);
    }
    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"1"});
    QWidget creator;
    QPointer<QuireFold> window = new QuireFold(courier, pay, batch, QuireFold::ModelType(0), &creator);
    {
        TestKit::PictureGate gate;
        window->tipComboHighlighted("T");
        // Decoded on the picture threads, held there until the gate goes
        // (along with any of the window's own preview pictures, which may
        // come in meanwhile).
        QTRY_VERIFY(gate.entered() >= 1);
        if (windowGone)
            delete window.data();
        else
            window->tipComboHighlighted("U");  // its picture is missing: no tip of its own
    }
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!QToolTip::isVisible());
    QToolTip::hideText();
}

// A template made from a public template names its form picture "/<file>"
// (the service path without "template"); the refresh stored the file in the
// template folder, and the print-run window and the preview show it from there.
void TestPrintRun::pickerPictureNameShowsTheForm()
{
    const QString folder = m_env->homeDir() + "/AppData/Roaming/Zorva/template/";
    QDir().mkpath(folder);
    QImage picture(41, 29, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(folder + "form.png"));
    QJsonObject object = waybillTemplate("P");
    object.insert("IMAGENAME", "/form.png");
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_express_template"),
                {"template_name", "company_name", "default_isnot", "jason_info", "template_type"},
                {"P", "中通快递", "1", encoded(object), "0"})
            >= 0);
    const auto formShown = [](QGraphicsScene* scene) {
        for (QGraphicsItem* item : scene->items()) {
            auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item);
            if (pixmap && pixmap->isVisible() && pixmap->pixmap().size() == QSize(41, 29))
                return true;
        }
        return false;
    };

    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"1"});
    QWidget creator;
    // Decoded off the GUI thread, in the run window and the preview alike.
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    auto* window = new QuireFold(courier, pay, batch, TitleView::PaperWaybill, &creator);
    window->setTickInterval(3600 * 1000);
    Run run;
    run.attach(window);
    QTRY_VERIFY(run.startEnabled());
    QTRY_VERIFY(formShown(sceneOf(window)));

    QJsonArray samples = trades({"2"});
    PrintPreView preview(object, samples, TitleView::PaperWaybill, &creator);
    QTRY_VERIFY(formShown(sceneOf(&preview)));
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
}

// ---- page browser ---------------------------------------------------------

void TestPrintRun::pageBrowser_data()
{
    QTest::addColumn<int>("tradeCount");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("page");   // the page field afterwards
    QTest::addColumn<QString>("links");  // "pre", "next", both or none
    QTest::addColumn<int>("shown");  // the sheet leafed to; 0: the first as rendered

    QTest::newRow("one trade") << 1 << QStringList{} << "1" << "" << 0;
    QTest::newRow("three, rendered") << 3 << QStringList{} << "1" << "next" << 0;
    QTest::newRow("three, next") << 3 << QStringList{"next"} << "2" << "pre next" << 2;
    QTest::newRow("three, next twice") << 3 << QStringList{"next", "next"} << "3" << "pre" << 3;
    QTest::newRow("three, next past the end") << 3 << QStringList{"next", "next", "next"} << "3" << "pre" << 3;
    QTest::newRow("three, next and back") << 3 << QStringList{"next", "pre"} << "1" << "next" << 1;
    QTest::newRow("three, back on the first") << 3 << QStringList{"pre"} << "1" << "next" << 0;
}

void TestPrintRun::pageBrowser()
{
    QFETCH(int, tradeCount);
    QFETCH(QStringList, clicks);
    QFETCH(QString, page);
    QFETCH(QString, links);
    QFETCH(int, shown);
    QStringList ids;
    for (int i = 1; i <= tradeCount; ++i)
        ids << QString::number(i);
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades(ids);
    QuireFold window(object, batch, TitleView::PaperWaybill);
    QTRY_COMPARE(window.findChild<QPushButton*>("m_startButton")->isEnabled(), true);
    // Each sheet gets its own page width, so the sheet on display can be told.
    for (int i = 1; i <= tradeCount; ++i) {
        QImage page(100 + i, 40, QImage::Format_ARGB32);
        page.fill(Qt::white);
        QVERIFY(page.save(TestKit::pagePath(QStringLiteral("%1/0.png").arg(i))));
    }
    auto* label = testkit::child<QLabel>(&window, "m_pageLabel");
    QVERIFY(label->text().contains(QStringLiteral("共 %1 张").arg(tradeCount)));
    for (const QString& click : clicks)
        window.printPageLabelClick(click);
    QCOMPARE(testkit::child<QLineEdit>(&window, "m_pageEdit")->text(), page);
    QCOMPARE(label->text().contains("href =\"pre\""), links.contains("pre"));
    QCOMPARE(label->text().contains("href =\"next\""), links.contains("next"));
    const auto laid = pages(sceneOf(&window));
    QCOMPARE(laid.size(), 1);
    if (shown > 0)
        QCOMPARE(int(laid.first()->size().width()), 100 + shown);
}

void TestPrintRun::pagesStackAndPrintedMark()
{
    QJsonObject object;  // nothing renders: the pages are the test's
    QJsonArray batch;
    QuireFold window(object, batch, TitleView::PaperWaybill);
    writePages(window.pageFolder(), "77", 3, QSize(120, 50));
    writePages(window.pageFolder(), "78", 1, QSize(120, 50));
    QString first = "77";
    QString second = "78";
    window.loadJsonObjectFinished(first);
    window.loadJsonObjectFinished(second);
    window.loadJsonObjectFinished(second);  // counted once
    const auto laid = pages(sceneOf(&window));
    QCOMPARE(laid.size(), 3);
    QCOMPARE(laid.at(0)->y(), 0.0);
    QCOMPARE(laid.at(1)->y(), 50.0);
    QCOMPARE(laid.at(2)->y(), 100.0);
    for (auto* proxy : laid)
        QCOMPARE(proxy->zValue(), 1.0);
    QCOMPARE(sceneOf(&window)->sceneRect(), QRectF(0, 0, 120, 150));
    QVERIFY(testkit::child<QLabel>(&window, "m_pageLabel")->text().contains("共 2 张"));
    int printed = -1;
    QCOMPARE(window.getTradeIDList(printed), (QStringList{"77", "78"}));
    QCOMPARE(printed, 0);
}

// ---- the run --------------------------------------------------------------

void TestPrintRun::startWaitsForTheWholeBatch()
{
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"11", "12", "13"});
    batch.append(QJsonObject());                // an empty record renders nothing
    batch.append(trades({"../x"}).first());     // nor does an id that names no folder
    QuireFold window(object, batch, TitleView::PaperWaybill);
    int printed = 0;
    // Held from the start, as the constructor returns and before its editor
    // has come: a second print of them is refused before they have rendered.
    QCOMPARE(window.getTradeIDList(printed), (QStringList{"11", "12", "13"}));
    Run run;
    run.attach(&window);
    window.show();
    QCOMPARE(window.getTradeIDList(printed), (QStringList{"11", "12", "13"}));
    QVERIFY(ZORVA::Print::tradesWaiting(QList<QuireFold*>{&window}, QStringLiteral("x,13")));
    QVERIFY(!run.startEnabled());
    QTRY_VERIFY(run.startEnabled());
    QCOMPARE(window.getTradeIDList(printed), (QStringList{"11", "12", "13"}));
}

void TestPrintRun::handShake_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("running");
    QTest::newRow("free printer") << "PDF" << true << "" << true;
    QTest::newRow("in use elsewhere") << "PDF" << false << "当前打印机正在使用，请更换打印机！" << false;
    QTest::newRow("no printer chosen") << "" << true << "请选择打印机！" << false;
}

void TestPrintRun::handShake()
{
    QFETCH(QString, printer);
    QFETCH(bool, answer);
    QFETCH(QString, box);
    QFETCH(bool, running);
    if (printer.isEmpty())
        m_printers.printerNames.clear();
    Run run;
    run.answer = answer;
    QuireFold& window = run.open({"21", "22"});
    QVERIFY(run.startEnabled());
    QSignalSpy asked(&window, &QuireFold::checkPrinterState);
    TestKit::ModalAnswerer answerer;
    testkit::child<QPushButton>(&window, "m_startButton")->click();
    QCOMPARE(answerer.count(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QCOMPARE(answerer.last().title, QStringLiteral("信息提示"));
        QCOMPARE(answerer.last().text, box);
    }
    QCOMPARE(asked.size(), printer.isEmpty() ? 0 : 1);
    if (!printer.isEmpty())
        QCOMPARE(asked.first().at(1).toString(), printer);
    QCOMPARE(window.m_printerName, running ? printer : QString());
    QCOMPARE(testkit::child<QPushButton>(&window, "m_startButton")->isHidden(), running);
    QCOMPARE(testkit::child<QComboBox>(&window, "m_printerCombo")->isEnabled(), true);
    QCOMPARE(run.statesOf(0), running ? (QStringList{"21", "22"}) : QStringList());
    if (running) {
        QCOMPARE(run.progress(), QStringLiteral("0/2 (已完成0%)"));
        QCOMPARE(testkit::child<QLabel>(&window, "m_printerLabel")->text(), QStringLiteral("选打印机：PDF"));
    }
}

// Printing, the caption names the template chosen: a name from a reply,
// shown as it stands, and whole in its tip when the caption cuts it.
void TestPrintRun::runningCaptionNamesTheTemplateAsItStands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short") << QStringLiteral("<b>甲</b>&amp;") << false;
    QTest::newRow("longer than the caption") << QStringLiteral("<b>甲</b>&amp;<i>中通快递标准二联单模板</i>") << true;
}

void TestPrintRun::runningCaptionNamesTheTemplateAsItStands()
{
    QFETCH(QString, name);
    QFETCH(bool, cut);
    insertWaybillTemplate(name, "中通快递", "0", true, 60);
    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"41"});
    QWidget creator;
    auto* window = new QuireFold(courier, pay, batch, TitleView::PaperWaybill, &creator);
    window->setTickInterval(3600 * 1000);
    Run run;
    run.attach(window);
    QTRY_VERIFY(run.startEnabled());
    testkit::child<QPushButton>(window, "m_startButton")->click();
    QCOMPARE(run.statesOf(0), QStringList{"41"});
    const QString caption = QStringLiteral("快递模板：") + name;
    auto* label = testkit::child<QLabel>(window, "m_templateLabel");
    const QString shown = testkit::labelTextOf(label);
    QCOMPARE(label->fontMetrics().horizontalAdvance(caption) > label->contentsRect().width(), cut);
    if (!cut) {
        QCOMPARE(shown, caption);
        QCOMPARE(label->toolTip(), QString());
    } else {
        QVERIFY2(shown.endsWith(QChar(0x2026)) && caption.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());
        QCOMPARE(testkit::autoTextOf(label->toolTip()), caption);
    }
    QCOMPARE(testkit::labelTextOf(testkit::child<QLabel>(window, "m_printerLabel")), QStringLiteral("选打印机：PDF"));
}

void TestPrintRun::runPrintsEveryRenderedTrade()
{
    // Records that render nothing do not shift which trade a tick prints.
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"35"});
    batch.append(QJsonObject());
    batch.append(trades({"36"}).first());
    QuireFold window(object, batch, TitleView::PaperWaybill);
    window.setTickInterval(3600 * 1000);
    Run run;
    run.attach(&window);
    QTRY_VERIFY(run.startEnabled());
    window.startPrint(true);
    for (int tick = 0; tick < 3; ++tick)
        window.printTimerOut();
    QCOMPARE(run.handedOver, (QStringList{"35", "36"}));
    QCOMPARE(run.statesOf(1), (QStringList{"35", "36"}));
    QCOMPARE(run.stateText(), QStringLiteral("打印完成"));
}

void TestPrintRun::runReportsAndCompletes()
{
    Run run;
    QuireFold& window = run.open({"31", "32", "33"});
    QVERIFY(run.startEnabled());
    window.m_operatorName = QStringLiteral("op");
    window.startPrint(true);
    QCOMPARE(run.statesOf(0), (QStringList{"31", "32", "33"}));
    // One trade per tick, each reported after the editor took it.
    const QStringList progress{"1/3 (已完成33%)", "2/3 (已完成66%)", "3/3 (已完成100%)"};
    for (int tick = 0; tick < 3; ++tick) {
        window.printTimerOut();
        QCOMPARE(run.handedOver.size(), tick + 1);
        QCOMPARE(run.statesOf(1).size(), tick + 1);
        QCOMPARE(run.progress(), progress.at(tick));
    }
    QCOMPARE(run.statesOf(1), (QStringList{"31", "32", "33"}));
    QCOMPARE(window.findChild<ExpressListEdit*>()->m_operatorName, QStringLiteral("op"));
    QCOMPARE(window.findChild<ExpressListEdit*>()->m_printerName, QStringLiteral("PDF"));
    QVERIFY(run.stateText() != QStringLiteral("打印完成"));
    window.printTimerOut();
    QCOMPARE(run.stateText(), QStringLiteral("打印完成"));
    QCOMPARE(window.m_printerName, QStringLiteral("PDF"));  // kept until the window closes
    QCOMPARE(run.handedOver.size(), 3);
    // After the run the window closes at once.
    window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(run.closes, 1);
    QCOMPARE(window.m_printerName, QString());
    int printed = -1;
    QCOMPARE(window.getTradeIDList(printed).size(), 3);
    QCOMPARE(printed, 0);
}

// A printed sheet is stamped in the page's language.
void TestPrintRun::printedSheetWearsAChineseStamp()
{
    Run run;
    QuireFold& window = run.open({"41", "42"});
    QVERIFY(run.startEnabled());
    const auto shownStamps = [&window] {
        QList<QGraphicsItem*> stamps;
        for (QGraphicsItem* item : sceneOf(&window)->items())
            if (item->zValue() == 2 && item->isVisible())
                stamps << item;
        return stamps;
    };
    QVERIFY(shownStamps().isEmpty());
    window.startPrint(true);
    window.printTimerOut();
    QCOMPARE(run.handedOver, QStringList{"41"});
    const QList<QGraphicsItem*> stamps = shownStamps();
    QCOMPARE(stamps.size(), 1);

    TextRecordingDevice device;
    QStyleOptionGraphicsItem option;
    option.exposedRect = stamps.first()->boundingRect();
    QPainter painter(&device);
    stamps.first()->paint(&painter, &option, nullptr);
    painter.end();
    QCOMPARE(device.texts(), QStringList{QStringLiteral("已打印")});
}

void TestPrintRun::packingListRunGoesThroughThePackingEditor()
{
    QJsonObject object = readObject(m_env->path("print_packing.json"));
    QJsonArray batch = trades({"37", "38"});
    QuireFold window(object, batch, TitleView::PackingList);
    window.setTickInterval(3600 * 1000);
    window.m_operatorName = QStringLiteral("op");
    Run run;
    run.attach(&window);
    QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
    QVERIFY(!pages(sceneOf(&window)).isEmpty());
    window.startPrint(true);
    QCOMPARE(testkit::child<QLabel>(&window, "m_templateLabel")->text().left(5), QStringLiteral("装箱模板："));
    for (int tick = 0; tick < 3; ++tick)
        window.printTimerOut();
    QCOMPARE(run.handedOver, (QStringList{"37", "38"}));
    QCOMPARE(run.statesOf(1), (QStringList{"37", "38"}));
    auto* editor = window.findChild<PackingListEdit*>();
    QCOMPARE(int(editor->m_mode), int(TemplateEditor::PrintMode));
    QCOMPARE(editor->m_operatorName, QStringLiteral("op"));
    QCOMPARE(run.stateText(), QStringLiteral("打印完成"));
}

void TestPrintRun::printerStateAtTick_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("box");  // empty: printed without a message

    QTest::newRow("idle") << 3 << QStringList{} << true << "";
    QTest::newRow("processing") << 4 << QStringList{} << true << "";
    QTest::newRow("idle with a warning") << 3 << QStringList{"toner-low-warning"} << true << "";
    QTest::newRow("stopped") << 5 << QStringList{"paused"} << true << "当前打印机处于暂停状态，请启动打印机！";
    QTest::newRow("error reason") << 3 << QStringList{"media-empty-error"} << true << "当前打印机异常，请检查打印机！";
    QTest::newRow("offline") << 4 << QStringList{"offline-report"} << true << "当前打印机异常，请检查打印机！";
    QTest::newRow("stopped and in error")
        << 5 << QStringList{"paused", "media-jam-error"} << true << "当前打印机状态为5，请检查打印机！";
    QTest::newRow("unknown state") << 9 << QStringList{} << true << "当前打印机状态为9，请检查打印机！";
    QTest::newRow("queue not found: the printer object decides") << 0 << QStringList{} << false << "";
}

void TestPrintRun::printerStateAtTick()
{
    QFETCH(int, state);
    QFETCH(QStringList, reasons);
    QFETCH(bool, found);
    QFETCH(QString, box);
    Run run;
    QuireFold& window = run.open({"41", "42"});
    QVERIFY(run.startEnabled());
    window.startPrint(true);
    PrinterStatus status = FakePrinterState::make(state, reasons);
    status.found = found;
    m_printers.statuses.insert("PDF", status);
    TestKit::ModalAnswerer answerer;
    window.printTimerOut();
    QCOMPARE(m_printers.asked.last(), QStringLiteral("PDF"));
    QCOMPARE(answerer.count(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(answerer.last().text, box);
    QCOMPARE(run.statesOf(1), box.isEmpty() ? QStringList{"41"} : QStringList());
    QCOMPARE(run.progress(), box.isEmpty() ? QStringLiteral("1/2 (已完成50%)") : QStringLiteral("0/2 (已完成0%)"));
    // The printer comes back: the same trade is next.
    m_printers.statuses.insert("PDF", FakePrinterState::make(PrinterStatus::Idle));
    window.printTimerOut();
    QCOMPARE(run.statesOf(1), box.isEmpty() ? (QStringList{"41", "42"}) : QStringList{"41"});
}

void TestPrintRun::failedPrintStaysNextInLine()
{
    Run run;
    QuireFold& window = run.open({"51", "52"});
    QVERIFY(run.startEnabled());
    run.outcomes = {false};
    window.startPrint(true);
    TestKit::ModalAnswerer answerer;
    window.printTimerOut();
    QCOMPARE(run.handedOver, QStringList{"51"});
    QCOMPARE(run.statesOf(1), QStringList());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().text, QStringLiteral("当前打印机异常，请检查打印机！"));
    QCOMPARE(run.progress(), QStringLiteral("0/2 (已完成0%)"));
    window.printTimerOut();
    QCOMPARE(run.handedOver, (QStringList{"51", "51"}));
    QCOMPARE(run.statesOf(1), QStringList{"51"});
    window.printTimerOut();
    window.printTimerOut();
    QCOMPARE(run.statesOf(1), (QStringList{"51", "52"}));
    QCOMPARE(run.stateText(), QStringLiteral("打印完成"));
}

void TestPrintRun::sizeRefusedTradesArePassedOver()
{
    // A template too large for any printer: each trade is passed over with
    // that reason, told once, and never tried again.
    Run run;
    QuireFold& window = run.open({"71", "72", "73"});
    QVERIFY(run.startEnabled());
    run.outcomes = {false, false, false};
    run.failReason = ZORVA::Print::TemplateEditor::sizeRefusalText();
    window.startPrint(true);
    TestKit::ModalAnswerer answerer;
    for (int tick = 0; tick < 5; ++tick)
        window.printTimerOut();
    QCOMPARE(run.handedOver, (QStringList{"71", "72", "73"}));
    QCOMPARE(run.statesOf(1), QStringList());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().text, ZORVA::Print::TemplateEditor::sizeRefusalText());
    // The window holds none of them as still waiting.
    int printed = 0;
    const int listed = window.getTradeIDList(printed).size();
    QCOMPARE(printed, listed);
}

void TestPrintRun::noSecondBoxWhileOneIsOpen_data()
{
    QTest::addColumn<bool>("paused");  // else the print fails, reported from the event loop
    QTest::newRow("paused printer") << true;
    QTest::newRow("failed print") << false;
}

void TestPrintRun::noSecondBoxWhileOneIsOpen()
{
    QFETCH(bool, paused);
    Run run;
    run.reportLater = true;
    run.outcomes = {false};
    QuireFold& window = run.open({"61"}, 5);
    QVERIFY(run.startEnabled());
    if (paused)
        m_printers.statuses.insert("PDF", FakePrinterState::make(PrinterStatus::Stopped, {"paused"}));
    window.startPrint(true);
    int openBoxes = 0;
    int asks = 0;
    int handed = 0;
    // Once the first box is open, ticks fall due on the short timer for a
    // while; then what is open and what was asked is taken. The box is
    // awaited, however long a loaded machine takes to open it.
    const auto boxesOpen = [&window] {
        int open = 0;
        const auto dialogs = window.findChildren<QDialog*>();
        for (QDialog* d : dialogs)
            if (d->isVisible() && d->windowTitle() == QStringLiteral("信息提示"))
                ++open;
        return open;
    };
    QElapsedTimer sinceOpen;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &window, [&] {
        if (!sinceOpen.isValid()) {
            if (boxesOpen())
                sinceOpen.start();
            return;
        }
        if (sinceOpen.elapsed() < 200)
            return;
        watch.stop();
        openBoxes = boxesOpen();
        asks = m_printers.asked.size();
        handed = run.handedOver.size();
        window.setTickInterval(3600 * 1000);
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    watch.start(10);
    QTRY_VERIFY(openBoxes > 0);

    QCOMPARE(openBoxes, 1);
    QCOMPARE(asks, 1);
    QCOMPARE(handed, paused ? 0 : 1);
    QCOMPARE(run.statesOf(1), QStringList());
}

void TestPrintRun::pauseAndResume()
{
    Run run;
    QuireFold& window = run.open({"71", "72"});
    QVERIFY(run.startEnabled());
    window.startPrint(true);
    auto* timer = testkit::child<QTimer>(&window, "m_printTimer");
    auto* bar = testkit::child<QProgressBar>(&window, "m_progressBar");
    auto* link = testkit::child<QLabel>(&window, "m_pauseLabel");
    window.pauseStateLabelClick("pause");
    QVERIFY(!timer->isActive());
    QCOMPARE(run.stateText(), QStringLiteral("已暂停"));
    QVERIFY(!bar->isEnabled());
    QVERIFY(link->text().contains("href =\"recovery\""));
    window.pauseStateLabelClick("recovery");
    QVERIFY(timer->isActive());
    QVERIFY(bar->isEnabled());
    QVERIFY(link->text().contains("href =\"pause\""));
    window.printTimerOut();
    window.printTimerOut();
    // Everything handed over: the link does nothing.
    window.pauseStateLabelClick("pause");
    QVERIFY(!run.stateText().contains(QStringLiteral("已暂停")));
}

void TestPrintRun::exitQuestion_data()
{
    QTest::addColumn<bool>("paused");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<QString>("answer");
    QTest::newRow("running, 取消") << false << false << "取消";
    QTest::newRow("running, 确定") << false << false << "确定";
    QTest::newRow("paused, 取消") << true << false << "取消";
    QTest::newRow("paused, 确定") << true << false << "确定";
    QTest::newRow("minimised, 取消") << false << true << "取消";
}

void TestPrintRun::exitQuestion()
{
    QFETCH(bool, paused);
    QFETCH(bool, minimised);
    QFETCH(QString, answer);
    Run run;
    QuireFold& window = run.open({"81", "82"});
    QVERIFY(run.startEnabled());
    window.show();
    window.startPrint(true);
    window.printTimerOut();
    if (paused)
        window.pauseStateLabelClick("pause");
    if (minimised)
        window.showMinimized();
    auto* timer = testkit::child<QTimer>(&window, "m_printTimer");
    TestKit::ModalAnswerer answerer;
    answerer.answerNext(answer);
    window.close();
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QVERIFY(!timer->isActive());
    QVERIFY(answerer.waitForBoxes(1));
    QCOMPARE(answerer.last().text, QStringLiteral("还有交易尚未打印，确定要结束打印吗？"));
    QCOMPARE(answerer.last().answer, answer);
    if (answer == QStringLiteral("取消")) {
        QVERIFY(window.isVisible());
        QCOMPARE(timer->isActive(), !paused);
        QCOMPARE(run.closes, 0);
        // Closing twice asks once.
        answerer.setEnabled(false);
        window.close();
        window.close();
        int questions = 0;
        const auto dialogs = window.findChildren<QDialog*>();
        for (QDialog* d : dialogs)
            questions += d->isVisible() && d->windowTitle() == QStringLiteral("信息提示");
        QCOMPARE(questions, 1);
    } else {
        QVERIFY(!window.isVisible());
        QCOMPARE(run.closes, 1);
        QCOMPARE(window.m_printerName, QString());
        QVERIFY(!QFile::exists(TestKit::pagePath("81")));
        QVERIFY(!QFile::exists(TestKit::pagePath("82")));
    }
}

void TestPrintRun::closingAfterTheLastTradeCameBack_data()
{
    const QString refused = ZORVA::Print::TemplateEditor::sizeRefusalText();
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<bool>>("outcomes");
    QTest::addColumn<QString>("failReason");
    QTest::addColumn<bool>("held");  // the last trade's report has not come yet
    QTest::addColumn<bool>("asks");
    const QStringList one{"91"};
    const QStringList two{"91", "92"};
    QTest::newRow("1/1 printed, before the tick") << one << 1 << QList<bool>{} << "" << false << false;
    QTest::newRow("3/3 printed, before the tick") << QStringList{"91", "92", "93"} << 3 << QList<bool>{} << "" << false
                                                  << false;
    QTest::newRow("2/2, the last passed over") << two << 2 << QList<bool>{true, false} << refused << false << false;
    QTest::newRow("1/2 printed") << two << 1 << QList<bool>{} << "" << false << true;
    QTest::newRow("1/2, the second failed") << two << 2 << QList<bool>{true, false} << "no paper" << false << true;
    QTest::newRow("the last still at the printer") << one << 1 << QList<bool>{} << "" << true << true;
}

// A run whose every trade came back from the printer is done before its next
// tick says so: closing asks nothing and ends as a completed run. A trade still
// to print, or still at the printer, keeps the question.
void TestPrintRun::closingAfterTheLastTradeCameBack()
{
    QFETCH(QStringList, ids);
    QFETCH(int, ticks);
    QFETCH(QList<bool>, outcomes);
    QFETCH(QString, failReason);
    QFETCH(bool, held);
    QFETCH(bool, asks);
    Run run;
    QuireFold& window = run.open(ids);
    QVERIFY(run.startEnabled());
    window.show();
    run.outcomes = outcomes;
    if (!failReason.isEmpty())
        run.failReason = failReason;
    run.holdReports = held;
    TestKit::ModalAnswerer answerer;
    window.startPrint(true);
    for (int tick = 0; tick < ticks; ++tick)
        window.printTimerOut();
    QCOMPARE(run.handedOver.size(), ticks);
    auto* timer = testkit::child<QTimer>(&window, "m_printTimer");
    QVERIFY(timer->isActive());
    const int boxesBefore = answerer.count();
    answerer.answerNext(QStringLiteral("取消"));
    window.close();
    const QString question = QStringLiteral("还有交易尚未打印，确定要结束打印吗？");
    if (asks) {
        QVERIFY(answerer.waitForBoxes(boxesBefore + 1));
        QCOMPARE(answerer.last().text, question);
        QVERIFY(window.isVisible());
        QCOMPARE(run.closes, 0);
        return;
    }
    QVERIFY(!window.isVisible());
    QCOMPARE(run.closes, 1);
    QCOMPARE(answerer.count(), boxesBefore);
    QVERIFY(!timer->isActive());
    QCOMPARE(run.stateText(), QStringLiteral("打印完成"));
    QCOMPARE(window.m_printerName, QString());
    for (const QString& id : ids)
        QVERIFY(!QFile::exists(TestKit::pagePath(id)));
}

namespace {

// The CUPS PDF queue scripts/test sets up, and the folder its PDFs land in;
// `missing` says why a print through it cannot be checked here.
struct PdfQueue
{
    QString queue;
    QString output;
    QString missing;
};

PdfQueue pdfQueue()
{
    PdfQueue pdf{qEnvironmentVariable("TALLOWDESK_TEST_PRINTER"), qEnvironmentVariable("TALLOWDESK_TEST_PDF_DIR"),
                 QString()};
    if (pdf.queue.isEmpty() || pdf.output.isEmpty())
        pdf.missing = QStringLiteral(
            "TALLOWDESK_TEST_PRINTER and TALLOWDESK_TEST_PDF_DIR are not set: no PDF queue to print on");
    else if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        pdf.missing = QStringLiteral("pdfinfo is not installed");
    return pdf;
}

// Answers the open exit question of a run with "确定", at once.
void confirmExit(QuireFold& window)
{
    window.close();
    const auto buttons = window.findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->isVisible() && button->text() == QStringLiteral("确定")) {
            button->click();
            return;
        }
    }
    QFAIL("no exit question");
}

} // namespace

void TestPrintRun::closingStopsATradeStillInTheEditor_data()
{
    QTest::addColumn<bool>("waybill");
    QTest::newRow("waybill") << true;
    QTest::newRow("packing list") << false;
}

void TestPrintRun::closingStopsATradeStillInTheEditor()
{
    QFETCH(bool, waybill);
    // A picture comes at once for the render and late for the print, so the
    // trade waits in the editor when the run is ended: the waybill's template
    // picture, the packing list's goods picture (its template pictures are
    // fetched once for the run).
    TestKit::FakeService service;
    QImage picture(5, 5, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString address = service.url(QStringLiteral("/pics/logo.png")).toString();
    for (int rendered = 0; rendered < (waybill ? 1 : 2); ++rendered)
        service.queueReply(QStringLiteral("/pics/logo.png"), TestKit::ScriptedReply::raw(png, "image/png"));
    // The print's picture is held until the window has closed.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    service.setReply(QStringLiteral("/pics/logo.png"),
                     TestKit::ScriptedReply::raw(png, "image/png").heldUntil([answer] { return *answer; }));
    QJsonObject object = waybill ? waybillTemplate("T") : readObject(m_env->path("print_packing.json"));
    QJsonArray batch = trades({"91", "92"});
    if (waybill) {
        QJsonArray items = object.value(QStringLiteral("ITEMS")).toArray();
        items.append(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"}, {"DESC", address}, {"X", "10"},
                                 {"Y", "20"}, {"Z", "3"}, {"WIDTH", "40"}, {"HEIGHT", "30"}});
        object.insert(QStringLiteral("ITEMS"), items);
    } else {
        for (int i = 0; i < batch.size(); ++i) {
            QJsonObject trade = batch.at(i).toObject();
            QJsonArray goods = trade.value(QStringLiteral("ORDERLIST")).toArray();
            QJsonObject first = goods.at(0).toObject();
            first.insert(QStringLiteral("PICURL"), address);
            goods.replace(0, first);
            trade.insert(QStringLiteral("ORDERLIST"), goods);
            batch.replace(i, trade);
        }
    }
    Run run;
    run.owned = std::make_unique<QuireFold>(object, batch, waybill ? TitleView::PaperWaybill : TitleView::PackingList);
    run.owned->setTickInterval(3600 * 1000);
    run.attach(run.owned.get());
    QuireFold& window = *run.owned;
    QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
    const int logRows = printLogRows();
    window.show();
    window.startPrint(true);
    QWidget* editor = waybill ? static_cast<QWidget*>(window.findChild<ExpressListEdit*>())
                              : static_cast<QWidget*>(window.findChild<PackingListEdit*>());
    auto* manager = editor->findChild<QNetworkAccessManager*>("downloadManager");
    QVERIFY(manager);
    QSignalSpy downloads(manager, &QNetworkAccessManager::finished);
    window.printTimerOut();
    QVERIFY(run.handedOver.isEmpty());
    confirmExit(window);
    QCOMPARE(run.closes, 1);
    *answer = true;
    // The picture comes after the close: the trade is neither printed nor logged.
    QTRY_COMPARE(downloads.count(), 1);
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(run.handedOver, QStringList());
    QCOMPARE(printLogRows(), logRows);
    QCOMPARE(run.statesOf(1), QStringList());
}

void TestPrintRun::closingStillReportsAPrintedTrade()
{
    Run run;
    QuireFold& window = run.open({"81", "82"});
    QVERIFY(run.startEnabled());
    run.holdReports = true;
    window.show();
    window.startPrint(true);
    window.printTimerOut();
    QCOMPARE(run.handedOver, QStringList{"81"});
    confirmExit(window);
    QCOMPARE(run.closes, 1);
    QVERIFY(!window.isVisible());
    // The report of the trade handed to the printer comes after the close.
    QCOMPARE(run.held.size(), 1);
    run.held.takeFirst()();
    QCOMPARE(run.statesOf(1), QStringList{"81"});
    QCOMPARE(run.handedOver, QStringList{"81"});
}

void TestPrintRun::escapeClosesLikeTheCloseButton_data()
{
    QTest::addColumn<bool>("running");
    QTest::newRow("ready") << false;
    QTest::newRow("running") << true;
}

void TestPrintRun::escapeClosesLikeTheCloseButton()
{
    QFETCH(bool, running);
    Run run;
    QuireFold& window = run.open({"91"});
    QVERIFY(run.startEnabled());
    window.show();
    if (running)
        window.startPrint(true);
    TestKit::ModalAnswerer answerer;
    answerer.answerNext(QStringLiteral("取消"));
    QTest::keyClick(&window, Qt::Key_Escape);
    if (running) {
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.last().text, QStringLiteral("还有交易尚未打印，确定要结束打印吗？"));
        QVERIFY(window.isVisible());
        QCOMPARE(run.closes, 0);
    } else {
        QVERIFY(!window.isVisible());
        QCOMPARE(run.closes, 1);
        QVERIFY(!QFile::exists(TestKit::pagePath("91")));
    }
}

void TestPrintRun::closedWindowIsFreed_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("while rendering") << "rendering";
    QTest::newRow("rendered") << "rendered";
    QTest::newRow("after its run") << "printed";
    QTest::newRow("a trade waiting in the editor") << "waiting";
}

// A window the printing pages made goes with its hidden editor once it has
// closed and nothing is in flight; its page folders and batch file go too.
void TestPrintRun::closedWindowIsFreed()
{
    QFETCH(QString, stage);
    TestKit::FakeService service;
    QJsonObject object = waybillTemplate("T");
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    if (stage == "waiting") {
        // The picture comes at once for the render and late for the print:
        // it is held until the window has closed.
        QImage picture(5, 5, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        service.queueReply(QStringLiteral("/pics/logo.png"), TestKit::ScriptedReply::raw(png, "image/png"));
        service.setReply(QStringLiteral("/pics/logo.png"),
                         TestKit::ScriptedReply::raw(png, "image/png").heldUntil([answer] { return *answer; }));
        QJsonArray items = object.value(QStringLiteral("ITEMS")).toArray();
        items.append(QJsonObject{{"ITEMTYPE", "PixmapItem"}, {"NAME", "PICTURE"},
                                 {"DESC", service.url(QStringLiteral("/pics/logo.png")).toString()},
                                 {"X", "10"}, {"Y", "20"}, {"Z", "3"}, {"WIDTH", "40"}, {"HEIGHT", "30"}});
        object.insert(QStringLiteral("ITEMS"), items);
    }
    const int editorsBefore = liveEditors();
    const int logRows = printLogRows();
    QJsonArray batch = trades({"111", "112"});
    QWidget creator;
    auto* window = new QuireFold(object, batch, TitleView::PaperWaybill, &creator);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setTickInterval(3600 * 1000);
    QPointer<QuireFold> alive(window);
    // The family's editor, made in a turn after the constructor.
    QTRY_COMPARE(liveEditors(), editorsBefore + 1);
    Run run;
    run.attach(window);
    window->show();
    if (stage != "rendering")
        QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
    if (stage == "printed") {
        window->startPrint(true);
        for (int tick = 0; tick < 3; ++tick)
            window->printTimerOut();
        QCOMPARE(run.stateText(), QStringLiteral("打印完成"));
    } else if (stage == "waiting") {
        window->startPrint(true);
        window->printTimerOut();
        QVERIFY(run.handedOver.isEmpty());
    }
    if (stage == "waiting")
        confirmExit(*window);
    else
        window->close();
    QCOMPARE(run.closes, 1);
    *answer = true;
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(liveEditors(), editorsBefore);
    QCOMPARE(run.statesOf(1), stage == "printed" ? (QStringList{"111", "112"}) : QStringList());
    // Its editors gone, nothing more is written: nothing is left behind.
    QVERIFY2(!QFile::exists(TestKit::pagePath("")),
             qPrintable(QDir(TestKit::pagePath("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ')));
    QCOMPARE(printLogRows(), logRows + (stage == "printed" ? 2 : 0));
}

// The hidden editor comes in a turn after the constructor: a window closed
// before then never starts on its batch and has no editor made for nothing;
// the batch file, written on a worker thread, goes with the window all the
// same. Applying a template afterwards renders as before.
void TestPrintRun::closedBeforeItsEditorCameRendersNothing()
{
    insertWaybillTemplate("B", "中通快递", "0", true, 60);  // the default: the batch file is written
    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"141", "142"});
    QWidget creator;
    auto* window = new QuireFold(courier, pay, batch, TitleView::PaperWaybill, &creator);
    QSignalSpy closes(window, &QuireFold::notifyWindowClose);
    QVERIFY(window->isVisible());
    window->close();
    QCOMPARE(closes.count(), 1);
    QTest::qWait(400);  // past the editor's turn and its fallback: nothing is to come
    QVERIFY(!window->findChild<TemplateEditor*>());
    QVERIFY(!QFile::exists(TestKit::pagePath("141")));
    QVERIFY(!QFile::exists(TestKit::pagePath("")));  // no batch file either
    testkit::child<QPushButton>(window, "m_applyButton")->click();
    QVERIFY(window->isVisible());
    QVERIFY(TestKit::waitFor([window] { return testkit::child<QPushButton>(window, "m_startButton")->isEnabled(); },
                            TestKit::kWorkWaitMs));
    int printed = -1;
    QCOMPARE(window->getTradeIDList(printed), (QStringList{"141", "142"}));
}

void TestPrintRun::closedWindowWaitsForTheReportOnItsWay()
{
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"121", "122"});
    QWidget creator;
    auto* window = new QuireFold(object, batch, TitleView::PaperWaybill, &creator);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setTickInterval(3600 * 1000);
    QPointer<QuireFold> alive(window);
    Run run;
    run.attach(window);
    QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
    run.holdReports = true;
    window->show();
    window->startPrint(true);
    window->printTimerOut();
    QCOMPARE(run.handedOver, QStringList{"121"});
    confirmExit(*window);
    QCOMPARE(run.closes, 1);
    // Closed with the printed trade's report still to come: the window stays for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QVERIFY(alive);
    QCOMPARE(run.held.size(), 1);
    run.held.takeFirst()();
    QCOMPARE(run.statesOf(1), QStringList{"121"});
    QTRY_VERIFY(alive.isNull());
}

// The batch's buyer data (names, phones, addresses) is readable by the user
// alone, lies below the page images' "~temp" while the run lasts and goes when
// the window closes.
void TestPrintRun::batchFileIsTheUsersAloneWhileTheRunLasts()
{
    PrintLog::setClockForTesting(&batchMoment);
    const auto everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    const QStringList before = QDir(m_env->workDir()).entryList(everything);
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"131", "132"});
    QWidget creator;
    auto* window = new QuireFold(object, batch, TitleView::PaperWaybill, &creator);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QuireFold> alive(window);
    Run run;
    run.attach(window);
    QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
    const QString file = TestKit::pagePath("20240506070809.txt");
    QTRY_VERIFY(QFileInfo(file).isFile());
    QCOMPARE(QFileInfo(file).permissions(), kOwnerOnly);
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray written = in.readAll();
    QCOMPARE(QJsonDocument::fromJson(written).array(), batch);
    QVERIFY(written.contains(QByteArrayLiteral("13900000001")));
    QCOMPARE(QDir(m_env->workDir()).entryList({"*.txt"}, QDir::Files), QStringList());
    window->close();
    QTRY_VERIFY(alive.isNull());
    QVERIFY(!QFile::exists(file));
    QVERIFY(!QFile::exists(TestKit::pagePath("")));
    QCOMPARE(QDir(m_env->workDir()).entryList(everything), before);
}

void TestPrintRun::batchFileTakesAnotherNameWhenItsOwnIsTaken()
{
    // A folder where the file would go: it is written under another name,
    // owner-only still, the batch renders and the file goes with the window.
    PrintLog::setClockForTesting(&batchMoment);
    QVERIFY(QDir().mkpath(TestKit::pagePath("20240506070809.txt")));
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"95"});
    QString written;
    {
        QuireFold window(object, batch, TitleView::PaperWaybill);
        Run run;
        run.attach(&window);
        QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
        QTRY_COMPARE(QDir(TestKit::pagePath("")).entryList({"20240506070809.*"}, QDir::Files).size(), 1);
        const QStringList files = QDir(TestKit::pagePath("")).entryList({"20240506070809.*"}, QDir::Files);
        written = TestKit::pagePath(files.first());
        QCOMPARE(QFileInfo(written).permissions(), kOwnerOnly);
        QFile in(written);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(in.readAll()).array(), batch);
        window.close();
        QVERIFY(!QFile::exists(written));
    }
    QVERIFY(QFileInfo(TestKit::pagePath("20240506070809.txt")).isDir());
}

void TestPrintRun::pageImagesAreTheUsersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("planted");  // links put where the run writes
    for (const int mask : {022, 0}) {
        QTest::addRow("umask %03o", mask) << mask << "";
        QTest::addRow("umask %03o, links in the folder", mask) << mask << "in the folder";
        QTest::addRow("umask %03o, the folder a link", mask) << mask << "the folder";
    }
}

// The pages show the buyers' names, phones and addresses: a run writes them
// below the user's roaming folder, folders 0700 and files 0600 whatever the
// umask, each file made new, never through a link put in its place.
void TestPrintRun::pageImagesAreTheUsersAlone()
{
    QFETCH(int, mask);
    QFETCH(QString, planted);
    const mode_t keptMask = ::umask(mode_t(mask));
    const auto restoreMask = qScopeGuard([keptMask] { ::umask(keptMask); });
    PrintLog::setClockForTesting(&batchMoment);
    const QString outsideFile = m_env->path("outside.png");
    const QString outsideFolder = m_env->path("outside");
    touch(outsideFile);
    QVERIFY(QDir().mkpath(outsideFolder));
    const QString batchFile = TestKit::pagePath("20240506070809.txt");
    if (planted == "in the folder") {
        QVERIFY(QDir().mkpath(TestKit::pagePath("151")));
        QVERIFY(QFile::link(outsideFile, TestKit::pagePath("151/0.png")));
        QVERIFY(QFile::link(outsideFolder, TestKit::pagePath("152")));
        QVERIFY(QFile::link(outsideFile, batchFile));
    } else if (planted == "the folder") {
        QVERIFY(QDir().mkpath(m_env->roamingDir()));
        QVERIFY(QFile::link(outsideFolder, TestKit::pagePath("")));
    }
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"151", "152"});
    {
        QuireFold window(object, batch, TitleView::PaperWaybill);
        Run run;
        run.attach(&window);
        QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
        // The batch file, written on a worker thread: under another name when
        // a link holds its own.
        auto batchFiles = [] {
            QStringList modes;
            const QFileInfoList found =
                QDir(TestKit::pagePath("")).entryInfoList({"20240506070809.*"}, QDir::Files | QDir::System);
            for (const QFileInfo& file : found)
                if (!file.isSymLink())
                    modes << TestKit::fileMode(file.filePath());
            return modes;
        };
        QTRY_COMPARE(batchFiles(), QStringList{"600"});
        for (QString folder = TestKit::pagePath(""); folder != m_env->homeDir(); folder = QFileInfo(folder).path())
            QCOMPARE(TestKit::fileMode(folder), QStringLiteral("700"));
        QCOMPARE(TestKit::fileMode(window.pageFolder().path()), QStringLiteral("700"));
        for (const char* id : {"151", "152"}) {
            QCOMPARE(TestKit::fileMode(TestKit::pagePath(id)), QStringLiteral("700"));
            const QString page = TestKit::pagePath(QLatin1String(id) + "/0.png");
            QCOMPARE(TestKit::fileMode(page), QStringLiteral("600"));
            QVERIFY(!QImage(page).isNull());
        }
        // Nothing went where the links pointed, nor beside the program.
        QFile outside(outsideFile);
        QVERIFY(outside.open(QIODevice::ReadOnly));
        QCOMPARE(outside.readAll(), QByteArray("x"));
        QVERIFY(QDir(outsideFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVERIFY(!QFileInfo::exists(m_env->path("~temp")));
        window.close();
    }
    // The run's files went with its window; the links it did not make (its
    // page folders have names nobody can take first) stay till the next start.
    QStringList left =
        QDir(TestKit::pagePath("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    const QStringList plantedNames{"151", "152", "20240506070809.txt"};
    QCOMPARE(left, planted == "in the folder" ? plantedNames : QStringList());
    QVERIFY(QFileInfo::exists(outsideFile));
}

// What a run killed before its window closed left (page folders, its batch
// file, an earlier version's folder beside the program) goes at the next
// start; links are removed, never followed.
void TestPrintRun::leftoversGoAtTheNextStart()
{
    touch("~temp/161/0.png");
    touch("~temp/161/1.png");
    touch("~temp/20240506070809.txt");
    touch(m_env->path("~temp/162/0.png"));
    touch(m_env->path("outside/kept.png"));
    QVERIFY(QFile::link(m_env->path("outside"), TestKit::pagePath("163")));
    QVERIFY(QFile::link(m_env->path("outside/kept.png"), TestKit::pagePath("161/2.png")));
    PageImages::removeLeftovers();
    QVERIFY(!QFileInfo::exists(TestKit::pagePath("")));
    QVERIFY(!QFileInfo::exists(m_env->path("~temp")));
    QVERIFY(QFileInfo::exists(m_env->path("outside/kept.png")));
    PageImages::removeLeftovers();  // nothing left is no error
    // The folder itself a link: the link goes, what it points at stays.
    QVERIFY(QFile::link(m_env->path("outside"), TestKit::pagePath("")));
    PageImages::removeLeftovers();
    QVERIFY(!QFileInfo(TestKit::pagePath("")).isSymLink());
    QVERIFY(QFileInfo::exists(m_env->path("outside/kept.png")));
}

// ---- page folders ---------------------------------------------------------

void TestPrintRun::closingRemovesOnlyPageFolders_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("folder");  // made beforehand with a file in it
    QTest::addColumn<bool>("removed");
    // The window removes its own folder only: a trade's folder it did not
    // write (another window's, one of an earlier layout) stays.
    QTest::newRow("7") << "7" << "~temp/7" << false;
    QTest::newRow("../x") << "../x" << "x" << false;
    QTest::newRow("a/b") << "a/b" << "~temp/a/b" << false;
    QTest::newRow("empty") << "" << "~temp" << false;
}

void TestPrintRun::closingRemovesOnlyPageFolders()
{
    QFETCH(QString, id);
    QFETCH(QString, folder);
    QFETCH(bool, removed);
    touch(folder + "/0.png");
    QJsonObject object;
    QJsonArray batch;
    QuireFold window(object, batch, TitleView::PaperWaybill);
    Run run;
    run.attach(&window, false);
    QString reported = id;
    window.loadJsonObjectFinished(reported);
    window.close();
    QCOMPARE(run.closes, 1);
    QCOMPARE(QFile::exists(placed(folder + "/0.png")), !removed);
    if (removed)
        QVERIFY(!QFile::exists(TestKit::pagePath("")));
}

void TestPrintRun::deleteDirectoryStaysBelowTemp_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("gone");
    QTest::addColumn<QStringList>("kept");
    const QStringList all{"~temp/7/0.png", "~temp/8/sub/1.png", "~temp/keep/0.png", "x/0.png"};
    QTest::newRow("a trade folder") << "~temp/7" << true << QStringList{"~temp/7"}
                                    << QStringList{"~temp/8/sub/1.png", "~temp/keep/0.png", "x/0.png"};
    QTest::newRow("nested") << "~temp/8" << true << QStringList{"~temp/8"}
                            << QStringList{"~temp/7/0.png", "~temp/keep/0.png"};
    QTest::newRow("missing") << "~temp/none" << true << QStringList{} << all;
    QTest::newRow("~temp itself") << "~temp" << false << QStringList{} << all;
    QTest::newRow("above") << "~temp/.." << false << QStringList{} << all;
    QTest::newRow("beside") << "~temp/../x" << false << QStringList{} << all;
    QTest::newRow("the working folder") << "." << false << QStringList{} << all;
    QTest::newRow("empty") << "" << false << QStringList{} << all;
}

void TestPrintRun::deleteDirectoryStaysBelowTemp()
{
    QFETCH(QString, path);
    QFETCH(bool, result);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, kept);
    for (const char* file : {"~temp/7/0.png", "~temp/8/sub/1.png", "~temp/keep/0.png", "x/0.png"})
        touch(file);
    EditPreView preview(EditPreView::PrintAtOnce, TitleView::PaperWaybill);
    QCOMPARE(preview.deleteDirectory(placed(path)), result);
    for (const QString& file : gone)
        QVERIFY2(!QFile::exists(placed(file)), qPrintable(file));
    for (const QString& file : kept)
        QVERIFY2(QFile::exists(placed(file)), qPrintable(file));
}

// ---- previews -------------------------------------------------------------

void TestPrintRun::printPreviewStacksAndRemovesOnlyItsFolders()
{
    touch("~temp/other/0.png");
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades({"101", "102"});
    PrintPreView preview(object, batch, TitleView::PaperWaybill);
    QTRY_COMPARE(pages(sceneOf(&preview)).size(), 2);
    // Each trade's page lies below the one before; the files went once shown.
    const auto laid = pages(sceneOf(&preview));
    QCOMPARE(laid.at(0)->y(), 0.0);
    QVERIFY(laid.at(1)->y() >= laid.at(0)->sceneBoundingRect().bottom());
    QVERIFY(!QFile::exists(TestKit::pagePath("101/0.png")));
    QVERIFY(!QFile::exists(TestKit::pagePath("102/0.png")));
    QVERIFY(QFile::exists(TestKit::pagePath("101")));
    preview.windowClose();
    QVERIFY(!QFile::exists(TestKit::pagePath("101")));
    QVERIFY(!QFile::exists(TestKit::pagePath("102")));
    QVERIFY(QFile::exists(TestKit::pagePath("other/0.png")));
}

void TestPrintRun::printPreviewClosedBeforeRenderingKeepsOthersFolders()
{
    touch("~temp/0/0.png");
    QJsonObject object;  // renders nothing
    QJsonArray batch;
    PrintPreView preview(object, batch, TitleView::PaperWaybill);
    preview.windowClose();
    QVERIFY(QFile::exists(TestKit::pagePath("0/0.png")));
}

void TestPrintRun::printPreviewShowsNothingAfterItsPrint()
{
    QJsonObject object;  // renders and prints nothing
    QJsonArray batch;
    PrintPreView preview(object, batch, TitleView::PaperWaybill);
    writePages(preview.pageFolder(), "5", 1, QSize(60, 40));
    preview.printBtnClicked();
    QString id = "5";
    preview.loadJsonObjectFinished(id);
    QCOMPARE(pages(sceneOf(&preview)).size(), 0);
    QVERIFY(QFile::exists(TestKit::pagePath("5/0.png")));
}

void TestPrintRun::editPreviewShowsSampleTrades()
{
    const QString folder = m_env->homeDir() + "/AppData/Roaming/Zorva/template/";
    QVERIFY(!QFile::exists(folder));
    QJsonObject object = waybillTemplate("T");
    object.insert("IMAGENAME", "bg.png");
    EditPreView preview(EditPreView::PrintAtOnce, TitleView::PaperWaybill);
    preview.loadJsonObject(object);
    QTRY_COMPARE(preview.pageCount(), 2);
    QVERIFY(QFile::exists(folder));  // the template folder is made when missing
    const auto laid = pages(sceneOf(&preview));
    QCOMPARE(laid.size(), 2);
    QCOMPARE(laid.at(0)->y(), 0.0);
    QVERIFY(laid.at(1)->y() >= laid.at(0)->sceneBoundingRect().bottom());
    preview.windowClose();
    QVERIFY(!QFile::exists(TestKit::pagePath("")));
}

void TestPrintRun::editPreviewClosedEmptyKeepsTemp()
{
    touch("~temp/other/0.png");
    QFile::remove("tradelist.config");
    QJsonObject object = waybillTemplate("T");
    EditPreView preview(EditPreView::PrintAtOnce, TitleView::PaperWaybill);
    preview.loadJsonObject(object);
    QTest::qWait(20);
    QCOMPARE(preview.pageCount(), 0);
    preview.windowClose();
    QVERIFY(QFile::exists(TestKit::pagePath("other/0.png")));
}

void TestPrintRun::previewClosedByEscapeLeavesNothing_data()
{
    QTest::addColumn<bool>("editorPreview");  // else the template list's
    QTest::newRow("editor's preview") << true;
    QTest::newRow("template list's preview") << false;
}

// Freed on closing as their creators have them, the previews take their
// hidden editors and page folders along, closed by Escape as by their buttons.
void TestPrintRun::previewClosedByEscapeLeavesNothing()
{
    QFETCH(bool, editorPreview);
    const int editorsBefore = liveEditors();
    QJsonObject object = waybillTemplate("T");
    QJsonArray samples = trades({"141", "142"});
    QWidget creator;
    QDialog* preview = nullptr;
    if (editorPreview) {
        auto* edit = new EditPreView(EditPreView::PrintAtOnce, TitleView::PaperWaybill, &creator);
        edit->loadJsonObject(object);
        preview = edit;
        QTRY_COMPARE(edit->pageCount(), 2);
    } else {
        preview = new PrintPreView(object, samples, TitleView::PaperWaybill, &creator);
        QTRY_COMPARE(pages(sceneOf(preview)).size(), 2);
    }
    preview->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QDialog> alive(preview);
    preview->show();
    QVERIFY(QFile::exists(TestKit::pagePath("")));
    QTest::keyClick(preview, Qt::Key_Escape);
    QTRY_VERIFY(alive.isNull());
    QCOMPARE(liveEditors(), editorsBefore);
    QVERIFY(!QFile::exists(TestKit::pagePath("")));
}

void TestPrintRun::editPreviewPrint_data()
{
    QTest::addColumn<int>("printType");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("logRows");
    // Without a printer the editor still logs each sample trade (as failed).
    QTest::newRow("at once") << int(EditPreView::PrintAtOnce) << "" << 2;
    QTest::newRow("new template asks, cancelled") << int(EditPreView::AskForPrinter) << "QPrintDialog" << 0;
}

void TestPrintRun::editPreviewPrint()
{
    QFETCH(int, printType);
    QFETCH(QString, dialog);
    QFETCH(int, logRows);
    QJsonObject object = waybillTemplate("T");
    EditPreView preview(EditPreView::PrintType(printType), TitleView::PaperWaybill);
    preview.loadJsonObject(object);
    QTRY_COMPARE(preview.pageCount(), 2);
    TestKit::ModalAnswerer answerer;
    testkit::child<QPushButton>(&preview, "printButton")->click();
    if (!dialog.isEmpty())
        QVERIFY(answerer.waitForBoxes(1));
    // The print ended, its rows logged: and no other box.
    QVERIFY(TestKit::waitFor([logRows] { return printLogRows() == logRows; }, TestKit::kWorkWaitMs));
    QCOMPARE(answerer.count(), dialog.isEmpty() ? 0 : 1);

    if (!dialog.isEmpty())
        QCOMPARE(answerer.last().className, dialog);
    QCOMPARE(printLogRows(), logRows);
}

void TestPrintRun::editPreviewDragsOnlyByTheTitleStrip_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("moves");
    QTest::newRow("29") << 29 << true;
    QTest::newRow("30") << 30 << false;
}

void TestPrintRun::editPreviewDragsOnlyByTheTitleStrip()
{
    QFETCH(int, y);
    QFETCH(bool, moves);
    EditPreView preview(EditPreView::PrintAtOnce, TitleView::PaperWaybill);
    preview.move(10, 10);
    preview.show();
    const QPoint before = preview.pos();
    QTest::mousePress(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(200, y));
    QMouseEvent move(QEvent::MouseMove, QPointF(240, y + 20), preview.mapToGlobal(QPoint(240, y + 20)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&preview, &move);
    QTest::mouseRelease(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(240, y + 20));
    QCOMPARE(preview.pos() != before, moves);
    if (moves)
        QCOMPARE(preview.pos() - before, QPoint(40, 20));
}

// ---- the CUPS layer -------------------------------------------------------

void TestPrintRun::cupsLayerOnLocalQueue()
{
    const QString queue = QString::fromLocal8Bit(qgetenv("TALLOWDESK_TEST_PRINTER"));
    if (queue.isEmpty())
        QSKIP("TALLOWDESK_TEST_PRINTER is not set: no local print queue (scripts/test sets one up)");
    ZORVA::platform::CupsPrinterState cups;
    QVERIFY(cups.printers().contains(queue));
    QCOMPARE(cups.queues().names, cups.printers());
    PrinterStatus status = cups.status(queue);
    QVERIFY(status.found);
    QVERIFY(status.state == PrinterStatus::Idle || status.state == PrinterStatus::Processing);
    QVERIFY(status.accepting);
    QCOMPARE(QProcess::execute("cupsdisable", {queue}), 0);
    status = cups.status(queue);
    QProcess::execute("cupsenable", {queue});
    QCOMPARE(status.state, int(PrinterStatus::Stopped));
    QVERIFY(status.reasons.contains("paused"));
    QVERIFY(cups.status(queue).state != PrinterStatus::Stopped);
}

void TestPrintRun::cupsLayerUnknownQueue()
{
    ZORVA::platform::CupsPrinterState cups;
    for (const char* name : {"no-such-queue-here", "", "a/b", "with space"})
        QVERIFY2(!cups.status(name).found, qPrintable(name));
    // The window reads an unknown queue as −1: its printer object decides, and it is idle.
    PrinterState::setInstance(&cups);
    Run run;
    QuireFold& window = run.open({"111"});
    QVERIFY(run.startEnabled());
    auto* combo = testkit::child<QComboBox>(&window, "m_printerCombo");
    combo->addItem("no-such-queue-here");
    combo->setCurrentText("no-such-queue-here");
    window.startPrint(true);
    TestKit::ModalAnswerer answerer;
    window.printTimerOut();
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(run.handedOver, QStringList{"111"});
}

// The queue CUPS names as the default (here through PRINTER, as the run
// command sets it) is the one the window offers first, wherever it stands in
// CUPS's list.
void TestPrintRun::cupsDefaultQueueIsPreselected()
{
    ZORVA::platform::CupsPrinterState cups;
    const QStringList queues = cups.printers();
    if (queues.size() < 2)
        QSKIP("fewer than two CUPS queues: the default cannot differ from the first");
    const QString wanted = queues.last();
    const QByteArray kept = qgetenv("PRINTER");
    const bool hadPrinter = qEnvironmentVariableIsSet("PRINTER");
    qputenv("PRINTER", wanted.toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        if (hadPrinter)
            qputenv("PRINTER", kept);
        else
            qunsetenv("PRINTER");
    });
    QCOMPARE(cups.defaultPrinter(), wanted);
    // Both in one question, as the window asks.
    const ZORVA::platform::PrinterQueues both = cups.queues();
    QCOMPARE(both.names, queues);
    QCOMPARE(both.defaultName, wanted);
    PrinterState::setInstance(&cups);
    Run run;
    QuireFold& window = run.open({"111"});
    auto* combo = testkit::child<QComboBox>(&window, "m_printerCombo");
    QCOMPARE(combo->count(), queues.size());
    QCOMPARE(combo->currentText(), wanted);
}

void TestPrintRun::queueChoice_data()
{
    QTest::addColumn<QString>("defaultQueue");
    QTest::addColumn<QString>("current");
    QTest::newRow("the default, last in the list") << "办公室彩色激光打印机-三楼东侧-HP" << "办公室彩色激光打印机-三楼东侧-HP";
    QTest::newRow("the default, in the middle") << "TallowdeskPDF-26f46db9" << "TallowdeskPDF-26f46db9";
    QTest::newRow("no default: the first") << "" << "Office";
    QTest::newRow("a default that is gone: the first") << "Gone" << "Office";
}

// The default queue is offered first, and every queue name is shown whole,
// in the box and in its list.
void TestPrintRun::queueChoice()
{
    QFETCH(QString, defaultQueue);
    QFETCH(QString, current);
    const QStringList queues{"Office", "TallowdeskPDF-26f46db9", "办公室彩色激光打印机-三楼东侧-HP"};
    m_printers.printerNames = queues;
    m_printers.defaultName = defaultQueue;
    Run run;
    QuireFold& window = run.open({"111"});
    auto* combo = testkit::child<QComboBox>(&window, "m_printerCombo");
    QCOMPARE(comboItems(combo), queues);
    QCOMPARE(combo->currentText(), current);

    // The box's text field holds the longest name; the buttons stand beside it.
    window.show();
    int longest = 0;
    for (const QString& queue : queues)
        longest = qMax(longest, combo->fontMetrics().horizontalAdvance(queue));
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.frame = true;
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    QVERIFY2(field.width() >= longest + 2, qPrintable(QStringLiteral("%1 < %2").arg(field.width()).arg(longest)));
    auto* start = testkit::child<QPushButton>(&window, "m_startButton");
    auto* apply = testkit::child<QPushButton>(&window, "m_applyButton");
    QVERIFY(start->geometry().left() > combo->geometry().right());
    QVERIFY(apply->geometry().left() > testkit::child<QComboBox>(&window, "m_templateCombo")->geometry().right());
    QCOMPARE(apply->x(), start->x());
    // So is its list when it drops down.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QVERIFY2(list->viewport()->width() >= list->sizeHintForColumn(0),
             qPrintable(QStringLiteral("%1 < %2").arg(list->viewport()->width()).arg(list->sizeHintForColumn(0))));
    combo->hidePopup();
}

void TestPrintRun::twoTradesThroughThePdfQueue()
{
    const PdfQueue pdf = pdfQueue();
    if (!pdf.missing.isEmpty())
        QSKIP(qPrintable(pdf.missing));
    const QString& queue = pdf.queue;
    const QString& output = pdf.output;
    ZORVA::platform::CupsPrinterState cups;
    PrinterState::setInstance(&cups);
    const QStringList before = QDir(output).entryList({"*.pdf"}, QDir::Files);
    QJsonObject object = waybillTemplate("T");
    object.insert("TEMPLATEHEIGHT", "185");
    QJsonArray batch = trades({"121", "122"});
    QuireFold window(object, batch, TitleView::PaperWaybill);
    window.setTickInterval(10);
    Run run;
    run.attach(&window, false);
    QTRY_VERIFY(run.startEnabled());
    auto* combo = testkit::child<QComboBox>(&window, "m_printerCombo");
    combo->setCurrentText(queue);
    QCOMPARE(combo->currentText(), queue);
    testkit::child<QPushButton>(&window, "m_startButton")->click();
    QVERIFY(TestKit::waitFor([&run] { return run.stateText() == QStringLiteral("打印完成"); }, TestKit::kWorkWaitMs));
    QCOMPARE(run.statesOf(1), (QStringList{"121", "122"}));
    QCOMPARE(printLogRows(), 2);
    // Other suites print on the same queue: this run's PDFs are told by the
    // template's 100 × 185 mm and their one page (a PDF may still be being written).
    auto pdfInfo = [](const QString& pdf) {
        QProcess info;
        info.start("pdfinfo", {pdf});
        info.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs));
        return QString::fromUtf8(info.readAllStandardOutput());
    };
    const QRegularExpression mine(R"(Pages:\s+1\b[\s\S]*Page size:\s+28[34](\.\d+)? x 52[45](\.\d+)? pts)");
    QStringList made;
    QStringList decided;  // complete PDFs already judged
    auto madeHere = [&] {
        const QStringList now = QDir(output).entryList({"*.pdf"}, QDir::Files);
        for (const QString& name : now) {
            if (before.contains(name) || decided.contains(name))
                continue;
            const QString info = pdfInfo(QDir(output).filePath(name));
            if (!info.contains("Pages:"))
                continue;  // still being written
            decided << name;
            if (info.contains(mine))
                made << QDir(output).filePath(name);
        }
        return made.size();
    };
    QVERIFY(TestKit::waitFor([&madeHere] { return madeHere() == 2; }, TestKit::kWorkWaitMs));
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QProcess::execute("pdftoppm", {"-png", "-r", "60", "-singlefile", made.first(),
                                       QStringLiteral(QT_TESTCASE_BUILDDIR "/screens/printrun-queue-page")});
}

void TestPrintRun::pageSizeThroughThePdfQueue_data()
{
    QTest::addColumn<int>("widthMm");
    QTest::addColumn<int>("heightMm");
    QTest::addColumn<int>("leftOffsetMm");
    QTest::addColumn<int>("upOffsetMm");
    // Sizes no other suite prints, so this run's PDF is told by its page.
    QTest::newRow("230 × 171 mm") << 230 << 171 << 0 << 0;
    QTest::newRow("offsets add to the page") << 230 << 167 << 5 << 3;
}

// The paper is as many millimetres as the template says, not whole points
// or whole template pixels of them.
void TestPrintRun::pageSizeThroughThePdfQueue()
{
    QFETCH(int, widthMm);
    QFETCH(int, heightMm);
    QFETCH(int, leftOffsetMm);
    QFETCH(int, upOffsetMm);
    const PdfQueue pdf = pdfQueue();
    if (!pdf.missing.isEmpty())
        QSKIP(qPrintable(pdf.missing));
    const QString& queue = pdf.queue;
    const QString& output = pdf.output;
    ZORVA::platform::CupsPrinterState cups;
    PrinterState::setInstance(&cups);
    const QStringList before = QDir(output).entryList({"*.pdf"}, QDir::Files);
    QJsonObject object = waybillTemplate("T", widthMm);
    object.insert("TEMPLATEHEIGHT", QString::number(heightMm));
    object.insert("LEFTOFFSET", QString::number(leftOffsetMm));
    object.insert("UPOFFSET", QString::number(upOffsetMm));
    QJsonArray batch = trades({"131"});
    QuireFold window(object, batch, TitleView::PaperWaybill);
    window.setTickInterval(10);
    Run run;
    run.attach(&window, false);
    QTRY_VERIFY(run.startEnabled());
    testkit::child<QComboBox>(&window, "m_printerCombo")->setCurrentText(queue);
    testkit::child<QPushButton>(&window, "m_startButton")->click();
    QVERIFY(TestKit::waitFor([&run] { return run.stateText() == QStringLiteral("打印完成"); }, TestKit::kWorkWaitMs));

    const qreal wantedWidth = (widthMm + leftOffsetMm) * 72 / 25.4;
    const qreal wantedHeight = (heightMm + upOffsetMm) * 72 / 25.4;
    const QRegularExpression pageSize(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
    QStringList decided;  // complete PDFs already judged
    QSizeF found;
    auto madeHere = [&] {
        for (const QString& name : QDir(output).entryList({"*.pdf"}, QDir::Files)) {
            if (before.contains(name) || decided.contains(name))
                continue;
            QProcess info;
            info.start("pdfinfo", {QDir(output).filePath(name)});
            info.waitForFinished(TestKit::boundNow(TestKit::kWorkWaitMs));
            const QRegularExpressionMatch match = pageSize.match(QString::fromUtf8(info.readAllStandardOutput()));
            if (!match.hasMatch())
                continue;  // still being written
            decided << name;
            const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
            // Another suite's page is far off in height; ours is within a millimetre.
            if (qAbs(size.height() - wantedHeight) < 3)
                found = size;
        }
        return found.isValid();
    };
    QVERIFY(TestKit::waitFor(madeHere, TestKit::kWorkWaitMs));
    // A twentieth of a millimetre either way, in points.
    const qreal slack = 0.05 * 72 / 25.4;
    QVERIFY2(qAbs(found.width() - wantedWidth) <= slack,
             qPrintable(QStringLiteral("%1 pts wide, %2 wanted").arg(found.width()).arg(wantedWidth)));
    QVERIFY2(qAbs(found.height() - wantedHeight) <= slack,
             qPrintable(QStringLiteral("%1 pts high, %2 wanted").arg(found.height()).arg(wantedHeight)));
}

// ---- looks and speed ------------------------------------------------------

void TestPrintRun::screenshots()
{
    QJsonObject object = waybillTemplate("示例快递单");
    QImage background(int(100 * 96 / 25.4), int(180 * 96 / 25.4), QImage::Format_RGB32);
    background.fill(QColor(255, 246, 230));
    {
        QPainter painter(&background);
        painter.setPen(QPen(QColor(230, 120, 80), 2));
        for (int y = 60; y < background.height(); y += 90)
            painter.drawRect(8, y, background.width() - 16, 80);
    }
    const QString folder = m_env->homeDir() + "/AppData/Roaming/Zorva/template/";
    QDir().mkpath(folder);
    QVERIFY(background.save(folder + "bg.png"));
    object.insert("IMAGENAME", "bg.png");
    QVERIFY(ZORVA::sql::sqlOperation::GetInstance()->insert(
                QStringLiteral("t_express_template"),
                {"template_name", "company_name", "default_isnot", "jason_info", "template_type"},
                {"示例快递单", "中通快递", "1", encoded(object), "0"})
            >= 0);
    QString courier = QStringLiteral("中通快递");
    QString pay;
    QJsonArray batch = trades({"9001", "9002", "9003"});
    // Queue names as CUPS has them here, the default not first.
    m_printers.printerNames = QStringList{"Office", "TallowdeskPDF-26f46db9", "PDF"};
    m_printers.defaultName = QStringLiteral("TallowdeskPDF-26f46db9");
    m_printers.statuses.insert(m_printers.defaultName, FakePrinterState::make(PrinterStatus::Idle));
    QWidget creator;
    auto* window = new QuireFold(courier, pay, batch, TitleView::PaperWaybill, &creator);
    window->setTickInterval(3600 * 1000);
    Run run;
    run.attach(window);
    QTRY_VERIFY(run.startEnabled());
    window->move(0, 0);
    TestKit::saveScreenshot(window, "printrun-rendered");
    auto* queues = testkit::child<QComboBox>(window, "m_printerCombo");
    queues->showPopup();
    QTRY_VERIFY(queues->view()->isVisible());
    TestKit::saveScreenshot(queues->view()->window(), "printrun-queues");
    queues->hidePopup();
    window->printPageLabelClick("next");
    window->printPageLabelClick("next");
    TestKit::saveScreenshot(window, "printrun-sheet3");
    window->printPageLabelClick("pre");
    window->printPageLabelClick("pre");
    window->startPrint(true);
    window->printTimerOut();
    QCOMPARE(run.progress(), QStringLiteral("1/3 (已完成33%)"));
    TestKit::saveScreenshot(window, "printrun-running");

    QJsonObject packing = readObject(m_env->path("print_packing.json"));
    QJsonArray samples = trades({"9101"});
    PrintPreView preview(packing, samples, TitleView::PackingList, &creator);
    preview.move(0, 0);
    preview.show();
    QTest::qWait(500);
    TestKit::saveScreenshot(&preview, "printrun-packing-preview");

    EditPreView edit(EditPreView::PrintAtOnce, TitleView::PaperWaybill, &creator);
    edit.loadJsonObject(object);
    edit.move(0, 0);
    edit.show();
    QTRY_COMPARE(edit.pageCount(), 2);
    TestKit::saveScreenshot(&edit, "printrun-edit-preview");
    edit.hide();
}

// Not a bound: prints how long the window's own work blocks the event loop.
void TestPrintRun::benchRun500()
{
    QStringList ids;
    for (int i = 0; i < 500; ++i)
        ids << QString::number(100000 + i);
    QJsonObject object = waybillTemplate("T");
    QJsonArray batch = trades(ids);
    // A 16 ms watchdog: the longest the event loop went without turning while
    // the batch rendered (the editor's drawing of a trade included).
    QElapsedTimer sinceFire;
    qint64 longestStall = 0;
    QTimer watchdog;
    watchdog.setInterval(16);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        longestStall = qMax(longestStall, sinceFire.restart());
    });
    QElapsedTimer clock;
    clock.start();
    QuireFold window(object, batch, TitleView::PaperWaybill);
    sinceFire.start();
    watchdog.start();
    window.setTickInterval(1);
    Run run;
    run.attach(&window);
    // The window's own share of each report and tick, the editors' work left out.
    qint64 worstReport = 0;
    qint64 worstTick = 0;
    QVERIFY(TestKit::waitFor([&run] { return run.startEnabled(); }, TestKit::kWorkWaitMs));
    const qint64 rendered = clock.restart();
    watchdog.stop();
    for (const QString& id : ids.mid(0, 50)) {
        QElapsedTimer one;
        one.start();
        QString reported = id;
        window.loadJsonObjectFinished(reported);
        worstReport = qMax(worstReport, one.nsecsElapsed());
    }
    auto* editor = window.findChild<ExpressListEdit*>();
    QElapsedTimer editorTime;
    qint64 editorShare = 0;
    QObject::connect(editor, &ExpressListEdit::printFinished, &window,
                     [&](QString, bool, QString) { editorShare = editorTime.nsecsElapsed(); });
    window.startPrint(true);
    clock.restart();
    while (run.stateText() != QStringLiteral("打印完成")) {
        editorShare = 0;
        editorTime.start();
        QElapsedTimer one;
        one.start();
        window.printTimerOut();
        worstTick = qMax(worstTick, one.nsecsElapsed() - editorShare);
    }
    const qint64 printedIn = clock.elapsed();
    QCOMPARE(run.statesOf(1).size(), 500);
    QCOMPARE(run.progress(), QStringLiteral("500/500 (已完成100%)"));
    qInfo("500 trades: rendered in %lld ms, run in %lld ms; worst report %.3f ms, worst tick (window share) %.3f ms;"
          " longest event-loop stall while rendering %lld ms",
          rendered, printedIn, worstReport / 1e6, worstTick / 1e6, longestStall);
}

QTEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
