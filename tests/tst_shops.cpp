// The shops page and its detail panel: the list and the panel's first shop,
// short names, the panel's address tables and its answers for a shop chosen
// before, the authorisation results and the trade pull, and unbinding with
// the refusal, its links and the forced unbind.
#include "baseSet/authorWeb_cbs.h"
#include "baseSet/shopDetailInfo_cbs.h"
#include "baseSet/shopInfo_cbs.h"
#include "control_base/ctablewidget.h"
#include "control_base/floatingwidgetbase.h"
#include "download/cgetshopinfo.h"
#include "pagetable.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QApplication>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

using TestKit::ScriptedReply;
using ZORVA::gui::CTableWidget;
using ZORVA::gui::ShopDetailInfo_CBS;
using ZORVA::gui::ShopInfo_CBS;
using testkit::child;
using testkit::transfersDone;

namespace {
const char kList[] = "queryShopInfo";
const char kShortName[] = "updateShopShortNameShopInfo";
const char kAddresses[] = "clickQueryShopAddress";
const char kSubUsers[] = "getSubUserInfoBasCompInfoAction";
const char kSync[] = "toSyncTaobaoShopAddress";
const char kPull[] = "pullTradesBySellerNick";
const char kUnbind[] = "tieShopBasUser";
const char kForce[] = "clearShopTradeBasUser";

QJsonObject shop(const QString& id, const QString& name, const QString& shortName, const QString& nick,
                 const QJsonValue& platform = QStringLiteral("13"))
{
    return QJsonObject{{"ID", id},         {"SHOPNAME", name},       {"SHOPSHORTNAME", shortName},
                       {"SELLERNICK", nick}, {"R2_EXPIRES_TIME", "2015-01-01 00:00:00"}, {"PLATFORMID", platform}};
}

ScriptedReply shopList(const QJsonArray& shops)
{
    return ScriptedReply::success(QJsonObject{{"SHOPLIST", shops}});
}

QJsonArray threeShops()
{
    return QJsonArray{shop("3001", "示例旗舰店", "旗舰店", "示例商贸"), shop("3002", "示例杂货铺", "", "示例杂货"),
                      shop("3003", "示例家居馆", "家居馆", "示例家居")};
}

QJsonObject address(const QString& street, const QString& send, const QString& get, const QString& cancel)
{
    return QJsonObject{{"PROVINCE", "浙江省"}, {"CITY", "杭州市"},        {"COUNTRY", "上城区"},
                       {"ADDR", street},      {"ZIPCODE", "310002"},      {"CONTACTNAME", "王强"},
                       {"PHONE", "0571-1"},   {"MOBILEPHONE", "1380013"}, {"SENDDEF", send},
                       {"GETDEF", get},       {"CANCELDEF", cancel}};
}

ScriptedReply addresses(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"SHOPLIST", list}});
}

ScriptedReply subUsers(const QStringList& nicks)
{
    QJsonArray list;
    for (const QString& nick : nicks)
        list.append(QJsonObject{{"SUBNICK", nick}, {"EMPLOYEENAME", "王强"}, {"DEPARTMENTNAME", "客服部"},
                                {"DUTYNAME", "主管"}, {"SUBUSEREMAIL", "a@example.com"}});
    return ScriptedReply::success(QJsonObject{{"SUBINFOLIST", list}});
}

// Column 1 of an address table, row by row.
QString valuesOf(const QTableWidget* table)
{
    QStringList values;
    for (int row = 0; row < table->rowCount(); ++row)
        values << (table->item(row, 1) ? table->item(row, 1)->text() : QStringLiteral("-"));
    return values.join(QLatin1Char('|'));
}

QString headersOf(const QTableWidget* table)
{
    QStringList labels;
    for (int column = 0; column < table->columnCount(); ++column)
        labels << (table->horizontalHeaderItem(column) ? table->horizontalHeaderItem(column)->text() : QString());
    return labels.join(QLatin1Char('|'));
}

// The target of the first link of a label's text and the text it shows, as
// the label's own document reads them.
QPair<QString, QString> linkOf(const QLabel* label)
{
    QTextDocument document;
    document.setHtml(label->text());
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                return {it.fragment().charFormat().anchorHref(), it.fragment().text()};
    return {};
}

QPushButton* buttonOf(QWidget* box, const QString& caption)
{
    const auto buttons = box->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == caption && button->isVisible())
            return button;
    return nullptr;
}

QByteArray standinReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// The main window as the pages see it: its two signals and two slots.
class FakeWindow : public QObject
{
    Q_OBJECT
public:
    int refreshes = 0;
    QList<int> pages;

signals:
    void notifyInitPage();
    void notifyRefreshPage();

public slots:
    void recvRefreshPage() { ++refreshes; }
    void recvChangePage(int page) { pages << page; }
};

class TestShops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // list, first row, short names
    void listFillsRowsAndPanel();
    void platformText_data();
    void platformText();
    void firstRowWithoutPanel_data();
    void firstRowWithoutPanel();
    void listError();
    void rowPressShowsItsShop();
    void linksKeepOutsideTextAsText();
    void shortNames_data();
    void shortNames();
    void shortNameReplies_data();
    void shortNameReplies();
    void shortLinkWithoutNameKeepsEdit();
    void sizesFollowThePage_data();
    void sizesFollowThePage();

    // the panel
    void addressRouting_data();
    void addressRouting();
    void panelErrorsAfterRefreshOrShopChange();
    void subAccountErrorsAfterRefreshOrShopChange();
    void lateAnswerForShopBeforeDropped_data();
    void lateAnswerForShopBeforeDropped();
    void refreshFetchesAgainAndWaits();
    void refreshBeforeAnyShop();

    // binding
    void authorResults_data();
    void authorResults();
    void authorInfo_data();
    void authorInfo();
    void pullReplies_data();
    void pullReplies();

    // unbinding
    void unbindOnEmptyTableDoesNothing();
    void unbindCancelSendsNothing();
    void unbindSucceeds();
    void unbindFails_data();
    void unbindFails();
    void refusalListsEveryLine();
    void refusalCancelSendsNothing();
    void refusalLinkSwitchesPage();
    void forcedUnbindNamesTheRefusedShop();
    void forcedUnbindOutcome_data();
    void forcedUnbindOutcome();

    void screenshots();
    void manyShopsGetButtonsInSight();
    void pageTableRowsWireThePages();

private:
    ShopInfo_CBS* makePage(const QJsonArray& shops);
    CTableWidget* tableOf(ShopInfo_CBS* page) { return child<CTableWidget>(page, "m_table"); }
    ShopDetailInfo_CBS* panelOf(ShopInfo_CBS* page) { return child<ShopDetailInfo_CBS>(page, "m_detail"); }

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_pages;
};

void TestShops::initTestCase()
{
    // The shop-list cache asks once as it is made: made here, so each test
    // counts only the asks it causes.
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    service.setReply(kList, shopList(QJsonArray()));
    ZORVA::LoadData::CGetShopInfo::GetInstance();
    QVERIFY(service.waitForRequests(1));
    QTRY_VERIFY(transfersDone(ZORVA::LoadData::CGetShopInfo::GetInstance()));
}

void TestShops::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kAddresses, addresses({}));
    m_service->setReply(kSubUsers, subUsers({}));
}

void TestShops::cleanup()
{
    for (const QPointer<QWidget>& page : qAsConst(m_pages))
        delete page.data();
    m_pages.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

ShopInfo_CBS* TestShops::makePage(const QJsonArray& shops)
{
    m_service->setReply(kList, shopList(shops));
    auto* page = new ShopInfo_CBS;
    m_pages << page;
    page->resize(1100, 600);
    page->show();
    m_boxes->leaveOpen(child<QDialog>(page, "m_shortNameDialog"));
    if (!shops.isEmpty() && !TestKit::waitFor([&] { return tableOf(page)->rowCount() == shops.size(); },
                                             TestKit::kConditionWaitMs))
        qWarning("the shop list did not arrive");
    return page;
}

// ---------------------------------------------------------------- list, first row, short names

void TestShops::listFillsRowsAndPanel()
{
    ShopInfo_CBS* page = makePage(threeShops());
    QCOMPARE(m_service->count(kList), 1);
    QCOMPARE(m_service->requests(kList).first().body, QByteArray());
    CTableWidget* table = tableOf(page);
    QCOMPARE(table->columnCount(), 7);
    QCOMPARE(headersOf(table), QStringLiteral("|所属平台|店铺名称|店铺简称|卖家昵称|授权截止时间|操作"));

    const QStringList names{"示例旗舰店", "示例杂货铺", "示例家居馆"};
    const QStringList nicks{"示例商贸", "示例杂货", "示例家居"};
    const QStringList shortTexts{"旗舰店", "未设置", "家居馆"};
    for (int row = 0; row < 3; ++row) {
        auto* radio = qobject_cast<QRadioButton*>(table->cellWidget(row, 0));
        QVERIFY(radio);
        QCOMPARE(radio->isChecked(), row == 0);
        QCOMPARE(radio->accessibleName(), QStringLiteral("300%1+").arg(row + 1) + nicks.at(row));
        QCOMPARE(table->item(row, 1)->text(), QStringLiteral("淘宝平台"));
        QCOMPARE(table->item(row, 2)->text(), names.at(row));
        QCOMPARE(table->item(row, 2)->toolTip(), names.at(row));
        QCOMPARE(table->item(row, 4)->text(), nicks.at(row));
        QCOMPARE(table->item(row, 5)->text(), QStringLiteral("2015-01-01 00:00:00"));
        QCOMPARE(table->item(row, 5)->foreground().color(), QColor(85, 85, 85));
        auto* shortLabel = qobject_cast<QLabel*>(table->cellWidget(row, 3));
        QCOMPARE(linkOf(shortLabel).second, shortTexts.at(row));
        QCOMPARE(linkOf(qobject_cast<QLabel*>(table->cellWidget(row, 6))),
                 qMakePair(QStringLiteral("6+") + nicks.at(row), QStringLiteral("授权")));
    }
    QCOMPARE(linkOf(qobject_cast<QLabel*>(table->cellWidget(0, 3))).first, QStringLiteral("3+3001+旗舰店"));
    QCOMPARE(linkOf(qobject_cast<QLabel*>(table->cellWidget(1, 3))).first, QStringLiteral("3+3002"));

    // Row 0's shop goes to the panel: its addresses, then its sub-accounts
    // (sent together, they arrive apart).
    QTRY_COMPARE(m_service->count(kSubUsers), 1);
    QTRY_COMPARE(m_service->count(kAddresses), 1);
    QCOMPARE(m_service->requests(kAddresses).first().body, QByteArray("shopId=3001"));
    QCOMPARE(m_service->requests(kSubUsers).first().body,
             QStringLiteral("shopId=3001&sellerNick=示例商贸").toUtf8());
    QVERIFY(table->selectionModel()->isRowSelected(0, QModelIndex()));

    // A refresh rebuilds the table and shows row 0 again.
    QMetaObject::invokeMethod(page, "recvRefreshPage");
    QTRY_COMPARE(m_service->count(kAddresses), 2);
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(m_boxes->count(), 0);
}

void TestShops::platformText_data()
{
    QTest::addColumn<QJsonValue>("platform");
    QTest::addColumn<QString>("shown");
    QTest::newRow("13") << QJsonValue("13") << "淘宝平台";
    QTest::newRow("13 with a blank") << QJsonValue("13 ") << "";
    QTest::newRow("another platform") << QJsonValue("14") << "";
    QTest::newRow("13 as a number") << QJsonValue(13) << "";
}

void TestShops::platformText()
{
    QFETCH(QJsonValue, platform);
    QFETCH(QString, shown);
    ShopInfo_CBS* page = makePage({shop("1", "甲店", "", "甲", platform)});
    QCOMPARE(tableOf(page)->item(0, 1)->text(), shown);
}

void TestShops::firstRowWithoutPanel_data()
{
    QTest::addColumn<QJsonArray>("shops");
    QTest::addColumn<int>("rows");
    QTest::newRow("empty list") << QJsonArray() << 0;
    QTest::newRow("first without id") << QJsonArray{shop("", "甲店", "", "甲"), shop("2", "乙店", "", "乙")} << 2;
    QTest::newRow("first without nick") << QJsonArray{shop("1", "甲店", "", ""), shop("2", "乙店", "", "乙")} << 2;
}

void TestShops::firstRowWithoutPanel()
{
    QFETCH(QJsonArray, shops);
    QFETCH(int, rows);
    // The page showed a shop before; the new list does not change the panel.
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_COMPARE(m_service->count(kSubUsers), 1);
    m_service->setReply(kList, shopList(shops));
    QMetaObject::invokeMethod(page, "recvRefreshPage");
    QTRY_COMPARE(tableOf(page)->rowCount(), rows);
    QTRY_VERIFY(transfersDone(page));
    QCOMPARE(m_service->count(kAddresses), 1);
    QCOMPARE(panelOf(page)->shopId(), QStringLiteral("3001"));
    QCOMPARE(tableOf(page)->selectedItems().size(), 0);
}

void TestShops::listError()
{
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kList, ScriptedReply::error("列表<b>失败</b>"));
    QMetaObject::invokeMethod(page, "recvRefreshPage");
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(testkit::plainOf(m_boxes->last().text), QStringLiteral("列表<b>失败</b>"));
    QCOMPARE(tableOf(page)->rowCount(), 3);
}

void TestShops::rowPressShowsItsShop()
{
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_COMPARE(m_service->count(kSubUsers), 1);
    QTRY_COMPARE(m_service->count(kAddresses), 1);
    CTableWidget* table = tableOf(page);
    emit table->cellPressed(2, 4);
    QTRY_COMPARE(m_service->count(kSubUsers), 2);
    QTRY_COMPARE(m_service->count(kAddresses), 2);
    QCOMPARE(m_service->requests(kAddresses).last().field("shopId"), QStringLiteral("3003"));
    QCOMPARE(m_service->requests(kSubUsers).last().field("sellerNick"), QStringLiteral("示例家居"));
    // The press chooses nothing for unbinding.
    QVERIFY(qobject_cast<QRadioButton*>(table->cellWidget(0, 0))->isChecked());
    QVERIFY(!qobject_cast<QRadioButton*>(table->cellWidget(2, 0))->isChecked());
    emit table->cellPressed(-1, 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kAddresses), 2);
}

void TestShops::linksKeepOutsideTextAsText()
{
    const QString shortName = QStringLiteral("<b>x</b>'&\"");
    const QString nick = QStringLiteral("a'b<i>&amp;+c");
    ShopInfo_CBS* page = makePage({shop("7'7", "店", shortName, nick)});
    CTableWidget* table = tableOf(page);
    // The texts show as they are; the targets keep the markup's escapes,
    // so no quote in them ends the attribute.
    const auto shortLink = linkOf(qobject_cast<QLabel*>(table->cellWidget(0, 3)));
    QCOMPARE(shortLink.second, shortName);
    QCOMPARE(shortLink.first, QStringLiteral("3+7&#39;7+&lt;b&gt;x&lt;/b&gt;&#39;&amp;&quot;"));
    const auto authorise = linkOf(qobject_cast<QLabel*>(table->cellWidget(0, 6)));
    QCOMPARE(authorise.second, QStringLiteral("授权"));
    QCOMPARE(authorise.first, QStringLiteral("6+a&#39;b&lt;i&gt;&amp;amp;+c"));

    // The link opens the pop-up with the name and shop it carries.
    page->openTableLink(shortLink.first);
    auto* edit = child<QLineEdit>(page, "m_shortNameEdit");
    QCOMPARE(edit->text(), shortName);
    QCOMPARE(edit->accessibleName(), QStringLiteral("7'7"));
    QVERIFY(child<QDialog>(page, "m_shortNameDialog")->isVisible());
    // The authorise link opens the dialog for the nick it carries.
    page->openTableLink(authorise.first);
    const QList<ZORVA::web::AuthorWeb_CBS*> dialogs = testkit::topLevelsOf<ZORVA::web::AuthorWeb_CBS>();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first()->shopName(), nick);
    QCOMPARE(QUrlQuery(dialogs.first()->pageUrl()).queryItemValue("dataShopname", QUrl::FullyDecoded), nick);
    delete dialogs.first();

    // A link of one part does nothing.
    child<QDialog>(page, "m_shortNameDialog")->hide();
    page->openTableLink(QStringLiteral("3"));
    QVERIFY(!child<QDialog>(page, "m_shortNameDialog")->isVisible());
}

void TestShops::shortNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");  // empty: sent
    const QString twenty = QString(20, QChar(0x5E97));
    QTest::newRow("20 CJK characters") << twenty << "";
    QTest::newRow("letters, digits, underscore") << "Shop_01" << "";
    QTest::newRow("21 CJK characters") << twenty + QChar(0x5E97) << "店铺简称长度不能超过20个字符！";
    QTest::newRow("a blank") << "甲 乙" << "店铺简称长度不能超过20个字符！";
    QTest::newRow("a plus") << "甲+乙" << "店铺简称长度不能超过20个字符！";
    QTest::newRow("empty") << "" << "店铺简称不能为空！";
}

void TestShops::shortNames()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kShortName, ScriptedReply::success(QJsonObject()).delayed(100));
    page->openTableLink(QStringLiteral("3+3002"));
    auto* edit = child<QLineEdit>(page, "m_shortNameEdit");
    // Typing keeps such text out; text set otherwise is checked on "确定".
    edit->setText(text);
    child<QPushButton>(page, "boxOkBtn")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kShortName), 1);
        const auto save = m_service->requests(kShortName).first();
        QCOMPARE(save.field("shopId"), QStringLiteral("3002"));
        QCOMPARE(save.field("shopShortName"), text);
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, QStringLiteral("修改店铺简称成功！"));
    } else {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kShortName), 0);
        QVERIFY(child<QDialog>(page, "m_shortNameDialog")->isVisible());
    }
}

void TestShops::shortNameReplies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("popupOpen");
    QTest::addColumn<int>("lists");  // list requests after the save
    QTest::newRow("success") << ScriptedReply::success(QJsonObject()) << "修改店铺简称成功！" << false << 1;
    QTest::newRow("error") << ScriptedReply::error("简称已被占用") << "简称已被占用" << true << 0;
    QTest::newRow("other result") << ScriptedReply::json(QByteArray(R"({"RESULT":"fail","DATA":{"MSG":"x"}})"))
                                  << "修改店铺简称失败，请重试！" << true << 0;
}

void TestShops::shortNameReplies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(bool, popupOpen);
    QFETCH(int, lists);
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kShortName, reply.delayed(150));
    const int listsBefore = m_service->count(kList);
    page->openTableLink(QStringLiteral("3+3001+旗舰店"));
    auto* ok = child<QPushButton>(page, "boxOkBtn");
    child<QLineEdit>(page, "m_shortNameEdit")->setText(QStringLiteral("新简称"));
    ok->click();
    // One press, one request: the button waits for the answer.
    QVERIFY(!ok->isEnabled());
    ok->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(ok->isEnabled());
    QCOMPARE(child<QDialog>(page, "m_shortNameDialog")->isVisible(), popupOpen);
    QCOMPARE(child<QLineEdit>(page, "m_shortNameEdit")->text(), QStringLiteral("新简称"));
    QTRY_COMPARE(m_service->count(kList) - listsBefore, lists);
    // Counted with the answer in and the list it leads to asked for.
    QCOMPARE(m_service->count(kShortName), 1);
}

void TestShops::shortLinkWithoutNameKeepsEdit()
{
    ShopInfo_CBS* page = makePage(threeShops());
    auto* edit = child<QLineEdit>(page, "m_shortNameEdit");
    page->openTableLink(QStringLiteral("3+3001+旗舰店"));
    QCOMPARE(edit->text(), QStringLiteral("旗舰店"));
    child<QPushButton>(page, "boxCancelBtn")->click();
    QVERIFY(!child<QDialog>(page, "m_shortNameDialog")->isVisible());
    page->openTableLink(QStringLiteral("3+3002"));
    QCOMPARE(edit->text(), QString());
    QCOMPARE(edit->accessibleName(), QStringLiteral("3002"));
}

void TestShops::sizesFollowThePage_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("panelHeight");
    QTest::newRow("519 pixels") << 519 << 449;
    QTest::newRow("520 pixels") << 520 << 450;
    QTest::newRow("800 pixels") << 800 << 450;
}

void TestShops::sizesFollowThePage()
{
    QFETCH(int, height);
    QFETCH(int, panelHeight);
    ShopInfo_CBS* page = makePage(threeShops());
    page->resize(1000, height);
    QTRY_COMPARE(panelOf(page)->height(), panelHeight);
    CTableWidget* table = tableOf(page);
    QCOMPARE(table->size(), QSize(985, height - 55));
    QCOMPARE(table->columnWidth(0), 25);
    QCOMPARE(table->columnWidth(1), 60);
    QCOMPARE(table->columnWidth(2), (985 - 85) / 5);
    QCOMPARE(table->cellWidget(0, 3)->width(), table->columnWidth(3) - 5);
    auto* panel = child<ZORVA::gui::FloatingWidgetBase>(page, "m_floatWidget");
    QCOMPARE(panel->x(), 1000 - panel->width() - 5);
}

// ---------------------------------------------------------------- the panel

void TestShops::addressRouting_data()
{
    QTest::addColumn<QJsonArray>("list");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("back");
    const QString full = QStringLiteral("浙江省杭州市上城区|%1|310002|王强|0571-1|1380013");
    const QString empty = QStringLiteral("|||||");
    // The table showed "旧" in both before.
    QTest::newRow("one record for both") << QJsonArray{address("一号", "1", "0", "1")} << full.arg("一号")
                                         << full.arg("一号");
    QTest::newRow("pick-up flag alone") << QJsonArray{address("二号", "0", "1", "0")} << full.arg("二号") << empty;
    QTest::newRow("the later of two") << QJsonArray{address("一号", "1", "0", "0"), address("二号", "1", "0", "0"),
                                                    address("三号", "0", "0", "1")}
                                      << full.arg("二号") << full.arg("三号");
    QTest::newRow("nothing flagged") << QJsonArray{address("一号", "0", "0", "0"), address("二号", "", "", "")} << empty
                                     << empty;
    QTest::newRow("flag as a number") << QJsonArray{address("一号", "1", "0", "0"),
                                                    QJsonObject{{"ADDR", "二号"}, {"CANCELDEF", 1}}}
                                      << full.arg("一号") << empty;
    QJsonObject numbers = address("四号", "1", "0", "0");
    numbers.insert("ZIPCODE", 310002);
    numbers.insert("CITY", QJsonValue());
    QTest::newRow("number and null values")
        << QJsonArray{numbers} << QStringLiteral("浙江省上城区|四号||王强|0571-1|1380013") << empty;
    QTest::newRow("empty list") << QJsonArray() << empty << empty;
}

void TestShops::addressRouting()
{
    QFETCH(QJsonArray, list);
    QFETCH(QString, send);
    QFETCH(QString, back);
    ShopDetailInfo_CBS panel;
    auto* sendTable = child<QTableWidget>(&panel, "m_sendAddrTable");
    auto* backTable = child<QTableWidget>(&panel, "m_returnAddrTable");
    QCOMPARE(sendTable->item(3, 0)->text(), QStringLiteral("联系人"));
    // Another shop showed both addresses before.
    m_service->queueReply(kAddresses, addresses({address("旧", "1", "0", "1")}));
    m_service->queueReply(kAddresses, addresses(list));
    panel.setShopInfo("1", "甲");
    QTRY_COMPARE(valuesOf(backTable), QStringLiteral("浙江省杭州市上城区|旧|310002|王强|0571-1|1380013"));
    panel.setShopInfo("2", "乙");
    QTRY_VERIFY(transfersDone(&panel));
    QCOMPARE(valuesOf(sendTable), send);
    QCOMPARE(valuesOf(backTable), back);
    // The labels stay.
    QCOMPARE(sendTable->item(0, 0)->text(), QStringLiteral("地区"));
    QCOMPARE(backTable->item(5, 0)->text(), QStringLiteral("手机号"));
    if (!send.startsWith(QLatin1Char('|')))
        QCOMPARE(sendTable->item(1, 1)->toolTip(), sendTable->item(1, 1)->text());
}

void TestShops::panelErrorsAfterRefreshOrShopChange()
{
    ShopDetailInfo_CBS panel;
    auto* sendTable = child<QTableWidget>(&panel, "m_sendAddrTable");
    const QString shown = QStringLiteral("浙江省杭州市上城区|旧|310002|王强|0571-1|1380013");
    m_service->setReply(kAddresses, addresses({address("旧", "1", "0", "0")}));
    panel.setShopInfo("1", "甲");
    QTRY_COMPARE(valuesOf(sendTable), shown);

    // After "刷新" the fetch's follow-up error is told and the table stays.
    m_service->setReply(kSync, ScriptedReply::success(QJsonObject()));
    m_service->setReply(kAddresses, ScriptedReply::error("地址读取失败"));
    child<QPushButton>(&panel, "refreshBtn_page_1")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("地址读取失败"));
    // The shop's sub-accounts, asked beside its first addresses, may come
    // later than the fetch's: its addresses are looked at by name.
    QCOMPARE(m_service->count(kAddresses), 2);
    QCOMPARE(m_service->requests(kAddresses).last().field("shopId"), QStringLiteral("1"));
    QCOMPARE(valuesOf(sendTable), shown);

    // After a shop change the same error empties the values silently.
    panel.setShopInfo("2", "乙");
    QTRY_COMPARE(valuesOf(sendTable), QStringLiteral("|||||"));
    QTRY_VERIFY(transfersDone(&panel));
    QCOMPARE(m_boxes->count(), 1);

    // The fetch's own error is always told.
    m_service->setReply(kSync, ScriptedReply::error("店铺地址同步失败"));
    child<QPushButton>(&panel, "refreshBtn_page_1")->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(m_boxes->last().text, QStringLiteral("店铺地址同步失败"));
}

void TestShops::subAccountErrorsAfterRefreshOrShopChange()
{
    ShopDetailInfo_CBS panel;
    auto* table = child<QTableWidget>(&panel, "m_subUserTable");
    QCOMPARE(table->rowCount(), 6);
    QCOMPARE(headersOf(table), QStringLiteral("账户名|姓名|部门|职称|邮箱"));
    m_service->setReply(kSubUsers, subUsers({"甲:一", "甲:二"}));
    panel.setShopInfo("1", "甲");
    QTRY_COMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("甲:二"));
    QCOMPARE(table->item(1, 4)->text(), QStringLiteral("a@example.com"));

    m_service->setReply(kSubUsers, ScriptedReply::error("子账号读取失败"));
    child<QPushButton>(&panel, "refreshBtn_page_2")->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("子账号读取失败"));
    QCOMPARE(m_service->count(kSubUsers), 2);
    QCOMPARE(m_service->requests(kSubUsers).last().body, QStringLiteral("shopId=1&sellerNick=甲").toUtf8());
    QCOMPARE(table->rowCount(), 2);

    panel.setShopInfo("2", "乙");
    QTRY_COMPARE(table->rowCount(), 0);
    QCOMPARE(headersOf(table), QStringLiteral("账户名|姓名|部门|职称|邮箱"));
    QTRY_VERIFY(transfersDone(&panel));
    QCOMPARE(m_boxes->count(), 1);
}

void TestShops::lateAnswerForShopBeforeDropped_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("addresses") << kAddresses;
    QTest::newRow("sub-accounts") << kSubUsers;
}

void TestShops::lateAnswerForShopBeforeDropped()
{
    QFETCH(QString, action);
    ShopDetailInfo_CBS panel;
    auto* sendTable = child<QTableWidget>(&panel, "m_sendAddrTable");
    auto* subTable = child<QTableWidget>(&panel, "m_subUserTable");
    // The first shop's answer is held until the second's is shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    const auto held = [answer] { return *answer; };
    if (action == QLatin1String(kAddresses)) {
        m_service->queueReply(kAddresses, addresses({address("甲店地址", "1", "0", "0")}).heldUntil(held));
        m_service->queueReply(kAddresses, addresses({address("乙店地址", "1", "0", "0")}));
    } else {
        m_service->queueReply(kSubUsers, subUsers({"甲:一"}).heldUntil(held));
        m_service->queueReply(kSubUsers, subUsers({"乙:一", "乙:二"}));
    }
    const auto secondShown = [&] {
        if (action == QLatin1String(kAddresses))
            return sendTable->item(1, 1) && sendTable->item(1, 1)->text() == QStringLiteral("乙店地址");
        return subTable->rowCount() == 2 && subTable->item(0, 0)
               && subTable->item(0, 0)->text() == QStringLiteral("乙:一");
    };
    panel.setShopInfo("1", "甲");
    QTRY_COMPARE(m_service->count(action), 1);
    panel.setShopInfo("2", "乙");
    QTRY_COMPARE(m_service->count(action), 2);
    QTRY_VERIFY(secondShown());
    *answer = true;
    QTRY_VERIFY(transfersDone(&panel));
    QVERIFY(m_service->waitForQuiet());
    QVERIFY(secondShown());
}

void TestShops::refreshFetchesAgainAndWaits()
{
    ShopDetailInfo_CBS panel;
    auto* refresh = child<QPushButton>(&panel, "refreshBtn_page_1");
    m_service->setReply(kSync, ScriptedReply::success(QJsonObject()).delayed(200));
    m_service->setReply(kAddresses, addresses({address("新地址", "1", "0", "0")}));
    panel.setShopInfo("5", "戊");
    QTRY_VERIFY(transfersDone(&panel));
    refresh->click();
    QVERIFY(!refresh->isEnabled());
    refresh->click();
    QTRY_VERIFY(refresh->isEnabled());
    QTRY_COMPARE(m_service->count(kAddresses), 2);
    QCOMPARE(m_service->count(kSync), 1);
    QCOMPARE(m_service->requests(kSync).first().body, QByteArray("shopId=5"));
    QCOMPARE(m_service->requests(kAddresses).last().body, QByteArray("shopId=5"));

    // A fetch for the shop before is dropped when another is chosen: its
    // answer is held until the other shop is.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kSync, ScriptedReply::success(QJsonObject()).heldUntil([answer] { return *answer; }));
    refresh->click();
    QTRY_COMPARE(m_service->count(kSync), 2);
    panel.setShopInfo("6", "己");
    QVERIFY(refresh->isEnabled());
    *answer = true;
    QTRY_VERIFY(transfersDone(&panel));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kAddresses), 3);
    QCOMPARE(m_service->requests(kAddresses).last().body, QByteArray("shopId=6"));
}

void TestShops::refreshBeforeAnyShop()
{
    ShopDetailInfo_CBS panel;
    m_service->setReply(kSync, ScriptedReply::success(QJsonObject()));
    child<QPushButton>(&panel, "refreshBtn_page_1")->click();
    child<QPushButton>(&panel, "refreshBtn_page_2")->click();
    QTRY_COMPARE(m_service->count(kSubUsers), 1);
    QTRY_COMPARE(m_service->count(kAddresses), 1);
    QCOMPARE(m_service->requests(kSync).first().body, QByteArray("shopId="));
    QCOMPARE(m_service->requests(kSubUsers).first().body, QByteArray("shopId=&sellerNick="));
}

// ---------------------------------------------------------------- binding

void TestShops::authorResults_data()
{
    QTest::addColumn<QString>("shopText");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("pullBody");  // empty: no pull
    QTest::addColumn<QString>("message");
    const QString success = QStringLiteral(R"({"RESULT":"success","DATA":{"SHOPID":"3004","TYPE":"1"}})");
    QTest::newRow("success") << "新店" << success << QStringLiteral("shopId=3004&type=1&dataShopname=新店").toUtf8()
                             << "";
    QTest::newRow("success without shop text") << "" << success << QByteArray("shopId=3004&type=1&dataShopname=")
                                               << "";
    QTest::newRow("shop text with & and +")
        << "A&B+C" << success << QByteArray("shopId=3004&type=1&dataShopname=A%26B%2BC") << "";
    QTest::newRow("error") << "新店" << QStringLiteral(R"({"RESULT":"error","DATA":{"MSG":"授权被拒绝"}})")
                           << QByteArray() << "授权被拒绝";
    QTest::newRow("other result") << "新店" << QStringLiteral(R"({"RESULT":"fail"})") << QByteArray()
                                  << "店铺授权失败！";
    QTest::newRow("not JSON") << "新店" << "<html>" << QByteArray() << "店铺授权失败！";
    QTest::newRow("empty") << "" << "" << QByteArray() << "店铺授权失败！";
}

void TestShops::authorResults()
{
    QFETCH(QString, shopText);
    QFETCH(QString, result);
    QFETCH(QByteArray, pullBody);
    QFETCH(QString, message);
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_VERIFY(transfersDone(page));
    m_service->clearRequests();
    m_service->setReply(kPull, ScriptedReply::success(QJsonObject()));
    QSignalSpy finished(page, &ShopInfo_CBS::loadTradeInfoFinished);

    page->recvAuthorResult(1, shopText, result);
    // The cache and the page both ask for the shops again.
    QTRY_COMPARE(m_service->count(kList), 2);
    if (pullBody.isEmpty()) {
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, message);
        QTRY_VERIFY(transfersDone(page));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kPull), 0);
    } else {
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(m_service->requests(kPull).first().body, pullBody);
        QCOMPARE(m_service->requests(kPull).first().field("dataShopname"), shopText);
        QCOMPARE(m_boxes->count(), 0);
    }
}

void TestShops::authorInfo_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("lists");
    QTest::newRow("bound") << 0 << true << "" << 1;
    QTest::newRow("binding failed") << 0 << false << "添加绑定店铺失败！" << 0;
    QTest::newRow("authorised again") << 1 << true << "" << 0;
    QTest::newRow("authorising failed") << 1 << false << "" << 0;
}

void TestShops::authorInfo()
{
    QFETCH(int, type);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(int, lists);
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_VERIFY(transfersDone(page));
    m_service->clearRequests();
    page->recvAuthorInfo(type, ok);
    QVERIFY(m_service->waitForQuiet());
    QTRY_VERIFY(transfersDone(page));
    QCOMPARE(m_service->count(kList), lists);
    QCOMPARE(m_boxes->texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestShops::pullReplies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("success") << ScriptedReply::success(QJsonObject()) << QStringList() << 1;
    QTest::newRow("error") << ScriptedReply::error("交易同步出错") << QStringList{"交易同步出错"} << 0;
    // The client tells of an expired authorisation itself.
    QTest::newRow("expire") << ScriptedReply::json(QByteArray(R"({"RESULT":"expire","DATA":{"MSG":"授权过期"}})"))
                            << QStringList{"授权过期"} << 0;
    QTest::newRow("other result") << ScriptedReply::json(QByteArray(R"({"RESULT":"busy"})"))
                                  << QStringList{"同步交易失败！"} << 0;
}

void TestShops::pullReplies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QStringList, messages);
    QFETCH(int, refreshes);
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kPull, reply);
    QSignalSpy finished(page, &ShopInfo_CBS::loadTradeInfoFinished);
    page->recvAuthorResult(0, QStringLiteral("新店"), QStringLiteral(R"({"RESULT":"success","DATA":{"SHOPID":"9"}})"));
    QTRY_COMPARE(m_service->count(kPull), 1);
    QTRY_VERIFY(transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QTRY_COMPARE(m_boxes->texts(), messages);
    QTRY_COMPARE(finished.count(), refreshes);
}

// ---------------------------------------------------------------- unbinding

void TestShops::unbindOnEmptyTableDoesNothing()
{
    ShopInfo_CBS* page = makePage(QJsonArray());
    QTRY_VERIFY(transfersDone(page));
    child<QPushButton>(page, "unbindBtn")->click();
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(m_service->count(kUnbind), 0);
}

void TestShops::unbindCancelSendsNothing()
{
    ShopInfo_CBS* page = makePage(threeShops());
    m_boxes->answerNext(QStringLiteral("取消"));
    child<QPushButton>(page, "unbindBtn")->click();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("您确定要解除\"示例旗舰店\"店铺吗？"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kUnbind), 0);
    QVERIFY(child<QPushButton>(page, "unbindBtn")->isEnabled());
}

void TestShops::unbindSucceeds()
{
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_VERIFY(transfersDone(page));
    // The third shop is chosen for unbinding.
    qobject_cast<QRadioButton*>(tableOf(page)->cellWidget(2, 0))->setChecked(true);
    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "解绑成功"}}).delayed(150));
    m_service->clearRequests();
    QSignalSpy finished(page, &ShopInfo_CBS::loadTradeInfoFinished);
    // The refresh comes only after the success was shown and closed.
    QStringList boxesAtRefresh;
    connect(page, &ShopInfo_CBS::loadTradeInfoFinished, this, [&] { boxesAtRefresh = m_boxes->texts(); });
    m_boxes->answerNext(QStringLiteral("确定"));
    auto* unbind = child<QPushButton>(page, "unbindBtn");
    unbind->click();
    QVERIFY(!unbind->isEnabled());
    QVERIFY(m_boxes->waitForBoxes(2));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(boxesAtRefresh.size(), 2);
    QCOMPARE(boxesAtRefresh.last(), QStringLiteral("解绑店铺成功！"));
    QCOMPARE(m_service->requests(kUnbind).first().body, QByteArray("shopId=3003"));
    QVERIFY(unbind->isEnabled());
    QTRY_COMPARE(m_service->count(kList), 2);  // the cache's and the page's
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kForce), 0);
}

void TestShops::unbindFails_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("error") << ScriptedReply::error("x") << QStringList{"解绑店铺失败！"};
    QTest::newRow("not JSON") << ScriptedReply::raw("<html>", "text/html") << QStringList();
    QTest::newRow("transfer fails") << ScriptedReply::httpStatus(500) << QStringList{"*"};
}

void TestShops::unbindFails()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QStringList, messages);
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kUnbind, reply);
    QSignalSpy finished(page, &ShopInfo_CBS::loadTradeInfoFinished);
    m_boxes->answerNext(QStringLiteral("确定"));
    auto* unbind = child<QPushButton>(page, "unbindBtn");
    unbind->click();
    QTRY_COMPARE(m_service->count(kUnbind), 1);
    // Whatever the failure, the button comes back.
    QTRY_VERIFY(unbind->isEnabled());
    QTRY_VERIFY(transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QTRY_VERIFY2(m_boxes->count() == 1 + messages.size(), qPrintable(m_boxes->texts().join(QLatin1Char('|'))));
    if (!messages.isEmpty() && messages.first() != QLatin1String("*"))
        QCOMPARE(m_boxes->last().text, messages.first());
    QCOMPARE(finished.count(), 0);
}

void TestShops::refusalListsEveryLine()
{
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "解绑店铺失败"},
                                                                    {"WAITBUYERPAY", "0"},
                                                                    {"PAYNOMARK", "<b>5</b>"},
                                                                    {"PAYMENT", 3},
                                                                    {"MEW", "0"},
                                                                    {"EWS", "12"},
                                                                    {"NS", "0"}}));
    m_boxes->answerNext(QStringLiteral("确定"));
    m_boxes->answerNext(QStringLiteral("取消"));
    child<QPushButton>(page, "unbindBtn")->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    const QString text = m_boxes->last().text;
    QCOMPARE(testkit::plainOf(text),
             QStringLiteral("您在LumetaShopwarden中还有未处理交易，\n请全部处理完毕后再解除绑定！\n\n"
                            "未付款订单0个 去查看\n已付款未选快递订单<b>5</b>个 去查看\n货到付款未选快递订单个 去查看\n"
                            "已选快递未打印订单0个 去查看\n已打印未标记发货订单12个 去标记发货\n"
                            "虚拟交易未发货订单0个 去标记发货\n暂缓发货订单个 去查看\n"));
    for (const char* link : {"0x11F", "0x13F", "0x14F", "0x20F", "0x31F", "0x12F", "0x102"})
        QVERIFY2(text.contains(QStringLiteral("href='%1'").arg(QLatin1String(link))), link);
}

void TestShops::refusalCancelSendsNothing()
{
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "解绑店铺失败"}}));
    m_boxes->answerNext(QStringLiteral("确定"));
    m_boxes->answerNext(QStringLiteral("取消"));
    auto* unbind = child<QPushButton>(page, "unbindBtn");
    unbind->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    QTRY_VERIFY(unbind->isEnabled());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kForce), 0);
}

void TestShops::refusalLinkSwitchesPage()
{
    ShopInfo_CBS* page = makePage(threeShops());
    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "解绑店铺失败"}, {"WAITBUYERPAY", "2"}}));
    QSignalSpy pages(page, &ShopInfo_CBS::notifyChangePage);
    auto* unbind = child<QPushButton>(page, "unbindBtn");
    // The question is answered "确定", the refusal by its first link.
    m_boxes->setEnabled(false);
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (!buttonOf(modal, QStringLiteral("强制解绑"))) {
            if (QPushButton* ok = buttonOf(modal, QStringLiteral("确定")))
                ok->click();
            return;
        }
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("去查看"))) {
                emit label->linkActivated(QStringLiteral("0x11F"));
                return;
            }
    });
    answer.start();
    unbind->click();
    QTRY_COMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().toInt(), 0x11F);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(unbind->isEnabled());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kForce), 0);
}

void TestShops::forcedUnbindNamesTheRefusedShop()
{
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_VERIFY(transfersDone(page));
    // The refusal is held until the row has pressed again.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "解绑店铺失败"}})
                                     .heldUntil([answer] { return *answer; }));
    m_service->setReply(kForce, ScriptedReply::success(QJsonObject()));
    auto* unbind = child<QPushButton>(page, "unbindBtn");
    m_boxes->answerNext(QStringLiteral("确定"));
    unbind->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    // While the answer is out the button waits: choosing another shop and
    // pressing again asks nothing (a question would be answered within the
    // click) and sends nothing.
    QVERIFY(!unbind->isEnabled());
    qobject_cast<QRadioButton*>(tableOf(page)->cellWidget(1, 0))->setChecked(true);
    unbind->click();
    QCOMPARE(m_boxes->count(), 1);
    m_boxes->clear();
    m_boxes->answerNext(QStringLiteral("强制解绑"));
    m_boxes->answerNext(QStringLiteral("确定"));
    *answer = true;
    QTRY_COMPARE(m_service->count(kForce), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kUnbind), 1);
    QCOMPARE(m_service->requests(kForce).first().body, QByteArray("shopId=3001"));
}

void TestShops::forcedUnbindOutcome_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("success") << ScriptedReply::success(QJsonObject()) << "解绑店铺成功！" << 1;
    QTest::newRow("error") << ScriptedReply::error("不能解绑") << "解绑店铺失败！" << 0;
}

void TestShops::forcedUnbindOutcome()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    QFETCH(int, refreshes);
    ShopInfo_CBS* page = makePage(threeShops());
    QTRY_VERIFY(transfersDone(page));
    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "解绑店铺失败"}}));
    // The forced unbind's answer is held until the row has seen the button waiting.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    m_service->setReply(kForce, reply.heldUntil([answer] { return *answer; }));
    QSignalSpy finished(page, &ShopInfo_CBS::loadTradeInfoFinished);
    auto* unbind = child<QPushButton>(page, "unbindBtn");
    m_boxes->answerNext(QStringLiteral("确定"));
    m_boxes->answerNext(QStringLiteral("强制解绑"));
    m_boxes->answerNext(QStringLiteral("确定"));
    m_service->clearRequests();
    unbind->click();
    QTRY_COMPARE(m_service->count(kForce), 1);
    // The forced unbind is a change too: the button waits for its answer.
    QVERIFY(!unbind->isEnabled());
    *answer = true;
    QVERIFY(m_boxes->waitForBoxes(3));
    QTRY_COMPARE(m_boxes->last().text, message);
    QTRY_COMPARE(finished.count(), refreshes);
    QVERIFY(unbind->isEnabled());
    QTRY_COMPARE(m_service->count(kList), 2 * refreshes);
}

// ---------------------------------------------------------------- screenshots

void TestShops::screenshots()
{
    m_service->setReply(kAddresses, addresses({address("解放路88号示例大厦3楼", "1", "0", "0"),
                                               address("江南大道1008号售后部", "0", "0", "1")}));
    m_service->setReply(kSubUsers, subUsers({"示例商贸:小王", "示例商贸:小李"}));
    ShopInfo_CBS* page = makePage(threeShops());
    page->resize(1200, 620);
    QTRY_VERIFY(transfersDone(page));
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* panel = child<ZORVA::gui::FloatingWidgetBase>(page, "m_floatWidget");
    panel->findChild<QPushButton*>()->click();
    QVERIFY(panelOf(page)->isVisible());
    QCoreApplication::processEvents();
    QVERIFY(QFileInfo(TestKit::saveScreenshot(page, "shops_page_panel")).size() > 0);

    // The refusal box, caught while it is shown.
    m_service->setReply(kUnbind, ScriptedReply::json(standinReply(kUnbind)));
    m_boxes->setEnabled(false);
    QString shot;
    QTimer catcher;
    catcher.setInterval(10);
    connect(&catcher, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        const auto buttons = modal->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            if (button->text() == QStringLiteral("确定")) {
                button->click();
                return;
            }
            if (button->text() == QStringLiteral("取消") && modal->findChildren<QPushButton*>().size() > 2) {
                if (shot.isEmpty()) {
                    shot = TestKit::saveScreenshot(modal, "shops_refusal");
                    button->click();
                }
                return;
            }
        }
    });
    catcher.start();
    child<QPushButton>(page, "unbindBtn")->click();
    QTRY_VERIFY(!shot.isEmpty());
    QVERIFY(QFileInfo(shot).size() > 0);
}

void TestShops::manyShopsGetButtonsInSight()
{
    QJsonArray shops;
    for (int i = 0; i < 300; ++i)
        shops.append(shop(QString::number(5000 + i), QStringLiteral("店%1").arg(i), "", QStringLiteral("昵%1").arg(i)));
    ShopInfo_CBS* page = makePage(shops);
    CTableWidget* table = tableOf(page);
    QCOMPARE(table->rowCount(), 300);
    QCOMPARE(table->item(299, 2)->text(), QStringLiteral("店299"));
    QVERIFY(table->cellWidget(0, 0));
    QVERIFY(!table->cellWidget(299, 0));

    // Scrolled to the end, the last rows get theirs.
    table->scrollToBottom();
    QTRY_VERIFY(table->cellWidget(299, 6));
    auto* last = qobject_cast<QRadioButton*>(table->cellWidget(299, 0));
    QVERIFY(last && !last->isChecked());
    QCOMPARE(last->accessibleName(), QStringLiteral("5299+昵299"));
    last->setChecked(true);
    QVERIFY(!qobject_cast<QRadioButton*>(table->cellWidget(0, 0))->isChecked());

    m_service->setReply(kUnbind, ScriptedReply::success(QJsonObject{{"MSG", "ok"}}));
    m_boxes->answerNext(QStringLiteral("确定"));
    child<QPushButton>(page, "unbindBtn")->click();
    QCOMPARE(m_boxes->last().text, QStringLiteral("您确定要解除\"店299\"店铺吗？"));
    QTRY_COMPARE(m_service->count(kUnbind), 1);
    QCOMPARE(m_service->requests(kUnbind).first().body, QByteArray("shopId=5299"));
    // The list asked again (the cache's and the page's) and refilled first.
    QTRY_COMPARE(m_service->count(kList), 3);
    QTRY_VERIFY(transfersDone(page));

    // A press on a row far down shows its shop, buttons or not.
    emit table->cellPressed(150, 2);
    QTRY_COMPARE(m_service->requests(kAddresses).last().body, QByteArray("shopId=5150"));
}

void TestShops::pageTableRowsWireThePages()
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && (text.contains(QLatin1String("connect")) || text.contains(QLatin1String("wirePage"))))
            warnings << text;
    });
    FakeWindow window;
    QMap<QString, QWidget*> pages;
    for (const ZORVA::gui::PageEntry& entry : ZORVA::gui::pageTable()) {
        const QString code = QString::fromLatin1(entry.code ? entry.code : "");
        if (code != QLatin1String("902") && code != QLatin1String("903"))
            continue;
        QWidget* page = ZORVA::gui::createPage(entry, ZORVA::gui::PageContext());
        m_pages << page;
        ZORVA::gui::wireEntryPage(&window, page, entry);
        pages.insert(code, page);
    }
    qInstallMessageHandler(previous);
    QCOMPARE(warnings, QStringList());
    QVERIFY(qobject_cast<ShopInfo_CBS*>(pages.value("903")));
    QCOMPARE(pages.value("902")->metaObject()->className(), "ZORVA::companyinfo_ui::companyinfo");

    m_service->setReply(kList, shopList(threeShops()));
    m_service->setReply("getCompInfoBasCompInfoAction", ScriptedReply::success(QJsonObject()));
    emit window.notifyInitPage();
    emit window.notifyRefreshPage();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_COMPARE(m_service->count("getCompInfoBasCompInfoAction"), 2);

    auto* shops = qobject_cast<ShopInfo_CBS*>(pages.value("903"));
    emit shops->loadTradeInfoFinished();
    emit shops->notifyChangePage(0x11F);
    QCOMPARE(window.refreshes, 1);
    QCOMPARE(window.pages, QList<int>{0x11F});
}

QTEST_MAIN(TestShops)
#include "tst_shops.moc"
