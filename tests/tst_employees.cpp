// The employees page with its information panel and the employee dialog:
// the list and its first row's details, the administrator's guards, photos,
// replies that answer an earlier click, the dialog's checks, roles, photo
// upload and the bodies it saves.
#include "HttpBase/formbody.h"
#include "HttpBase/networkcookie.h"
#include "standinlogin.h"
#include "HttpBase/securepost.h"
#include "baseSet/qemploymanage.h"
#include "baseSet/qemploymanageInfo.h"
#include "baseSet/qemploymanageadd.h"
#include "control_base/ctablewidget.h"

#include "fakeservice.h"
#include "finders.h"
#include "hostilepictures.h"
#include "picturegate.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using TestKit::RecordedRequest;
using TestKit::ScriptedReply;
using ZORVA::EmployManage_ui::EmployManageInfo;
using ZORVA::EmployManage_ui::QEmployManage;
using ZORVA::EmployManage_ui::qemploymanageadd;
using ZORVA::gui::CTableWidget;
using testkit::transfersDone;

namespace {
const char kList[] = "findBasUser";
const char kRights[] = "findUseMeunBasUser";
const char kAllMenus[] = "findAllMenuBasUser";
const char kDelete[] = "updateStateUserInfoBasUser";
const char kRoles[] = "findAllBasRole";
const char kSave[] = "saveUserInfoBasUser";
const char kUpload[] = "FileUpload";
const char kAdministrator[] = "系统管理员";

// An employee as the list carries him; an empty role makes the administrator.
QJsonObject employee(const QString& id, const QString& name, const QString& role, const QString& roleId = QString(),
                     const QString& photo = QString())
{
    return QJsonObject{{"USER_ID", id},          {"STATE", "0"},
                       {"IMG_URL", photo},       {"AUTH_FLAG", "1"},
                       {"ACC_PASSWORD", "5f4dcc3b5aa765d61d8327deb882cf99"},
                       {"USER_NAME", name},      {"ROLE_NAME", role},
                       {"CREATED_TIME", "2024-05-0" + id.right(1) + " 09:30:00"},
                       {"ACC_PHONE", "1391234000" + id.right(1)},
                       {"DEPARTMENT", "仓储部"}, {"ROLE_ID", roleId}};
}

ScriptedReply listOf(const QJsonArray& entries, const QJsonValue& count = QJsonValue())
{
    return ScriptedReply::success(QJsonObject{
        {"TOTALCOUNT", count.isUndefined() || count.isNull() ? QJsonValue(QString::number(entries.size())) : count},
        {"ORDERLIST", entries}});
}

// A menu list of "id/parent/name" texts.
ScriptedReply menus(const QStringList& entries)
{
    QJsonArray list;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('/'));
        list.append(QJsonObject{{"MENUID", parts.at(0)}, {"PARENTID", parts.at(1)}, {"MENUNAME", parts.at(2)}});
    }
    return ScriptedReply::success(QJsonObject{{"ORDERLIST", list}});
}

QJsonObject role(const QString& id, const QString& name)
{
    return QJsonObject{{"ROLE_ID", id}, {"ROLE_NAME", name}, {"CREATE_USERNAME", "张伟"},
                       {"CREATED_TIME", "2024-03-02 10:15:00"}};
}

ScriptedReply rolesOf(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(role(QString::number(31 + i), QStringLiteral("角色%1").arg(i)));
    return listOf(list);
}

QByteArray pngOf(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

template <typename T>
T* child(QObject* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// The tree's texts, depth first, children indented by two blanks.
QStringList treeTexts(const QTreeWidget* tree)
{
    QStringList out;
    std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* item, int depth) {
        out << QString(depth * 2, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// The parent of the next message box shown.
class BoxParentSpy : public QObject
{
public:
    BoxParentSpy() { qApp->installEventFilter(this); }
    ~BoxParentSpy() override { qApp->removeEventFilter(this); }
    QPointer<QWidget> parent;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->inherits("ZORVA::gui::CMessageBox"))
            parent = static_cast<QWidget*>(watched)->parentWidget();
        return false;
    }
};

QString rowText(const QTableWidget* table, int row)
{
    QStringList cells;
    for (int column = 1; column < table->columnCount(); ++column)
        cells << (table->item(row, column) ? table->item(row, column)->text() : QStringLiteral("-"));
    return cells.join(QLatin1Char('|'));
}

QPixmap pictureOf(const QLabel* label)
{
    return label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
}

QPixmap photoOf(QTableWidget* info)
{
    return pictureOf(qobject_cast<QLabel*>(info->cellWidget(0, 1)));
}
} // namespace

class TestEmployees : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // list, first row and panel
    void listToRowsAndFirstClick_data();
    void listToRowsAndFirstClick();
    void passwordIsNeitherReadNorKept();
    void listsThatFillNoRows_data();
    void listsThatFillNoRows();
    void filtersStayOneValueEach();
    void resetEmptiesTheFilters();
    void rightsEntryWithoutBuiltParent();
    void panelFoldsAndKeepsItsHeight();

    // photos
    void photo_data();
    void photo();
    void photoTimesOut();
    void photoOnlyFromTheBase();
    void photoBytesCapped();
    void lastClickWins_data();
    void lastClickWins();
    void photoDecodedOffTheGuiThread_data();
    void photoDecodedOffTheGuiThread();

    // change and delete
    void tickTable_data();
    void tickTable();
    void singleEmployeeReply_data();
    void singleEmployeeReply();
    void deleteWaitsAndRelists_data();
    void deleteWaitsAndRelists();

    // the dialog
    void checkOrder_data();
    void checkOrder();
    void fieldLimits();
    void roleGrid();
    void roleGridBoundedByTheList_data();
    void roleGridBoundedByTheList();
    void lateFillKeepsTheUsersInput();
    void rolesTickedFromTheEmployee_data();
    void rolesTickedFromTheEmployee();
    void saveBodies_data();
    void saveBodies();
    void pictureSizeLimit_data();
    void pictureSizeLimit();
    void pickedPictureJudgedByTheDecoder_data();
    void pickedPictureJudgedByTheDecoder();
    void pickedPictureDecodedOffTheGuiThread_data();
    void pickedPictureDecodedOffTheGuiThread();
    void uploadRefused_data();
    void uploadRefused();
    void saveWaitsForItsAnswer_data();
    void saveWaitsForItsAnswer();
    void changeDialogPhoto_data();
    void changeDialogPhoto();
    void readFileAsByteList_data();
    void readFileAsByteList();

    void screenshots();

private:
    QEmployManage* shownPage(const QJsonArray& entries);
    qemploymanageadd* openDialog(int roles = 3, const QStringList& employeeInfo = {});
    QString writePicture(const QString& name, int bytes);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    QList<QPointer<QWidget>> m_widgets;
};

void TestEmployees::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply(kList, listOf({}));
    m_service->setReply(kRights, menus({"1/0/审单", "100/1/待处理交易"}));
    m_service->setReply(kAllMenus, menus({"1/0/审单", "100/1/待处理交易", "9/0/基础", "901/9/员工管理"}));
    m_service->setReply(kDelete, ScriptedReply::success(QJsonObject{{"MSG", "删除成功"}}));
    m_service->setReply(kRoles, rolesOf(3));
    m_service->setReply(kSave, ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}));
    m_service->setReply(kUpload, ScriptedReply::success(QJsonObject{
                                     {"SUCCESS", "true"}, {"IMAGENAME", "1_a.png"}, {"IMAGEPATH", "upload\\1_a.png"}}));
}

void TestEmployees::cleanup()
{
    ZORVA::Client::setTransferTimeout(30000);
    qemploymanageadd::setPictureChooserForTesting(nullptr);
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
    delete m_boxes;
    delete m_env;
    delete m_service;
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
}

// A shown page with the employees listed and row 0's rights asked for.
QEmployManage* TestEmployees::shownPage(const QJsonArray& entries)
{
    m_service->setReply(kList, listOf(entries));
    auto* page = new QEmployManage;
    m_widgets << page;
    page->resize(1100, 700);
    page->show();
    if (!QTest::qWaitForWindowExposed(page))
        qWarning("page not exposed");
    if (!TestKit::waitFor([&] { return m_service->count(kList) >= 1; }, TestKit::kConditionWaitMs))
        qWarning("no list query");
    auto* table = child<CTableWidget>(page, "m_table");
    if (!entries.isEmpty()
        && !TestKit::waitFor(
            [&] { return table->item(0, 1) && m_service->count(kRights) + m_service->count(kAllMenus) >= 1; },
            TestKit::kConditionWaitMs))
        qWarning("list not shown");
    return page;
}

// ---------------------------------------------------------------- list, first row and panel

void TestEmployees::listToRowsAndFirstClick_data()
{
    QTest::addColumn<QJsonArray>("entries");
    QTest::addColumn<QString>("rightsAction");
    QTest::addColumn<QByteArray>("rightsBody");
    QTest::addColumn<QStringList>("tree");
    QTest::newRow("an employee first: his rights")
        << QJsonArray{employee("1002", "李娜", "打单员", "31"), employee("1001", "张伟", "")} << kRights
        << QByteArray("userId=1002") << QStringList{"审单", "  待处理交易"};
    QTest::newRow("the administrator first: every menu")
        << QJsonArray{employee("1001", "张伟", ""), employee("1002", "李娜", "打单员", "31")} << kAllMenus
        << QByteArray() << QStringList{"审单", "  待处理交易", "基础", "  员工管理"};
}

void TestEmployees::listToRowsAndFirstClick()
{
    QFETCH(QJsonArray, entries);
    QFETCH(QString, rightsAction);
    QFETCH(QByteArray, rightsBody);
    QFETCH(QStringList, tree);
    QEmployManage* page = shownPage(entries);
    QCOMPARE(m_service->requests(kList).first().body, QByteArray("userName=&department=&userPhone="));
    auto* table = child<CTableWidget>(page, "m_table");
    QCOMPARE(table->rowCount(), 2);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"", "员工姓名", "员工角色", "归属部门", "创建时间"}));
    QStringList rows;
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(table->item(row, 0)->checkState(), Qt::Unchecked);
        rows << rowText(table, row);
    }
    const QString li = QStringLiteral("李娜|打单员|仓储部|2024-05-02 09:30:00");
    const QString zhang = QStringLiteral("张伟|系统管理员|仓储部|2024-05-01 09:30:00");
    QCOMPARE(rows, rightsAction == QLatin1String(kRights) ? (QStringList{li, zhang}) : (QStringList{zhang, li}));

    // Row 0 is chosen and shown: its details at once, its rights as asked.
    QCOMPARE(table->currentRow(), 0);
    QTRY_COMPARE(m_service->count(rightsAction), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(rightsAction == QLatin1String(kRights) ? kAllMenus : kRights), 0);
    QCOMPARE(m_service->requests(rightsAction).first().body, rightsBody);
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    QTRY_COMPARE(treeTexts(panel->m_tree), tree);
    QVERIFY(panel->m_tree->topLevelItem(0)->isExpanded());
    QVERIFY(!panel->m_tree->topLevelItem(0)->child(0)->isExpanded());
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    QStringList details;
    for (int row = 0; row < 5; ++row)
        details << info->item(row, 0)->text() + QLatin1Char('=') + (info->item(row, 1) ? info->item(row, 1)->text() : QString());
    const QString first = table->item(0, 1)->text();
    QCOMPARE(details, (QStringList{"头像=", "员工姓名=" + first,
                                   "手机号=" + entries.first().toObject().value("ACC_PHONE").toString(), "归属部门=仓储部",
                                   "员工角色=" + table->item(0, 2)->text()}));

    // Another row, clicked.
    table->cellClicked(1, 2);
    QTRY_COMPARE(info->item(1, 1)->text(), table->item(1, 1)->text());
    QTRY_COMPARE(m_service->count(kRights) + m_service->count(kAllMenus), 2);
}

void TestEmployees::passwordIsNeitherReadNorKept()
{
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31", "http://127.0.0.1:1/a.png")});
    QCOMPARE(page->employees().size(), 1);
    const QStringList record = page->employees().first();
    QCOMPARE(record.size(), int(QEmployManage::RecordSize));
    QCOMPARE(record.at(QEmployManage::AccPassword), QString());
    QCOMPARE(record.at(QEmployManage::UserId), QStringLiteral("1002"));
    QCOMPARE(record.at(QEmployManage::ImgUrl), QStringLiteral("http://127.0.0.1:1/a.png"));
    QCOMPARE(record.at(QEmployManage::RoleId), QStringLiteral("31"));
}

void TestEmployees::listsThatFillNoRows_data()
{
    QTest::addColumn<ScriptedReply>("second");
    QTest::addColumn<QStringList>("rows");
    const QString blank = QStringLiteral("-|-|-|-");
    QTest::newRow("nobody found") << listOf({}) << QStringList{blank, blank};
    QTest::newRow("a numeric count") << listOf({employee("1003", "王强", "发货员", "32")}, 1) << QStringList{blank, blank};
    QTest::newRow("an error") << ScriptedReply::error("查询失败") << QStringList{blank, blank};
    // The count is bounded by the list received.
    QTest::newRow("a count beyond the list")
        << listOf({employee("1003", "王强", "发货员", "32")}, "3") << QStringList{"王强|发货员|仓储部|2024-05-03 09:30:00"};
    QTest::newRow("a count of 200000")
        << listOf({employee("1003", "王强", "发货员", "32")}, "200000")
        << QStringList{"王强|发货员|仓储部|2024-05-03 09:30:00"};
    QTest::newRow("a garbage count")
        << listOf({employee("1003", "王强", "发货员", "32")}, "2147483647")
        << QStringList{"王强|发货员|仓储部|2024-05-03 09:30:00"};
}

// Blank rows stay after a list that fills none; the panel keeps its employee.
void TestEmployees::listsThatFillNoRows()
{
    QFETCH(ScriptedReply, second);
    QFETCH(QStringList, rows);
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31"), employee("1004", "赵敏", "客服主管", "33")});
    auto* table = child<CTableWidget>(page, "m_table");
    auto* info = child<QTableWidget>(page, "m_infoTable");
    QTRY_COMPARE(m_service->count(kRights), 1);
    m_service->setReply(kList, second);
    child<QPushButton>(page, "qureyBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QTRY_VERIFY(testkit::transfersDone(page));
    if (rows.first() != QLatin1String("-|-|-|-"))
        QTRY_COMPARE(rowText(table, 0), rows.first());
    QStringList shown;
    for (int row = 0; row < table->rowCount(); ++row)
        shown << rowText(table, row);
    QCOMPARE(shown, rows);
    if (rows.first() == QLatin1String("-|-|-|-")) {
        QVERIFY(!table->item(0, 0));
        QCOMPARE(info->item(1, 1)->text(), QStringLiteral("李娜"));
        // Blank rows count as nothing ticked.
        child<QPushButton>(page, "deleteBtn")->click();
        QTRY_COMPARE(m_boxes->last().text, QStringLiteral("请选择要删除的数据！"));
        QCOMPARE(m_service->count(kRights), 1);
    } else {
        QCOMPARE(info->item(1, 1)->text(), QStringLiteral("王强"));
    }
}

void TestEmployees::filtersStayOneValueEach()
{
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31")});
    child<QLineEdit>(page, "m_nameEdit")->setText(QStringLiteral("Bob&userId=123"));
    child<QLineEdit>(page, "m_departmentEdit")->setText(QStringLiteral("仓储 50%"));
    child<QLineEdit>(page, "m_phoneEdit")->setText(QStringLiteral("139+1"));
    child<QPushButton>(page, "qureyBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    const RecordedRequest request = m_service->requests(kList).last();
    QCOMPARE(request.keys(), (QStringList{"userName", "department", "userPhone"}));
    QCOMPARE(request.field("userName"), QStringLiteral("Bob&userId=123"));
    QCOMPARE(request.field("department"), QStringLiteral("仓储 50%"));
    QCOMPARE(request.field("userPhone"), QStringLiteral("139+1"));
    QCOMPARE(request.field("userId"), QString());
}

void TestEmployees::resetEmptiesTheFilters()
{
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31")});
    for (const char* name : {"m_nameEdit", "m_departmentEdit", "m_phoneEdit"})
        child<QLineEdit>(page, name)->setText(QStringLiteral("x"));
    child<QPushButton>(page, "qureyBtn2")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    QCOMPARE(m_service->requests(kList).last().body, QByteArray("userName=&department=&userPhone="));
    for (const char* name : {"m_nameEdit", "m_departmentEdit", "m_phoneEdit"})
        QCOMPARE(child<QLineEdit>(page, name)->text(), QString());
}

// A rights entry whose parent comes later, or never, is left out with all
// that hangs below it; a repeated id takes over for the entries after it.
void TestEmployees::rightsEntryWithoutBuiltParent()
{
    m_service->setReply(kRights, menus({"1/0/审单", "100/1/待处理交易", "300/3/扫描验货", "3/0/发货", "301/300/验货明细",
                                        "200/2/打印快递单", "2/0/打印", "9/0/基础", "9/0/基础二", "900/9/角色管理"}));
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31")});
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    QTRY_COMPARE(treeTexts(panel->m_tree),
                 (QStringList{"审单", "  待处理交易", "发货", "打印", "基础", "基础二", "  角色管理"}));
}

void TestEmployees::panelFoldsAndKeepsItsHeight()
{
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31")});
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    auto* button = child<QPushButton>(panel, "m_detailBtn");
    QCOMPARE(panel->size(), QSize(30, 90));
    QCOMPARE(panel->pos(), QPoint(page->width() - 35, 267));
    QSignalSpy changes(panel, &EmployManageInfo::notifyWinSizeChange);
    button->click();
    QCOMPARE(changes.count(), 1);
    QVERIFY(panel->m_isExpanded);
    QCOMPARE(panel->size(), QSize(560, 570));
    QCOMPARE(button->pos(), QPoint(10, 200));
    QCOMPARE(panel->pos(), QPoint(page->width() - 565, 67));
    QVERIFY(child<QTabWidget>(panel, "m_tabWidget")->isVisible());

    // A page resized while the panel is open leaves it whole.
    page->resize(1200, 720);
    QTRY_COMPARE(panel->pos(), QPoint(1200 - 565, 67));
    QCOMPARE(panel->size(), QSize(560, 570));

    button->click();
    QCOMPARE(changes.count(), 2);
    QCOMPARE(panel->size(), QSize(30, 81));
    QCOMPARE(button->pos(), QPoint(10, 0));
    QCOMPARE(child<QLabel>(panel, "m_background")->width(), 0);
    page->resize(1100, 700);
    QTRY_COMPARE(panel->height(), 90);
}

// ---------------------------------------------------------------- photos

void TestEmployees::photo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<ScriptedReply>("served");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("fetched");
    const ScriptedReply png = ScriptedReply::raw(pngOf(QSize(40, 30), Qt::red), "image/png");
    QTest::newRow("a PNG") << "<base>/pics/a.png" << png << QSize(40, 30) << true;
    QTest::newRow("not a picture") << "<base>/pics/a.png" << ScriptedReply::raw("<html>", "text/html") << QSize()
                                   << true;
    QTest::newRow("an error status") << "<base>/pics/a.png" << ScriptedReply::httpStatus(404) << QSize() << true;
    QTest::newRow("unreachable") << "http://127.0.0.1:1/a.png" << png << QSize() << false;
    QTest::newRow("a file address") << "<file>" << png << QSize() << false;
    QTest::newRow("a file path") << "<path>" << png << QSize() << false;
    QTest::newRow("another scheme") << "ftp://127.0.0.1/a.png" << png << QSize() << false;
    QTest::newRow("none") << "" << png << QSize() << false;
}

void TestEmployees::photo()
{
    QFETCH(QString, address);
    QFETCH(ScriptedReply, served);
    QFETCH(QSize, shown);
    QFETCH(bool, fetched);
    m_service->setReply("/pics/a.png", served);
    m_env->writeFile(QStringLiteral("local.png"), pngOf(QSize(40, 30), Qt::red));
    address.replace(QStringLiteral("<base>"), m_service->baseUrl());
    address.replace(QStringLiteral("<file>"), QUrl::fromLocalFile(m_env->path("local.png")).toString());
    address.replace(QStringLiteral("<path>"), m_env->path("local.png"));
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31", address)});
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    // Settled: no photo transfer left.
    QTRY_VERIFY(transfersDone(panel));
    if (shown.isValid())
        QTRY_COMPARE(photoOf(info).size(), shown);
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QCOMPARE(photoOf(info).isNull(), !shown.isValid());
    if (shown.isValid())
        QCOMPARE(photoOf(info).size(), shown);
    auto* label = qobject_cast<QLabel*>(info->cellWidget(0, 1));
    QVERIFY(label);
    QCOMPARE(label->size(), QSize(100, 100));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count("/pics/a.png"), fetched ? 1 : 0);
    if (fetched) {
        // Its own transfer: none of the login's cookies, no form headers.
        const RecordedRequest request = m_service->requests("/pics/a.png").first();
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(request.cookies.isEmpty());
    }
    // The texts show whatever became of the photo.
    QCOMPARE(info->item(1, 1)->text(), QStringLiteral("李娜"));
}

void TestEmployees::photoTimesOut()
{
    m_service->setReply("/pics/slow.png", ScriptedReply::timedOut());
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31", m_service->baseUrl() + "/pics/slow.png")});
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    QTRY_COMPARE(m_service->count("/pics/slow.png"), 1);
    // The transfer ends by its time-out, long before the page would give up.
    QTRY_VERIFY(transfersDone(panel));
    QVERIFY(photoOf(child<QTableWidget>(panel, "m_infoTable")).isNull());
    // The page stays usable.
    child<CTableWidget>(page, "m_table")->cellClicked(0, 1);
    QTRY_COMPARE(m_service->count(kRights), 2);
}

// A photo is fetched only from the web service's own base: another port of
// the same machine is another server.
void TestEmployees::photoOnlyFromTheBase()
{
    TestKit::FakeService other;
    other.setReply("/pics/a.png", ScriptedReply::raw(pngOf(QSize(40, 30), Qt::red), "image/png"));
    m_service->setReply("/pics/b.png", ScriptedReply::raw(pngOf(QSize(20, 20), Qt::green), "image/png"));
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31", other.baseUrl() + "/pics/a.png"),
                                     employee("1003", "王强", "发货员", "32", m_service->baseUrl() + "/pics/b.png")});
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    QTRY_VERIFY(transfersDone(panel));
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QVERIFY(other.waitForQuiet());
    QCOMPARE(other.count(), 0);
    QVERIFY(photoOf(info).isNull());

    // The base's own photo still comes.
    child<CTableWidget>(page, "m_table")->cellClicked(1, 1);
    QTRY_COMPARE(photoOf(info).size(), QSize(20, 20));
    QVERIFY(other.waitForQuiet());
    QCOMPARE(other.count(), 0);
}

// A photo brings no more bytes than a template's picture may.
void TestEmployees::photoBytesCapped()
{
    QByteArray big = pngOf(QSize(40, 30), Qt::red);
    big += QByteArray(10 * 1024 * 1024 + 1 - big.size(), '\0');  // readers stop at the end of the picture
    m_service->setReply("/pics/big.png", ScriptedReply::raw(big, "image/png"));
    m_service->setReply("/pics/a.png", ScriptedReply::raw(pngOf(QSize(40, 30), Qt::red), "image/png"));
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31", m_service->baseUrl() + "/pics/big.png"),
                                     employee("1003", "王强", "发货员", "32", m_service->baseUrl() + "/pics/a.png")});
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    QTRY_COMPARE(m_service->count("/pics/big.png"), 1);
    QTRY_VERIFY(transfersDone(panel));
    QVERIFY(photoOf(info).isNull());

    // Within the cap the same picture shows.
    child<CTableWidget>(page, "m_table")->cellClicked(1, 1);
    QTRY_COMPARE(photoOf(info).size(), QSize(40, 30));
}

// A photo or rights answer to an earlier click is dropped; a click asks for
// its rights at once, without waiting for its photo.
void TestEmployees::lastClickWins_data()
{
    QTest::addColumn<bool>("administratorFirst");
    QTest::newRow("two employees") << false;
    QTest::newRow("the administrator, then an employee") << true;
}

void TestEmployees::lastClickWins()
{
    QFETCH(bool, administratorFirst);
    // A's photo and rights are held until B's are shown.
    const auto answer = std::make_shared<bool>(false);
    const auto answerAnyway = qScopeGuard([answer] { *answer = true; });
    const auto held = [answer] { return *answer; };
    m_service->setReply("/pics/a.png", ScriptedReply::raw(pngOf(QSize(40, 30), Qt::red), "image/png").heldUntil(held));
    m_service->setReply("/pics/b.png", ScriptedReply::raw(pngOf(QSize(20, 20), Qt::green), "image/png"));
    m_service->queueReply(administratorFirst ? kAllMenus : kRights, menus({"1/0/审单", "100/1/A的权限"}).heldUntil(held));
    m_service->setReply(kRights, menus({"2/0/打印", "200/2/B的权限"}));
    const QJsonArray entries{administratorFirst ? employee("1001", "张伟", "", "", m_service->baseUrl() + "/pics/a.png")
                                                : employee("1002", "李娜", "打单员", "31", m_service->baseUrl() + "/pics/a.png"),
                             employee("1003", "王强", "发货员", "32", m_service->baseUrl() + "/pics/b.png")};
    m_service->setReply(kList, listOf(entries));
    auto* page = new QEmployManage;
    m_widgets << page;
    page->resize(1100, 700);
    page->show();
    // A's rights are asked while A's photo is still on its way.
    QTRY_COMPARE(m_service->count(administratorFirst ? kAllMenus : kRights), 1);
    if (!administratorFirst)
        QCOMPARE(m_service->requests(kRights).first().body, QByteArray("userId=1002"));
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    QVERIFY(photoOf(info).isNull());

    auto* table = child<CTableWidget>(page, "m_table");
    table->cellClicked(1, 1);
    QTRY_COMPARE(photoOf(info).size(), QSize(20, 20));
    QTRY_COMPARE(treeTexts(panel->m_tree), (QStringList{"打印", "  B的权限"}));
    *answer = true;
    // A's answers come after B's, and change nothing.
    QTRY_VERIFY(testkit::transfersDone(page));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(photoOf(info).size(), QSize(20, 20));
    QCOMPARE(treeTexts(panel->m_tree), (QStringList{"打印", "  B的权限"}));
    QCOMPARE(info->item(1, 1)->text(), QStringLiteral("王强"));
}

void TestEmployees::photoDecodedOffTheGuiThread_data()
{
    QTest::addColumn<bool>("another");
    QTest::newRow("the photo reaches the panel") << false;
    QTest::newRow("another employee clicked while it is decoded") << true;
}

// A downloaded photo is decoded on the picture threads; one decoded for an
// earlier click is dropped when it comes.
void TestEmployees::photoDecodedOffTheGuiThread()
{
    QFETCH(bool, another);
    m_service->setReply("/pics/a.png", ScriptedReply::raw(pngOf(QSize(40, 30), Qt::red), "image/png"));
    m_service->setReply("/pics/b.png", ScriptedReply::raw(pngOf(QSize(20, 20), Qt::green), "image/png"));
    m_service->setReply(kList, listOf({employee("1002", "李娜", "打单员", "31", m_service->baseUrl() + "/pics/a.png"),
                                       employee("1003", "王强", "发货员", "32", m_service->baseUrl() + "/pics/b.png")}));
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    // Only the first photo's decode is held.
    TestKit::PictureGate gate(1);
    auto* page = new QEmployManage;
    m_widgets << page;
    page->resize(1100, 700);
    page->show();
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    QTRY_COMPARE(gate.entered(), 1);
    QVERIFY(photoOf(info).isNull());
    if (another) {
        child<CTableWidget>(page, "m_table")->cellClicked(1, 1);
        QTRY_COMPARE(photoOf(info).size(), QSize(20, 20));
    }
    gate.release();
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QTRY_VERIFY(!photoOf(info).isNull());
    QCoreApplication::processEvents();
    QCOMPARE(photoOf(info).size(), another ? QSize(20, 20) : QSize(40, 30));
    QCOMPARE(info->item(1, 1)->text(), another ? QStringLiteral("王强") : QStringLiteral("李娜"));
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
}

// ---------------------------------------------------------------- change and delete

void TestEmployees::tickTable_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("body");
    // Rows: 0 李娜 (1002), 1 the administrator (1001), 2 王强 (1003).
    QTest::newRow("change, none") << "setExpBtn" << QList<int>{} << "请选择要修改的数据！" << "" << QByteArray();
    QTest::newRow("change, one") << "setExpBtn" << QList<int>{2} << "" << kList << QByteArray("userId=1003");
    QTest::newRow("change, the administrator")
        << "setExpBtn" << QList<int>{1} << "" << kList << QByteArray("userId=1001");
    QTest::newRow("change, two") << "setExpBtn" << QList<int>{0, 2} << "请选择单条数据进行修改！" << ""
                                 << QByteArray();
    QTest::newRow("delete, none") << "deleteBtn" << QList<int>{} << "请选择要删除的数据！" << "" << QByteArray();
    QTest::newRow("delete, one") << "deleteBtn" << QList<int>{2} << "" << kDelete << QByteArray("ids=1003&state=1");
    QTest::newRow("delete, two") << "deleteBtn" << QList<int>{0, 2} << "" << kDelete
                                 << QByteArray("ids=1002,1003&state=1");
    QTest::newRow("delete, the administrator among them")
        << "deleteBtn" << QList<int>{0, 1, 2} << "所选员工包括超级管理员!" << "" << QByteArray();
}

void TestEmployees::tickTable()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, message);
    QFETCH(QString, action);
    QFETCH(QByteArray, body);
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31"), employee("1001", "张伟", ""),
                                     employee("1003", "王强", "发货员", "32")});
    auto* table = child<CTableWidget>(page, "m_table");
    for (int row : ticked)
        table->item(row, 0)->setCheckState(Qt::Checked);
    m_service->clearRequests();
    child<QPushButton>(page, qPrintable(button))->click();
    if (!message.isEmpty()) {
        QTRY_COMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, message);
        QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
        return;
    }
    QTRY_COMPARE(m_service->count(action), 1);
    QCOMPARE(m_service->requests(action).first().body, body);
}

void TestEmployees::singleEmployeeReply_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("box");
    auto one = [](const QJsonObject& e) { return listOf({e}); };
    QTest::newRow("the administrator") << one(employee("1001", "", "")) << "不能修改管理员信息";
    QTest::newRow("a name without a role") << one(employee("1005", "孙丽", "")) << "qemploymanageadd 修改员工";
    QTest::newRow("an employee") << one(employee("1003", "王强", "发货员", "32")) << "qemploymanageadd 修改员工";
    QTest::newRow("an error") << ScriptedReply::error("员工不存在") << "员工不存在";
    QTest::newRow("two found") << listOf({employee("1003", "王强", "发货员"), employee("1004", "赵敏", "客服")})
                               << "";
}

void TestEmployees::singleEmployeeReply()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, box);
    QEmployManage* page = shownPage({employee("1003", "王强", "发货员", "32")});
    child<CTableWidget>(page, "m_table")->item(0, 0)->setCheckState(Qt::Checked);
    m_service->setReply(kList, reply);
    child<QPushButton>(page, "setExpBtn")->click();
    QTRY_COMPARE(m_service->count(kList), 2);
    if (box.isEmpty()) {
        // The list's answer handled: and no box.
        QTRY_VERIFY(transfersDone(page));
        QCOMPARE(m_boxes->count(), 0);
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    const TestKit::ModalAnswerer::Box shown = m_boxes->last();
    if (box.startsWith(QLatin1String("qemploymanageadd"))) {
        QCOMPARE(shown.className, QStringLiteral("ZORVA::EmployManage_ui::qemploymanageadd"));
        QCOMPARE(shown.title, box.section(QLatin1Char(' '), 1));
        // Closed, it goes.
        QTRY_VERIFY(page->findChildren<qemploymanageadd*>().isEmpty());
    } else {
        QCOMPARE(shown.text, box);
    }
}

void TestEmployees::deleteWaitsAndRelists_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<int>("lists");
    QTest::newRow("deleted") << ScriptedReply::success(QJsonObject{{"MSG", "删除成功"}}).delayed(300) << 2;
    QTest::newRow("refused: listed again all the same") << ScriptedReply::error("删除失败").delayed(300) << 2;
    QTest::newRow("a transfer failure") << ScriptedReply::httpStatus(500) << 1;
}

void TestEmployees::deleteWaitsAndRelists()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(int, lists);
    m_service->setReply(kDelete, reply);
    QEmployManage* page = shownPage({employee("1002", "李娜", "打单员", "31"), employee("1003", "王强", "发货员", "32")});
    child<CTableWidget>(page, "m_table")->item(1, 0)->setCheckState(Qt::Checked);
    auto* button = child<QPushButton>(page, "deleteBtn");
    button->click();
    QVERIFY(!button->isEnabled());
    button->click();
    QTRY_VERIFY(button->isEnabled());
    QTRY_COMPARE(m_service->count(kList), lists);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kDelete), 1);
    QCOMPARE(m_service->count(kList), lists);
    // No question was asked before deleting.
    for (const TestKit::ModalAnswerer::Box& box : m_boxes->boxes())
        QVERIFY(!box.text.contains(QStringLiteral("是否")));
}

// ---------------------------------------------------------------- the dialog

qemploymanageadd* TestEmployees::openDialog(int roles, const QStringList& employeeInfo)
{
    m_service->setReply(kRoles, rolesOf(roles));
    const int asked = m_service->count(kRoles);
    auto* dialog = new qemploymanageadd(nullptr);
    m_widgets << dialog;
    if (!employeeInfo.isEmpty())
        dialog->setEmployeeInfo(employeeInfo);
    // Without modality, so that only its message boxes are answered.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    auto* table = child<QTableWidget>(dialog, "tableWidget");
    if (!TestKit::waitFor([&] { return m_service->count(kRoles) > asked && (roles == 0 || table->item(0, 0)); },
                         TestKit::kConditionWaitMs))
        qWarning("roles not shown");
    QTest::qWait(20);
    return dialog;
}

QString TestEmployees::writePicture(const QString& name, int bytes)
{
    QByteArray data = pngOf(QSize(30, 20), Qt::blue);
    if (data.size() < bytes)
        data += QByteArray(bytes - data.size(), '\0');  // readers stop at the end of the picture
    m_env->writeFile(name, data);
    return m_env->path(name);
}

void TestEmployees::checkOrder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("parent");
    QTest::newRow("12x") << "" << "12345678901" << false << "输入手机号格式错误，请重新输入！" << "none";
    QTest::newRow("16x") << "王强" << "16345678901" << true << "输入手机号格式错误，请重新输入！" << "none";
    QTest::newRow("19x") << "王强" << "19345678901" << true << "输入手机号格式错误，请重新输入！" << "none";
    QTest::newRow("short") << "王强" << "1384567890" << true << "输入手机号格式错误，请重新输入！" << "none";
    QTest::newRow("empty number") << "王强" << "" << true << "输入手机号格式错误，请重新输入！" << "none";
    QTest::newRow("empty name") << "" << "13845678901" << false << "员工姓名不能为空！" << "dialog";
    QTest::newRow("no role") << "王强" << "13845678901" << false << "员工角色不能为空！" << "dialog";
    QTest::newRow("all there") << "王强" << "17845678901" << true << "" << "";
}

// The number comes first, then the name, then a role; nothing is sent
// until all three are right, and the department may stay empty.
void TestEmployees::checkOrder()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(bool, tick);
    QFETCH(QString, message);
    QFETCH(QString, parent);
    qemploymanageadd* dialog = openDialog();
    child<QLineEdit>(dialog, "lineEdit_name")->setText(name);
    child<QLineEdit>(dialog, "lineEdit_phone")->setText(phone);
    if (tick)
        child<QTableWidget>(dialog, "tableWidget")->item(0, 1)->setCheckState(Qt::Checked);
    BoxParentSpy boxParent;
    child<QPushButton>(dialog, "pushButton_ok")->click();
    if (message.isEmpty()) {
        QTRY_COMPARE(m_service->count(kSave), 1);
        QCOMPARE(m_service->requests(kSave).last().field("department"), QString());
        QCOMPARE(m_service->requests(kSave).last().field("roleIds"), QStringLiteral("32"));
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(boxParent.parent == dialog, parent == QLatin1String("dialog"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kSave), 0);
    QVERIFY(dialog->isVisible());
}

void TestEmployees::fieldLimits()
{
    qemploymanageadd* dialog = openDialog();
    auto* phone = child<QLineEdit>(dialog, "lineEdit_phone");
    phone->setFocus();
    QTest::keyClicks(phone, QStringLiteral("13a8-0 0138000999"));
    QCOMPARE(phone->text(), QStringLiteral("13800138000"));
    auto* name = child<QLineEdit>(dialog, "lineEdit_name");
    QTest::keyClicks(name, QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    QCOMPARE(name->text().size(), 20);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("添加员工"));
    QCOMPARE(dialog->size(), QSize(450, 370));
    QCOMPARE(child<QLabel>(dialog, "label_PIC")->text(), QStringLiteral("支持JPG，JPEG，\nGIF，PNG,BMP,\n且小于100KB"));
}

// Roles fill two a row in list order, and the ticked ids go in that order.
void TestEmployees::roleGrid()
{
    qemploymanageadd* dialog = openDialog(5);
    QCOMPARE(m_service->requests(kRoles).first().body, QByteArray());
    auto* table = child<QTableWidget>(dialog, "tableWidget");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("角色3"));
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("角色4"));
    QVERIFY(!table->item(2, 1));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    // The roles of indexes 4 and 1 ticked: index 1 goes first.
    table->item(2, 0)->setCheckState(Qt::Checked);
    table->item(0, 1)->setCheckState(Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("王强"));
    child<QLineEdit>(dialog, "lineEdit_phone")->setText(QStringLiteral("13845678901"));
    child<QPushButton>(dialog, "pushButton_ok")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->requests(kSave).last().field("roleIds"), QStringLiteral("32,35"));
}

void TestEmployees::roleGridBoundedByTheList_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("rows");
    QTest::newRow("as listed") << "3" << 2;
    QTest::newRow("beyond the list") << "5" << 2;
    QTest::newRow("200000") << "200000" << 2;
    QTest::newRow("fewer than listed") << "1" << 1;
}

// The count is the reply's word: the grid holds no more cells than roles came.
void TestEmployees::roleGridBoundedByTheList()
{
    QFETCH(QString, count);
    QFETCH(int, rows);
    const QJsonArray roles{role("31", "打单员"), role("32", "发货员"), role("33", "客服")};
    m_service->setReply(kRoles, ScriptedReply::success(QJsonObject{{"TOTALCOUNT", count}, {"ORDERLIST", roles}}));
    auto* dialog = new qemploymanageadd(nullptr);
    m_widgets << dialog;
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    auto* table = child<QTableWidget>(dialog, "tableWidget");
    QTRY_VERIFY(table->item(0, 0));
    QCOMPARE(table->rowCount(), rows);
    int cells = 0;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < 2; ++column)
            cells += table->item(row, column) ? 1 : 0;
    QCOMPARE(cells, qMin(count.toInt(), 3));
}

// The roles, and with them the form's fill, may come after the user uploaded
// a picture or typed: neither is overwritten.
void TestEmployees::lateFillKeepsTheUsersInput()
{
    m_service->setReply(kRoles, ScriptedReply::silent());
    const QString oldPhoto = m_service->baseUrl() + QStringLiteral("/staff/wang.png");
    auto* dialog = new qemploymanageadd(nullptr);
    m_widgets << dialog;
    dialog->setEmployeeInfo({"1003", "王强", "13712345678", "仓储部", "发货员", oldPhoto, "32"});
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    QTRY_COMPARE(m_service->count(kRoles), 1);

    auto* name = child<QLineEdit>(dialog, "lineEdit_name");
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Wang Xiaoqiang"));
    const QString picture = writePicture(QStringLiteral("a.png"), 2000);
    qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
    child<QPushButton>(dialog, "pushButtonPic")->click();
    QTRY_COMPARE(m_service->count(kUpload), 1);
    QTRY_VERIFY(child<QPushButton>(dialog, "pushButton_ok")->isEnabled());

    // Now the roles come.
    QVERIFY(QMetaObject::invokeMethod(dialog, "recvRoles", Q_ARG(QByteArray, rolesOf(5).body)));
    QCOMPARE(name->text(), QStringLiteral("Wang Xiaoqiang"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_phone")->text(), QStringLiteral("13712345678"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_branch")->text(), QStringLiteral("仓储部"));
    QCOMPARE(child<QTableWidget>(dialog, "tableWidget")->item(0, 1)->checkState(), Qt::Checked);

    child<QPushButton>(dialog, "pushButton_ok")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest save = m_service->requests(kSave).last();
    QCOMPARE(save.field("userName"), QStringLiteral("Wang Xiaoqiang"));
    QCOMPARE(save.field("imgUrl"), m_service->baseUrl() + QStringLiteral("/upload\\1_a.png"));
    QCOMPARE(save.field("roleIds"), QStringLiteral("32"));
}

void TestEmployees::rolesTickedFromTheEmployee_data()
{
    QTest::addColumn<QString>("roleIds");
    QTest::addColumn<QStringList>("ticked");
    // Roles 31 to 35 at indexes 0 to 4.
    QTest::newRow("one") << "33" << QStringList{"角色2"};
    QTest::newRow("three") << "32,35,31" << QStringList{"角色0", "角色1", "角色4"};
    QTest::newRow("one no longer listed") << "32,39,35" << QStringList{"角色1"};
    QTest::newRow("an empty part") << "32,,35" << QStringList{"角色1"};
    QTest::newRow("none") << "" << QStringList{};
}

void TestEmployees::rolesTickedFromTheEmployee()
{
    QFETCH(QString, roleIds);
    QFETCH(QStringList, ticked);
    qemploymanageadd* dialog =
        openDialog(5, {"1003", "王强", "13712345678", "仓储部", "发货员", QString(), roleIds});
    QCOMPARE(dialog->windowTitle(), QStringLiteral("修改员工"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_name")->text(), QStringLiteral("王强"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_phone")->text(), QStringLiteral("13712345678"));
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_branch")->text(), QStringLiteral("仓储部"));
    QStringList shown;
    auto* table = child<QTableWidget>(dialog, "tableWidget");
    for (int i = 0; i < 5; ++i)
        if (table->item(i / 2, i % 2)->checkState() == Qt::Checked)
            shown << table->item(i / 2, i % 2)->text();
    QCOMPARE(shown, ticked);
}

void TestEmployees::saveBodies_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("photoAddress");
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("imgUrl");
    QTest::newRow("add, no picture") << false << "" << false << "<base>/";
    QTest::newRow("add, a picture") << false << "" << true << "<base>/upload\\1_a.png";
    QTest::newRow("change, the photo kept") << true << "<base>/staff/wang.png" << false << "<base>/staff/wang.png";
    QTest::newRow("change, no photo") << true << "" << false << "";
    QTest::newRow("change, a new picture") << true << "<base>/staff/wang.png" << true << "<base>/upload\\1_a.png";
}

void TestEmployees::saveBodies()
{
    QFETCH(bool, change);
    QFETCH(QString, photoAddress);
    QFETCH(bool, upload);
    QFETCH(QString, imgUrl);
    photoAddress.replace(QStringLiteral("<base>"), m_service->baseUrl());
    imgUrl.replace(QStringLiteral("<base>"), m_service->baseUrl());
    qemploymanageadd* dialog = change ? openDialog(3, {"1003", "王强", "13712345678", "仓储部", "发货员", photoAddress, "32"})
                                      : openDialog(3);
    if (!change)
        child<QTableWidget>(dialog, "tableWidget")->item(0, 1)->setCheckState(Qt::Checked);
    if (upload) {
        const QString picture = writePicture(QStringLiteral("a.png"), 2000);
        qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
        child<QPushButton>(dialog, "pushButtonPic")->click();
        QTRY_COMPARE(m_service->count(kUpload), 1);
        QTRY_VERIFY(child<QPushButton>(dialog, "pushButtonPic")->isEnabled());
    }
    child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("Bob&userId=123"));
    child<QLineEdit>(dialog, "lineEdit_branch")->setText(QStringLiteral("仓储&部"));
    if (!change)
        child<QLineEdit>(dialog, "lineEdit_phone")->setText(QStringLiteral("13845678901"));
    child<QPushButton>(dialog, "pushButton_ok")->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    const RecordedRequest save = m_service->requests(kSave).last();
    QStringList keys{"userName", "department", "accPhone", "imgUrl", "roleIds"};
    if (change)
        keys << "userId";
    QCOMPARE(save.keys(), keys);
    QCOMPARE(save.field("userName"), QStringLiteral("Bob&userId=123"));
    QCOMPARE(save.field("department"), QStringLiteral("仓储&部"));
    QCOMPARE(save.field("accPhone"), change ? QStringLiteral("13712345678") : QStringLiteral("13845678901"));
    QCOMPARE(save.field("imgUrl"), imgUrl);
    QCOMPARE(save.field("roleIds"), QStringLiteral("32"));
    QCOMPARE(save.field("userId"), change ? QStringLiteral("1003") : QString());
}

void TestEmployees::pictureSizeLimit_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("sent");
    QTest::newRow("102400 bytes") << 102400 << true;
    QTest::newRow("102401 bytes") << 102401 << false;
}

void TestEmployees::pictureSizeLimit()
{
    QFETCH(int, bytes);
    QFETCH(bool, sent);
    qemploymanageadd* dialog = openDialog();
    const QString picture = writePicture(QStringLiteral("pic.png"), bytes);
    QCOMPARE(QFileInfo(picture).size(), qint64(bytes));
    qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
    auto* preview = child<QLabel>(dialog, "label_PIC");
    child<QPushButton>(dialog, "pushButtonPic")->click();
    if (sent) {
        QTRY_COMPARE(m_service->count(kUpload), 1);
        const RecordedRequest upload = m_service->requests(kUpload).last();
        QVERIFY(upload.header("Content-Type").startsWith("multipart/form-data"));
        QVERIFY(upload.body.contains("name=\"FirstFileInfo\"; filename=\"pic.png\""));
        QVERIFY(upload.body.size() > bytes);
        QCOMPARE(pictureOf(preview).size(), QSize(100, 100));
        return;
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("图片过大！"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kUpload), 0);
    QVERIFY(preview->text().startsWith(QStringLiteral("支持JPG")));
}

void TestEmployees::pickedPictureJudgedByTheDecoder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QString refusal = QStringLiteral("无法使用该图片，请选择不超过6000×6000像素的PNG、JPEG、GIF或BMP图片！");
    const QByteArray drawsAFile =
        TestKit::svgDrawing(QSize(40, 20), "<image width=\"40\" height=\"20\" xlink:href=\""
                                               + QUrl::fromLocalFile(TestKit::localPictureFile()).toEncoded() + "\"/>");
    QImage scan(2717, 1500, QImage::Format_RGB888);  // a 300 dpi waybill, 12.2 MB as a BMP
    scan.fill(Qt::white);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "BMP");
    QTest::newRow("SVG named .png") << "pic.png" << TestKit::compactSvg(QSize(20000, 20000)) << refusal;
    QTest::newRow("UTF-7 SVG drawing a local file, named .png") << "pic.png" << TestKit::utf7Svg(drawsAFile)
                                                                << refusal;
    QTest::newRow("PNG past the pixel caps") << "pic.png" << TestKit::compactPng(QSize(12000, 12000)) << refusal;
    QTest::newRow("no picture") << "pic.jpg" << QByteArray("just text") << refusal;
    QTest::newRow("12 MB BMP named .bmp") << "pic.bmp" << bmp << "图片过大！";
    QTest::newRow("12 MB BMP named .png") << "pic.png" << bmp << "图片过大！";
}

// The seller's own picture is judged as a downloaded one is: what the
// decoder does not take is refused with a word, never uploaded nor shown.
void TestEmployees::pickedPictureJudgedByTheDecoder()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    qemploymanageadd* dialog = openDialog();
    m_env->writeFile(name, bytes);
    const QString picture = m_env->path(name);
    qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
    auto* button = child<QPushButton>(dialog, "pushButtonPic");
    auto* preview = child<QLabel>(dialog, "label_PIC");
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    button->click();
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(kUpload), 0);
    QVERIFY(pictureOf(preview).isNull());
    QVERIFY(preview->text().startsWith(QStringLiteral("支持JPG")));
    QVERIFY(button->isEnabled());
    QVERIFY(child<QPushButton>(dialog, "pushButton_ok")->isEnabled());
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
}

void TestEmployees::pickedPictureDecodedOffTheGuiThread_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("decoded, then uploaded and shown") << false;
    QTest::newRow("the dialog closed while it is decoded") << true;
}

// The picked picture is decoded on the picture threads; until then nothing
// is sent and the button waits. A dialog that goes meanwhile takes nothing.
void TestEmployees::pickedPictureDecodedOffTheGuiThread()
{
    QFETCH(bool, closed);
    QPointer<qemploymanageadd> dialog = openDialog();
    const QString picture = writePicture(QStringLiteral("a.png"), 500);
    qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
    auto* button = child<QPushButton>(dialog, "pushButtonPic");
    const int guiDecodes = ZORVA::Print::guiThreadDecodesForTesting();
    {
        TestKit::PictureGate gate;
        button->click();
        QTRY_COMPARE(gate.entered(), 1);
        QVERIFY(!button->isEnabled());
        button->click();
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kUpload), 0);
        if (closed) {
            dialog->close();
            QTRY_VERIFY(!dialog);
        }
    }
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    if (closed) {
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(kUpload), 0);
    } else {
        QTRY_COMPARE(m_service->count(kUpload), 1);
        QCOMPARE(pictureOf(child<QLabel>(dialog, "label_PIC")).size(), QSize(100, 100));
    }
    QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(ZORVA::Print::guiThreadDecodesForTesting(), guiDecodes);
}

void TestEmployees::uploadRefused_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << ScriptedReply::error("上传失败") << "上传失败";
    QTest::newRow("not stored") << ScriptedReply::success(QJsonObject{{"SUCCESS", "false"}, {"IMAGEPATH", "x.png"}})
                                << "";
    QTest::newRow("a transfer failure") << ScriptedReply::httpStatus(500) << "*";
}

// A refused upload keeps the preview of the new picture, but the save sends
// the picture path as it was.
void TestEmployees::uploadRefused()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(kUpload, reply.delayed(200));
    qemploymanageadd* dialog = openDialog();
    const QString picture = writePicture(QStringLiteral("a.png"), 500);
    qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
    auto* upload = child<QPushButton>(dialog, "pushButtonPic");
    auto* ok = child<QPushButton>(dialog, "pushButton_ok");
    upload->click();
    // The save waits for the upload, so it never sends the old picture.
    QVERIFY(!upload->isEnabled());
    QVERIFY(!ok->isEnabled());
    QTRY_VERIFY(upload->isEnabled());
    QVERIFY(ok->isEnabled());
    if (message == QLatin1String("*"))
        QTRY_COMPARE(m_boxes->count(), 1);  // the client's own word on the transfer
    else if (!message.isEmpty())
        QTRY_COMPARE(m_boxes->last().text, message);
    else
        QCOMPARE(m_boxes->count(), 0);
    QCOMPARE(pictureOf(child<QLabel>(dialog, "label_PIC")).size(), QSize(100, 100));
    child<QTableWidget>(dialog, "tableWidget")->item(0, 0)->setCheckState(Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("王强"));
    child<QLineEdit>(dialog, "lineEdit_phone")->setText(QStringLiteral("13845678901"));
    ok->click();
    QTRY_COMPARE(m_service->count(kSave), 1);
    QCOMPARE(m_service->requests(kSave).last().field("imgUrl"), m_service->baseUrl() + QStringLiteral("/"));
}

void TestEmployees::saveWaitsForItsAnswer_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("message");
    QTest::newRow("saved") << ScriptedReply::success(QJsonObject{{"MSG", "保存成功"}}) << true << "";
    QTest::newRow("refused") << ScriptedReply::error("手机号已存在") << false << "手机号已存在";
    QTest::newRow("a transfer failure") << ScriptedReply::httpStatus(500) << false << "*";
}

void TestEmployees::saveWaitsForItsAnswer()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, saved);
    QFETCH(QString, message);
    m_service->setReply(kSave, reply.delayed(200));
    QPointer<qemploymanageadd> dialog = openDialog();
    QSignalSpy closesearch(dialog.data(), &qemploymanageadd::closesearch);
    child<QTableWidget>(dialog, "tableWidget")->item(0, 0)->setCheckState(Qt::Checked);
    child<QLineEdit>(dialog, "lineEdit_name")->setText(QStringLiteral("王强"));
    child<QLineEdit>(dialog, "lineEdit_phone")->setText(QStringLiteral("13845678901"));
    auto* ok = child<QPushButton>(dialog, "pushButton_ok");
    ok->click();
    QVERIFY(!ok->isEnabled());
    ok->click();
    if (saved) {
        QTRY_VERIFY(!dialog);  // closed, and gone
        QCOMPARE(closesearch.count(), 1);
        QCOMPARE(m_service->count(kSave), 1);
        return;
    }
    QTRY_VERIFY(ok->isEnabled());
    QTRY_COMPARE(m_boxes->count(), 1);
    if (message != QLatin1String("*"))
        QCOMPARE(m_boxes->last().text, message);
    QVERIFY(dialog->isVisible());
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit_name")->text(), QStringLiteral("王强"));
    QCOMPARE(closesearch.count(), 0);
    QCOMPARE(m_service->count(kSave), 1);
}

void TestEmployees::changeDialogPhoto_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("a PNG") << "<base>/pics/w.png" << QSize(40, 40);
    QTest::newRow("no address") << "" << QSize();
    QTest::newRow("a file address") << "<file>" << QSize();
}

// A change shows the employee's photo; a blank box, without the hint, when
// there is none to show.
void TestEmployees::changeDialogPhoto()
{
    QFETCH(QString, address);
    QFETCH(QSize, shown);
    m_service->setReply("/pics/w.png", ScriptedReply::raw(pngOf(QSize(40, 40), Qt::darkGreen), "image/png"));
    address.replace(QStringLiteral("<base>"), m_service->baseUrl());
    m_env->writeFile(QStringLiteral("local.png"), pngOf(QSize(40, 40), Qt::darkGreen));
    address.replace(QStringLiteral("<file>"), QUrl::fromLocalFile(m_env->path("local.png")).toString());
    qemploymanageadd* dialog = openDialog(3, {"1003", "王强", "13712345678", "仓储部", "发货员", address, "32"});
    auto* preview = child<QLabel>(dialog, "label_PIC");
    if (shown.isValid())
        QTRY_COMPARE(pictureOf(preview).size(), shown);
    QTRY_VERIFY(preview->text().isEmpty());
    QTRY_COMPARE(ZORVA::Print::pictureWorksRunningForTesting(), 0);
    QCOMPARE(pictureOf(preview).isNull(), !shown.isValid());
    if (shown.isValid())
        QCOMPARE(pictureOf(preview).size(), shown);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count("/pics/w.png"), shown.isValid() ? 1 : 0);
}

void TestEmployees::readFileAsByteList_data()
{
    QTest::addColumn<QByteArray>("bytes");  // "missing" for no file
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("a missing file") << QByteArray("missing") << QByteArray("7,8") << false << QByteArray("7,8");
    QTest::newRow("bytes, signed") << QByteArray("A\x00\xff\x80", 4) << QByteArray() << true
                                   << QByteArray("65,0,-1,-128");
    QTest::newRow("appended to what is there") << QByteArray("\x01") << QByteArray("7,") << true << QByteArray("7,1");
    QTest::newRow("an empty file") << QByteArray() << QByteArray("7,8") << true << QByteArray("7,8");
}

void TestEmployees::readFileAsByteList()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, before);
    QFETCH(bool, result);
    QFETCH(QByteArray, after);
    QString path = m_env->path(QStringLiteral("bytes.bin"));
    if (bytes == "missing")
        path = m_env->path(QStringLiteral("no-such-file.bin"));
    else
        m_env->writeFile(QStringLiteral("bytes.bin"), bytes);
    QByteArray out = before;
    QCOMPARE(qemploymanageadd::readFileAsByteList(QFile::encodeName(path), out), result);
    QCOMPARE(out, after);
}

// ---------------------------------------------------------------- screenshots

// With the stand-in: the employees page with its panel open, an employee
// added with a photo and then changed.
void TestEmployees::screenshots()
{
    QVERIFY(TestKit::logInToStandin(*m_service));
    auto* page = new QEmployManage;
    m_widgets << page;
    page->resize(1200, 720);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto* table = child<CTableWidget>(page, "m_table");
    QTRY_COMPARE(table->rowCount(), 4);
    auto* panel = child<EmployManageInfo>(page, "m_infoWidget");
    child<QPushButton>(panel, "m_detailBtn")->click();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(2, 1)).center());
    auto* info = child<QTableWidget>(panel, "m_infoTable");
    QTRY_VERIFY(!photoOf(info).isNull());
    QCOMPARE(info->item(1, 1)->text(), QStringLiteral("王强"));
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "employees_panel_details")));
    child<QTabWidget>(panel, "m_tabWidget")->setCurrentIndex(1);
    QTRY_VERIFY(panel->m_tree->topLevelItemCount() > 0);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "employees_panel_rights")));

    // Added with a photo.
    const QString picture = QStringLiteral(STANDIN_REPLIES_DIR "/files/staff/wangqiang.png");
    qemploymanageadd::setPictureChooserForTesting([picture](QWidget*) { return picture; });
    m_boxes->setEnabled(false);
    child<QPushButton>(page, "printExpBtn")->click();
    QPointer<qemploymanageadd> adding = page->findChild<qemploymanageadd*>();
    QVERIFY(adding);
    adding->setWindowModality(Qt::NonModal);
    QTRY_VERIFY(child<QTableWidget>(adding, "tableWidget")->item(0, 0));
    child<QLineEdit>(adding, "lineEdit_name")->setText(QStringLiteral("陈晨"));
    child<QLineEdit>(adding, "lineEdit_phone")->setText(QStringLiteral("13512345678"));
    child<QLineEdit>(adding, "lineEdit_branch")->setText(QStringLiteral("仓储部"));
    child<QTableWidget>(adding, "tableWidget")->item(0, 1)->setCheckState(Qt::Checked);
    child<QPushButton>(adding, "pushButtonPic")->click();
    QTRY_COMPARE(m_service->count(kUpload), 1);
    QTRY_VERIFY(child<QPushButton>(adding, "pushButton_ok")->isEnabled());
    QVERIFY(QFile::exists(TestKit::saveScreenshot(adding, "employees_dialog_add")));
    const int lists = m_service->count(kList);
    child<QPushButton>(adding, "pushButton_ok")->click();
    QTRY_VERIFY(!adding);
    QTRY_COMPARE(m_service->count(kList), lists + 1);
    const RecordedRequest save = m_service->requests(kSave).last();
    QVERIFY2(save.field("imgUrl").startsWith(m_service->baseUrl() + QStringLiteral("/upload")),
             qPrintable(save.field("imgUrl")));

    // Changed: the stand-in answers 王强 alone.
    QTRY_COMPARE(table->rowCount(), 4);
    QTRY_VERIFY(table->item(2, 0));
    table->item(2, 0)->setCheckState(Qt::Checked);
    child<QPushButton>(page, "setExpBtn")->click();
    QTRY_VERIFY(page->findChild<qemploymanageadd*>());
    QPointer<qemploymanageadd> changing = page->findChild<qemploymanageadd*>();
    changing->setWindowModality(Qt::NonModal);
    QTRY_COMPARE(child<QLineEdit>(changing, "lineEdit_name")->text(), QStringLiteral("王强"));
    QTRY_VERIFY(!pictureOf(child<QLabel>(changing, "label_PIC")).isNull());
    auto* roles = child<QTableWidget>(changing, "tableWidget");
    QCOMPARE(roles->item(0, 1)->checkState(), Qt::Checked);
    QCOMPARE(roles->item(1, 0)->checkState(), Qt::Checked);
    QCOMPARE(changing->windowTitle(), QStringLiteral("修改员工"));
    QVERIFY(QFile::exists(TestKit::saveScreenshot(changing, "employees_dialog_change")));
    child<QLineEdit>(changing, "lineEdit_branch")->setText(QStringLiteral("发货部"));
    child<QPushButton>(changing, "pushButton_ok")->click();
    QTRY_VERIFY(!changing);
    const RecordedRequest change = m_service->requests(kSave).last();
    QCOMPARE(change.field("userId"), QStringLiteral("1003"));
    QCOMPARE(change.field("roleIds"), QStringLiteral("32,33"));
    QCOMPARE(change.field("imgUrl"), m_service->baseUrl() + QStringLiteral("/staff/wangqiang.png"));
    m_boxes->setEnabled(true);
}

QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
