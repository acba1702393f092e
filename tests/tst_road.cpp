// One seller's road through the real pages against the stand-in's own trade
// store, with no scripted reply: two trades from pending to shipped, each page
// listing exactly the trades that reached it, the counts following, and the
// two waybills printed on the PDF queue with their numbers.
#include "control_base/cexplistedit.h"
#include "control_base/ctablewidget.h"
#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "printcheck.h"
#include "printerManage/PrintPa/printpack_cbs.h"
#include "printerManage/printExp/createnetnum.h"
#include "printerManage/printExp/printexpress_cbs.h"
#include "public/DB/sqloperation.h"
#include "sending/sendscan.h"
#include "sending/sendsync.h"
#include "standinlogin.h"
#include "testenv.h"
#include "trade/OnLinePaySelecExpress.h"
#include "trade/pendingTrade_cbs.h"
#include "trade/selectexp.h"

#include "quirefold.h"
#include "roadtemplates.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using ZORVA::gui::CTableWidget;
using testkit::child;
using testkit::plainOf;

namespace {

// The first part of each row's key in column 0 (the trade's id), of the rows shown.
QStringList rowIds(QTableWidget* table)
{
    QStringList ids;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* key = table->item(row, 0))
            ids << key->data(Qt::UserRole).toString().section(QLatin1Char('+'), 0, 0);
    return ids;
}

// The texts of one column, of the rows that have it.
QStringList columnTexts(QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        if (const QTableWidgetItem* item = table->item(row, column))
            texts << item->text();
    return texts;
}

QSet<QString> setOf(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

void tick(QTableWidget* table, int column, const QStringList& values)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* item = table->item(row, column);
        const QString value = column == 0 && item ? item->data(Qt::UserRole).toString().section('+', 0, 0)
                                                  : item ? item->text() : QString();
        if (values.contains(value))
            table->item(row, 0)->setCheckState(Qt::Checked);
    }
}

// "1-50   共108条" under a paged page; 0 for "无数据显示".
int footerTotal(QWidget* page)
{
    static const QRegularExpression footer(QStringLiteral("^\\d+-\\d+ +共 ?(\\d+) ?条$"));
    const auto labels = page->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const auto match = footer.match(label->text());
        if (match.hasMatch())
            return match.captured(1).toInt();
        if (label->text() == QLatin1String("无数据显示"))
            return 0;
    }
    return -1;
}

int numberIn(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("(\\d+)"));
    return digits.match(plainOf(text)).captured(1).toInt();
}

// What a trade's packing list prints from its goods, as the stand-in's
// detail of the trade gives them: a row per line under the base template's
// columns (序号, 商品名称, 商品图片, 商品规格, 商品价格, 商家编码, 数量, 成交价格),
// the unit price its line's total over its count, and the totals row. A row
// is looked for from its price on: the PDF's text may drop a title's space.
QStringList packingLines(const QString& id)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/getTradeAndItemDetailOrderProcessMainAction/") + id
               + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no detail of trade %s", qPrintable(id));
    const QJsonArray goods =
        QJsonDocument::fromJson(file.readAll()).object().value("DATA").toObject().value("ITEMLIST").toArray();
    QStringList lines;
    double total = 0;
    int count = 0;
    for (const QJsonValue& v : goods) {
        const QJsonObject line = v.toObject();
        const int num = line.value("NUM").toString().toInt();
        const double payment = line.value("PAYMENT").toString().toDouble();
        QStringList cells{line.value("PRICE").toString(), line.value("OUTER_ID").toString(), QString::number(num),
                          QString::number(payment / num, 'f', 2)};
        cells.removeAll(QString());
        lines << cells.join(QLatin1Char(' '));
        total += payment;
        count += num;
    }
    lines << QStringLiteral("合计 总数量：%1 总成交金额：%2").arg(count).arg(total, 0, 'f', 2);
    return lines;
}

// Shows a page again, as the seller returns to it: it asks for its list anew.
void revisit(QWidget* page)
{
    page->hide();
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

} // namespace

class TestRoad : public QObject
{
    Q_OBJECT

private slots:
    void twoTradesFromPendingToShipped();
};

void TestRoad::twoTradesFromPendingToShipped()
{
    const TestKit::PdfQueue queue;
    if (!queue.missing().isEmpty())
        QSKIP(qPrintable(queue.missing()));
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    TestKit::ModalAnswerer boxes;
    QVERIFY(TestKit::logInToStandin(service));
    addTemplate(QStringLiteral("中通快递"));

    // The pages as the seller finds them, each on its first list.
    std::unique_ptr<ZORVA::trade::PendingTrade_CBS> pending(new ZORVA::trade::PendingTrade_CBS(nullptr));
    pending->resize(1400, 800);
    pending->show();
    auto* pendingTab = qobject_cast<QWidget*>(child<QTabWidget>(pending.get(), "m_tabWidget")->widget(0));
    auto* pendingTable = child<CTableWidget>(pendingTab, "m_table");
    auto* pendingCount = child<QLabel>(pendingTab, "m_tradeCountLabel");
    QTRY_VERIFY(pendingTable->rowCount() >= 2);

    std::unique_ptr<ZORVA::trade::OnLinePaySelecExpress> courier(new ZORVA::trade::OnLinePaySelecExpress(nullptr));
    courier->resize(1400, 800);
    courier->show();
    auto* courierTable = child<CTableWidget>(courier.get(), "m_tableWidget");
    QTRY_VERIFY(courierTable->rowCount() > 0 && footerTotal(courier.get()) > 0);
    const QStringList choosingAtStart = rowIds(courierTable);
    const int choosingTotal = footerTotal(courier.get());

    std::unique_ptr<ZORVA::Print::PrintExpress_CBS> printing(
        new ZORVA::Print::PrintExpress_CBS(QStringLiteral("13800138000"), nullptr));
    printing->resize(1400, 800);
    printing->show();
    auto* printTab = printing->findChild<ZORVA::Print::PrintExpressBase_CBS*>(QStringLiteral("m_onlinePage"));
    auto* printTable = child<CTableWidget>(printTab, "m_tradeTable");
    auto* unprintedButton = child<QPushButton>(printTab, "m_unprintedButton");
    auto* printedButton = child<QPushButton>(printTab, "m_printedButton");
    QTRY_VERIFY(printTable->rowCount() > 0 && numberIn(unprintedButton->text()) == printTable->rowCount());
    const QStringList unprintedAtStart = rowIds(printTable);
    const int printedAtStart = numberIn(printedButton->text());

    std::unique_ptr<ZORVA::gui::SendScan> scan(new ZORVA::gui::SendScan(nullptr));
    scan->resize(1400, 800);
    scan->show();
    auto* unverifiedTable = child<CTableWidget>(scan.get(), "m_uncheckedTable");
    auto* verifiedTable = child<CTableWidget>(scan.get(), "m_checkedTable");
    QTRY_VERIFY(footerTotal(scan.get()) > 0 && columnTexts(unverifiedTable, 1).size() == footerTotal(scan.get()));
    const QStringList unverifiedAtStart = columnTexts(unverifiedTable, 1);

    std::unique_ptr<ZORVA::gui::SendSync> shipping(new ZORVA::gui::SendSync(nullptr));
    shipping->resize(1400, 800);
    shipping->show();
    auto* shippingTable = child<CTableWidget>(shipping.get(), "m_tableWidget");
    QTRY_VERIFY(footerTotal(shipping.get()) > 0 && shippingTable->rowCount() == footerTotal(shipping.get()));
    const QStringList shippingAtStart = columnTexts(shippingTable, 2);
    const int shippingTotal = footerTotal(shipping.get());

    // Pending: the first two trades go to courier choice.
    pending->raise();
    const QStringList ids = rowIds(pendingTable).mid(0, 2);
    const QStringList tids{pendingTable->item(0, 6)->text(), pendingTable->item(1, 6)->text()};
    const int pendingAtStart = numberIn(pendingCount->text());
    QVERIFY(!setOf(choosingAtStart).intersects(setOf(ids)));
    QVERIFY(TestKit::saveScreenshot(pending.get(), QStringLiteral("road-1-pending")).size() > 0);
    tick(pendingTable, 0, ids);
    boxes.clear();
    child<QPushButton>(pendingTab, "m_selectExpBtn")->click();
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.last().text, QStringLiteral("交易已成功转移到选快递区！"));
    QTRY_COMPARE(numberIn(pendingCount->text()), pendingAtStart - 2);
    QTRY_VERIFY(!setOf(rowIds(pendingTable)).intersects(setOf(ids)));

    // Courier choice lists them besides those it had; 指定快递 gives them 中通快递.
    revisit(courier.get());
    QTRY_COMPARE(setOf(rowIds(courierTable)), setOf(choosingAtStart + ids));
    QTRY_COMPARE(footerTotal(courier.get()), choosingTotal + 2);
    tick(courierTable, 0, ids);
    child<QMenu>(courier.get(), "courierMenu")->actions().at(0)->trigger();
    auto* chooser = courier->findChildren<ZORVA::trade::selectexp*>().value(0);
    QVERIFY(chooser && chooser->isVisible());
    boxes.leaveOpen(chooser);
    child<ZORVA::gui::CExpListEdit>(chooser, "expedt")->recvSelectExpInfo(QStringLiteral("中通快递"),
                                                                          QStringLiteral("1502"));
    child<QPushButton>(chooser, "savebtn")->click();
    QTRY_VERIFY(!chooser->isVisible());
    const auto couriersOf = [&] {
        QStringList names;
        for (int row = 0; row < courierTable->rowCount(); ++row)
            if (ids.contains(courierTable->item(row, 0)->data(Qt::UserRole).toString()))
                names << courierTable->item(row, 7)->text();
        return names;
    };
    QTRY_COMPARE(couriersOf(), (QStringList{"中通快递", "中通快递"}));
    QVERIFY(TestKit::saveScreenshot(courier.get(), QStringLiteral("road-2-courier-choice")).size() > 0);
    tick(courierTable, 0, ids);
    boxes.clear();
    child<QPushButton>(courier.get(), "goPrintBtn")->click();
    QVERIFY(boxes.waitForBoxes(1));
    QCOMPARE(boxes.last().text, QStringLiteral("操作成功"));
    QTRY_COMPARE(setOf(rowIds(courierTable)), setOf(choosingAtStart));
    QTRY_COMPARE(footerTotal(courier.get()), choosingTotal);

    // The print queue lists them unprinted; 联想快递单号 binds a series.
    revisit(printing.get());
    QTRY_COMPARE(setOf(rowIds(printTable)), setOf(unprintedAtStart + ids));
    QTRY_COMPARE(numberIn(unprintedButton->text()), unprintedAtStart.size() + 2);
    tick(printTable, 0, ids);
    child<QPushButton>(printTab, "associateButton")->click();
    auto* series = printTab->findChildren<ZORVA::Print::CreateNetNum*>().value(0);
    QVERIFY(series && series->isVisible());
    boxes.leaveOpen(series);
    auto* seriesTable = child<CTableWidget>(series, "m_table");
    QCOMPARE(seriesTable->rowCount(), 2);
    auto* firstNumber = child<QLineEdit>(seriesTable->cellWidget(0, 4), "m_numEdit");
    QTest::keyClicks(firstNumber, QStringLiteral("731234560001"));
    child<QPushButton>(seriesTable->cellWidget(0, 4), "downButton")->click();
    auto* secondNumber = child<QLineEdit>(seriesTable->cellWidget(1, 4), "m_numEdit");
    QTRY_COMPARE(secondNumber->text(), QStringLiteral("731234560002"));
    const QStringList numbers{firstNumber->text(), secondNumber->text()};
    const QString firstTid = seriesTable->item(0, 3)->text();
    child<QPushButton>(series, "m_saveButton")->click();
    QTRY_VERIFY(!series->isVisible());
    const auto numbersOf = [&] {
        QStringList shown;
        for (const QString& tid : tids)
            for (int row = 0; row < printTable->rowCount(); ++row)
                if (printTable->item(row, 4)->text() == tid)
                    shown << printTable->item(row, 5)->text();
        return shown;
    };
    // Row order of the dialog is the table's: the numbers land on their trades.
    const QStringList bound = firstTid == tids.first() ? numbers : QStringList{numbers.at(1), numbers.at(0)};
    QTRY_COMPARE(numbersOf(), bound);
    QVERIFY(TestKit::saveScreenshot(printing.get(), QStringLiteral("road-3-print-queue")).size() > 0);

    // 打印快递单: the pick-up prompt, then the print-run window on the PDF queue.
    tick(printTable, 0, ids);
    boxes.clear();
    boxes.answerNext(QStringLiteral("不想通知，继续"));
    child<QPushButton>(printTab, "printButton")->click();
    QTRY_VERIFY(!printTab->findChildren<ZORVA::Print::QuireFold*>().isEmpty());
    auto* window = printTab->findChildren<ZORVA::Print::QuireFold*>().first();
    QTRY_VERIFY(window->isVisible());
    int printed = 0;
    QVERIFY(TestKit::waitFor([&] { return window->getTradeIDList(printed).size() == 2; }, TestKit::kWorkWaitMs));
    window->setTickInterval(1000);
    auto* printers = child<QComboBox>(window, "m_printerCombo");
    printers->setCurrentText(queue.name());
    QCOMPARE(printers->currentText(), queue.name());
    auto* start = child<QPushButton>(window, "m_startButton");
    QTRY_VERIFY(start->isEnabled());
    const int before = TestKit::PdfQueue::lastJob();
    start->click();
    QStringList decoded;
    for (const QString& number : numbers) {
        const QString pdf = queue.waitForPage(before, number, TestKit::boundNow(TestKit::kWorkWaitMs));
        QVERIFY2(!pdf.isEmpty(), qPrintable("no page of waybill " + number));
        const QImage page = TestKit::pdfPage(pdf, 300);
        QVERIFY(!page.isNull());
        page.save(QFileInfo(TestKit::saveScreenshot(window, QStringLiteral("road-4-print-window"))).path()
                  + QStringLiteral("/road-4-waybill-") + number + QStringLiteral(".png"));
        decoded += TestKit::zbar(page).split(QLatin1Char('\n'));
    }
    QVERIFY(decoded.contains(numbers.at(0)) && decoded.contains(numbers.at(1)));
    QVERIFY(TestKit::waitFor([&] { return window->getTradeIDList(printed).size() == 2 && printed == 2; },
                            TestKit::kWorkWaitMs));
    // Each waybill's print is reported to the service before the queue is looked at again.
    QTRY_VERIFY(service.count(QStringLiteral("doWayBillPrintPrintAction")) >= 2);
    window->close();
    // Looked at again, the queue's unprinted view is as it was and the printed count grew.
    revisit(printing.get());
    QTRY_COMPARE(setOf(rowIds(printTable)), setOf(unprintedAtStart));
    QTRY_COMPARE(numberIn(printedButton->text()), printedAtStart + 2);
    // Its printed view lists each printed trade once, the two among them.
    printedButton->click();
    QTRY_VERIFY(setOf(columnTexts(printTable, 4)).contains(setOf(tids)));
    QTRY_COMPARE(printTable->rowCount(), printedAtStart + 2);
    QCOMPARE(testkit::repeated(columnTexts(printTable, 4)), QStringList());

    // 打印装箱单 lists them too; their packing lists print, each total the sum of its lines.
    addPackingTemplate();
    std::unique_ptr<ZORVA::Print::PrintPack_CBS> packing(
        new ZORVA::Print::PrintPack_CBS(QStringLiteral("13800138000"), nullptr));
    packing->resize(1400, 800);
    packing->show();
    auto* packTable = child<CTableWidget>(packing.get(), "m_table");
    QTRY_VERIFY(setOf(columnTexts(packTable, 4)).contains(setOf(tids)));
    QCOMPARE(testkit::repeated(columnTexts(packTable, 4)), QStringList());
    tick(packTable, 4, tids);
    child<QPushButton>(packing.get(), "m_printButton")->click();
    QTRY_VERIFY(!packing->findChildren<ZORVA::Print::QuireFold*>().isEmpty());
    auto* packWindow = packing->findChildren<ZORVA::Print::QuireFold*>().first();
    QTRY_VERIFY(packWindow->isVisible());
    QVERIFY(TestKit::waitFor([&] { return packWindow->getTradeIDList(printed).size() == 2; }, TestKit::kWorkWaitMs));
    packWindow->setTickInterval(1000);
    auto* packPrinters = child<QComboBox>(packWindow, "m_printerCombo");
    packPrinters->setCurrentText(queue.name());
    auto* packStart = child<QPushButton>(packWindow, "m_startButton");
    QTRY_VERIFY(packStart->isEnabled());
    const int beforePacking = TestKit::PdfQueue::lastJob();
    packStart->click();
    for (int i = 0; i < ids.size(); ++i) {
        const QString pdf = queue.waitForPage(beforePacking, tids.at(i), TestKit::kWorkWaitMs);
        QVERIFY2(!pdf.isEmpty(), qPrintable("no packing list of trade " + tids.at(i)));
        const QString shot = TestKit::saveScreenshot(packing.get(), QStringLiteral("road-4-packing"));
        TestKit::pdfPage(pdf, 100).save(QFileInfo(shot).path() + "/road-4-packing-list-" + tids.at(i) + ".png");
        const QString text = TestKit::pdfText(pdf);
        QVERIFY2(TestKit::hasRenamedLines(text, packingLines(ids.at(i))),
                 qPrintable(packingLines(ids.at(i)).join('\n') + "\nis not in the packing list's text:\n" + text));
    }
    QVERIFY(TestKit::waitFor([&] { return packWindow->getTradeIDList(printed).size() == 2 && printed == 2; },
                            TestKit::kWorkWaitMs));
    packWindow->close();

    // The scan page lists the printed parcels; the first is weighed.
    revisit(scan.get());
    QTRY_COMPARE(setOf(columnTexts(unverifiedTable, 1)), setOf(unverifiedAtStart + tids));
    const int verifiedAtStart = [&] {
        child<QTabWidget>(scan.get(), "m_tabWidget")->setCurrentIndex(1);
        (void)TestKit::waitFor([&] { return footerTotal(scan.get()) == columnTexts(verifiedTable, 1).size(); },
                              TestKit::kConditionWaitMs);
        const int shown = columnTexts(verifiedTable, 1).size();
        child<QTabWidget>(scan.get(), "m_tabWidget")->setCurrentIndex(0);
        return shown;
    }();
    QTRY_COMPARE(setOf(columnTexts(unverifiedTable, 1)), setOf(unverifiedAtStart + tids));
    auto* scanEdit = child<QLineEdit>(scan.get(), "m_scanEdit");
    scanEdit->clear();
    QTest::keyClicks(scanEdit, numbers.at(0));
    QTest::keyClick(scanEdit, Qt::Key_Return);
    QTRY_COMPARE(columnTexts(unverifiedTable, 1), QStringList{firstTid});
    QTRY_VERIFY(child<CTableWidget>(scan.get(), "m_goodsTable")->rowCount() > 0);
    child<QComboBox>(scan.get(), "m_weightCombo")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(scan.get(), "m_weightEdit"), QStringLiteral("1.25"));
    child<QComboBox>(scan.get(), "m_costCombo")->setCurrentIndex(1);
    QTest::keyClicks(child<QLineEdit>(scan.get(), "m_costEdit"), QStringLiteral("8.5"));
    QVERIFY(TestKit::saveScreenshot(scan.get(), QStringLiteral("road-5-scan")).size() > 0);
    boxes.clear();
    child<QPushButton>(scan.get(), "m_confirmBtn")->click();
    const QString secondTid = tids.at(firstTid == tids.at(0) ? 1 : 0);
    QTRY_COMPARE(setOf(columnTexts(unverifiedTable, 1)), setOf(unverifiedAtStart + QStringList{secondTid}));
    QCOMPARE(boxes.count(), 0);
    child<QTabWidget>(scan.get(), "m_tabWidget")->setCurrentIndex(1);
    QTRY_VERIFY(columnTexts(verifiedTable, 1).contains(firstTid));
    QTRY_COMPARE(columnTexts(verifiedTable, 1).size(), verifiedAtStart + 1);
    QCOMPARE(testkit::repeated(columnTexts(verifiedTable, 1)), QStringList());

    // Shipping lists both, weighed or not; 在线下单发货 ships them and they leave the list.
    revisit(shipping.get());
    QTRY_COMPARE(setOf(columnTexts(shippingTable, 2)), setOf(shippingAtStart + tids));
    QTRY_COMPARE(footerTotal(shipping.get()), shippingTotal + 2);
    QCOMPARE(testkit::repeated(columnTexts(shippingTable, 2)), QStringList());
    tick(shippingTable, 2, tids);
    QVERIFY(TestKit::saveScreenshot(shipping.get(), QStringLiteral("road-6-shipping")).size() > 0);
    child<QPushButton>(shipping.get(), "m_SyncBtn")->click();
    const auto resultsOf = [&] {
        QStringList results;
        for (int row = 0; row < shippingTable->rowCount(); ++row)
            if (tids.contains(shippingTable->item(row, 2)->text()))
                results << shippingTable->item(row, 1)->text();
        return results;
    };
    QTRY_COMPARE(resultsOf(), (QStringList{"发货成功 已通知淘宝发货", "发货成功 已通知淘宝发货"}));
    QVERIFY(TestKit::saveScreenshot(shipping.get(), QStringLiteral("road-7-shipped")).size() > 0);
    child<QPushButton>(shipping.get(), "m_ResetBtn")->click();
    QTRY_COMPARE(setOf(columnTexts(shippingTable, 2)), setOf(shippingAtStart));
    QTRY_COMPARE(footerTotal(shipping.get()), shippingTotal);
}

QTEST_MAIN(TestRoad)
#include "tst_road.moc"
