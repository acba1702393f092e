// The company page with its contact and address dialogs: the company reply
// on the page, the address text and what the address dialog is offered, the
// contact ("未设置" is no name), the bodies sent, picks in the area picker that
// count only when finished, and one request per Show event.
#include "baseSet/companyinfo.h"
#include "baseSet/companyinfopeoplename.h"
#include "baseSet/companyinfosetplace.h"
#include "baseSet/qlableclick.h"
#include "control_base/addreditwidget.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using TestKit::ScriptedReply;
using ZORVA::companyinfo_ui::companyinfo;
using ZORVA::companyinfopeoplename_ui::companyinfopeoplename;
using ZORVA::companyinfosetplace_ui::companyinfosetplace;
using ZORVA::gui::AddrEditWidget;
using testkit::child;
using testkit::transfersDone;

namespace {
const char kCompany[] = "getCompInfoBasCompInfoAction";
const char kContact[] = "updateCompInfoUserNameBasCompInfoAction";
const char kAddress[] = "updateCompInfoBasCompInfoAction";

QJsonObject company(const QString& province, const QString& city, const QString& county, const QString& detail,
                    const QString& contact = QStringLiteral("张伟"), const QJsonArray& shops = QJsonArray())
{
    return QJsonObject{{"COMP_NAME", "示例商贸有限公司"},
                       {"USER_NAME", contact},
                       {"USER_PHONE", "13800138000"},
                       {"PROVINCE_NAME", province},
                       {"CITY_NAME", city},
                       {"COUNTY_NAME", county},
                       {"COUNTRY_ID", "330102"},
                       {"ADDRESS", detail},
                       {"SHOPLIST", shops}};
}

ScriptedReply companyReply(const QJsonObject& data)
{
    return ScriptedReply::success(data);
}

QString textOf(QWidget* root, const char* name)
{
    return child<QLabel>(root, name)->text();
}

template <typename T>
T* shownDialog()
{
    const QList<T*> dialogs = testkit::topLevelsOf<T>();
    for (T* dialog : dialogs)
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

QPushButton* buttonNamed(QWidget* root, const QString& text)
{
    const auto buttons = root->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}
} // namespace

class TestCompany : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void companyOnThePage();
    void companyTextStaysText();
    void addressText_data();
    void addressText();
    void withoutShops();
    void failedCompanyReply();
    void rememberedDetailOfferedAfterEmptied();
    void oneRequestPerShow();

    void unsetContactOpensEmpty();
    void contactChange_data();
    void contactChange();
    void contactDialogLimits();

    void addressSentWithoutPicking();
    void addressChangeFails();
    void areaPicks_data();
    void areaPicks();
    void areaFieldOnlyByPicker();

    void screenshots();

private:
    companyinfo* makePage(const QJsonObject& data);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_pages;
};

void TestCompany::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
}

void TestCompany::cleanup()
{
    for (const QPointer<QWidget>& page : qAsConst(m_pages))
        delete page.data();
    m_pages.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

companyinfo* TestCompany::makePage(const QJsonObject& data)
{
    m_service->setReply(kCompany, companyReply(data));
    auto* page = new companyinfo;
    m_pages << page;
    page->resize(900, 560);
    page->show();
    if (!TestKit::waitFor([&] { return m_service->count(kCompany) == 1 && transfersDone(page); },
                         TestKit::kConditionWaitMs))
        qWarning("the company did not arrive");
    return page;
}

// ---------------------------------------------------------------- the company on the page

void TestCompany::companyOnThePage()
{
    const QJsonArray shops{QJsonObject{{"SHOPNAME", "示例旗舰店"}, {"SELLERNICK", "示例商贸"}},
                           QJsonObject{{"SHOPNAME", "示例杂货铺"}, {"SELLERNICK", "示例杂货"}}};
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路88号", "张伟", shops));
    QCOMPARE(m_service->requests(kCompany).first().body, QByteArray());
    QCOMPARE(textOf(page, "label_companyname"), QStringLiteral("示例商贸有限公司"));
    QCOMPARE(textOf(page, "label_people"), QStringLiteral("张伟"));
    QCOMPARE(textOf(page, "label_phone"), QStringLiteral("13800138000"));
    QCOMPARE(textOf(page, "label_place"), QStringLiteral("浙江-杭州市-上城区,解放路88号"));
    QCOMPARE(textOf(page, "label_13"), QStringLiteral("2"));

    auto* table = child<QTableWidget>(page, "tableWidget");
    QCOMPARE(table->rowCount(), 3);
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 1)->text() + QLatin1Char('|')
                    + table->item(row, 2)->text();
    QCOMPARE(rows, (QStringList{"店铺名称|所属平台|旺旺ID", "示例旗舰店|淘宝平台|示例商贸", "示例杂货铺|淘宝平台|示例杂货"}));
    QCOMPARE(table->item(0, 0)->foreground().color(), QColor(85, 85, 85));
    QVERIFY(!table->item(1, 1)->icon().isNull());
    QVERIFY(table->horizontalHeader()->isHidden());
}

void TestCompany::companyTextStaysText()
{
    QJsonObject data = company("浙江", "", "", "<b>8</b>号 &amp;");
    data.insert("COMP_NAME", "<i>A&B</i>");
    companyinfo* page = makePage(data);
    for (const char* name : {"label_companyname", "label_people", "label_phone", "label_place"})
        QCOMPARE(child<QLabel>(page, name)->textFormat(), Qt::PlainText);
    QCOMPARE(textOf(page, "label_companyname"), QStringLiteral("<i>A&B</i>"));
    QCOMPARE(textOf(page, "label_place"), QStringLiteral("浙江,<b>8</b>号 &amp;"));
}

void TestCompany::addressText_data()
{
    QTest::addColumn<QStringList>("parts");  // province, city, county, detail
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("offeredArea");
    QTest::newRow("all of it") << QStringList{"浙江", "杭州市", "上城区", "解放路"} << "浙江-杭州市-上城区,解放路"
                               << "浙江-杭州市-上城区";
    QTest::newRow("no province") << QStringList{"", "杭州市", "上城区", ""} << "-杭州市-上城区" << "-杭州市-上城区";
    QTest::newRow("no city") << QStringList{"北京", "", "东城区", "1号"} << "北京-东城区,1号" << "北京-东城区";
    QTest::newRow("detail alone") << QStringList{"", "", "", "1号"} << ",1号" << "";
    QTest::newRow("nothing") << QStringList{"", "", "", ""} << "点击填写" << "";
}

void TestCompany::addressText()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, shown);
    QFETCH(QString, offeredArea);
    companyinfo* page = makePage(company(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
    QCOMPARE(textOf(page, "label_place"), shown);
    // "点击填写" still opens the dialog, offered the area and detail.
    m_boxes->setEnabled(false);  // the dialogs are modal: they stay for the test
    emit child<qlableclick>(page, "label_place")->clicked();
    auto* dialog = shownDialog<companyinfosetplace>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("仓库发货地址修改"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), offeredArea);
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_2")->text(), parts.at(3));
}

void TestCompany::withoutShops()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", ""));
    auto* table = child<QTableWidget>(page, "tableWidget");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("旺旺ID"));
    QCOMPARE(textOf(page, "label_13"), QStringLiteral("0"));
}

void TestCompany::failedCompanyReply()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路"));
    m_service->setReply(kCompany, ScriptedReply::error("公司信息读取失败"));
    page->recvRefreshPage();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, QStringLiteral("公司信息读取失败"));
    QCOMPARE(textOf(page, "label_place"), QStringLiteral("浙江-杭州市-上城区,解放路"));
}

void TestCompany::rememberedDetailOfferedAfterEmptied()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路"));
    m_service->setReply(kCompany, companyReply(company("浙江", "杭州市", "西湖区", "")));
    page->recvRefreshPage();
    QTRY_COMPARE(textOf(page, "label_place"), QStringLiteral("浙江-杭州市-西湖区"));
    // The service emptied it; the last detail is still offered, and seen
    // before "确定" sends it.
    m_boxes->setEnabled(false);  // the dialogs are modal: they stay for the test
    emit child<qlableclick>(page, "label_place")->clicked();
    auto* dialog = shownDialog<companyinfosetplace>();
    QVERIFY(dialog);
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QStringLiteral("浙江-杭州市-西湖区"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_2")->text(), QStringLiteral("解放路"));
}

void TestCompany::oneRequestPerShow()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", ""));
    QCOMPARE(m_service->count(kCompany), 1);
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kCompany), 2);
    page->hide();
    page->show();
    QTRY_COMPARE(m_service->count(kCompany), 3);
    page->initializationPage();
    page->recvRefreshPage();
    QTRY_COMPARE(m_service->count(kCompany), 5);
    QTRY_VERIFY(transfersDone(page));
    QCOMPARE(m_service->count(kCompany), 5);
}

// ---------------------------------------------------------------- the contact

void TestCompany::unsetContactOpensEmpty()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "", QString()));
    QCOMPARE(textOf(page, "label_people"), QStringLiteral("未设置"));
    m_boxes->setEnabled(false);  // the dialog is modal: it stays for the test
    QTest::mouseClick(child<qlableclick>(page, "label_people"), Qt::LeftButton);
    auto* dialog = shownDialog<companyinfopeoplename>();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("修改联系人"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QString());
    // "确定" at once sends an empty name, never "未设置".
    m_service->setReply(kContact, ScriptedReply::success(QJsonObject()));
    child<QPushButton>(dialog, "pushButton")->click();
    QTRY_COMPARE(m_service->count(kContact), 1);
    QCOMPARE(m_service->requests(kContact).first().body, QByteArray("contacts="));
    QTRY_VERIFY(transfersDone(page));
    QCOMPARE(textOf(page, "label_people"), QStringLiteral("未设置"));
}

void TestCompany::contactChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    QTest::newRow("success") << "李娜" << ScriptedReply::success(QJsonObject()) << "李娜"
                             << "";
    QTest::newRow("& and + intact") << "A&B+C=D%" << ScriptedReply::success(QJsonObject()) << "A&B+C=D%"
                                    << "";
    QTest::newRow("refused") << "李娜" << ScriptedReply::error("联系人不能修改") << "张伟"
                             << "联系人不能修改";
}

void TestCompany::contactChange()
{
    QFETCH(QString, name);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", ""));
    m_service->setReply(kContact, reply);
    m_boxes->setEnabled(false);  // the dialog is modal: it stays for the test
    emit child<qlableclick>(page, "label_people")->clicked();
    QPointer<companyinfopeoplename> dialog = shownDialog<companyinfopeoplename>();
    QVERIFY(dialog);
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QStringLiteral("张伟"));
    QSignalSpy sent(dialog.data(), &companyinfopeoplename::RSetName);
    child<QLineEdit>(dialog, "lineEdit")->setText(name);
    child<QPushButton>(dialog, "pushButton")->click();
    QCOMPARE(sent.count(), 1);
    QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
    m_boxes->setEnabled(true);
    QTRY_COMPARE(m_service->count(kContact), 1);
    QCOMPARE(m_service->requests(kContact).first().field("contacts"), name);
    QTRY_VERIFY(transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QTRY_COMPARE(textOf(page, "label_people"), shown);
    QTRY_COMPARE(m_boxes->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A contact change asks for nothing else.
    QCOMPARE(m_service->count(kCompany), 1);
}

void TestCompany::contactDialogLimits()
{
    companyinfopeoplename dialog;
    QCOMPARE(dialog.size(), QSize(361, 204));
    auto* edit = child<QLineEdit>(&dialog, "lineEdit");
    QCOMPARE(edit->maxLength(), 20);
    QSignalSpy sent(&dialog, &companyinfopeoplename::RSetName);
    dialog.show();
    child<QPushButton>(&dialog, "pushButton_2")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(sent.count(), 0);
}

// ---------------------------------------------------------------- the address

void TestCompany::addressSentWithoutPicking()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路"));
    m_service->setReply(kAddress, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kCompany, companyReply(company("浙江", "杭州市", "上城区", "1号&2号+3#4%")));
    m_boxes->setEnabled(false);  // the dialogs are modal: they stay for the test
    emit child<qlableclick>(page, "label_place")->clicked();
    auto* dialog = shownDialog<companyinfosetplace>();
    QVERIFY(dialog);
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_2")->maxLength(), 70);
    child<QLineEdit>(dialog, "lineEdit_2")->setText(QStringLiteral("1号&2号+3#4%"));
    child<QPushButton>(dialog, "pushButton_OK")->click();
    QTRY_COMPARE(m_service->count(kAddress), 1);
    const auto sent = m_service->requests(kAddress).first();
    QCOMPARE(sent.keys(), (QStringList{"addressId", "detailAddress"}));
    QCOMPARE(sent.field("addressId"), QStringLiteral("330102"));
    QCOMPARE(sent.field("detailAddress"), QStringLiteral("1号&2号+3#4%"));
    // The page reads the company again, as the service now holds it.
    QTRY_COMPARE(m_service->count(kCompany), 2);
    QTRY_COMPARE(textOf(page, "label_place"), QStringLiteral("浙江-杭州市-上城区,1号&2号+3#4%"));
}

void TestCompany::addressChangeFails()
{
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路"));
    m_service->setReply(kAddress, ScriptedReply::error("地址无效"));
    page->RSetPlace(QStringLiteral("330102"), QStringLiteral("新地址"));
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("地址无效"));
    QCOMPARE(m_service->count(kCompany), 1);
    QCOMPARE(textOf(page, "label_place"), QStringLiteral("浙江-杭州市-上城区,解放路"));
}

void TestCompany::areaPicks_data()
{
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sentId");
    const QString kept = QStringLiteral("浙江-杭州市-上城区");
    QTest::newRow("province only, then closed") << QStringList{"广东"} << kept << "330102";
    QTest::newRow("province and city, then closed") << QStringList{"广东", "广州市"} << kept << "330102";
    QTest::newRow("to the county") << QStringList{"广东", "广州市", "天河区"} << "广东-广州市-天河区"
                                   << "440106";
    QTest::newRow("municipality") << QStringList{"北京", "东城区"} << "北京-东城区"
                                  << "110101";
    QTest::newRow("a full pick, then a partial one")
        << QStringList{"广东", "广州市", "天河区", "|", "北京"} << "广东-广州市-天河区"
        << "440106";
}

void TestCompany::areaPicks()
{
    QFETCH(QStringList, picks);
    QFETCH(QString, field);
    QFETCH(QString, sentId);
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路"));
    m_service->setReply(kAddress, ScriptedReply::success(QJsonObject()));
    m_boxes->setEnabled(false);  // the dialogs are modal: they stay for the test
    emit child<qlableclick>(page, "label_place")->clicked();
    QPointer<companyinfosetplace> dialog = shownDialog<companyinfosetplace>();
    QVERIFY(dialog);
    auto* area = child<QLineEdit>(dialog, "lineEdit");

    // Each "|" starts a new picker, as another press in the field does.
    QPointer<AddrEditWidget> picker;
    auto open = [&] {
        QTest::mouseClick(area, Qt::LeftButton);
        picker = dialog->findChildren<AddrEditWidget*>().value(0);
        for (AddrEditWidget* shown : dialog->findChildren<AddrEditWidget*>())
            if (shown->isVisible())
                picker = shown;
    };
    open();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->pos(), area->mapToGlobal(QPoint(0, 30)));
    for (const QString& pick : picks) {
        if (pick == QLatin1String("|")) {
            QTRY_VERIFY(picker.isNull() || !picker->isVisible());
            open();
            continue;
        }
        auto* tabs = picker->findChild<QTabWidget*>();
        QPushButton* button = buttonNamed(tabs->currentWidget(), pick);
        QVERIFY2(button, qPrintable(pick));
        button->click();
    }
    if (picker && picker->isVisible())
        picker->close();
    QTRY_VERIFY(picker.isNull());
    QCOMPARE(area->text(), field);

    child<QPushButton>(dialog, "pushButton_OK")->click();
    QTRY_COMPARE(m_service->count(kAddress), 1);
    QCOMPARE(m_service->requests(kAddress).first().field("addressId"), sentId);
    QCOMPARE(m_service->requests(kAddress).first().field("detailAddress"), QStringLiteral("解放路"));
}

void TestCompany::areaFieldOnlyByPicker()
{
    companyinfosetplace dialog;
    QCOMPARE(dialog.size(), QSize(361, 204));
    auto* area = child<QLineEdit>(&dialog, "lineEdit");
    QVERIFY(area->isReadOnly());
    QCOMPARE(area->contextMenuPolicy(), Qt::NoContextMenu);
    dialog.setPlace(QStringLiteral("浙江-杭州市-上城区"), QStringLiteral("解放路"), QStringLiteral("330102"));
    QSignalSpy sent(&dialog, &companyinfosetplace::RSetPlace);
    dialog.show();
    QTest::keyClicks(area, QStringLiteral("x"));
    QCOMPARE(area->text(), QStringLiteral("浙江-杭州市-上城区"));
    child<QPushButton>(&dialog, "pushButton_Cancle")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(sent.count(), 0);
}

// ---------------------------------------------------------------- screenshots

void TestCompany::screenshots()
{
    const QJsonArray shops{QJsonObject{{"SHOPNAME", "示例旗舰店"}, {"SELLERNICK", "示例商贸"}},
                           QJsonObject{{"SHOPNAME", "示例杂货铺"}, {"SELLERNICK", "示例杂货"}},
                           QJsonObject{{"SHOPNAME", "示例家居馆"}, {"SELLERNICK", "示例家居"}}};
    companyinfo* page = makePage(company("浙江", "杭州市", "上城区", "解放路88号示例大厦3楼", "张伟", shops));
    page->resize(1000, 560);
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QVERIFY(QFileInfo(TestKit::saveScreenshot(page, "company_page")).size() > 0);

    // The address dialog over the page, its picker open at the city tab.
    m_boxes->setEnabled(false);  // the dialogs are modal: they stay for the test
    emit child<qlableclick>(page, "label_place")->clicked();
    auto* dialog = shownDialog<companyinfosetplace>();
    QVERIFY(dialog);
    dialog->move(page->mapToGlobal(QPoint(300, 120)));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(QFileInfo(TestKit::saveScreenshot(dialog, "company_address_dialog")).size() > 0);
    QTest::mouseClick(child<QLineEdit>(dialog, "lineEdit"), Qt::LeftButton);
    AddrEditWidget* picker = dialog->findChild<AddrEditWidget*>();
    QVERIFY(picker);
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    buttonNamed(picker->findChild<QTabWidget*>()->currentWidget(), QStringLiteral("浙江"))->click();

    const QPoint origin = page->mapToGlobal(QPoint(0, 0));
    QRect all(origin, page->size());
    all = all.united(QRect(dialog->pos(), dialog->size())).united(QRect(picker->pos(), picker->size()));
    QPixmap picture(all.size());
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.drawPixmap(origin - all.topLeft(), page->grab());
        painter.drawPixmap(dialog->pos() - all.topLeft(), dialog->grab());
        painter.drawPixmap(picker->pos() - all.topLeft(), picker->grab());
    }
    const QString file = QStringLiteral(TESTKIT_APP_DIR "/../screens/company_address_picker.png");
    QDir().mkpath(QFileInfo(file).path());
    QVERIFY(picture.save(file));
    picker->close();
}

QTEST_MAIN(TestCompany)
#include "tst_company.moc"
