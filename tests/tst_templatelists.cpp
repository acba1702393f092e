// The waybill and packing-list template lists, their storage in the user
// database and the public-template picker.
#include "configexpresslist.h"
#include "configpackinglist.h"
#include "control_base/ctablewidget.h"
#include "createexpresslist.h"
#include "HttpBase/networkcookie.h"
#include "download/updatepubtemplate.h"
#include "expresslistedit.h"
#include "fakeservice.h"
#include "modalanswerer.h"
#include "mouse.h"
#include "packinglistedit.h"
#include "printpreview.h"
#include "tablewidget.h"
#include "editpreview.h"
#include "debugcapture.h"
#include "finders.h"
#include "hostilepictures.h"
#include "picturegate.h"
#include "picturework.h"
#include "testenv.h"
#include "userdb.h"
#include "urlcatcher.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFutureWatcher>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QUrlQuery>
#include <QHeaderView>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QScrollBar>
#include <QThread>
#include <QtTest>

using namespace ZORVA::Print;

namespace {

const QString kDefaultMark = QStringLiteral("默认模板");

// The user database of the test's working folder, beside the library's gateway.
class Db : public TestKit::UserDb
{
public:
    Db()
        : UserDb(QStringLiteral("templatelists-test"))
    {
    }
    QList<QVariantMap> rows(const QString& sql)
    {
        QList<QVariantMap> out;
        QSqlQuery query(database());
        query.exec(sql);
        while (query.next()) {
            QVariantMap row;
            for (int i = 0; i < query.record().count(); ++i)
                row.insert(query.record().fieldName(i), query.value(i));
            out << row;
        }
        return out;
    }
    // "name=value" of one column over the table's rows, in table order.
    QStringList column(const QString& table, const QString& column)
    {
        QStringList out;
        for (const QVariantMap& row : rows(QStringLiteral("select template_name, %1 from %2").arg(column, table)))
            out << row.value(QStringLiteral("template_name")).toString() + "=" + row.value(column).toString();
        return out;
    }

    void addWaybill(const QString& name, const QString& company, bool isDefault, const QJsonObject& json = {},
                    const QString& type = QStringLiteral("0"))
    {
        QJsonObject object = json;
        object.insert(QStringLiteral("TEMPLATENAME"), name);
        object.insert(QStringLiteral("EXPNETNAME"), company);
        exec(QStringLiteral("insert into t_express_template values (?,?,?,?,?,?)"),
             {name, company, QStringLiteral("在线支付"), isDefault ? "1" : "0", base64(object), type});
    }
    void addPacking(const QString& name, const QString& paperType, bool isDefault)
    {
        const QJsonObject object{{"TEMPLATENAME", name}, {"PAGERTYPE", paperType}, {"TEMPLATEWIDTH", "210"},
                                 {"TEMPLATEHEIGHT", "148.5"}, {"ITEMS", QJsonArray()}};
        exec(QStringLiteral("insert into t_pack_template values (?,?,?,?)"),
             {name, paperType, isDefault ? "1" : "0", base64(object)});
    }
    // A packing-list template of paper type "3" (its own size).
    void addSizedPacking(const QString& name, bool isDefault, const QString& width, const QString& height)
    {
        const QJsonObject object{{"TEMPLATENAME", name}, {"PAGERTYPE", "3"}, {"TEMPLATEWIDTH", width},
                                 {"TEMPLATEHEIGHT", height}, {"ITEMS", QJsonArray()}};
        exec(QStringLiteral("insert into t_pack_template values (?,?,?,?)"),
             {name, QStringLiteral("3"), isDefault ? "1" : "0", base64(object)});
    }
    void addPublic(const QString& name, const QString& type, const QByteArray& info, const QString& urlPath,
                   const QString& id = QStringLiteral("501"))
    {
        exec(QStringLiteral("insert into t_template (template_name, template_id, template_info, url_path, netid, "
                            "netname, modified_time, codmark, template_type) values (?,?,?,?,?,?,?,?,?)"),
             {name, id, QString::fromLatin1(info.toBase64()), urlPath, QStringLiteral("1502"),
              QStringLiteral("中通快递"), QStringLiteral("2026-11-20 09:30:00"), QStringLiteral("2"), type});
    }
    // Every statement of the kind on the table fails, as a refusing database does.
    void refuse(const QString& table, const QString& kind)
    {
        exec(QStringLiteral("create trigger refuse_%1_%2 before %2 on %1 begin select raise(abort, 'refused'); end")
                 .arg(table, kind));
    }

    // Every read of the table fails from now on: its statements no longer prepare.
    void unreadable(const QString& table) { exec(QStringLiteral("alter table %1 rename to %1_unread").arg(table)); }

    static QString base64(const QJsonObject& object)
    {
        return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
    }
};

QJsonObject waybillJson(const QString& name, const QString& company, const QJsonValue& codmark = QJsonValue())
{
    QJsonObject object{{"TEMPLATENAME", name}, {"EXPNETNAME", company}, {"TEMPLATEWIDTH", "100"},
                       {"TEMPLATEHEIGHT", "180"}, {"ITEMS", QJsonArray()}};
    if (!codmark.isUndefined() && !codmark.isNull())
        object.insert(QStringLiteral("CODMARK"), codmark);
    return object;
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject decoded(const QVariant& base64)
{
    return QJsonDocument::fromJson(QByteArray::fromBase64(base64.toString().toLatin1())).object();
}

QByteArray png(const QSize& size, int dotsPerMetre, const QColor& colour = Qt::white)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QTableWidget* tableOf(QWidget* window)
{
    return window->findChild<QTableWidget*>(QStringLiteral("m_table"));
}

QLabel* linkOf(QTableWidget* table, int row)
{
    return qobject_cast<QLabel*>(table->cellWidget(row, table->columnCount() - 1));
}

QString textAt(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

// What each row's link label shows: the default mark or the plain links,
// with the row number its targets carry.
QStringList linkStates(QTableWidget* table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString text = linkOf(table, r)->text();
        const bool isDefault = text.contains(kDefaultMark);
        const QString number = text.section(QStringLiteral("href ='"), 1, 1).section(QLatin1Char('+'), 0, 0);
        out << QStringLiteral("%1:%2").arg(isDefault ? "default" : "plain", number);
    }
    return out;
}

void tick(QTableWidget* table, int row, int column)
{
    table->item(row, column)->setCheckState(Qt::Checked);
    emit table->cellClicked(row, column);
}

QPushButton* buttonOf(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

template <typename T>
QList<T*> visibleChildren(QWidget* window)
{
    QList<T*> out;
    for (T* child : window->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            out << child;
    }
    return out;
}

void copySampleTrades(TestKit::TestEnv& env)
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    file.open(QIODevice::ReadOnly);
    env.writeFile(QStringLiteral("tradelist.config"), file.readAll());
}

bool invokeSave(ConfigExpressList* list, const QString& data, int type)
{
    return QMetaObject::invokeMethod(list, "savePrintTemplate", Qt::DirectConnection, Q_ARG(QString, data),
                                     Q_ARG(int, type));
}

bool invokeCreate(ConfigExpressList* list, QStringList names)
{
    return QMetaObject::invokeMethod(list, "createNewTemplate", Qt::DirectConnection, Q_ARG(QStringList&, names));
}

// The same, returning once the list has no picture left to decode for it: a
// template that takes its size from its picture follows that decode.
bool createAndSettle(ConfigExpressList* list, QStringList names)
{
    if (!invokeCreate(list, names))
        return false;
    const QPointer<ConfigExpressList> alive(list);
    return TestKit::waitFor([&alive] { return !alive || alive->findChildren<QFutureWatcherBase*>().isEmpty(); },
                           TestKit::kWorkWaitMs);
}

// The names of every addExpressTemplate: a spy cannot keep a reference argument.
struct AddedNames
{
    explicit AddedNames(CreateExpressList* picker)
    {
        QObject::connect(picker, &CreateExpressList::addExpressTemplate,
                         [this](QStringList& names) { emitted << names; });
    }
    int count() const { return emitted.size(); }
    QList<QStringList> emitted;
};

// Counts the events a widget receives.
class EventCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        ++count;
        return false;
    }
};

} // namespace

namespace {
// Logs in to the stand-in and runs the public-template refresh, which fills
// "t_template" and the pictures below the roaming folder.
bool refreshPublicTemplates(TestKit::FakeService& service)
{
    QNetworkAccessManager login;
    QNetworkRequest request(service.url(QStringLiteral("loginSystemBs")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = login.post(request, "userPhone=13800138000&password=demo1234");
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(TestKit::boundNow(TestKit::kConditionWaitMs)))
        return false;
    reply->deleteLater();
    ZORVA::Cookie::CookieHolder::GetInstance()->setAllCookies(
        login.cookieJar()->cookiesForUrl(service.url(QStringLiteral("x"))));
    ZORVA::Update::UpdatePubTemplate refresh;
    QSignalSpy delivered(&refresh, &ZORVA::Update::UpdatePubTemplate::notifyExpressList);
    const bool done = delivered.wait(TestKit::boundNow(TestKit::kWorkWaitMs));
    ZORVA::Cookie::CookieHolder::GetInstance()->clearCookies();
    return done;
}

} // namespace

class TestTemplateLists : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // waybill list
    void listShowsStoredTemplates();
    void defaultPerCompany_data();
    void defaultPerCompany();
    void deleteRenumbers_data();
    void deleteRenumbers();
    void headerBoxFollowsRows();
    void editTwiceClosesFirst();
    void cancelledEditKeepsTheTickBoxesInView();
    void pickersGoOnceClosed();
    void editorTemplateType_data();
    void editorTemplateType();
    void missingTemplate_data();
    void missingTemplate();
    void previewOpensWindows();
    void closingClosesChildren();
    void setNetCookieLeavesExactlyTheGiven();

    // waybill storage
    void save_data();
    void save();
    void createNewTemplate_data();
    void createNewTemplate();
    void createSkipsUnknownNames();
    void createFromUnreadPublicTemplates();
    void refusingDatabase_data();
    void refusingDatabase();
    void storedByIdentity_data();
    void storedByIdentity();
    void namesakesByIdentity_data();
    void namesakesByIdentity();
    void reusedIdentity_data();
    void reusedIdentity();
    void replacedNamesakeKeepsTheDefault_data();
    void replacedNamesakeKeepsTheDefault();
    void saveWaitsForAnotherWriter_data();
    void saveWaitsForAnotherWriter();
    void publicPictureRefused_data();
    void publicPictureRefused();
    void missingPictureFetchedAgain_data();
    void missingPictureFetchedAgain();

    // packing list
    void packingDefault();
    void packingSave_data();
    void packingSave();
    void packingNewReused();
    void packingEditTwiceAndClose();
    void packingRefusingDatabase();

    // picker
    void pickerRows();
    void pickerNamesAsTheyStand();
    void search_data();
    void search();
    void nothingTicked();
    void hiddenTickedRowAdded();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void namesakesUnread();
    void returnDoesNotAdd();
    void backgroundPreview_data();
    void backgroundPreview();
    void backgroundPreviewOfAnEarlierTickIsDropped_data();
    void backgroundPreviewOfAnEarlierTickIsDropped();
    void createWithPictureAfterTheListWent();
    void typeOnePreviewDeletesItsPages();
    void previewTradesOnPagesOfTheirOwn_data();
    void previewTradesOnPagesOfTheirOwn();
    void sampleTradesPreviewAtTheirOwnTotals_data();
    void sampleTradesPreviewAtTheirOwnTotals();
    void serviceLink();
    void activationSettles();
    void mainRoadThroughThePicker();
    void dragByTheTopStrip_data();
    void dragByTheTopStrip();

    // screenshots on the X server
    void screenshots();

private:
    TestKit::ModalAnswerer m_answerer;
};

void TestTemplateLists::cleanup()
{
    m_answerer.setEnabled(true);
    m_answerer.clear();
}

// ---------------------------------------------------------------- waybill list

void TestTemplateLists::listShowsStoredTemplates()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addWaybill("A1", "中通快递", true);
        db.addWaybill("B1", "顺丰速运", false);
    }
    QJsonArray none;
    ConfigExpressList list(none);
    QCOMPARE(list.windowTitle(), QStringLiteral("设置快递面单模板"));
    QVERIFY(list.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(!list.isModal());
    QTableWidget* table = tableOf(&list);
    QCOMPARE(table->rowCount(), 0);  // filled when shown
    list.show();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("快递公司"));
    QCOMPARE(textAt(table, 0, 1), QStringLiteral("中通快递"));
    QCOMPARE(textAt(table, 0, 2), QStringLiteral("在线支付"));
    QCOMPARE(textAt(table, 1, 3), QStringLiteral("B1"));
    QCOMPARE(table->item(1, 0)->checkState(), Qt::Unchecked);
    QCOMPARE(linkStates(table), (QStringList{"default:0", "plain:1"}));

    // A row stored meanwhile by another writer appears at the next show.
    {
        Db db;
        db.addWaybill("C1", "韵达快递", false);
    }
    list.hide();
    list.show();
    QCOMPARE(table->rowCount(), 3);
}

void TestTemplateLists::defaultPerCompany_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("stored");

    // Rows: A1 (A, default), A2 (A), B1 (B, default), O'Neil (A).
    QTest::newRow("A2") << 1 << QStringList{"plain:0", "default:1", "default:2", "plain:3"}
                        << QStringList{"A1=0", "A2=1", "B1=1", "O'Neil=0", "A9=0"};
    QTest::newRow("the default again") << 0 << QStringList{"default:0", "plain:1", "default:2", "plain:3"}
                                       << QStringList{"A1=1", "A2=0", "B1=1", "O'Neil=0", "A9=0"};
    QTest::newRow("other company") << 2 << QStringList{"default:0", "plain:1", "default:2", "plain:3"}
                                   << QStringList{"A1=1", "A2=0", "B1=1", "O'Neil=0", "A9=1"};
    QTest::newRow("a name with a quote") << 3 << QStringList{"plain:0", "plain:1", "default:2", "default:3"}
                                         << QStringList{"A1=0", "A2=0", "B1=1", "O'Neil=1", "A9=0"};
}

void TestTemplateLists::defaultPerCompany()
{
    QFETCH(int, row);
    QFETCH(QStringList, links);
    QFETCH(QStringList, stored);
    TestKit::TestEnv env;
    Db db;
    db.addWaybill("A1", "A", true);
    db.addWaybill("A2", "A", false);
    db.addWaybill("B1", "B", true);
    db.addWaybill("O'Neil", "A", false);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    // Another writer adds a second default of A after the list was read.
    db.addWaybill("A9", "A", true);

    QTableWidget* table = tableOf(&list);
    m_answerer.clear();
    emit linkOf(table, row)->linkActivated(QStringLiteral("%1+1").arg(row));
    QCOMPARE(m_answerer.count(), 0);
    QCOMPARE(linkStates(table), links);
    QCOMPARE(db.column("t_express_template", "default_isnot"), stored);
}

void TestTemplateLists::deleteRenumbers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("message");

    const QString none = QStringLiteral("未选择模板，请先选择需要删除的模板！");
    for (const QString kind : {"waybill", "packing"}) {
        const QByteArray k = kind.toLatin1();
        QTest::newRow(k + " first of three") << kind << QList<int>{0} << false << QStringList{"T'2", "T3"}
                                             << QStringList{"default:0", "plain:1"} << QString();
        QTest::newRow(k + " middle") << kind << QList<int>{1} << false << QStringList{"T1", "T3"}
                                     << QStringList{"plain:0", "plain:1"} << QString();
        QTest::newRow(k + " header box") << kind << QList<int>{} << true << QStringList{} << QStringList{}
                                         << QString();
        QTest::newRow(k + " nothing ticked") << kind << QList<int>{} << false << QStringList{"T1", "T'2", "T3"}
                                             << QStringList{"plain:0", "default:1", "plain:2"} << none;
    }
}

void TestTemplateLists::deleteRenumbers()
{
    QFETCH(QString, kind);
    QFETCH(QList<int>, ticked);
    QFETCH(bool, header);
    QFETCH(QStringList, left);
    QFETCH(QStringList, links);
    QFETCH(QString, message);
    const bool waybill = kind == QLatin1String("waybill");
    TestKit::TestEnv env;
    Db db;
    const QString dbTable = waybill ? QStringLiteral("t_express_template") : QStringLiteral("t_pack_template");
    if (waybill) {
        db.addWaybill("T1", "A", false);
        db.addWaybill("T'2", "A", true);
        db.addWaybill("T3", "B", false);
    } else {
        db.addPacking("T1", "0", false);
        db.addPacking("T'2", "1", true);
        db.addPacking("T3", "2", false);
    }
    QJsonArray none;
    std::unique_ptr<QDialog> list(waybill ? static_cast<QDialog*>(new ConfigExpressList(none))
                                          : static_cast<QDialog*>(new ConfigPackingList));
    list->show();
    QTableWidget* table = tableOf(list.get());
    const int nameColumn = waybill ? 3 : 1;
    for (int row : ticked)
        tick(table, row, 0);
    if (header)
        for (int r = 0; r < table->rowCount(); ++r)
            tick(table, r, 0);
    m_answerer.clear();
    buttonOf(list.get(), QStringLiteral("删除"))->click();

    QStringList shown;
    for (int r = 0; r < table->rowCount(); ++r)
        shown << textAt(table, r, nameColumn);
    QCOMPARE(shown, left);
    QCOMPARE(linkStates(table), links);
    QStringList stored;
    for (const QVariantMap& row : db.rows("select template_name from " + dbTable))
        stored << row.value("template_name").toString();
    QCOMPARE(stored, left);
    QCOMPARE(m_answerer.count(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(m_answerer.last().text, message);

    // The first row's "编辑" opens that row's template.
    if (!left.isEmpty()) {
        emit linkOf(table, 0)->linkActivated(QStringLiteral("0+3"));
        QLineEdit* name = nullptr;
        for (QWidget* editor : visibleChildren<TemplateEditor>(list.get()))
            name = editor->findChild<QLineEdit*>(QStringLiteral("templateNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), left.first());
    }
}

void TestTemplateLists::headerBoxFollowsRows()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addWaybill("T1", "A", false);
        db.addWaybill("T2", "A", false);
    }
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    // The library's table class: the same code as the kit's copy.
    auto* table = static_cast<ZORVA::gui::CTableWidget*>(tableOf(&list));
    table->setHeadChecked(true);
    for (int r = 0; r < table->rowCount(); ++r)
        table->item(r, 0)->setCheckState(Qt::Checked);
    table->item(1, 0)->setCheckState(Qt::Unchecked);
    emit table->cellClicked(1, 0);
    QVERIFY(!table->headChecked());
}

// "编辑" clicked, then the editor's "取消": the list stays where it was, its
// tick boxes in view.
void TestTemplateLists::cancelledEditKeepsTheTickBoxesInView()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addWaybill("T1", "中通快递", true);
        // Enough rows for the list to scroll.
        for (int i = 2; i <= 30; ++i)
            db.addWaybill(QStringLiteral("T%1").arg(i), "顺丰速运", false);
    }
    QJsonArray couriers{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}}};
    ConfigExpressList list(couriers);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QApplication::setActiveWindow(&list);
    QTableWidget* table = tableOf(&list);
    // The columns fit beside the vertical scroll bar: the list cannot scroll
    // sideways, which would hide the tick boxes when a later cell is made
    // current.
    QVERIFY(table->verticalScrollBar()->isVisible());
    QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 in %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QLabel* link = linkOf(table, 1);
    const QString shown = testkit::plainOf(link->text());
    const QFontMetrics metrics(link->font());
    const int editAt = link->contentsMargins().left()
                       + metrics.horizontalAdvance(shown.left(shown.size() - 1));
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(editAt, link->height() / 2));
    QList<ExpressListEdit*> editors;
    QTRY_COMPARE((editors = visibleChildren<ExpressListEdit>(&list)).size(), 1);
    QPushButton* cancel = nullptr;
    for (QPushButton* button : editors.first()->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("取消"))
            cancel = button;
    QVERIFY(cancel);
    QApplication::setActiveWindow(editors.first());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(visibleChildren<ExpressListEdit>(&list).isEmpty());
    QApplication::setActiveWindow(&list);
    QTest::qWait(50);
    QCOMPARE(table->horizontalScrollBar()->value(), 0);
    QVERIFY(table->viewport()->rect().contains(table->visualItemRect(table->item(1, 0)).center()));
}

void TestTemplateLists::editTwiceClosesFirst()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addWaybill("T1", "中通快递", true);
        db.addWaybill("T2", "顺丰速运", false);
    }
    QJsonArray couriers{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}}};
    ConfigExpressList list(couriers);
    list.show();
    QTableWidget* table = tableOf(&list);
    emit linkOf(table, 0)->linkActivated(QStringLiteral("0+3"));
    QList<ExpressListEdit*> first = visibleChildren<ExpressListEdit>(&list);
    QCOMPARE(first.size(), 1);
    emit linkOf(table, 1)->linkActivated(QStringLiteral("1+3"));
    QList<ExpressListEdit*> second = visibleChildren<ExpressListEdit>(&list);
    QCOMPARE(second.size(), 1);
    QVERIFY(second.first() != first.first());
    // The editor before is closed and goes.
    const QPointer<ExpressListEdit> closed(first.first());
    QVERIFY(!closed || !closed->isVisible());
    QTRY_VERIFY(!closed);
    QCOMPARE(list.findChildren<ExpressListEdit*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(second.first()->findChild<QLineEdit*>(QStringLiteral("templateNameEdit"))->text(),
             QStringLiteral("T2"));

    // The open editor takes a later courier list.
    QJsonArray later{QJsonObject{{"NET_ID", "1504"}, {"NET_NAME", "韵达快递"}}};
    list.recvUpdateExpressInfo(later);
    for (ExpressListEdit* editor : {second.first()}) {
        QComboBox* box = editor->findChild<QComboBox*>(QStringLiteral("courierCombo"));
        QVERIFY(box->findText(QStringLiteral("韵达快递")) >= 0);
        QCOMPARE(box->findText(QStringLiteral("中通快递")), -1);
    }

    // A save in the editor lands in the list.
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);
    emit second.first()->notifySaveModel(compact(waybillJson("T2", "顺丰速运", "2")), 0);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(textAt(table, 1, 2), QStringLiteral("在线支付、货到付款"));
}

void TestTemplateLists::pickersGoOnceClosed()
{
    TestKit::TestEnv env;
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    const int editors = list.findChildren<ExpressListEdit*>().size();
    // The answerer closes each picker as it opens.
    for (int round = 0; round < 5; ++round) {
        buttonOf(&list, QStringLiteral("新建"))->click();
        QTRY_COMPARE(list.findChildren<CreateExpressList*>().size(), 0);
        QCOMPARE(list.findChildren<ExpressListEdit*>().size(), editors);
    }
    QCOMPARE(m_answerer.count(), 5);
}

void TestTemplateLists::editorTemplateType_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("type");
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("other") << "2" << 0;
}

void TestTemplateLists::editorTemplateType()
{
    QFETCH(QString, stored);
    QFETCH(int, type);
    TestKit::TestEnv env;
    Db db;
    db.addWaybill("T1", "中通快递", false, {}, stored);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    emit linkOf(tableOf(&list), 0)->linkActivated(QStringLiteral("0+3"));
    QList<ExpressListEdit*> editors = visibleChildren<ExpressListEdit>(&list);
    QCOMPARE(editors.size(), 1);
    QCOMPARE(int(editors.first()->m_templateType), type);
    QCOMPARE(int(editors.first()->m_mode), 0);
    // The type goes back to the table with the editor's save.
    QMetaObject::invokeMethod(editors.first(), "saveButtonClicked", Qt::DirectConnection);
    QCOMPARE(db.column("t_express_template", "template_type"), QStringList{"T1=" + QString::number(type)});
}

void TestTemplateLists::missingTemplate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("action");
    QTest::newRow("waybill preview") << "waybill" << 2;
    QTest::newRow("waybill edit") << "waybill" << 3;
    QTest::newRow("packing preview") << "packing" << 2;
    QTest::newRow("packing edit") << "packing" << 3;
}

void TestTemplateLists::missingTemplate()
{
    QFETCH(QString, kind);
    QFETCH(int, action);
    const bool waybill = kind == QLatin1String("waybill");
    TestKit::TestEnv env;
    copySampleTrades(env);
    Db db;
    if (waybill)
        db.addWaybill("T1", "A", false);
    else
        db.addPacking("T1", "0", false);
    QJsonArray none;
    std::unique_ptr<QDialog> list(waybill ? static_cast<QDialog*>(new ConfigExpressList(none))
                                          : static_cast<QDialog*>(new ConfigPackingList));
    list->show();
    db.exec(waybill ? "delete from t_express_template" : "delete from t_pack_template");
    m_answerer.clear();
    emit linkOf(tableOf(list.get()), 0)->linkActivated(QStringLiteral("0+%1").arg(action));
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, QStringLiteral("模板不存在！"));
    QVERIFY(visibleChildren<QDialog>(list.get()).isEmpty());
}

void TestTemplateLists::previewOpensWindows()
{
    TestKit::TestEnv env;
    Db db;
    db.addWaybill("T1", "A", false);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QTableWidget* table = tableOf(&list);
    // Without the sample trades no preview opens, and nothing is said.
    emit linkOf(table, 0)->linkActivated(QStringLiteral("0+2"));
    QVERIFY(list.findChildren<PrintPreView*>().isEmpty());
    QCOMPARE(m_answerer.count(), 0);

    copySampleTrades(env);
    emit linkOf(table, 0)->linkActivated(QStringLiteral("0+2"));
    emit linkOf(table, 0)->linkActivated(QStringLiteral("0+2"));
    const QList<PrintPreView*> previews = list.findChildren<PrintPreView*>();
    QCOMPARE(previews.size(), 2);
    for (PrintPreView* preview : previews) {
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->pos(), QPoint(100, 100));
    }
}

void TestTemplateLists::closingClosesChildren()
{
    TestKit::TestEnv env;
    copySampleTrades(env);
    {
        Db db;
        db.addWaybill("T1", "A", false);
        db.addPacking("P1", "0", false);
    }
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    emit linkOf(tableOf(&list), 0)->linkActivated(QStringLiteral("0+2"));
    emit linkOf(tableOf(&list), 0)->linkActivated(QStringLiteral("0+3"));
    QCOMPARE(visibleChildren<QDialog>(&list).size(), 2);
    // The list is closed while its picker runs: the picker's loop ends with it.
    int openWhileRunning = 0;
    QTimer::singleShot(0, this, [&]() {
        openWhileRunning = visibleChildren<QDialog>(&list).size();
        list.close();
    });
    m_answerer.setEnabled(false);
    buttonOf(&list, QStringLiteral("新建"))->click();
    m_answerer.setEnabled(true);
    QCOMPARE(openWhileRunning, 3);
    QVERIFY(!list.isVisible());
    QVERIFY(visibleChildren<QDialog>(&list).isEmpty());
    // The preview goes with its hidden editors; the editor and the picker stay.
    QTRY_COMPARE(list.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    QVERIFY(list.findChildren<PrintPreView*>().isEmpty());

    ConfigPackingList packing;
    packing.show();
    emit linkOf(tableOf(&packing), 0)->linkActivated(QStringLiteral("0+2"));
    emit linkOf(tableOf(&packing), 0)->linkActivated(QStringLiteral("0+3"));
    buttonOf(&packing, QStringLiteral("新建"))->click();
    QCOMPARE(visibleChildren<QDialog>(&packing).size(), 3);
    packing.close();
    QVERIFY(visibleChildren<QDialog>(&packing).isEmpty());
}

void TestTemplateLists::setNetCookieLeavesExactlyTheGiven()
{
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.writeFile(QStringLiteral("scan.png"), png(QSize(100, 60), 3780));
    service.setReply(QStringLiteral("FileUpload"), TestKit::ScriptedReply::error(QStringLiteral("no")));
    QJsonArray none;
    ConfigExpressList list(none);
    list.setNetCookie({QNetworkCookie("ZSESSION", "old"), QNetworkCookie("OTHER", "x")});
    list.setNetCookie({QNetworkCookie("ZSESSION", "new")});

    // The editors' uploads carry exactly the cookies given last.
    ExpressListEdit editor(TemplateEditor::EditMode, ExpressListEdit::UserTemplate);
    editor.findChild<QLineEdit*>(QStringLiteral("backgroundEdit"))->setText(env.path(QStringLiteral("scan.png")));
    buttonOf(&editor, QStringLiteral("上传"))->click();
    QVERIFY(service.waitForRequests(1));
    QCOMPARE(service.requests(QStringLiteral("FileUpload")).first().header("Cookie"), QByteArray("ZSESSION=new"));
}

// ---------------------------------------------------------------- waybill storage

void TestTemplateLists::save_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QVariantMap>("row");  // the stored row of the saved name

    QTest::newRow("same name, same company") << waybillJson("A1", "A", "1") << 0 << QStringList{"A1", "B1"}
                                             << QStringList{"default:0", "plain:1"}
                                             << QVariantMap{{"company_name", "A"}, {"express_type", "在线支付"},
                                                            {"default_isnot", "1"}, {"template_type", "0"}};
    QTest::newRow("same name, other company")
        << waybillJson("A1", "C", "0") << 0 << QStringList{"A1", "B1"} << QStringList{"plain:0", "plain:1"}
        << QVariantMap{{"company_name", "C"}, {"express_type", "货到付款"}, {"default_isnot", "0"},
                       {"template_type", "0"}};
    QTest::newRow("new name") << waybillJson("N'1", "A", "2") << 0 << QStringList{"A1", "B1", "N'1"}
                              << QStringList{"default:0", "plain:1", "plain:2"}
                              << QVariantMap{{"company_name", "A"}, {"express_type", "在线支付、货到付款"},
                                             {"default_isnot", "0"}, {"template_type", "0"}};
    QTest::newRow("CODMARK missing") << waybillJson("B1", "B") << 0 << QStringList{"A1", "B1"}
                                     << QStringList{"default:0", "plain:1"}
                                     << QVariantMap{{"express_type", "货到付款"}, {"default_isnot", "0"}};
    QTest::newRow("CODMARK 7") << waybillJson("B1", "B", "7") << 0 << QStringList{"A1", "B1"}
                               << QStringList{"default:0", "plain:1"}
                               << QVariantMap{{"express_type", ""}, {"default_isnot", "0"}};
    QTest::newRow("CODMARK not a number") << waybillJson("B1", "B", "x") << 0 << QStringList{"A1", "B1"}
                                          << QStringList{"default:0", "plain:1"}
                                          << QVariantMap{{"express_type", "货到付款"}};
    QTest::newRow("public type kept") << waybillJson("A1", "A", "1") << 1 << QStringList{"A1", "B1"}
                                      << QStringList{"default:0", "plain:1"}
                                      << QVariantMap{{"template_type", "1"}, {"default_isnot", "1"}};
}

void TestTemplateLists::save()
{
    QFETCH(QJsonObject, json);
    QFETCH(int, type);
    QFETCH(QStringList, names);
    QFETCH(QStringList, links);
    QFETCH(QVariantMap, row);
    TestKit::TestEnv env;
    Db db;
    db.addWaybill("A1", "A", true);
    db.addWaybill("B1", "B", false);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QTableWidget* table = tableOf(&list);
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);

    const QString data = compact(json);
    QVERIFY(invokeSave(&list, data, type));

    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().at(0).toString(), data);
    QCOMPARE(saved.first().at(1).toInt(), type);
    QStringList shown;
    for (int r = 0; r < table->rowCount(); ++r)
        shown << textAt(table, r, 3);
    QCOMPARE(shown, names);
    QCOMPARE(linkStates(table), links);
    const QString name = json.value("TEMPLATENAME").toString();
    const int index = names.indexOf(name);
    QCOMPARE(textAt(table, index, 2), row.value("express_type", textAt(table, index, 2)).toString());
    QCOMPARE(table->item(index, 0)->checkState(), Qt::Unchecked);

    QList<QVariantMap> stored;
    for (const QVariantMap& r : db.rows("select * from t_express_template")) {
        if (r.value("template_name") == name)
            stored << r;
    }
    QCOMPARE(stored.size(), 1);
    for (auto it = row.begin(); it != row.end(); ++it)
        QCOMPARE(stored.first().value(it.key()).toString(), it.value().toString());
    QCOMPARE(QByteArray::fromBase64(stored.first().value("jason_info").toByteArray()), data.toUtf8());
}

void TestTemplateLists::createNewTemplate_data()
{
    QTest::addColumn<QString>("publicName");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("info");
    QTest::addColumn<QString>("urlPath");
    QTest::addColumn<QString>("pictureAt");  // below the test's folder, empty for none
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QJsonObject>("expected");  // keys of the stored JSON to compare
    QTest::addColumn<int>("rows");

    const QJsonObject whole{{"TEMPLATENAME", "内部名"}, {"EXPNETNAME", "申通快递"}, {"CODMARK", "1"},
                            {"ITEMS", QJsonArray{QJsonObject{{"ITEMTYPE", "TextItem"}}}}};
    const QByteArray items = QJsonDocument(QJsonArray{QJsonObject{{"ITEMTYPE", "TextItem"}, {"NAME", "X"}}})
                                 .toJson(QJsonDocument::Compact);
    QTest::newRow("type 1 under its inner name")
        << "公共" << "1" << QJsonDocument(whole).toJson(QJsonDocument::Compact) << "" << "" << "内部名" << whole << 2;
    QTest::newRow("type 1 over a stored name")
        << "公共" << "1"
        << QJsonDocument(QJsonObject{{"TEMPLATENAME", "A1"}, {"EXPNETNAME", "A"}, {"CODMARK", "2"}})
               .toJson(QJsonDocument::Compact)
        << "" << "" << "A1" << QJsonObject{{"CODMARK", "2"}} << 1;
    QTest::newRow("items with a picture of 100 dpi")
        << "公共'2" << "0" << items << "template/abc.jpg" << "home/AppData/Roaming/Zorva/template/abc.jpg"
        << "公共'2"
        << QJsonObject{{"ID", "501"}, {"TEMPLATENAME", "公共'2"}, {"IMAGEPATH", "template/abc.jpg"},
                       {"IMAGENAME", "/abc.jpg"}, {"EXPNETNAME", "中通快递"}, {"EXPNETID", "1502"},
                       {"CODMARK", "2"}, {"TEMPLATEWIDTH", "254"}, {"TEMPLATEHEIGHT", "51"}, {"LEFTOFFSET", "0"},
                       {"UPOFFSET", "0"}, {"TIMEFORMSET", "yyyy-MM-dd HH:mm:ss"},
                       {"ITEMS", QJsonDocument::fromJson(items).array()}}
        << 2;
    QTest::newRow("items not an array") << "公共5" << "0" << QByteArray("{\"a\":1}") << "" << "" << "公共5"
                                        << QJsonObject{{"ITEMS", QJsonArray()}} << 2;
}

void TestTemplateLists::createNewTemplate()
{
    QFETCH(QString, publicName);
    QFETCH(QString, type);
    QFETCH(QByteArray, info);
    QFETCH(QString, urlPath);
    QFETCH(QString, pictureAt);
    QFETCH(QString, storedName);
    QFETCH(QJsonObject, expected);
    QFETCH(int, rows);
    TestKit::TestEnv env;
    // The roaming folder exists, so a path that climbs out of it would resolve.
    QDir().mkpath(env.roamingDir());
    if (!pictureAt.isEmpty())
        env.writeFile(pictureAt, png(QSize(1000, 200), 3937));  // 100 dpi: 254 x 50.8 mm
    Db db;
    db.addWaybill("A1", "A", true);
    db.addPublic(publicName, type, info, urlPath);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);
    const int guiDecodes = guiThreadDecodesForTesting();

    QVERIFY(createAndSettle(&list, {publicName}));

    // A template that takes its size from its picture waits for its decode.
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(guiThreadDecodesForTesting(), guiDecodes);
    QCOMPARE(saved.first().at(1).toInt(), type == QLatin1String("1") ? 1 : 0);
    QCOMPARE(tableOf(&list)->rowCount(), rows);
    QList<QVariantMap> stored;
    for (const QVariantMap& r : db.rows("select * from t_express_template")) {
        if (r.value("template_name") == storedName)
            stored << r;
    }
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().value("template_type").toString(), type == QLatin1String("1") ? "1" : "0");
    const QJsonObject json = decoded(stored.first().value("jason_info"));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(json.value(it.key()), it.value());
    if (type != QLatin1String("1"))
        QCOMPARE(json.keys().size(), 13);
}

void TestTemplateLists::createSkipsUnknownNames()
{
    TestKit::TestEnv env;
    Db db;
    db.addPublic("有", "0", "[]", "");
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);
    QVERIFY(createAndSettle(&list, {"无", "有"}));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(db.column("t_express_template", "company_name"), QStringList{"有=中通快递"});
    QCOMPARE(m_answerer.count(), 0);
}

// The public templates cannot be read: told, nothing stored, not skipped as unknown names.
void TestTemplateLists::createFromUnreadPublicTemplates()
{
    TestKit::TestEnv env;
    Db db;
    db.addPublic("有", "0", "[]", "");
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);
    db.unreadable("t_template");
    m_answerer.clear();
    QVERIFY(invokeCreate(&list, {"有"}));
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().text, QStringLiteral("模板读取失败！"));
    QCOMPARE(saved.count(), 0);
    QVERIFY(db.rows("select * from t_express_template").isEmpty());
}

void TestTemplateLists::refusingDatabase_data()
{
    QTest::addColumn<QString>("kind");     // the statement the database refuses
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");

    QTest::newRow("update on save") << "update" << "save A1" << "模板保存失败！";
    QTest::newRow("insert on save") << "insert" << "save N1" << "模板保存失败！";
    QTest::newRow("delete") << "delete" << "delete" << "模板删除失败！";
    QTest::newRow("default") << "update" << "default" << "模板保存失败！";
}

void TestTemplateLists::refusingDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, action);
    QFETCH(QString, message);
    TestKit::TestEnv env;
    Db db;
    db.addWaybill("A1", "A", true);
    db.addWaybill("A2", "A", false);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QTableWidget* table = tableOf(&list);
    db.refuse("t_express_template", kind);
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);
    m_answerer.clear();

    if (action == QLatin1String("save A1")) {
        QVERIFY(invokeSave(&list, compact(waybillJson("A1", "C", "0")), 0));
    } else if (action == QLatin1String("save N1")) {
        QVERIFY(invokeSave(&list, compact(waybillJson("N1", "A", "0")), 0));
    } else if (action == QLatin1String("delete")) {
        tick(table, 0, 0);
        buttonOf(&list, QStringLiteral("删除"))->click();
    } else {
        emit linkOf(table, 1)->linkActivated(QStringLiteral("1+1"));
    }

    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, message);
    QCOMPARE(saved.count(), 0);
    // The table shows what is stored.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(textAt(table, 0, 1), QStringLiteral("A"));
    QCOMPARE(linkStates(table), (QStringList{"default:0", "plain:1"}));
    QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
}

// ---------------------------------------------------------------- saves and deletes by identity

namespace {
const QString kChangedQuestion = QStringLiteral("该模板在打开编辑后已被修改或删除，继续保存将覆盖这些修改，确定继续吗？");

// A stored template as "name|default|width|height", from "name|default|width|height".
void addSized(Db& db, bool waybill, const QString& row)
{
    const QStringList parts = row.split(QLatin1Char('|'));
    if (waybill) {
        QJsonObject json = waybillJson(parts.at(0), QStringLiteral("中通快递"));
        json.insert(QStringLiteral("TEMPLATEWIDTH"), parts.at(2));
        json.insert(QStringLiteral("TEMPLATEHEIGHT"), parts.at(3));
        db.addWaybill(parts.at(0), QStringLiteral("中通快递"), parts.at(1) == QLatin1String("1"), json);
    } else {
        db.addSizedPacking(parts.at(0), parts.at(1) == QLatin1String("1"), parts.at(2), parts.at(3));
    }
}

QStringList storedSized(Db& db, bool waybill)
{
    QStringList out;
    const QString table = waybill ? QStringLiteral("t_express_template") : QStringLiteral("t_pack_template");
    for (const QVariantMap& row : db.rows("select * from " + table + " order by rowid")) {
        const QJsonObject json = decoded(row.value("jason_info"));
        out << QStringList{row.value("template_name").toString(), row.value("default_isnot").toString(),
                           json.value("TEMPLATEWIDTH").toString(), json.value("TEMPLATEHEIGHT").toString()}
                   .join(QLatin1Char('|'));
    }
    return out;
}

QDialog* newList(bool waybill)
{
    QJsonArray couriers{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}}};
    if (waybill)
        return new ConfigExpressList(couriers);
    return new ConfigPackingList;
}

// The editor a list's "编辑" of that row opened.
TemplateEditor* openEditor(QDialog* list, int row)
{
    emit linkOf(tableOf(list), row)->linkActivated(QStringLiteral("%1+3").arg(row));
    const QList<TemplateEditor*> editors = visibleChildren<TemplateEditor>(list);
    return editors.size() == 1 ? editors.first() : nullptr;
}

void setField(TemplateEditor* editor, const char* name, const QString& text)
{
    editor->findChild<QLineEdit*>(QLatin1String(name))->setText(text);
}

void pressSave(TemplateEditor* editor)
{
    QMetaObject::invokeMethod(editor, "saveButtonClicked", Qt::DirectConnection);
}
} // namespace

// Runs an action as each message box of the library shows, before it is
// answered: another writer at work while the seller is asked.
class WhileAsked : public QObject
{
public:
    explicit WhileAsked(std::function<void()> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~WhileAsked() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()
            && QByteArray(watched->metaObject()->className()) == "ZORVA::gui::CMessageBox")
            m_action();
        return false;
    }

private:
    std::function<void()> m_action;
};

void TestTemplateLists::storedByIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("before");   // stored before the list is shown
    QTest::addColumn<QStringList>("later");    // stored after it is shown
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("editorOpen");

    const QString namesake = TemplateEditor::namesakeQuestion();
    const QStringList workAndOther{"Work|0|222|180", "Other|1|111|180"};
    for (const QString kind : {"waybill", "packing"}) {
        const QByteArray k = kind.toLatin1() + ": ";
        QTest::newRow(k + "rename onto a namesake, yes")
            << kind << workAndOther << QStringList() << "rename Other" << "确定" << QStringList{namesake}
            << QStringList{"Other|1|222|180"} << false;
        QTest::newRow(k + "rename onto a namesake, no")
            << kind << workAndOther << QStringList() << "rename Other" << "取消" << QStringList{namesake}
            << workAndOther << true;
        QTest::newRow(k + "rename onto a free name")
            << kind << workAndOther << QStringList() << "rename Work2" << "" << QStringList()
            << QStringList{"Work2|0|222|180", "Other|1|111|180"} << false;
        QTest::newRow(k + "namesake stored after the list was shown")
            << kind << QStringList{"Work|0|222|180"} << QStringList{"Other|1|111|180"} << "rename Other" << "确定"
            << QStringList{namesake} << QStringList{"Other|1|222|180"} << false;
        QTest::newRow(k + "delete one of two namesakes")
            << kind << QStringList{"Other|0|111|180", "Other|0|333|180"} << QStringList() << "delete 1" << ""
            << QStringList() << QStringList{"Other|0|111|180"} << false;
        QTest::newRow(k + "namesake deleted, its twin stored after the list was shown")
            << kind << QStringList{"Other|0|111|180"} << QStringList{"Other|0|333|180"} << "delete 0" << ""
            << QStringList() << QStringList{"Other|0|333|180"} << false;
        QTest::newRow(k + "two editors on one template, yes")
            << kind << QStringList{"T|0|100|180"} << QStringList() << "two editors" << "确定"
            << QStringList{kChangedQuestion} << QStringList{"T|0|100|90"} << false;
        QTest::newRow(k + "two editors on one template, no")
            << kind << QStringList{"T|0|100|180"} << QStringList() << "two editors" << "取消"
            << QStringList{kChangedQuestion} << QStringList{"T|0|150|180"} << true;
        // Another writer at work while the seller is asked: the save looks again.
        QTest::newRow(k + "namesake deleted while asked")
            << kind << workAndOther << QStringList()
            << "rename Other; meanwhile delete from %T where template_name='Other'" << "确定"
            << QStringList{namesake} << QStringList{"Other|0|222|180"} << false;
        QTest::newRow(k + "edited template changed while asked")
            << kind << workAndOther << QStringList()
            << "rename Other; meanwhile update %T set jason_info='' where template_name='Work'" << "确定"
            << QStringList{namesake, kChangedQuestion, namesake} << QStringList{"Other|1|222|180"} << false;
        QTest::newRow(k + "template deleted while edited, yes")
            << kind << QStringList{"T|0|100|180"} << QStringList() << "deleted while edited" << "确定"
            << QStringList{kChangedQuestion} << QStringList{"T|0|150|180"} << false;
    }
}

void TestTemplateLists::storedByIdentity()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, before);
    QFETCH(QStringList, later);
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, stored);
    QFETCH(bool, editorOpen);
    const bool waybill = kind == QLatin1String("waybill");
    TestKit::TestEnv env;
    Db db;
    for (const QString& row : before)
        addSized(db, waybill, row);
    std::unique_ptr<QDialog> list(newList(waybill));
    list->show();
    for (const QString& row : later)
        addSized(db, waybill, row);
    m_answerer.clear();

    QPointer<TemplateEditor> editor;
    if (action.startsWith(QLatin1String("rename "))) {
        editor = openEditor(list.get(), 0);
        QVERIFY(editor);
        const QString meanwhile = action.section(QStringLiteral("; meanwhile "), 1);
        setField(editor, "templateNameEdit", action.section(QStringLiteral("; meanwhile "), 0, 0).mid(7));
        // Each question answered as it shows; the other writer at the first.
        bool first = true;
        WhileAsked other([&] {
            if (first && !meanwhile.isEmpty())
                db.exec(QString(meanwhile).replace(QStringLiteral("%T"), waybill ? QStringLiteral("t_express_template")
                                                                               : QStringLiteral("t_pack_template")));
            first = false;
            if (!answer.isEmpty())
                m_answerer.answerNext(answer);
        });
        pressSave(editor);
    } else if (action.startsWith(QLatin1String("delete "))) {
        tick(tableOf(list.get()), action.mid(7).toInt(), 0);
        buttonOf(list.get(), QStringLiteral("删除"))->click();
    } else {
        // The program's two list windows of one kind, each with an editor on the template.
        std::unique_ptr<QDialog> other(newList(waybill));
        other->show();
        QPointer<TemplateEditor> first = openEditor(other.get(), 0);
        editor = openEditor(list.get(), 0);
        QVERIFY(first && editor);
        setField(first, "templateWidthEdit", QStringLiteral("150"));
        if (action == QLatin1String("deleted while edited")) {
            // The first list deletes the template; the second editor saves its width.
            first->close();
            tick(tableOf(other.get()), 0, 0);
            buttonOf(other.get(), QStringLiteral("删除"))->click();
            editor->findChild<QLineEdit*>(QStringLiteral("templateWidthEdit"))->setText(QStringLiteral("150"));
        } else {
            pressSave(first);
            QVERIFY(!first || !first->isVisible());
            setField(editor, "templateHeightEdit", QStringLiteral("90"));
        }
        m_answerer.answerNext(answer);
        pressSave(editor);
    }

    QCOMPARE(m_answerer.texts(), asked);
    QCOMPARE(storedSized(db, waybill), stored);
    QCOMPARE(editor && editor->isVisible(), editorOpen);
    // The list shows what is stored.
    const int nameColumn = waybill ? 3 : 1;
    QStringList shown;
    for (int r = 0; r < tableOf(list.get())->rowCount(); ++r)
        shown << textAt(tableOf(list.get()), r, nameColumn);
    QStringList storedNames;
    for (const QString& row : storedSized(db, waybill))
        storedNames << row.section(QLatin1Char('|'), 0, 0);
    if (!action.startsWith(QLatin1String("delete")) && !editorOpen)
        QCOMPARE(shown, storedNames);
}

// Two templates of one name: each row's links act on that row's template.
void TestTemplateLists::namesakesByIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("action");  // 1 default, 2 preview, 3 edit

    for (const QString kind : {"waybill", "packing"}) {
        const QByteArray k = kind.toLatin1() + ": ";
        QTest::newRow(k + "set default") << kind << 1;
        QTest::newRow(k + "preview") << kind << 2;
        QTest::newRow(k + "edit") << kind << 3;
    }
}

void TestTemplateLists::namesakesByIdentity()
{
    QFETCH(QString, kind);
    QFETCH(int, action);
    const bool waybill = kind == QLatin1String("waybill");
    TestKit::TestEnv env;
    copySampleTrades(env);
    Db db;
    addSized(db, waybill, QStringLiteral("Other|0|111|180"));
    addSized(db, waybill, QStringLiteral("Other|0|333|180"));
    std::unique_ptr<QDialog> list(newList(waybill));
    list->show();
    m_answerer.clear();

    emit linkOf(tableOf(list.get()), 1)->linkActivated(QStringLiteral("1+%1").arg(action));

    QCOMPARE(m_answerer.count(), 0);
    if (action == 1) {
        QCOMPARE(storedSized(db, waybill), (QStringList{"Other|0|111|180", "Other|1|333|180"}));
        QCOMPARE(linkStates(tableOf(list.get())), (QStringList{"plain:0", "default:1"}));
        return;
    }
    // The window opened holds the second template: its width is 333.
    QWidget* opened = action == 3 ? static_cast<QWidget*>(visibleChildren<TemplateEditor>(list.get()).value(0))
                                  : list->findChild<PrintPreView*>();
    QVERIFY(opened);
    auto widths = [opened] {
        QStringList out;
        for (QLineEdit* width : opened->findChildren<QLineEdit*>(QStringLiteral("templateWidthEdit")))
            out << width->text();
        return out;
    };
    const QString second = QStringLiteral("333");
    QTRY_VERIFY2(widths().contains(second), qPrintable(widths().join(QLatin1Char(' '))));
    QVERIFY(!widths().contains(QStringLiteral("111")));
}

// A row deleted and another stored after it takes the freed identity (SQLite
// gives the last row's identity again): the list's row of the deleted one
// never acts on the newcomer.
void TestTemplateLists::reusedIdentity_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("action");  // 1 default, 2 preview, 3 edit, 0 delete
    QTest::addColumn<QStringList>("asked");

    const QStringList gone{QStringLiteral("模板不存在！")};
    for (const QString kind : {"waybill", "packing"}) {
        const QByteArray k = kind.toLatin1() + ": ";
        QTest::newRow(k + "set default") << kind << 1 << gone;
        QTest::newRow(k + "preview") << kind << 2 << gone;
        QTest::newRow(k + "edit") << kind << 3 << gone;
        QTest::newRow(k + "delete") << kind << 0 << QStringList();
    }
}

void TestTemplateLists::reusedIdentity()
{
    QFETCH(QString, kind);
    QFETCH(int, action);
    QFETCH(QStringList, asked);
    const bool waybill = kind == QLatin1String("waybill");
    const QString table = waybill ? QStringLiteral("t_express_template") : QStringLiteral("t_pack_template");
    TestKit::TestEnv env;
    copySampleTrades(env);
    Db db;
    addSized(db, waybill, QStringLiteral("Main|1|100|180"));
    addSized(db, waybill, QStringLiteral("Old|0|111|180"));
    std::unique_ptr<QDialog> list(newList(waybill));
    list->show();
    const QVariant oldId = db.rows("select rowid from " + table + " where template_name='Old'").first().value("rowid");
    db.exec("delete from " + table + " where template_name='Old'");
    addSized(db, waybill, QStringLiteral("New|0|333|180"));
    QCOMPARE(db.rows("select rowid from " + table + " where template_name='New'").first().value("rowid"), oldId);
    m_answerer.clear();

    QTableWidget* rows = tableOf(list.get());
    if (action == 0) {
        tick(rows, 1, 0);
        buttonOf(list.get(), QStringLiteral("删除"))->click();
    } else {
        emit linkOf(rows, 1)->linkActivated(QStringLiteral("1+%1").arg(action));
    }

    QCOMPARE(m_answerer.texts(), asked);
    QCOMPARE(storedSized(db, waybill), (QStringList{"Main|1|100|180", "New|0|333|180"}));
    QVERIFY(visibleChildren<QDialog>(list.get()).isEmpty());
    QVERIFY(!linkStates(rows).contains(QStringLiteral("default:1")));
}

namespace {
// Stored templates as "name|company|default" (waybill) or "name|default".
void addMarked(Db& db, bool waybill, const QString& row)
{
    const QStringList parts = row.split(QLatin1Char('|'));
    if (waybill)
        db.addWaybill(parts.at(0), parts.at(1), parts.at(2) == QLatin1String("1"),
                      waybillJson(parts.at(0), parts.at(1)));
    else
        db.addPacking(parts.at(0), QStringLiteral("0"), parts.at(1) == QLatin1String("1"));
}

QStringList storedMarks(Db& db, bool waybill)
{
    QStringList out;
    const QString sql = waybill ? QStringLiteral("select template_name, company_name, default_isnot from "
                                                 "t_express_template order by rowid")
                                : QStringLiteral("select template_name, default_isnot from t_pack_template order by rowid");
    for (const QVariantMap& row : db.rows(sql)) {
        QStringList parts{row.value("template_name").toString()};
        if (waybill)
            parts << row.value("company_name").toString();
        parts << row.value("default_isnot").toString();
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}
} // namespace

// A save that replaces a namesake, or takes a template to another courier:
// no courier, nor the packing list, is left without the default it had, and
// none has two.
void TestTemplateLists::replacedNamesakeKeepsTheDefault_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("name");     // given to Work in its editor
    QTest::addColumn<QString>("courier");  // chosen there; empty: as it was
    QTest::addColumn<QStringList>("stored");

    const QString zto = QStringLiteral("中通快递");
    const QString yto = QStringLiteral("圆通速递");
    QTest::newRow("waybill: the edited row's default")
        << "waybill" << QStringList{"Work|" + zto + "|1", "Other|" + zto + "|0"} << "Other" << ""
        << QStringList{"Other|" + zto + "|1"};
    QTest::newRow("waybill: the edited row's default, an older template beside")
        << "waybill" << QStringList{"Main|" + zto + "|0", "Work|" + zto + "|1", "Other|" + zto + "|0"} << "Other"
        << "" << QStringList{"Main|" + zto + "|0", "Other|" + zto + "|1"};
    QTest::newRow("waybill: the namesake's own default")
        << "waybill" << QStringList{"Work|" + zto + "|0", "Other|" + zto + "|1"} << "Other" << ""
        << QStringList{"Other|" + zto + "|1"};
    QTest::newRow("waybill: neither the default")
        << "waybill" << QStringList{"Work|" + zto + "|0", "Other|" + zto + "|0", "Main|" + zto + "|1"} << "Other"
        << "" << QStringList{"Other|" + zto + "|0", "Main|" + zto + "|1"};
    QTest::newRow("waybill: two couriers' defaults")
        << "waybill" << QStringList{"Work|" + zto + "|1", "Other|" + yto + "|1", "Spare|" + yto + "|0"} << "Other"
        << "" << QStringList{"Other|" + zto + "|1", "Spare|" + yto + "|1"};
    QTest::newRow("waybill: two couriers' defaults, onto the namesake's courier")
        << "waybill" << QStringList{"Work|" + zto + "|1", "Other|" + yto + "|1", "Spare|" + zto + "|0"} << "Other"
        << yto << QStringList{"Other|" + yto + "|1", "Spare|" + zto + "|1"};
    QTest::newRow("waybill: a courier's default taken to another courier")
        << "waybill" << QStringList{"Work|" + zto + "|1", "Main|" + zto + "|0"} << "Work" << yto
        << QStringList{"Work|" + yto + "|0", "Main|" + zto + "|1"};
    QTest::newRow("packing: the edited row's default")
        << "packing" << QStringList{"Work|1", "Other|0"} << "Other" << "" << QStringList{"Other|1"};
    QTest::newRow("packing: the edited row's default, an older template beside")
        << "packing" << QStringList{"Main|0", "Work|1", "Other|0"} << "Other" << ""
        << QStringList{"Main|0", "Other|1"};
    QTest::newRow("packing: the namesake's own default")
        << "packing" << QStringList{"Work|0", "Other|1"} << "Other" << "" << QStringList{"Other|1"};
    QTest::newRow("packing: neither the default")
        << "packing" << QStringList{"Work|0", "Other|0", "Main|1"} << "Other" << ""
        << QStringList{"Other|0", "Main|1"};
}

void TestTemplateLists::replacedNamesakeKeepsTheDefault()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, before);
    QFETCH(QString, name);
    QFETCH(QString, courier);
    QFETCH(QStringList, stored);
    const bool waybill = kind == QLatin1String("waybill");
    TestKit::TestEnv env;
    Db db;
    QStringList names;
    for (const QString& row : before) {
        addMarked(db, waybill, row);
        names << row.section(QLatin1Char('|'), 0, 0);
    }
    QJsonArray couriers{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}},
                        QJsonObject{{"NET_ID", "1503"}, {"NET_NAME", "圆通速递"}}};
    std::unique_ptr<QDialog> list(waybill ? static_cast<QDialog*>(new ConfigExpressList(couriers))
                                          : static_cast<QDialog*>(new ConfigPackingList));
    list->show();
    QPointer<TemplateEditor> editor = openEditor(list.get(), names.indexOf(QStringLiteral("Work")));
    QVERIFY(editor);
    setField(editor, "templateNameEdit", name);
    if (!courier.isEmpty())
        editor->findChild<QComboBox*>(QStringLiteral("courierCombo"))->setCurrentText(courier);
    const bool replaces = name != QLatin1String("Work") && names.contains(name);
    if (replaces)
        m_answerer.answerNext(QStringLiteral("确定"));
    m_answerer.clear();
    pressSave(editor);

    QCOMPARE(m_answerer.texts(), replaces ? QStringList{TemplateEditor::namesakeQuestion()} : QStringList());
    QCOMPARE(storedMarks(db, waybill), stored);
    // The list shows the marks as stored.
    QStringList shown;
    for (const QString& row : stored)
        shown << (row.endsWith(QLatin1String("|1")) ? QStringLiteral("default:%1") : QStringLiteral("plain:%1"))
                     .arg(shown.size());
    QCOMPARE(linkStates(tableOf(list.get())), shown);
}

namespace {
// Another program's connection to the user database that holds its write
// lock, in a thread of its own, until a while after it is told to let go.
class OtherWriter : public QThread
{
    Q_OBJECT
public:
    explicit OtherWriter(const QString& file)
        : m_file(file)
    {
    }
    // A test that failed early lets go of the lock too.
    ~OtherWriter() override
    {
        releaseSoon();
        wait();
    }
    // Lets go of the lock a short while after this call.
    void releaseSoon() { emit release(); }
    // 1 once the lock is held, -1 when it could not be taken.
    int state() const { return m_state.loadAcquire(); }

signals:
    void release();

protected:
    void run() override
    {
        const QString name = QStringLiteral("other-writer");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_file);
            QSqlQuery query(db);
            if (!db.open() || !query.exec(QStringLiteral("BEGIN IMMEDIATE"))
                || !query.exec(QStringLiteral("insert into t_pack_template (template_name) values ('outside')"))) {
                qWarning() << "other writer:" << query.lastError().text();
                m_state.storeRelease(-1);
            } else {
                QObject inThread;
                QTimer letGo;
                letGo.setSingleShot(true);
                letGo.setInterval(300);
                connect(this, &OtherWriter::release, &inThread, [&letGo] { letGo.start(); });
                connect(&letGo, &QTimer::timeout, &inThread, [&] {
                    query.exec(QStringLiteral("COMMIT"));
                    quit();
                });
                m_state.storeRelease(1);
                exec();
            }
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

private:
    QString m_file;
    QAtomicInt m_state;
};
} // namespace

void TestTemplateLists::saveWaitsForAnotherWriter_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("waybill") << "waybill";
    QTest::newRow("packing") << "packing";
}

// A save while another program writes the database waits for its lock.
void TestTemplateLists::saveWaitsForAnotherWriter()
{
    QFETCH(QString, kind);
    const bool waybill = kind == QLatin1String("waybill");
    TestKit::TestEnv env;
    {
        Db db;
        addSized(db, waybill, QStringLiteral("T|0|100|180"));
    }
    std::unique_ptr<QDialog> list(newList(waybill));
    list->show();
    QPointer<TemplateEditor> editor = openEditor(list.get(), 0);
    QVERIFY(editor);
    setField(editor, "templateWidthEdit", QStringLiteral("150"));

    OtherWriter other(QFileInfo(QStringLiteral("DB/user.data")).absoluteFilePath());
    other.start();
    QTRY_VERIFY(other.state() != 0);
    QCOMPARE(other.state(), 1);
    m_answerer.clear();
    // The lock goes a while after the save began to wait for it.
    other.releaseSoon();
    pressSave(editor);

    QCOMPARE(m_answerer.texts(), QStringList());
    QVERIFY(!editor || !editor->isVisible());
    QVERIFY(other.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    Db db;
    QCOMPARE(storedSized(db, waybill).first(), QStringLiteral("T|0|150|180"));
    QCOMPARE(db.rows("select * from t_pack_template where template_name='outside'").size(), 1);
}

// ---------------------------------------------------------------- pictures of public templates

void TestTemplateLists::publicPictureRefused_data()
{
    QTest::addColumn<QString>("urlPath");
    QTest::addColumn<QByteArray>("picture");  // the saved file; null for none
    QTest::addColumn<bool>("headerRefused");  // refused before decoding
    QTest::addColumn<QString>("size");        // "width x height" stored; empty when nothing is

    const QByteArray whole = TestKit::compactPng(QSize(1000, 200), 3937);
    QTest::newRow("never fetched") << "template/none.png" << QByteArray() << false << "";
    QTest::newRow("outside the roaming folder") << "../../../../outside.png" << whole << false << "";
    QTest::newRow("SVG of 12000 x 12000") << "template/big.svg" << TestKit::compactSvg(QSize(12000, 12000)) << true
                                          << "";
    QTest::newRow("PNG of 12000 x 12000") << "template/big.png" << TestKit::compactPng(QSize(12000, 12000), 3937)
                                          << true << "";
    // Its image data claims more than the bytes held.
    QTest::newRow("truncated") << "template/cut.png" << whole.left(whole.size() / 2) << true << "";
    QTest::newRow("padded past 10 MB") << "template/padded.png"
                                       << whole + QByteArray(10 * 1024 * 1024 + 1 - whole.size(), '\0') << true
                                       << "";
    QTest::newRow("at the bound") << "template/bound.png" << TestKit::compactPng(QSize(6000, 6000), 3937) << false
                                  << "1524 x 1524";
}

void TestTemplateLists::publicPictureRefused()
{
    QFETCH(QString, urlPath);
    QFETCH(QByteArray, picture);
    QFETCH(bool, headerRefused);
    QFETCH(QString, size);
    TestKit::TestEnv env;
    QDir().mkpath(env.roamingDir());
    if (!picture.isNull())
        env.writeFile(urlPath.startsWith(QLatin1String("..")) ? QStringLiteral("outside.png")
                                                              : "home/AppData/Roaming/Zorva/" + urlPath,
                      picture);
    Db db;
    db.addPublic("公共", "0", "[]", urlPath);
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QSignalSpy saved(&list, &ConfigExpressList::notifySaveTemplate);
    TestKit::DebugCapture debug;

    QVERIFY(createAndSettle(&list, {"公共"}));

    QCOMPARE(debug.text().contains(QStringLiteral("picture not decoded")), headerRefused);
    const QList<QVariantMap> rows = db.rows("select jason_info from t_express_template");
    if (size.isEmpty()) {
        QCOMPARE(saved.count(), 0);
        QCOMPARE(rows.size(), 0);
        QCOMPARE(m_answerer.texts(),
                 QStringList{QStringLiteral("模板底图尚未下载成功，未能添加：公共。下次登录时将重新下载底图。")});
    } else {
        QCOMPARE(rows.size(), 1);
        const QJsonObject json = decoded(rows.first().value("jason_info"));
        QCOMPARE(json.value("TEMPLATEWIDTH").toString() + " x " + json.value("TEMPLATEHEIGHT").toString(), size);
        QCOMPARE(m_answerer.count(), 0);
    }
}

void TestTemplateLists::missingPictureFetchedAgain_data()
{
    QTest::addColumn<bool>("failedOnce");  // else fetched, then its file removed
    QTest::newRow("failed once") << true;
    QTest::newRow("file removed") << false;
}

void TestTemplateLists::missingPictureFetchedAgain()
{
    QFETCH(bool, failedOnce);
    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    env.setConfig("publicTemplate", "pubTemplates.aspx");
    env.setConfig("pubtemplmodified", "pubModified.aspx");
    env.setConfig("expressList", "nets.aspx");
    const QString time = QStringLiteral("2026-01-01 00:00:00");
    const QJsonObject entry{{"TEMPLATENAME", "公共7"}, {"ID", "7"}, {"IMAGE", "7.png"}, {"NETID", "1502"},
                            {"NETNAME", "中通快递"}, {"MODIFIEDTIME", time}, {"CODMARK", "1"}, {"ELECFLAG", "0"},
                            {"ITEMS", QJsonArray()}};
    service.setReply("pubTemplates", TestKit::ScriptedReply::success(
                                         QJsonObject{{"IMAGEPATH", "/pics"}, {"TEMPLATELIST", QJsonArray{entry}}}));
    service.setReply("pubModified", TestKit::ScriptedReply::success(QJsonObject{
                                        {"TEMPLATELIST", QJsonArray{QJsonObject{{"ID", "7"}, {"MODIFIEDTIME", time}}}}}));
    service.setReply("nets", TestKit::ScriptedReply::success(QJsonObject{{"LISTNET", QJsonArray()}}));
    const QByteArray picture = png(QSize(1000, 200), 3937);  // 254 x 51 mm
    service.setReply("/pics/7.png", failedOnce ? TestKit::ScriptedReply::httpStatus(404)
                                               : TestKit::ScriptedReply::raw(picture, "image/png"));
    const QString file = env.roamingDir() + QStringLiteral("/pics/7.png");
    auto refresh = [] {
        ZORVA::Update::UpdatePubTemplate run;
        QSignalSpy delivered(&run, &ZORVA::Update::UpdatePubTemplate::notifyExpressList);
        return delivered.wait(TestKit::boundNow(TestKit::kWorkWaitMs));
    };
    QVERIFY(refresh());
    Db db;
    if (failedOnce) {
        // No time without the picture.
        QCOMPARE(db.rows("select modified_time from t_template").first().value("modified_time").toString(), QString());
    } else {
        QVERIFY(QFile::remove(file));
    }
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    // Not added while its picture is missing, and said so.
    QVERIFY(createAndSettle(&list, {"公共7"}));
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(db.rows("select * from t_express_template").size(), 0);

    service.setReply("/pics/7.png", TestKit::ScriptedReply::raw(picture, "image/png"));
    QVERIFY(refresh());
    QCOMPARE(service.requests("/pics/7.png").size(), 2);
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(db.rows("select modified_time from t_template").first().value("modified_time").toString(), time);

    QVERIFY(createAndSettle(&list, {"公共7"}));
    const QList<QVariantMap> rows = db.rows("select jason_info from t_express_template");
    QCOMPARE(rows.size(), 1);
    const QJsonObject json = decoded(rows.first().value("jason_info"));
    QCOMPARE(json.value("TEMPLATEWIDTH").toString(), QStringLiteral("254"));
    QCOMPARE(json.value("TEMPLATEHEIGHT").toString(), QStringLiteral("51"));
    QCOMPARE(m_answerer.count(), 1);
}

// ---------------------------------------------------------------- packing list

void TestTemplateLists::packingDefault()
{
    TestKit::TestEnv env;
    Db db;
    db.addPacking("P1", "0", true);
    db.addPacking("P'2", "3", false);
    db.addPacking("P3", "9", false);
    ConfigPackingList list;
    QCOMPARE(list.windowTitle(), QStringLiteral("设置装箱单模板"));
    list.show();
    QTableWidget* table = tableOf(&list);
    QCOMPARE(table->columnCount(), 4);
    QCOMPARE(textAt(table, 0, 2), QStringLiteral("A4纸"));
    QCOMPARE(textAt(table, 1, 2), QStringLiteral("自定义"));
    QCOMPARE(textAt(table, 2, 2), QString());  // no paper of that number
    QCOMPARE(linkStates(table), (QStringList{"default:0", "plain:1", "plain:2"}));

    // Another writer's default is cleared too: one default among them all.
    db.exec("update t_pack_template set default_isnot='1' where template_name='P3'");
    emit linkOf(table, 1)->linkActivated(QStringLiteral("1+1"));
    QCOMPARE(linkStates(table), (QStringList{"plain:0", "default:1", "plain:2"}));
    QCOMPARE(db.column("t_pack_template", "default_isnot"), (QStringList{"P1=0", "P'2=1", "P3=0"}));
}

void TestTemplateLists::packingSave_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QStringList>("shown");  // name and paper of every row
    QTest::addColumn<QStringList>("stored"); // name=paper_type|default_isnot

    QTest::newRow("same name keeps the default")
        << QJsonObject{{"TEMPLATENAME", "P1"}, {"PAGERTYPE", "2"}} << QStringList{"P1 1/3 A4纸", "P2 A4纸"}
        << QStringList{"P1=2|1", "P2=0|0"};
    QTest::newRow("new name") << QJsonObject{{"TEMPLATENAME", "N'1"}, {"PAGERTYPE", "1"}}
                              << QStringList{"P1 A4纸", "P2 A4纸", "N'1 1/2 A4纸"}
                              << QStringList{"P1=0|1", "P2=0|0", "N'1=1|0"};
    QTest::newRow("paper type missing") << QJsonObject{{"TEMPLATENAME", "P2"}} << QStringList{"P1 A4纸", "P2 A4纸"}
                                        << QStringList{"P1=0|1", "P2=0|0"};
    QTest::newRow("paper type 5") << QJsonObject{{"TEMPLATENAME", "P2"}, {"PAGERTYPE", "5"}}
                                  << QStringList{"P1 A4纸", "P2 "} << QStringList{"P1=0|1", "P2=5|0"};
}

void TestTemplateLists::packingSave()
{
    QFETCH(QJsonObject, json);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, stored);
    TestKit::TestEnv env;
    Db db;
    db.addPacking("P1", "0", true);
    db.addPacking("P2", "0", false);
    ConfigPackingList list;
    list.show();
    QTableWidget* table = tableOf(&list);
    const QString data = compact(json);
    list.savePrintTemplate(data);

    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << textAt(table, r, 1) + " " + textAt(table, r, 2);
    QCOMPARE(rows, shown);
    QStringList inDb;
    for (const QVariantMap& r : db.rows("select * from t_pack_template"))
        inDb << r.value("template_name").toString() + "=" + r.value("paper_type").toString() + "|"
                    + r.value("default_isnot").toString();
    QCOMPARE(inDb, stored);
    const int index = shown.size() - 1;
    if (shown.size() == 3) {
        QCOMPARE(linkStates(table).last(), QStringLiteral("plain:2"));
        QCOMPARE(QByteArray::fromBase64(db.rows("select jason_info from t_pack_template").last().value("jason_info")
                                            .toByteArray()),
                 data.toUtf8());
    }
    Q_UNUSED(index);
}

void TestTemplateLists::packingNewReused()
{
    TestKit::TestEnv env;
    ConfigPackingList list;
    list.show();
    buttonOf(&list, QStringLiteral("新建"))->click();
    QList<PackingListEdit*> editors = visibleChildren<PackingListEdit>(&list);
    QCOMPARE(editors.size(), 1);
    PackingListEdit* first = editors.first();
    first->move(300, 300);
    first->showMinimized();
    buttonOf(&list, QStringLiteral("新建"))->click();
    QCOMPARE(list.findChildren<PackingListEdit*>().size(), 1);
    QVERIFY(!first->isMinimized());
    QVERIFY(first->pos() != QPoint(300, 300));

    // A closed one is left alone: the next "新建" opens another.
    first->close();
    buttonOf(&list, QStringLiteral("新建"))->click();
    QCOMPARE(list.findChildren<PackingListEdit*>().size(), 2);
    QCOMPARE(visibleChildren<PackingListEdit>(&list).size(), 1);

    // What it saves is listed.
    PackingListEdit* second = visibleChildren<PackingListEdit>(&list).first();
    emit second->notifySaveModel(compact(QJsonObject{{"TEMPLATENAME", "新"}, {"PAGERTYPE", "1"}}));
    QCOMPARE(textAt(tableOf(&list), 0, 1), QStringLiteral("新"));
}

void TestTemplateLists::packingEditTwiceAndClose()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addPacking("P1", "0", true);
        db.addPacking("P2", "1", false);
    }
    ConfigPackingList list;
    list.show();
    QTableWidget* table = tableOf(&list);
    emit linkOf(table, 0)->linkActivated(QStringLiteral("0+3"));
    PackingListEdit* first = visibleChildren<PackingListEdit>(&list).value(0);
    QVERIFY(first);
    const QPointer<PackingListEdit> closed(first);
    emit linkOf(table, 1)->linkActivated(QStringLiteral("1+3"));
    QVERIFY(!closed || !closed->isVisible());
    QList<PackingListEdit*> open = visibleChildren<PackingListEdit>(&list);
    QCOMPARE(open.size(), 1);
    // The editor before goes.
    QTRY_VERIFY(!closed);
    QCOMPARE(list.findChildren<PackingListEdit*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(int(open.first()->m_mode), 0);
}

void TestTemplateLists::packingRefusingDatabase()
{
    TestKit::TestEnv env;
    Db db;
    db.addPacking("P1", "0", true);
    ConfigPackingList list;
    list.show();
    db.refuse("t_pack_template", "insert");
    db.refuse("t_pack_template", "delete");
    list.savePrintTemplate(compact(QJsonObject{{"TEMPLATENAME", "N1"}}));
    tick(tableOf(&list), 0, 0);
    buttonOf(&list, QStringLiteral("删除"))->click();
    QCOMPARE(m_answerer.count(), 2);
    QCOMPARE(m_answerer.boxes().at(0).text, QStringLiteral("模板保存失败！"));
    QCOMPARE(m_answerer.boxes().at(1).text, QStringLiteral("模板删除失败！"));
    QCOMPARE(tableOf(&list)->rowCount(), 1);

    // A new template the database refused stays in its editor.
    buttonOf(&list, QStringLiteral("新建"))->click();
    const QList<PackingListEdit*> editors = visibleChildren<PackingListEdit>(&list);
    QCOMPARE(editors.size(), 1);
    editors.first()->findChild<QLineEdit*>(QStringLiteral("templateNameEdit"))->setText(QStringLiteral("N2"));
    QMetaObject::invokeMethod(editors.first(), "saveButtonClicked", Qt::DirectConnection);
    QCOMPARE(m_answerer.count(), 3);
    QCOMPARE(m_answerer.last().text, QStringLiteral("模板保存失败！"));
    QVERIFY(editors.first()->isVisible());
}

// ---------------------------------------------------------------- picker

void TestTemplateLists::pickerRows()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addPublic("ZTO标准", "0", "[]", "templateimg/zto.png");
        db.addPublic("电子", "1", "{}", "");
    }
    CreateExpressList picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("新建模板"));
    QCOMPARE(picker.size(), QSize(935, 600));
    QTableWidget* table = tableOf(&picker);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(textAt(table, 1, 0), QStringLiteral("电子"));
    QCOMPARE(table->item(1, 1)->checkState(), Qt::Unchecked);
    QCOMPARE(table->item(1, 1)->data(Qt::UserRole).toString(), QStringLiteral("1"));
    QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("m_nameLabel"))->text(), QStringLiteral("► ZTO标准"));

    TestKit::TestEnv empty;
    CreateExpressList none;
    QCOMPARE(tableOf(&none)->rowCount(), 0);
    QCOMPARE(none.findChild<QLabel*>(QStringLiteral("m_nameLabel"))->text(), QString());
}

// A public template's name came in a reply: the picker shows it as it
// stands, first and when its row is ticked.
void TestTemplateLists::pickerNamesAsTheyStand()
{
    TestKit::TestEnv env;
    const QString first = QStringLiteral("<b>甲</b>&amp;");
    const QString second = QStringLiteral("乙<img src=\"x.png\">");
    {
        Db db;
        db.addPublic(first, "0", "[]", "");
        db.addPublic(second, "0", "[]", "");
    }
    CreateExpressList picker;
    auto* name = picker.findChild<QLabel*>(QStringLiteral("m_nameLabel"));
    QCOMPARE(testkit::labelTextOf(name), QStringLiteral("► ") + first);
    tick(tableOf(&picker), 1, 1);
    QCOMPARE(testkit::labelTextOf(name), QStringLiteral("► ") + second);
}

void TestTemplateLists::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("small letters find capitals") << "zto" << QList<int>{0};
    QTest::newRow("capitals find small letters") << "SF" << QList<int>{1};
    QTest::newRow("Chinese") << "快递" << QList<int>{1, 2};
    QTest::newRow("empty") << "" << QList<int>{0, 1, 2};
    QTest::newRow("nothing") << "yto" << QList<int>{};
}

void TestTemplateLists::search()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    TestKit::TestEnv env;
    {
        Db db;
        db.addPublic("ZTO标准", "0", "[]", "");
        db.addPublic("sf快递", "0", "[]", "");
        db.addPublic("EMS快递", "0", "[]", "");
    }
    CreateExpressList picker;
    picker.findChild<QLineEdit*>(QStringLiteral("m_searchEdit"))->setText(QStringLiteral("x"));
    picker.searchButtonClicked();
    picker.findChild<QLineEdit*>(QStringLiteral("m_searchEdit"))->setText(text);
    buttonOf(&picker, QStringLiteral("搜索"))->click();
    QTableWidget* table = tableOf(&picker);
    QList<int> visible;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!table->isRowHidden(r))
            visible << r;
    }
    QCOMPARE(visible, shown);
}

void TestTemplateLists::nothingTicked()
{
    TestKit::TestEnv env;
    CreateExpressList picker;
    AddedNames added(&picker);
    picker.show();
    buttonOf(&picker, QStringLiteral("添加"))->click();
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, QStringLiteral("请选择快递模板"));
    QCOMPARE(added.count(), 0);
    QVERIFY(picker.isVisible());
}

void TestTemplateLists::hiddenTickedRowAdded()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addPublic("甲", "0", "[]", "");
        db.addPublic("乙", "0", "[]", "");
        db.addPublic("丙", "0", "[]", "");
    }
    CreateExpressList picker;
    picker.show();
    AddedNames added(&picker);
    QTableWidget* table = tableOf(&picker);
    tick(table, 2, 1);
    tick(table, 0, 1);
    picker.findChild<QLineEdit*>(QStringLiteral("m_searchEdit"))->setText(QStringLiteral("乙"));
    picker.searchButtonClicked();
    QVERIFY(table->isRowHidden(0));
    buttonOf(&picker, QStringLiteral("添加"))->click();
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.emitted.first(), (QStringList{"甲", "丙"}));
    QVERIFY(!picker.isVisible());
    QCOMPARE(m_answerer.count(), 0);
}

void TestTemplateLists::overwriteQuestion_data()
{
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("added");  // empty: nothing emitted

    // Public rows: 0 "A1" (collides), 1 "新" (free), 2 "a1" (case differs),
    // 3 "电子" of type 1 whose inner name is "B1" (collides), 4 "B1" of type 1 named "新二" inside.
    QTest::newRow("one collides, 确定") << QList<int>{0, 1} << "确定" << 1 << QStringList{"A1", "新"};
    QTest::newRow("one collides, 取消") << QList<int>{0, 1} << "取消" << 1 << QStringList{};
    QTest::newRow("two collide, one question") << QList<int>{0, 3} << "确定" << 1 << QStringList{"A1", "电子"};
    QTest::newRow("letter case counts") << QList<int>{2} << "" << 0 << QStringList{"a1"};
    QTest::newRow("inner name collides") << QList<int>{3} << "取消" << 1 << QStringList{};
    QTest::newRow("outer name alone does not") << QList<int>{4} << "" << 0 << QStringList{"B1"};
}

void TestTemplateLists::overwriteQuestion()
{
    QFETCH(QList<int>, ticked);
    QFETCH(QString, answer);
    QFETCH(int, questions);
    QFETCH(QStringList, added);
    TestKit::TestEnv env;
    {
        Db db;
        db.addWaybill("A1", "A", true);
        db.addWaybill("B1", "B", false);
        db.addPublic("A1", "0", "[]", "");
        db.addPublic("新", "0", "[]", "");
        db.addPublic("a1", "0", "[]", "");
        db.addPublic("电子", "1", QJsonDocument(QJsonObject{{"TEMPLATENAME", "B1"}}).toJson(), "");
        db.addPublic("B1", "1", QJsonDocument(QJsonObject{{"TEMPLATENAME", "新二"}}).toJson(), "");
    }
    CreateExpressList picker;
    picker.show();
    AddedNames emitted(&picker);
    for (int row : ticked)
        tick(tableOf(&picker), row, 1);
    m_answerer.clear();
    if (!answer.isEmpty())
        m_answerer.answerNext(answer);
    buttonOf(&picker, QStringLiteral("添加"))->click();
    QCOMPARE(m_answerer.count(), questions);
    if (questions > 0) {
        QCOMPARE(m_answerer.last().answer, answer);
        QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
        QVERIFY(m_answerer.last().text.startsWith(QStringLiteral("含有同已建模板重名的新建模板")));
    }
    QCOMPARE(emitted.count(), added.isEmpty() ? 0 : 1);
    if (!added.isEmpty())
        QCOMPARE(emitted.emitted.first(), added);
    QCOMPARE(picker.isVisible(), added.isEmpty());
    if (added.isEmpty()) {
        for (int row : ticked)
            QCOMPARE(tableOf(&picker)->item(row, 1)->checkState(), Qt::Checked);
    }
}

// Stored templates the ticked ones cannot be compared with: told, nothing
// added over them unasked, the picker left as it was.
void TestTemplateLists::namesakesUnread()
{
    TestKit::TestEnv env;
    Db db;
    db.addWaybill("A1", "A", true);
    db.addPublic("A1", "0", "[]", "");
    CreateExpressList picker;
    picker.show();
    AddedNames added(&picker);
    tick(tableOf(&picker), 0, 1);
    db.unreadable("t_express_template");
    m_answerer.clear();
    buttonOf(&picker, QStringLiteral("添加"))->click();
    QCOMPARE(m_answerer.count(), 1);
    QCOMPARE(m_answerer.last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_answerer.last().text, QStringLiteral("模板读取失败！"));
    QCOMPARE(added.count(), 0);
    QVERIFY(picker.isVisible());
    QCOMPARE(tableOf(&picker)->item(0, 1)->checkState(), Qt::Checked);
}

void TestTemplateLists::returnDoesNotAdd()
{
    TestKit::TestEnv env;
    {
        Db db;
        db.addPublic("甲", "0", "[]", "");
    }
    CreateExpressList picker;
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    AddedNames added(&picker);
    tick(tableOf(&picker), 0, 1);
    auto* search = picker.findChild<QLineEdit*>(QStringLiteral("m_searchEdit"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Return);
    QTest::keyClick(&picker, Qt::Key_Return);
    // Wherever the focus goes, Return adds nothing.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget()->property("text").toString() != QStringLiteral("取消"))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(added.count(), 0);
    QVERIFY(picker.isVisible());
    // The keypad's Enter presses the default button.
    QTest::keyClick(search, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(added.count(), 1);
}

void TestTemplateLists::backgroundPreview_data()
{
    QTest::addColumn<QString>("urlPath");
    QTest::addColumn<QString>("pictureAt");
    QTest::addColumn<bool>("shown");
    QTest::newRow("below the roaming folder") << "/templateimg/a.png"
                                              << "home/AppData/Roaming/Zorva/templateimg/a.png" << true;
    QTest::newRow("missing") << "/templateimg/none.png" << "" << false;
    QTest::newRow("leaves the folder") << "../../../../secret.png" << "secret.png" << false;
    QTest::newRow("absolute") << "C:/secret.png" << "secret.png" << false;
}

void TestTemplateLists::backgroundPreview()
{
    QFETCH(QString, urlPath);
    QFETCH(QString, pictureAt);
    QFETCH(bool, shown);
    TestKit::TestEnv env;
    QDir().mkpath(env.roamingDir());
    if (!pictureAt.isEmpty())
        env.writeFile(pictureAt, png(QSize(200, 100), 3780, Qt::red));
    {
        Db db;
        db.addPublic("甲", "0", "[]", "");
        db.addPublic("乙", "0", "[]", urlPath);
    }
    CreateExpressList picker;
    auto* preview = picker.findChild<QLabel*>(QStringLiteral("m_previewLabel"));
    QVERIFY(preview->pixmap(Qt::ReturnByValue).isNull());
    const int guiDecodes = guiThreadDecodesForTesting();
    tick(tableOf(&picker), 1, 1);
    QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("m_nameLabel"))->text(), QStringLiteral("► 乙"));
    // Decoded off the GUI thread.
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(guiThreadDecodesForTesting(), guiDecodes);
    const bool hasPicture = !preview->pixmap(Qt::ReturnByValue).isNull();
    QCOMPARE(hasPicture, shown);
    if (shown) {
        QCOMPARE(preview->pixmap(Qt::ReturnByValue).size(), QSize(695, 347));
        // Unticking leaves the preview as it is.
        tableOf(&picker)->item(1, 1)->setCheckState(Qt::Unchecked);
        emit tableOf(&picker)->cellClicked(1, 1);
        QCOMPARE(preview->pixmap(Qt::ReturnByValue).size(), QSize(695, 347));
    }
}

void TestTemplateLists::previewTradesOnPagesOfTheirOwn_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("waybill list") << "waybill list";
    QTest::newRow("packing list") << "packing list";
    QTest::newRow("packing editor") << "packing editor";
}

// The two sample trades (张三, 李四) of a preview lie on pages of their own,
// one below the other, never one over the other.
void TestTemplateLists::previewTradesOnPagesOfTheirOwn()
{
    QFETCH(QString, where);
    TestKit::TestEnv env;
    copySampleTrades(env);
    const bool waybill = where.startsWith(QLatin1String("waybill"));
    QFile sample(TestKit::TestEnv::distDir() + (waybill ? "/print_express.json" : "/print_packing.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QJsonObject json = QJsonDocument::fromJson(sample.readAll()).object();
    {
        Db db;
        if (waybill)
            db.addWaybill("S1", "中通快递", true, json);
        else
            db.exec(QStringLiteral("insert into t_pack_template values (?,?,?,?)"),
                    {QStringLiteral("S1"), QStringLiteral("0"), QStringLiteral("1"), Db::base64(json)});
    }
    QJsonArray none;
    ConfigExpressList waybills(none);
    ConfigPackingList packing;
    QScopedPointer<PackingListEdit> editor;
    QWidget* preview = nullptr;
    if (where == QLatin1String("packing editor")) {
        editor.reset(new PackingListEdit(TemplateEditor::EditMode));
        QJsonArray trades;
        editor->loadJsonObject(json, trades);
        editor->show();
        QVERIFY(QMetaObject::invokeMethod(editor.data(), "previewActionTriggered", Qt::DirectConnection));
        preview = editor->findChild<EditPreView*>();
        QVERIFY(preview);
        m_answerer.leaveOpen(preview);
    } else {
        TemplateListWindow* list = waybill ? static_cast<TemplateListWindow*>(&waybills) : &packing;
        list->show();
        list->openLink(QStringLiteral("0+2"));
        const QList<PrintPreView*> previews = list->findChildren<PrintPreView*>();
        QCOMPARE(previews.size(), 1);
        preview = previews.first();
    }
    QGraphicsView* view = preview->findChild<QGraphicsView*>();
    QVERIFY(view);
    const auto pages = [view] {
        QList<QGraphicsProxyWidget*> out;
        for (QGraphicsItem* item : view->scene()->items(Qt::AscendingOrder)) {
            if (auto* proxy = qgraphicsitem_cast<QGraphicsProxyWidget*>(item))
                out << proxy;
        }
        std::sort(out.begin(), out.end(),
                  [](QGraphicsProxyWidget* a, QGraphicsProxyWidget* b) { return a->y() < b->y(); });
        return out;
    };
    QTRY_COMPARE(pages().size(), 2);
    const QList<QGraphicsProxyWidget*> laid = pages();
    const QRectF first = laid.at(0)->sceneBoundingRect();
    const QRectF second = laid.at(1)->sceneBoundingRect();
    QVERIFY2(!first.intersects(second), "the second trade's page lies over the first's");
    QVERIFY(view->scene()->sceneRect().contains(second));
    // Each shows its own trade: the two pages differ.
    const QPixmap one = qobject_cast<QLabel*>(laid.at(0)->widget())->pixmap(Qt::ReturnByValue);
    const QPixmap two = qobject_cast<QLabel*>(laid.at(1)->widget())->pixmap(Qt::ReturnByValue);
    QVERIFY(one.toImage() != two.toImage());
    if (where == QLatin1String("packing editor")) {
        TestKit::saveScreenshot(preview, QStringLiteral("preview-two-trades-editor"));
        preview->close();
    } else {
        TestKit::saveScreenshot(preview, QStringLiteral("preview-two-trades-") + (waybill ? "waybill" : "packing"));
    }
}

void TestTemplateLists::backgroundPreviewOfAnEarlierTickIsDropped_data()
{
    QTest::addColumn<bool>("pickerGone");
    QTest::newRow("another row ticked meanwhile") << false;
    QTest::newRow("the picker gone meanwhile") << true;
}

// A background decoded for an earlier tick, or for a picker that has gone,
// is not shown.
void TestTemplateLists::backgroundPreviewOfAnEarlierTickIsDropped()
{
    QFETCH(bool, pickerGone);
    TestKit::TestEnv env;
    QDir().mkpath(env.roamingDir());
    env.writeFile("home/AppData/Roaming/Zorva/templateimg/a.png", png(QSize(200, 100), 3780, Qt::red));
    env.writeFile("home/AppData/Roaming/Zorva/templateimg/b.png", png(QSize(200, 100), 3780, Qt::blue));
    {
        Db db;
        db.addPublic("甲", "0", "[]", "/templateimg/a.png");
        db.addPublic("乙", "0", "[]", "/templateimg/b.png");
    }
    auto* picker = new CreateExpressList;
    auto* preview = picker->findChild<QLabel*>(QStringLiteral("m_previewLabel"));
    // The picker opens on the first row's preview.
    QTRY_VERIFY(!preview->pixmap(Qt::ReturnByValue).isNull());
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    preview->clear();
    {
        // The first tick's decode is held; the second's is not.
        TestKit::PictureGate gate(1);
        tick(tableOf(picker), 0, 1);
        QTRY_COMPARE(gate.entered(), 1);
        if (pickerGone) {
            delete picker;
        } else {
            tick(tableOf(picker), 1, 1);
            QTRY_VERIFY(!preview->pixmap(Qt::ReturnByValue).isNull());
        }
    }
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
    if (pickerGone)
        return;
    const QImage shown = preview->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::blue));
    delete picker;
}

// A list that goes while a new template's picture is decoded stores nothing.
void TestTemplateLists::createWithPictureAfterTheListWent()
{
    TestKit::TestEnv env;
    QDir().mkpath(env.roamingDir());
    env.writeFile("home/AppData/Roaming/Zorva/template/abc.jpg", png(QSize(1000, 200), 3937));
    Db db;
    db.addPublic("公共", "0", "[]", "template/abc.jpg");
    QJsonArray none;
    auto* list = new ConfigExpressList(none);
    list->show();
    QSignalSpy saved(list, &ConfigExpressList::notifySaveTemplate);
    {
        TestKit::PictureGate gate;
        QVERIFY(invokeCreate(list, {"公共"}));
        QTRY_COMPARE(gate.entered(), 1);
        delete list;
    }
    QTRY_COMPARE(pictureWorksRunningForTesting(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(saved.count(), 0);
    QCOMPARE(db.column("t_express_template", "company_name"), QStringList());
    QCOMPARE(m_answerer.count(), 0);
}

void TestTemplateLists::typeOnePreviewDeletesItsPages()
{
    TestKit::TestEnv env;
    copySampleTrades(env);
    QFile sample(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    {
        Db db;
        db.addPublic("纸质", "0", "[]", "");
        db.addPublic("电子", "1", sample.readAll(), "");
    }
    CreateExpressList picker;
    auto* preview = picker.findChild<QLabel*>(QStringLiteral("m_previewLabel"));
    tick(tableOf(&picker), 1, 1);
    QTRY_VERIFY(!preview->pixmap(Qt::ReturnByValue).isNull());
    // Both sample trades were rendered; their page files are gone, the folders stay.
    for (const QString id : {"9001", "9002"}) {
        QTRY_VERIFY(QDir(TestKit::pagePath(id)).exists());
        QTRY_VERIFY(QDir(TestKit::pagePath(id)).entryList(QDir::Files).isEmpty());
    }
    QCOMPARE(picker.findChild<QLabel*>(QStringLiteral("m_nameLabel"))->text(), QStringLiteral("► 电子"));
}

void TestTemplateLists::sampleTradesPreviewAtTheirOwnTotals_data()
{
    QTest::addColumn<QJsonObject>("trade");
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/tradelist.config"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QJsonValue& trade : QJsonDocument::fromJson(file.readAll()).array())
        QTest::newRow(qPrintable(trade.toObject().value("ID").toString())) << trade.toObject();
}

// Each sample trade's totals are those of its goods lines, and its packing
// list, as the installation's preview shows it, totals the same: a goods
// line's prices are for one item; what was paid is the goods less the
// discount, with the postage.
void TestTemplateLists::sampleTradesPreviewAtTheirOwnTotals()
{
    QFETCH(QJsonObject, trade);
    const auto cents = [](const QJsonValue& money) { return qRound64(money.toString().toDouble() * 100); };
    const auto yuan = [](qint64 amount) { return QString::number(amount / 100.0, 'f', 2); };
    qint64 goods = 0;
    int items = 0;
    for (const QJsonValue& line : trade.value("ORDERLIST").toArray()) {
        const int count = line.toObject().value("PRODUCTCOUNT").toString().toInt();
        goods += cents(line.toObject().value("PRODUCTPRICE")) * count;
        items += count;
    }
    QVERIFY(goods > 0);
    QCOMPARE(trade.value("TOTALPRICE").toString(), yuan(goods));
    QCOMPARE(trade.value("TOTALAMOUNT").toString(),
             yuan(goods - cents(trade.value("DISCOUNTFEE")) + cents(trade.value("POSTFEE"))));
    QCOMPARE(trade.value("QUANTITY").toString(), QString::number(items));

    TestKit::TestEnv env;
    env.writeFile(QStringLiteral("tradelist.config"), QJsonDocument(QJsonArray{trade}).toJson());
    QFile sample(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    env.writeFile(QStringLiteral("print_packing.json"), sample.readAll());
    PrintPreView preview(TitleView::PackingList);
    auto* editor = preview.findChild<PackingListEdit*>();
    QVERIFY(editor);
    QGraphicsView* view = preview.findChild<QGraphicsView*>();
    const auto laid = [view] {
        for (QGraphicsItem* item : view->scene()->items())
            if (qgraphicsitem_cast<QGraphicsProxyWidget*>(item))
                return true;
        return false;
    };
    QVERIFY(TestKit::waitFor(laid, TestKit::kWorkWaitMs));
    TableWidget* table = editor->tableWidget;
    QVERIFY(table);
    const int totals = table->rowCount() - 1;
    QCOMPARE(table->item(totals, 0)->text(), QStringLiteral("合计"));
    QCOMPARE(table->item(totals, 1)->text(), QStringLiteral("总数量：") + QString::number(items));
    QCOMPARE(table->item(totals, (table->columnCount() - 1) / 2 + 1)->text(),
             QStringLiteral("总成交金额：") + yuan(goods));
    // The template's own total ("合计") too.
    QStringList shownTotals;
    for (QGraphicsItem* item : editor->findChild<QGraphicsView*>()->scene()->items())
        if (item->data(0).toString() == QLatin1String("TOTALPRICE"))
            if (auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item))
                shownTotals << text->toPlainText();
    QCOMPARE(shownTotals, QStringList{yuan(goods)});
}

void TestTemplateLists::serviceLink()
{
    TestKit::TestEnv env;
    env.setConfig(QStringLiteral("ServiceAccount"), QStringLiteral("12345&x=1"));
    env.setConfig(QStringLiteral("ServiceSigT"), QStringLiteral("ab+cd#ef"));
    TestKit::UrlCatcher recorder({QStringLiteral("imchat")});
    CreateExpressList picker;
    auto* label = picker.findChild<QLabel*>(QStringLiteral("serviceLabel"));
    QVERIFY(label->text().contains(QStringLiteral("12345&amp;x=1")));
    emit label->linkActivated(QStringLiteral("qq"));
    QCOMPARE(recorder.opened.size(), 1);
    const QUrlQuery query(recorder.opened.first());
    QCOMPARE(query.queryItems(QUrl::FullyDecoded),
             (QList<QPair<QString, QString>>{{"Uin", "12345&x=1"}, {"Menu", "yes"}, {"Service", "200"},
                                             {"sigT", "ab+cd#ef"}}));
}

// The picker asks to be active at its change events; on a screen without a
// window manager (the X server run) that must not turn into an endless round.
void TestTemplateLists::activationSettles()
{
    TestKit::TestEnv env;
    QWidget other;
    other.show();
    CreateExpressList picker;
    EventCounter counter;
    picker.installEventFilter(&counter);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    other.activateWindow();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    // Once settled, nothing more happens however long the loop runs.
    const int settled = counter.count;
    for (int i = 0; i < 200; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(counter.count, settled);

    // The same while the picker's own message box is up.
    int whileBoxUp = -1;
    int before = 0;
    QTimer::singleShot(0, this, [&]() {
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        before = counter.count;
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
        whileBoxUp = counter.count;
        QApplication::activeModalWidget()->close();
    });
    m_answerer.setEnabled(false);
    buttonOf(&picker, QStringLiteral("添加"))->click();
    m_answerer.setEnabled(true);
    QCOMPARE(whileBoxUp, before);
}

void TestTemplateLists::mainRoadThroughThePicker()
{
    // The stand-in's public templates arrive through the refresh.
    TestKit::FakeService service;
    service.useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    TestKit::TestEnv env(service.baseUrl());
    QVERIFY(refreshPublicTemplates(service));
    {
        Db db;
        QCOMPARE(db.rows("select * from t_template").size(), 3);
    }
    QJsonArray none;
    ConfigExpressList list(none);
    list.show();
    QCOMPARE(tableOf(&list)->rowCount(), 0);
    QTimer::singleShot(0, this, [&list]() {
        auto* picker = list.findChild<CreateExpressList*>();
        QTableWidget* table = tableOf(picker);
        for (int r = 0; r < table->rowCount(); ++r)
            tick(table, r, 1);
        buttonOf(picker, QStringLiteral("添加"))->click();
    });
    m_answerer.setEnabled(false);
    buttonOf(&list, QStringLiteral("新建"))->click();
    m_answerer.setEnabled(true);
    QTableWidget* table = tableOf(&list);
    // Those that take their size from their picture follow its decode.
    QTRY_COMPARE(table->rowCount(), 3);
    QCOMPARE(textAt(table, 0, 3), QStringLiteral("中通快递(标准)"));
    QCOMPARE(textAt(table, 0, 1), QStringLiteral("中通快递"));
    QCOMPARE(textAt(table, 1, 2), QStringLiteral("在线支付、货到付款"));
    QCOMPARE(textAt(table, 2, 3), QStringLiteral("申通快递(电子面单)"));
    Db db;
    QCOMPARE(db.column("t_express_template", "template_type"),
             (QStringList{"中通快递(标准)=0", "顺丰速运(标准)=0", "申通快递(电子面单)=1"}));
    const QJsonObject zto = decoded(db.rows("select jason_info from t_express_template").first().value("jason_info"));
    QVERIFY(zto.value("TEMPLATEWIDTH").toString().toInt() > 0);
}

void TestTemplateLists::dragByTheTopStrip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("pressY");
    QTest::addColumn<QPoint>("moved");
    for (const char* kind : {"waybill", "packing", "picker"}) {
        QTest::newRow(QByteArray(kind) + " title strip") << kind << 10 << QPoint(40, 25);
        QTest::newRow(QByteArray(kind) + " last pixel of the strip") << kind << 29 << QPoint(40, 25);
        QTest::newRow(QByteArray(kind) + " below the strip") << kind << 30 << QPoint(0, 0);
    }
}

void TestTemplateLists::dragByTheTopStrip()
{
    QFETCH(QString, kind);
    QFETCH(int, pressY);
    QFETCH(QPoint, moved);
    TestKit::TestEnv env;
    QJsonArray none;
    std::unique_ptr<QDialog> window;
    if (kind == QLatin1String("waybill"))
        window.reset(new ConfigExpressList(none));
    else if (kind == QLatin1String("packing"))
        window.reset(new ConfigPackingList);
    else
        window.reset(new CreateExpressList);
    window->move(50, 50);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QPoint start = window->pos();
    testkit::drag(window.get(), QPoint(200, pressY), QPoint(40, 25));
    QCOMPARE(window->pos() - start, moved);
    // After the release the window stays where it is.
    testkit::sendMouse(window.get(), QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
    QCOMPARE(window->pos() - start, moved);
}

// ---------------------------------------------------------------- screenshots

void TestTemplateLists::screenshots()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("taken on the X server run");
    TestKit::FakeService service;
    service.useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    TestKit::TestEnv env(service.baseUrl());
    copySampleTrades(env);
    QVERIFY(refreshPublicTemplates(service));
    QFile sample(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QJsonObject sampleJson = QJsonDocument::fromJson(sample.readAll()).object();
    {
        Db db;
        QJsonObject a = sampleJson;
        db.addWaybill("中通快递(默认)", "中通快递", true, a);
        db.addWaybill("中通快递(备用)", "中通快递", false, a);
        db.addWaybill("顺丰速运(标准)", "顺丰速运", true, a, "1");
        db.addPacking("装箱单A4", "0", true);
        db.addPacking("装箱单半张", "1", false);
    }
    QJsonArray couriers{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}},
                        QJsonObject{{"NET_ID", "1001"}, {"NET_NAME", "顺丰速运"}}};
    ConfigExpressList list(couriers);
    list.move(0, 0);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QTest::qWait(200);
    TestKit::saveScreenshot(&list, QStringLiteral("templatelists_waybill"));

    CreateExpressList* picker = new CreateExpressList(&list);
    picker->move(100, 100);
    picker->show();
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    QTableWidget* table = tableOf(picker);
    int typeOne = -1;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 1)->data(Qt::UserRole).toString() == QLatin1String("1"))
            typeOne = r;
    }
    QVERIFY(typeOne >= 0);
    tick(table, typeOne, 1);
    QTRY_VERIFY(QDir(TestKit::pagePath("9002")).exists());
    QTest::qWait(300);
    TestKit::saveScreenshot(picker, QStringLiteral("templatelists_picker_rendered"));
    tick(table, 0, 1);
    QTest::qWait(200);
    TestKit::saveScreenshot(picker, QStringLiteral("templatelists_picker_background"));
    picker->close();

    emit linkOf(tableOf(&list), 0)->linkActivated(QStringLiteral("0+3"));
    ExpressListEdit* editor = visibleChildren<ExpressListEdit>(&list).value(0);
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QTest::qWait(300);
    TestKit::saveScreenshot(editor, QStringLiteral("templatelists_editor"));
    list.close();

    ConfigPackingList packing;
    packing.move(0, 0);
    packing.show();
    QVERIFY(QTest::qWaitForWindowExposed(&packing));
    QTest::qWait(200);
    TestKit::saveScreenshot(&packing, QStringLiteral("templatelists_packing"));
}

QTEST_MAIN(TestTemplateLists)
#include "tst_templatelists.moc"
