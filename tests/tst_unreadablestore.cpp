// A user database that cannot be read, whole or after some rows, is told as
// such wherever templates or remembered accounts are listed or looked up,
// never shown as an empty or smaller store, and nothing is written over what
// could not be read; a print-log row that cannot be written is told. So is a
// read past a lost page of the print log, the public templates, the regions
// or the shops and trades, and no address is stored under a shop unread.
#include "baseSet/addShopAddress.h"
#include "baseSet/addressManage.h"
#include "baseSet/addressresult.h"
#include "baseSet/storeInfo.h"
#include "configexpresslist.h"
#include "configpackinglist.h"
#include "editpreview.h"
#include "control_base/addreditwidget.h"
#include "control_base/cdateedit.h"
#include "control_base/regiontree.h"
#include "createexpresslist.h"
#include "expresslistedit.h"
#include "firstgen.h"
#include "login/credentialstore.h"
#include "login/login.h"
#include "login/registered.h"
#include "modalanswerer.h"
#include "packinglistedit.h"
#include "platformfakes.h"
#include "printerManage/printExp/printrecord.h"
#include "printerManage/PrintPa/printexpress.h"
#include "printerManage/PrintPa/printpack.h"
#include "printerManage/SignSend/SignSendInfo.h"
#include "printerstate.h"
#include "printlog.h"
#include "printpreview.h"
#include "public/DB/sqloperation.h"
#include "quirefold.h"
#include "storefaults.h"
#include "testenv.h"
#include "trade/tradeInfo.h"
#include "trade/tradeprocess.h"
#include "userdb.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <linux/capability.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

using namespace ZORVA::Print;

namespace {

const QString kReadFailure = QStringLiteral("模板读取失败！");
const QString kAccountsUnread = QStringLiteral("已记住的账号读取失败！");
const QString kPhone = QStringLiteral("13800138000");
const QString kLogUnread = QStringLiteral("打印记录读取失败！");
const QString kRegionsUnread = QStringLiteral("地区数据读取失败！");
const QString kShopsUnread = QStringLiteral("店铺信息读取失败！");
const QString kTradesUnread = QStringLiteral("交易信息读取失败！");

// Statements on the test's user database, beside the program's gateway.
class Db : public TestKit::UserDb
{
public:
    Db()
        : UserDb(QStringLiteral("unreadablestore-test"))
    {
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        QSqlQuery query(database());
        if (!query.exec(sql))
            qFatal("fixture statement failed: %s", qPrintable(query.lastError().text()));
        while (query.next())
            out << query.value(0).toString();
        return out;
    }
};

QString base64(const QJsonObject& object)
{
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

QJsonObject waybillJson(const QString& name, const QString& company)
{
    return QJsonObject{{"TEMPLATENAME", name}, {"EXPNETNAME", company}, {"CODMARK", "1"},
                       {"TEMPLATEWIDTH", "100"}, {"TEMPLATEHEIGHT", "180"}, {"ITEMS", QJsonArray()}};
}

QJsonObject packingJson(const QString& name)
{
    return QJsonObject{{"TEMPLATENAME", name}, {"PAGERTYPE", "1"}, {"TEMPLATEWIDTH", "210"},
                       {"TEMPLATEHEIGHT", "148.5"}, {"ITEMS", QJsonArray()}};
}

// Six templates of about 3 KB each, so each lies on a leaf page of its own,
// in the order stored; the fifth the default (of 中通快递 for waybills).
QStringList storeSixLarge(bool waybill)
{
    Db db;
    QStringList names;
    for (int i = 1; i <= 6; ++i) {
        const QString name = (waybill ? QStringLiteral("T%1") : QStringLiteral("P%1")).arg(i);
        QJsonObject json = waybill ? waybillJson(name, QStringLiteral("中通快递")) : packingJson(name);
        json.insert(QStringLiteral("REMARK"), QString(2200, QLatin1Char('x')));
        const QString isDefault = i == 5 ? QStringLiteral("1") : QStringLiteral("0");
        if (waybill)
            db.exec(QStringLiteral("insert into t_express_template values (?,?,?,?,?,?)"),
                    {name, QStringLiteral("中通快递"), QStringLiteral("在线支付"), isDefault, base64(json),
                     QStringLiteral("0")});
        else
            db.exec(QStringLiteral("insert into t_pack_template values (?,?,?,?)"),
                    {name, QStringLiteral("1"), isDefault, base64(json)});
        names << name;
    }
    db.column(QStringLiteral("PRAGMA journal_mode=WAL"));
    return names;
}

QJsonArray tradesOf(const QStringList& ids)
{
    QJsonArray trades;
    for (const QString& id : ids)
        trades.append(QJsonObject{{"ID", id}, {"CUSTOMERNAME", QStringLiteral("张三")}});
    return trades;
}

// Three templates and one remembered account, in a file left in WAL mode as
// the program leaves it.
void storeSeller()
{
    Db db;
    for (const QStringList& row : {QStringList{"A1", "中通快递", "1"}, QStringList{"B1", "顺丰速运", "0"}}) {
        db.exec(QStringLiteral("insert into t_express_template values (?,?,?,?,?,?)"),
                {row[0], row[1], QStringLiteral("在线支付"), row[2], base64(waybillJson(row[0], row[1])),
                 QStringLiteral("0")});
    }
    db.exec(QStringLiteral("insert into t_pack_template values (?,?,?,?)"),
            {QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("1"), base64(packingJson("P1"))});
    db.exec(QStringLiteral("insert into t_shop_seller (COMPNAME, PHONE, COMPID, PASSWORD, REMEMBER, RECENT) "
                           "values ('1', ?, '1', '', '0', '1')"),
            {kPhone});
    db.column(QStringLiteral("PRAGMA journal_mode=WAL"));
}

// What the seller has stored, read beside the gateway.
QStringList stored()
{
    Db db;
    return db.column(QStringLiteral("select template_name || '=' || default_isnot from t_express_template"))
           + db.column(QStringLiteral("select template_name || '=' || default_isnot from t_pack_template"))
           + db.column(QStringLiteral("select PHONE from t_shop_seller"));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Capabilities of the calling thread, as the kernel keeps them.
struct Capabilities
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};

    bool get() { return syscall(SYS_capget, &header, data) == 0; }
    bool set() { return syscall(SYS_capset, &header, data) == 0; }
};

// One cause that leaves the user database unreadable, held while it lives.
class Unreadable
{
public:
    enum Cause { ReadOnlyFolder, FullDisk, DamagedHeader };

    Unreadable(Cause cause, const QString& folder)
        : m_cause(cause)
        , m_folder(folder)
        , m_file(folder + QStringLiteral("/user.data"))
    {
        switch (m_cause) {
        case ReadOnlyFolder:
            // The folder is read-only for the owner, as for every account:
            // root's override of file modes goes for this thread meanwhile.
            if (m_caps.get()) {
                Capabilities without = m_caps;
                const quint32 overrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
                without.data[0].effective &= ~overrides;
                m_capsDropped = without.set();
            }
            QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            break;
        case FullDisk:
            // No file of the process grows any more, as on a full disk.
            m_fullDisk = std::make_unique<TestKit::FullDisk>(0);
            break;
        case DamagedHeader: {
            QFile file(m_file);
            file.open(QIODevice::ReadWrite);
            m_header = file.read(16);
            file.seek(0);
            file.write(QByteArray(16, '\xA5'));
            break;
        }
        }
    }
    ~Unreadable() { lift(); }

    void lift()
    {
        if (m_lifted)
            return;
        m_lifted = true;
        switch (m_cause) {
        case ReadOnlyFolder:
            QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            if (m_capsDropped)
                m_caps.set();
            break;
        case FullDisk:
            m_fullDisk.reset();
            break;
        case DamagedHeader: {
            QFile file(m_file);
            file.open(QIODevice::ReadWrite);
            file.write(m_header);
            break;
        }
        }
    }

private:
    Cause m_cause;
    QString m_folder;
    QString m_file;
    bool m_lifted = false;
    Capabilities m_caps;
    bool m_capsDropped = false;
    std::unique_ptr<TestKit::FullDisk> m_fullDisk;
    QByteArray m_header;
};

QTableWidget* tableOf(QWidget* window)
{
    return window->findChild<QTableWidget*>(QStringLiteral("m_table"));
}

QComboBox* phonesOf(ZORVA::gui::Login* login)
{
    return login->findChild<QComboBox*>();
}

bool invokeSave(ConfigExpressList* list, const QString& data, int type)
{
    return QMetaObject::invokeMethod(list, "savePrintTemplate", Qt::DirectConnection, Q_ARG(QString, data),
                                     Q_ARG(int, type));
}

// Remembers nothing, asks nothing of the platform.
class NoCredentials : public ZORVA::gui::CredentialStore
{
public:
    void readPassword(const QString&, QObject* context, ReadDone done) override
    {
        QMetaObject::invokeMethod(context, [done] { done(false, QString()); }, Qt::QueuedConnection);
    }
    void writePassword(const QString&, const QString&) override {}
    void deletePassword(const QString&) override {}
};

// A region tree with nothing beside each row's name.
class PlainRegionTree : public ZORVA::gui::RegionTree
{
public:
    using RegionTree::RegionTree;

protected:
    void decorateRow(QTreeWidgetItem*, const Region&) override {}
};

QString brovaFile(const TestKit::TestEnv& env)
{
    return env.path(QStringLiteral("DB/brova.db"));
}

// Each region's id and parent by its row id, read before a page is lost.
QHash<qint64, QStringList> regionsByRowId(const QString& file)
{
    QHash<qint64, QStringList> regions;
    TestKit::detail::onOwnConnection(file, [&](QSqlQuery& query) {
        TestKit::detail::execOrDie(query, QStringLiteral("select rowid, id, p_id, lev from t_address"));
        while (query.next())
            regions.insert(query.value(0).toLongLong(),
                           {query.value(1).toString(), query.value(2).toString(), query.value(3).toString()});
    });
    return regions;
}

// A county on the lost page, whose city and province read well: the city's
// counties cannot be read, the province's cities can. Its city and province.
QStringList cityWithCountyLost(const QString& file, const QHash<qint64, QStringList>& regions)
{
    QHash<QString, QStringList> byId;
    for (const QStringList& region : regions)
        byId.insert(region.at(0), region);
    QStringList found;
    TestKit::detail::onOwnConnection(file, [&](QSqlQuery& query) {
        for (auto it = regions.constBegin(); it != regions.constEnd() && found.isEmpty(); ++it) {
            const QStringList city = byId.value(it->at(1));
            if (it->at(2) != QLatin1String("4") || city.value(2) != QLatin1String("3"))
                continue;
            const QStringList province = byId.value(city.at(1));
            const QStringList municipalities{"11", "12", "31", "50"};
            if (province.value(2) != QLatin1String("2") || municipalities.contains(province.at(0)))
                continue;
            query.prepare(QStringLiteral("select * from t_address where rowid=?"));
            query.addBindValue(it.key());
            const bool countyRead = query.exec() && query.next();
            query.finish();
            query.prepare(QStringLiteral("select * from t_address where p_id=?"));
            query.addBindValue(province.at(0));
            bool citiesRead = query.exec();
            while (citiesRead && query.next()) {
            }
            citiesRead = citiesRead && !query.lastError().isValid();
            query.finish();
            if (!countyRead && citiesRead)
                found = QStringList{city.at(0), province.at(0)};
        }
    });
    return found;
}

// A first-generation page by its class name.
QWidget* firstListPage(const QString& name)
{
    if (name == QLatin1String("StoreInfo"))
        return new ZORVA::gui::StoreInfo(nullptr);
    if (name == QLatin1String("TradeInfo"))
        return new ZORVA::gui::TradeInfo(nullptr);
    if (name == QLatin1String("PrintExpress"))
        return new PrintExpress(nullptr);
    if (name == QLatin1String("PrintPack"))
        return new ZORVA::printpack_ui::PrintPack(nullptr);
    if (name == QLatin1String("AddressManage"))
        return new ZORVA::gui::AddressManage(nullptr);
    return new ZORVA::gui::CSignSendInfo(nullptr);
}

// The rows a page lists below its heading row.
int listedRows(QWidget* page)
{
    return qMax(0, page->findChild<QTableWidget*>()->rowCount() - 1);
}

QPushButton* regionButton(QWidget* picker, const QString& id)
{
    for (QPushButton* button : picker->findChildren<QPushButton*>())
        if (button->accessibleName() == id && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

class TestUnreadableStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void unreadableStoreIsTold_data();
    void unreadableStoreIsTold();
    void lookUpThatFailsIsTold_data();
    void lookUpThatFailsIsTold();
    void namesakeUnreadNotWrittenOver_data();
    void namesakeUnreadNotWrittenOver();
    void readFailingPartWayFailsAtTheGateway();
    void readFailingPartWayIsTold_data();
    void readFailingPartWayIsTold();
    void unwrittenPrintLogIsToldOnce_data();
    void unwrittenPrintLogIsToldOnce();
    void unwrittenPrintLogIsToldOncePerPreview_data();
    void unwrittenPrintLogIsToldOncePerPreview();
    void printLogPastALostPageIsTold_data();
    void printLogPastALostPageIsTold();
    void regionsPastALostPageAreTold_data();
    void regionsPastALostPageAreTold();
    void publicTemplatesPastALostPageAreTold();
    void addressesOfAnUnreadShopAreNotStored();
    void firstListPagesPastALostPageTell_data();
    void firstListPagesPastALostPageTell();
    void pageInItsFrameTellsOnce();

private:
    TestKit::ModalAnswerer* m_boxes = nullptr;
    TestKit::FakeSecurityLibrary m_library;
    NoCredentials m_credentials;
};

void TestUnreadableStore::initTestCase()
{
    ZORVA::platform::SecurityLibrary::setInstance(&m_library);
    ZORVA::gui::CredentialStore::setInstance(&m_credentials);
}

void TestUnreadableStore::cleanupTestCase()
{
    ZORVA::platform::SecurityLibrary::setInstance(nullptr);
    ZORVA::gui::CredentialStore::setInstance(nullptr);
}

void TestUnreadableStore::init()
{
    m_boxes = new TestKit::ModalAnswerer;
}

void TestUnreadableStore::cleanup()
{
    delete m_boxes;
    m_boxes = nullptr;
}

void TestUnreadableStore::unreadableStoreIsTold_data()
{
    QTest::addColumn<int>("cause");
    QTest::newRow("read-only folder: no -shm") << int(Unreadable::ReadOnlyFolder);
    QTest::newRow("full disk") << int(Unreadable::FullDisk);
    QTest::newRow("damaged header") << int(Unreadable::DamagedHeader);
}

void TestUnreadableStore::unreadableStoreIsTold()
{
    QFETCH(int, cause);
    TestKit::TestEnv env;
    storeSeller();
    const QStringList before = stored();
    const QString file = env.path(QStringLiteral("DB/user.data"));
    const QByteArray bytes = fileBytes(file);
    QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));

    QJsonArray none;
    ConfigExpressList waybills(none);
    ConfigPackingList packing;
    {
        Unreadable unreadable(Unreadable::Cause(cause), env.path(QStringLiteral("DB")));
        const QByteArray held = fileBytes(file);

        // Each list says so, once on the screen, and lists nothing.
        waybills.show();
        QTRY_COMPARE(m_boxes->texts(), QStringList{kReadFailure});
        QCOMPARE(tableOf(&waybills)->rowCount(), 0);
        packing.show();
        QTRY_COMPARE(m_boxes->count(), 2);
        QCOMPARE(m_boxes->last().text, kReadFailure);
        QCOMPARE(tableOf(&packing)->rowCount(), 0);

        // A save it could not check against what is stored writes nothing.
        m_boxes->clear();
        QVERIFY(invokeSave(&waybills, QString::fromUtf8(QJsonDocument(waybillJson("A1", "中通快递")).toJson()), 0));
        QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("模板保存失败！"), kReadFailure}));

        // The login face's remembered accounts.
        m_boxes->clear();
        {
            ZORVA::gui::Login login;
            login.show();
            QTRY_COMPARE(m_boxes->texts(), QStringList{kAccountsUnread});
            QCOMPARE(phonesOf(&login)->count(), 0);
        }

        QCOMPARE(fileBytes(file), held);
        QVERIFY(fileBytes(file + QStringLiteral("-wal")).isEmpty());
    }
    QCOMPARE(fileBytes(file), bytes);
    QCOMPARE(stored(), before);
    QCOMPARE(before, (QStringList{"A1=1", "B1=0", "P1=1", kPhone}));

    // Once the cause is lifted every template and account is back: a
    // connection that met the damaged file went, and reads it anew.
    m_boxes->clear();
    waybills.hide();
    waybills.show();
    QCOMPARE(tableOf(&waybills)->rowCount(), 2);
    packing.hide();
    packing.show();
    QCOMPARE(tableOf(&packing)->rowCount(), 1);
    ZORVA::gui::Login login;
    QCOMPARE(phonesOf(&login)->count(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TestUnreadableStore::lookUpThatFailsIsTold_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("link");
    QTest::newRow("waybill edit") << "waybill" << "0+3";
    QTest::newRow("waybill preview") << "waybill" << "0+2";
    QTest::newRow("packing edit") << "packing" << "0+3";
    QTest::newRow("packing preview") << "packing" << "0+2";
    // The editor's load reads the template of the name typed.
    QTest::newRow("waybill editor load") << "waybill" << "load";
    QTest::newRow("packing editor load") << "packing" << "load";
}

// A template listed (or named in an editor) while the store could be read,
// looked up once it cannot: the failure is told, not "模板不存在！" nor nothing.
void TestUnreadableStore::lookUpThatFailsIsTold()
{
    QFETCH(QString, list);
    QFETCH(QString, link);
    TestKit::TestEnv env;
    storeSeller();
    const QString table = list == QLatin1String("waybill") ? QStringLiteral("t_express_template")
                                                           : QStringLiteral("t_pack_template");
    const auto makeUnreadable = [&table] {
        QList<QSqlRecord> rows;
        return ZORVA::sql::sqlOperation::GetInstance()->exec(
                   QStringLiteral("alter table %1 rename to gone").arg(table), rows)
               >= 0;
    };
    if (link == QLatin1String("load")) {
        ExpressListEdit waybill(ExpressListEdit::EditMode, ExpressListEdit::UserTemplate);
        PackingListEdit packing(TemplateEditor::EditMode);
        const bool isWaybill = list == QLatin1String("waybill");
        TemplateEditor* editor = isWaybill ? static_cast<TemplateEditor*>(&waybill) : &packing;
        editor->findChild<QLineEdit*>(QStringLiteral("templateNameEdit"))->setText(isWaybill ? "A1" : "P1");
        QVERIFY(makeUnreadable());
        m_boxes->clear();
        if (isWaybill)
            waybill.loadActionTriggered();
        else
            packing.loadActionTriggered();
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, kReadFailure);
        return;
    }
    QJsonArray none;
    QScopedPointer<TemplateListWindow> window;
    if (list == QLatin1String("waybill"))
        window.reset(new ConfigExpressList(none));
    else
        window.reset(new ConfigPackingList);
    window->show();
    QCOMPARE(tableOf(window.data())->rowCount(), list == QLatin1String("waybill") ? 2 : 1);
    QVERIFY(makeUnreadable());
    m_boxes->clear();
    window->openLink(link);
    QCOMPARE(m_boxes->texts(), QStringList{kReadFailure});
    QCOMPARE(window->findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
}

void TestUnreadableStore::namesakeUnreadNotWrittenOver_data()
{
    QTest::addColumn<bool>("fromEmpty");
    QTest::addColumn<QString>("message");
    // A new template is checked for a namesake before the save.
    QTest::newRow("new template") << true << kReadFailure;
    // A save looks for the row to store over.
    QTest::newRow("over a loaded template") << false << QStringLiteral("模板保存失败！");
}

// The packing editor's new template: when the read of its namesake fails,
// nothing is stored, not a second row of the name beside the one it could
// not see.
void TestUnreadableStore::namesakeUnreadNotWrittenOver()
{
    QFETCH(bool, fromEmpty);
    QFETCH(QString, message);
    TestKit::TestEnv env;
    storeSeller();
    {
        // Reading the rows fails while writing them still works.
        Db db;
        db.exec(QStringLiteral("alter table t_pack_template rename to t_pack_kept"));
        db.exec(QStringLiteral("create view t_pack_template as select *, abs(-9223372036854775807 - 1) as unreadable "
                               "from t_pack_kept"));
        db.exec(QStringLiteral("create trigger pack_insert instead of insert on t_pack_template begin "
                               "insert into t_pack_kept values (new.template_name, new.paper_type, "
                               "new.default_isnot, new.jason_info); end"));
    }
    PackingListEdit editor(TemplateEditor::NewMode);
    editor.show();
    QJsonObject json = fromEmpty ? QJsonObject() : packingJson(QStringLiteral("P1"));
    QJsonArray trades;
    editor.loadJsonObject(json, trades);
    QLineEdit* name = editor.findChild<QLineEdit*>(QStringLiteral("templateNameEdit"));
    QVERIFY(name);
    name->setText(QStringLiteral("P1"));
    m_boxes->clear();
    QVERIFY(QMetaObject::invokeMethod(&editor, "saveButtonClicked", Qt::DirectConnection));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(editor.isVisible());
    Db db;
    QCOMPARE(db.column(QStringLiteral("select template_name from t_pack_kept")), QStringList{"P1"});
}

// A statement that gives some rows and then meets a lost page fails whole,
// on its own and inside a transaction: no row of it reaches the caller.
void TestUnreadableStore::readFailingPartWayFailsAtTheGateway()
{
    TestKit::TestEnv env;
    storeSixLarge(true);
    TestKit::DamagedPage damage(env.path(QStringLiteral("DB/user.data")), QStringLiteral("t_express_template"));
    QVERIFY(damage.isDamaged());
    ZORVA::sql::sqlOperation* db = ZORVA::sql::sqlOperation::GetInstance();
    const QString table = QStringLiteral("t_express_template");
    QList<QSqlRecord> rows;
    QCOMPARE(db->select(table, QString(), rows), -1);
    QCOMPARE(rows.size(), 0);
    bool read = true;
    QCOMPARE(db->records(table, QString(), QVariantList(), &read).size(), 0);
    QVERIFY(!read);
    int inTransaction = 0;
    QCOMPARE(db->holder()->runInTransaction([&](ZORVA::sql::StatementRunner& runner) {
        QList<QSqlRecord> seen;
        inTransaction = runner.run({QStringLiteral("select * from t_express_template"), {}}, seen);
        return true;
    }),
             -1);
    QCOMPARE(inTransaction, -1);
}

namespace {
// Rows for the waybill and the packing-list side of a test.
void addDocumentRows()
{
    QTest::addColumn<bool>("waybill");
    QTest::newRow("waybills") << true;
    QTest::newRow("packing lists") << false;
}
} // namespace

void TestUnreadableStore::readFailingPartWayIsTold_data()
{
    addDocumentRows();
}

// A page lost in the middle of the templates table: a read gives the rows
// before it, then fails. It is a failed read: the list shows none of them, the
// run window prints no template (not the first listed for want of the
// default) and says why, and nothing is written.
void TestUnreadableStore::readFailingPartWayIsTold()
{
    QFETCH(bool, waybill);
    TestKit::TestEnv env;
    const QStringList names = storeSixLarge(waybill);
    const QString file = env.path(QStringLiteral("DB/user.data"));
    const QString table = waybill ? QStringLiteral("t_express_template") : QStringLiteral("t_pack_template");
    const auto type = waybill ? QuireFold::ModelType(TitleView::PaperWaybill)
                              : QuireFold::ModelType(TitleView::PackingList);
    QString courier = QStringLiteral("中通快递");
    QString pay = QStringLiteral("在线支付");
    QJsonArray trades = tradesOf({"71", "72"});
    QJsonArray none;
    std::unique_ptr<TemplateListWindow> list(waybill ? static_cast<TemplateListWindow*>(new ConfigExpressList(none))
                                                     : new ConfigPackingList);
    // A run window opened while the store could be read, on the default.
    QuireFold opened(courier, pay, trades, type);
    QVERIFY(opened.isVisible());
    auto* combo = opened.findChild<QComboBox*>(QStringLiteral("m_templateCombo"));
    QCOMPARE(combo->currentText(), names.at(4));

    TestKit::DamagedPage damage(file, table);
    QVERIFY(damage.isDamaged());
    const QByteArray held = fileBytes(file);

    list->show();
    QTRY_COMPARE(m_boxes->texts(), QStringList{kReadFailure});
    QCOMPARE(tableOf(list.get())->rowCount(), 0);
    if (waybill) {
        // A save over a template before the lost page, whose look for its
        // namesakes finds it and then fails, writes nothing.
        m_boxes->clear();
        const QJsonObject json = waybillJson(names.at(1), QStringLiteral("中通快递"));
        QVERIFY(invokeSave(static_cast<ConfigExpressList*>(list.get()),
                           QString::fromUtf8(QJsonDocument(json).toJson()), 0));
        QCOMPARE(m_boxes->texts(), (QStringList{QStringLiteral("模板保存失败！"), kReadFailure}));
    }

    // The first run window's apply says so and keeps the window as it was.
    m_boxes->clear();
    combo->setCurrentIndex(0);
    opened.findChild<QPushButton*>(QStringLiteral("m_applyButton"))->click();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, kReadFailure);
    QVERIFY(opened.isVisible());
    if (waybill) {
        // A template's tip says so where its picture would be.
        emit combo->textHighlighted(names.at(0));
        QCOMPARE(QToolTip::text(), kReadFailure);
        QToolTip::hideText();
    }

    // A new run window stays hidden, with nothing rendered and the failure for its creator to tell.
    m_boxes->clear();
    QuireFold hidden(courier, pay, trades, type);
    QVERIFY(!hidden.isVisible());
    QVERIFY(hidden.templatesUnread());
    QCOMPARE(hidden.findChild<QComboBox*>(QStringLiteral("m_templateCombo"))->count(), 0);
    int printed = -1;
    QCoreApplication::processEvents();
    QCOMPARE(hidden.getTradeIDList(printed), QStringList());
    QCOMPARE(m_boxes->count(), 0);

    QCOMPARE(fileBytes(file), held);
    QVERIFY(fileBytes(file + QStringLiteral("-wal")).isEmpty());

    // Once the page is back every template is.
    damage.restore();
    m_boxes->clear();
    list->hide();
    list->show();
    QCOMPARE(tableOf(list.get())->rowCount(), 6);
    QuireFold again(courier, pay, trades, type);
    QVERIFY(again.isVisible());
    QVERIFY(!again.templatesUnread());
    QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("m_templateCombo"))->currentText(), names.at(4));
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TestUnreadableStore::unwrittenPrintLogIsToldOnce_data()
{
    addDocumentRows();
}

// On a full disk the print-log rows of a run of three cannot be written: the
// run prints all the same, and the seller is told once, not per label; the
// cause is in the error log.
void TestUnreadableStore::unwrittenPrintLogIsToldOnce()
{
    QFETCH(bool, waybill);
    TestKit::TestEnv env;
    ZORVA::platform::FakePrinterState printers;
    printers.printerNames = QStringList{"PDF"};
    printers.defaultName = QStringLiteral("PDF");
    printers.statuses.insert(QStringLiteral("PDF"),
                             ZORVA::platform::FakePrinterState::make(ZORVA::platform::PrinterStatus::Idle));
    ZORVA::platform::PrinterState::setInstance(&printers);
    auto noPrinters = qScopeGuard([] { ZORVA::platform::PrinterState::setInstance(nullptr); });

    QJsonObject object = waybill ? waybillJson(QStringLiteral("T"), QStringLiteral("中通快递"))
                                 : packingJson(QStringLiteral("P"));
    QJsonArray trades = tradesOf({"81", "82", "83"});
    QuireFold window(object, trades, waybill ? QuireFold::ModelType(TitleView::PaperWaybill)
                                             : QuireFold::ModelType(TitleView::PackingList));
    window.setTickInterval(3600 * 1000);
    auto* start = window.findChild<QPushButton*>(QStringLiteral("m_startButton"));
    QVERIFY(TestKit::waitFor([start] { return start->isEnabled(); }, TestKit::kWorkWaitMs));
    // Each label counts as printed whatever the printer said: the log is what is looked at.
    const auto printed = [&window](QString id, bool, QString) { window.printFinished(id, true, QString()); };
    if (auto* editor = window.findChild<ExpressListEdit*>()) {
        QObject::disconnect(editor, &ExpressListEdit::printFinished, &window, &QuireFold::printFinished);
        QObject::connect(editor, &ExpressListEdit::printFinished, &window, printed);
    }
    if (auto* editor = window.findChild<PackingListEdit*>()) {
        QObject::disconnect(editor, &PackingListEdit::printFinished, &window, &QuireFold::printFinished);
        QObject::connect(editor, &PackingListEdit::printFinished, &window, printed);
    }
    QStringList reported;
    QObject::connect(&window, &QuireFold::notifyPrintState, &window, [&reported](QWidget*, QString id, int state, int) {
        if (state == 1)
            reported << id;
    });

    // The program's database is open, its log and index made, when the disk fills.
    QList<QSqlRecord> before;
    QCOMPARE(ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), before), 0);
    const QString file = env.path(QStringLiteral("DB/user.data"));
    TestKit::FullDisk full(TestKit::FullDisk::pastTheLogOf(file));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^print log row not written: \"[^\"]+\"$")));
    m_boxes->clear();
    window.startPrint(true);
    for (int tick = 0; tick < 3; ++tick) {
        window.printTimerOut();
        QTRY_COMPARE(reported.size(), tick + 1);
    }
    QTRY_COMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, PrintLog::failureText());
    QCOMPARE(reported, (QStringList{"81", "82", "83"}));
    QCOMPARE(window.findChild<QProgressBar*>(QStringLiteral("m_progressBar"))->value(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), before), 0);
}

namespace {
// A preview that has rendered nothing yet, as the template list (print
// preview) or the editor (editor preview) opens it.
std::unique_ptr<QDialog> openPreview(bool editorPreview, bool waybill)
{
    const TitleView::ModelType type = waybill ? TitleView::PaperWaybill : TitleView::PackingList;
    if (editorPreview)
        return std::make_unique<EditPreView>(EditPreView::PrintAtOnce, type);
    QJsonObject none;
    QJsonArray noTrades;
    return std::make_unique<PrintPreView>(none, noTrades, type);
}

// The print preview renders the trades given; the editor preview those of the sample trades' file.
void render(QDialog* preview, QJsonObject object, QJsonArray trades)
{
    if (auto* edit = qobject_cast<EditPreView*>(preview))
        edit->loadJsonObject(object);
    else
        qobject_cast<PrintPreView*>(preview)->createPrintImage(object, trades);
}

// Counts the pages the preview's hidden editor renders and notes the trades
// it prints. Its prints go to a printer that is not there, so no job of a
// full disk reaches the print queue: what is looked at is the log.
void watchEditor(QDialog* preview, bool waybill, int* rendered, QStringList* printed)
{
    const auto page = [rendered](QString&) { ++*rendered; };
    const auto print = [printed](QString id, bool, QString) { *printed << id; };
    if (waybill) {
        auto* editor = preview->findChild<ExpressListEdit*>();
        editor->m_printerName = QStringLiteral("no such printer");
        QObject::connect(editor, &ExpressListEdit::loadJsonObjectFinished, preview, page);
        QObject::connect(editor, &ExpressListEdit::printFinished, preview, print);
    } else {
        auto* editor = preview->findChild<PackingListEdit*>();
        editor->m_printerName = QStringLiteral("no such printer");
        QObject::connect(editor, &PackingListEdit::loadJsonObjectFinished, preview, page);
        QObject::connect(editor, &PackingListEdit::printFinished, preview, print);
    }
}

void pressPrint(QDialog* preview)
{
    // The print preview of waybills has no print button: its print is the slot alone.
    if (auto* button = preview->findChild<QPushButton*>(QStringLiteral("printButton")))
        button->click();
    else
        qobject_cast<PrintPreView*>(preview)->printBtnClicked();
}
} // namespace

void TestUnreadableStore::unwrittenPrintLogIsToldOncePerPreview_data()
{
    QTest::addColumn<bool>("editorPreview");  // else the print preview
    QTest::addColumn<bool>("waybill");
    QTest::newRow("print preview, waybills") << false << true;
    QTest::newRow("print preview, packing lists") << false << false;
    QTest::newRow("editor preview, waybills") << true << true;
    QTest::newRow("editor preview, packing lists") << true << false;
}

// On a full disk a preview's prints leave no print-log rows: every trade
// prints all the same, and each window tells the seller once, however often
// it prints.
void TestUnreadableStore::unwrittenPrintLogIsToldOncePerPreview()
{
    QFETCH(bool, editorPreview);
    QFETCH(bool, waybill);
    TestKit::TestEnv env;
    const QStringList ids{"81", "82", "83"};
    env.writeFile(QStringLiteral("tradelist.config"), QJsonDocument(tradesOf(ids)).toJson());
    const QJsonObject object = waybill ? waybillJson(QStringLiteral("T"), QStringLiteral("中通快递"))
                                       : packingJson(QStringLiteral("P"));
    QList<QSqlRecord> before;
    QCOMPARE(ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), before), 0);
    const QString file = env.path(QStringLiteral("DB/user.data"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^print log row not written: \"[^\"]+\"$")));
    m_boxes->clear();

    for (int window = 1; window <= 2; ++window) {
        const std::unique_ptr<QDialog> preview = openPreview(editorPreview, waybill);
        int rendered = 0;
        QStringList printed;
        watchEditor(preview.get(), waybill, &rendered, &printed);
        render(preview.get(), object, tradesOf(ids));
        // Its pages are on disk before it fills.
        QVERIFY(TestKit::waitFor([&rendered] { return rendered == 3; }, TestKit::kWorkWaitMs));
        TestKit::FullDisk full(TestKit::FullDisk::pastTheLogOf(file));
        for (int print = 1; print <= 2; ++print) {
            pressPrint(preview.get());
            QVERIFY(TestKit::waitFor([&printed, print] { return printed.size() == 3 * print; }, TestKit::kWorkWaitMs));
            QCOMPARE(printed.mid(3 * (print - 1)), ids);
            QTRY_COMPARE(m_boxes->count(), window);
            QCoreApplication::processEvents();
            QCOMPARE(m_boxes->count(), window);
        }
        QCOMPARE(m_boxes->last().text, PrintLog::failureText());
    }
    QList<QSqlRecord> after;
    QCOMPARE(ZORVA::sql::sqlOperation::GetInstance()->select(QStringLiteral("t_printrecord"), QString(), after), 0);
    QCOMPARE(after.size(), before.size());
}

void TestUnreadableStore::printLogPastALostPageIsTold_data()
{
    QTest::addColumn<bool>("query");
    // "查询" with the dates chosen.
    QTest::newRow("query") << true;
    // The page shown: its courier choice comes from the log.
    QTest::newRow("couriers on showing") << false;
}

// Thirty print-log rows with a page of them lost: the log says it could not
// be read, and shows no empty log (nor fewer couriers) as the whole of it.
void TestUnreadableStore::printLogPastALostPageIsTold()
{
    QFETCH(bool, query);
    TestKit::TestEnv env;
    {
        Db db;
        for (int i = 0; i < 30; ++i)
            db.exec(QStringLiteral("insert into t_printrecord (ID, COMPNAME, BILLTYPE, PRINTSTATE, PRINTDATE, "
                                   "PRINTTIME, PRINTMATHNAME) values (?, ?, '0', '0', '2026-06-15', '10:00:00', ?)"),
                    {QString::number(i), i % 2 ? QStringLiteral("中通快递") : QStringLiteral("顺丰速运"),
                     QString(3000, QLatin1Char('p'))});
    }
    PrintRecord page;
    page.show();
    auto* couriers = page.findChild<QComboBox*>(QStringLiteral("expressCompanyCombox"));
    QCOMPARE(couriers->count(), 3);
    auto* table = page.findChild<QTableWidget*>(QStringLiteral("morewidget"));
    const auto runQuery = [&page] {
        page.findChild<ZORVA::gui::CDateEdit*>(QStringLiteral("m_start_dateEdit"))->setText("2026-06-01");
        page.findChild<ZORVA::gui::CDateEdit*>(QStringLiteral("m_end_dateEdit"))->setText("2026-06-30");
        page.findChild<QPushButton*>(QStringLiteral("m_QueryBtn"))->click();
    };

    TestKit::DamagedPage damage(env.path(QStringLiteral("DB/user.data")), QStringLiteral("t_printrecord"));
    QVERIFY(damage.isDamaged());
    m_boxes->clear();
    if (query) {
        runQuery();
        QCOMPARE(m_boxes->texts(), QStringList{kLogUnread});
        QCOMPARE(table->rowCount(), 0);
    } else {
        page.hide();
        page.show();
        QTRY_COMPARE(m_boxes->texts(), QStringList{kLogUnread});
        QCOMPARE(couriers->count(), 1);
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), 1);

    // The page back, the whole log is.
    damage.restore();
    m_boxes->clear();
    page.hide();
    page.show();
    runQuery();
    QCOMPARE(table->rowCount(), 30);
    QCOMPARE(couriers->count(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList());
}

void TestUnreadableStore::regionsPastALostPageAreTold_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("registration's province box") << "registration";
    QTest::newRow("city picker's counties") << "picker";
    QTest::newRow("region tree") << "tree";
    QTest::newRow("sender address's province box") << "sender";
}

// The region table with a page of it lost: each screen says the regions could
// not be read, offers no box or tree without them, and takes no city for the
// area chosen for want of its counties.
void TestUnreadableStore::regionsPastALostPageAreTold()
{
    QFETCH(QString, screen);
    TestKit::TestEnv env;
    const QString file = brovaFile(env);
    const QHash<qint64, QStringList> regions = regionsByRowId(file);
    TestKit::DamagedPage damage(file, QStringLiteral("t_address"));
    QVERIFY(damage.isDamaged());

    if (screen == QLatin1String("registration")) {
        ZORVA::gui::Registered form;
        form.show();
        QTRY_COMPARE(m_boxes->texts(), QStringList{kRegionsUnread});
        QComboBox* provinces = form.findChild<QComboBox*>();
        QCOMPARE(provinces->itemText(0), QStringLiteral("省/市"));
        QCOMPARE(provinces->count(), 1);
        // Shown again once the page is back, the box has the provinces.
        damage.restore();
        m_boxes->clear();
        form.hide();
        form.show();
        QCOMPARE(provinces->count(), 35);
    } else if (screen == QLatin1String("sender")) {
        ZORVA::gui::AddShopAddress dialog(QStringLiteral("tok-1"), nullptr);
        dialog.show();
        QTRY_COMPARE(m_boxes->texts(), QStringList{kRegionsUnread});
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("provinceCombo"))->count(), 1);
    } else if (screen == QLatin1String("picker")) {
        const QStringList lost = cityWithCountyLost(file, regions);
        QVERIFY2(lost.size() == 2, "no county of a province's city on the lost page");
        ZORVA::gui::AddrEditWidget picker(4);
        QSignalSpy finished(&picker, &ZORVA::gui::AddrEditWidget::notifySelectFinished);
        picker.show();
        regionButton(&picker, lost.at(1))->click();
        QCOMPARE(m_boxes->count(), 0);
        QPushButton* city = regionButton(&picker, lost.at(0));
        QVERIFY(city);
        city->click();
        QCOMPARE(m_boxes->texts(), QStringList{kRegionsUnread});
        QCOMPARE(finished.count(), 0);
    } else {
        QTreeWidget view;
        PlainRegionTree tree(&view, nullptr);
        view.show();
        const bool built = tree.initTree();
        QCOMPARE(view.topLevelItemCount(), 0);
        QTRY_COMPARE(m_boxes->texts(), QStringList{kRegionsUnread});
        QVERIFY(!built);
        damage.restore();
        m_boxes->clear();
        QVERIFY(tree.initTree());
        QCOMPARE(tree.root()->childCount(), 34);
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), screen == QLatin1String("registration") || screen == QLatin1String("tree") ? 0 : 1);
}

// "新建"'s public templates with a page of them lost: the picker lists none
// of them and says why, once, once it is up.
void TestUnreadableStore::publicTemplatesPastALostPageAreTold()
{
    TestKit::TestEnv env;
    const QString file = env.path(QStringLiteral("DB/user.data"));
    {
        Db db;
        for (const char* name : {"ZTO标准", "SF标准"})
            db.exec(QStringLiteral("insert into t_template (template_name, template_type) values (?, '0')"),
                    {QString::fromUtf8(name)});
    }
    TestKit::addLeafRows(file, QStringLiteral("t_template"), QStringLiteral("template_info"), 5);
    auto damage = std::make_unique<TestKit::DamagedPage>(file, QStringLiteral("t_template"));
    QVERIFY(damage->isDamaged());
    {
        CreateExpressList picker;
        QCOMPARE(tableOf(&picker)->rowCount(), 0);
        picker.show();
        QTRY_COMPARE(m_boxes->texts(), QStringList{kReadFailure});
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes->count(), 1);
    }
    damage->restore();
    m_boxes->clear();
    CreateExpressList picker;
    picker.show();
    QCOMPARE(tableOf(&picker)->rowCount(), 7);
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList());
}

// A search reply's address is filed under its seller's shop: with the shops
// unreadable nothing is stored, not an address of no shop.
void TestUnreadableStore::addressesOfAnUnreadShopAreNotStored()
{
    using Stored = ZORVA::baseSet::AddressResultTable::Stored;
    TestKit::TestEnv env;
    QVERIFY(FirstGen::addShop(QStringLiteral("1"), QStringLiteral("小店"), QStringLiteral("卖家1")));
    TestKit::addLeafRows(brovaFile(env), QStringLiteral("shop_info"), QStringLiteral("shop_desc"), 5);
    const QJsonArray addresses{QJsonObject{{"contact_id", 71}, {"contact_name", QStringLiteral("联系人")}}};
    {
        TestKit::DamagedPage damage(brovaFile(env), QStringLiteral("shop_info"));
        QVERIFY(damage.isDamaged());
        const Stored stored = ZORVA::baseSet::AddressResultTable::storeAddresses(addresses, QStringLiteral("卖家1"));
        QCOMPARE(FirstGen::rows(QStringLiteral("address_result")).size(), 0);
        QVERIFY(stored == Stored::ShopUnread);
    }
    QVERIFY(ZORVA::baseSet::AddressResultTable::storeAddresses(addresses, QStringLiteral("卖家1")) == Stored::All);
    const QList<QVariantMap> stored = FirstGen::rows(QStringLiteral("address_result"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value("shop_name").toString(), QStringLiteral("小店"));
}

void TestUnreadableStore::firstListPagesPastALostPageTell_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("query");  // the button pressed on the page built before; none: built after
    // The shops: listed, offered for choice, or telling which trades are of a bound shop.
    for (const char* page : {"StoreInfo", "TradeInfo", "PrintExpress", "PrintPack", "CSignSendInfo"})
        QTest::addRow("%s: shops", page) << page << "shop_info" << kShopsUnread << "";
    QTest::newRow("TradeInfo: shops on 搜索") << "TradeInfo" << "shop_info" << kShopsUnread << "searchBtn";
    // The trades listed (and the couriers offered from them).
    for (const char* page : {"TradeInfo", "PrintExpress", "PrintPack"})
        QTest::addRow("%s: trades", page) << page << "trade_info" << kTradesUnread << "";
    QTest::newRow("CSignSendInfo: trades") << "CSignSendInfo" << "trade" << kTradesUnread << "";
    QTest::newRow("TradeInfo: trades on 搜索") << "TradeInfo" << "trade_info" << kTradesUnread << "searchBtn";
    for (const char* page : {"PrintExpress", "PrintPack"})
        QTest::addRow("%s: trades on 查询", page) << page << "trade_info" << kTradesUnread << "qureyBtn";
    QTest::newRow("CSignSendInfo: trades on 查询") << "CSignSendInfo" << "trade" << kTradesUnread << "queryBtn";
    // 店铺地址: its shop choice, its addresses, and the shops it synchronises.
    QTest::newRow("AddressManage: shops") << "AddressManage" << "shop_info" << kShopsUnread << "";
    const QString addressesUnread = QStringLiteral("店铺地址读取失败！");
    QTest::newRow("AddressManage: addresses") << "AddressManage" << "address_result" << addressesUnread << "";
    QTest::newRow("AddressManage: addresses on 搜索")
        << "AddressManage" << "address_result" << addressesUnread << "searchBtn";
    QTest::newRow("AddressManage: authorisations on 同步地址")
        << "AddressManage" << "tao_session" << kShopsUnread << "syncBtn";
}

// A first-generation page built over a table with a lost page says, once,
// that it could not be read, and lists nothing from it as the whole store.
void TestUnreadableStore::firstListPagesPastALostPageTell()
{
    QFETCH(QString, page);
    QFETCH(QString, table);
    QFETCH(QString, told);
    QFETCH(QString, query);
    TestKit::TestEnv env;
    QVERIFY(FirstGen::addShop(QStringLiteral("1"), QStringLiteral("小店"), QStringLiteral("卖家1")));
    const QString column = table == QLatin1String("shop_info")        ? QStringLiteral("shop_desc")
                           : table == QLatin1String("address_result") ? QStringLiteral("memo")
                           : table == QLatin1String("tao_session")    ? QStringLiteral("access_token")
                                                                      : QStringLiteral("buyer_nick");
    TestKit::addLeafRows(brovaFile(env), table, column, 5);
    std::unique_ptr<QWidget> shown;
    if (!query.isEmpty()) {
        shown.reset(firstListPage(page));
        shown->show();
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes->count(), 0);
    }
    {
        TestKit::DamagedPage damage(brovaFile(env), table);
        QVERIFY(damage.isDamaged());
        if (query.isEmpty()) {
            shown.reset(firstListPage(page));
            shown->show();
        } else {
            shown->findChild<QPushButton*>(query)->click();
        }
        QTRY_COMPARE(m_boxes->texts(), QStringList{told});
        QCOMPARE(listedRows(shown.get()), 0);
        for (const QString& name : {QStringLiteral("shopCombo"), QStringLiteral("m_shopCombo")})
            if (auto* shops = shown->findChild<QComboBox*>(name); shops && query.isEmpty())
                QCOMPARE(shops->count(), table == QLatin1String("shop_info") ? 1 : 2);
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes->count(), 1);
    }
    m_boxes->clear();
    shown.reset(firstListPage(page));
    shown->show();
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList());
    // Every shop stored is listed (none is unbound).
    if (page == QLatin1String("StoreInfo"))
        QCOMPARE(listedRows(shown.get()), FirstGen::rows(QStringLiteral("shop_info")).size());
}

// 交易信息 in its frame, its shops lost a page: a shop unbound on 店铺信息 has
// it fill its shop choice and search its trades again, and it says once that
// the shops could not be read, not once for the choice and once for the list.
void TestUnreadableStore::pageInItsFrameTellsOnce()
{
    TestKit::TestEnv env;
    QVERIFY(FirstGen::addShop(QStringLiteral("1"), QStringLiteral("小店"), QStringLiteral("卖家1")));
    TestKit::addLeafRows(brovaFile(env), QStringLiteral("shop_info"), QStringLiteral("shop_desc"), 5);
    ZORVA::gui::tradeProcess frame(nullptr);
    frame.show();
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->count(), 0);
    TestKit::DamagedPage damage(brovaFile(env), QStringLiteral("shop_info"));
    QVERIFY(damage.isDamaged());
    frame.tradeInfo()->recvUnbindShop();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCoreApplication::processEvents();
    QCOMPARE(m_boxes->texts(), QStringList{kShopsUnread});
}

QTEST_MAIN(TestUnreadableStore)
#include "tst_unreadablestore.moc"
