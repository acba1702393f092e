// The background refresh of the public templates and the courier networks.
#include "HttpBase/baseurl.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "baseSet/photoloader.h"
#include "download/updatepubtemplate.h"
#include "appwatch.h"
#include "debugcapture.h"
#include "fakeservice.h"
#include "guipausemeter.h"
#include "hostilepictures.h"
#include "modalanswerer.h"
#include "packinglistedit.h"
#include "tablewidget.h"
#include "picturegate.h"
#include "picturework.h"
#include "public/DB/sqloperation.h"
#include "testenv.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace ZORVA;
using TestKit::ScriptedReply;
using Update::UpdatePubTemplate;

namespace {
QByteArray png(const QColor& colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QJsonObject entry(const QString& id, const QString& time, const QString& image = QString(),
                  const QString& electronic = "0")
{
    return QJsonObject{{"TEMPLATENAME", "模板" + id}, {"ID", id}, {"IMAGE", image.isEmpty() ? id + ".png" : image},
                       {"NETID", "15" + id}, {"NETNAME", "快递" + id}, {"MODIFIEDTIME", time},
                       {"CODMARK", "1"}, {"ELECFLAG", electronic},
                       {"ITEMS", QJsonArray{QJsonObject{{"ITEMTYPE", "TextItem"}, {"NAME", "CUSTOMERNAME"}}}}};
}

ScriptedReply templates(const QJsonArray& list)
{
    return ScriptedReply::success(QJsonObject{{"IMAGEPATH", "/pics"}, {"TEMPLATELIST", list}});
}

ScriptedReply modifications(const QList<QPair<QString, QString>>& idTimes)
{
    QJsonArray list;
    for (const auto& p : idTimes)
        list.append(QJsonObject{{"ID", p.first}, {"MODIFIEDTIME", p.second}});
    return ScriptedReply::success(QJsonObject{{"TEMPLATELIST", list}});
}

const QJsonArray kNets{QJsonObject{{"NET_ID", "1502"}, {"NET_NAME", "中通快递"}}};

struct Row
{
    QString name, time;
};

QMap<QString, Row> rowsById()
{
    QList<QSqlRecord> rows;
    sql::sqlOperation::GetInstance()->select("t_template", QString(), rows);
    QMap<QString, Row> out;
    for (const QSqlRecord& r : rows) {
        if (out.contains(r.value("template_id").toString()))
            out.insert(r.value("template_id").toString() + "#dup", Row{});
        out.insert(r.value("template_id").toString(),
                   Row{r.value("template_name").toString(), r.value("modified_time").toString()});
    }
    return out;
}

void store(const QString& id, const QString& name, const QString& time)
{
    sql::sqlOperation::GetInstance()->insert("t_template", QStringList{"template_id", "template_name", "modified_time"},
                                             QVariantList{id, name, time});
}
} // namespace

class TestRefresh : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void emptyTableFetchesEverything();
    void outdatedAndNewTemplates();
    void requestedIdsArriveIntact_data();
    void requestedIdsArriveIntact();
    void upToDateTableAsksOnlyForNetworks();
    void lostRepliesStillEndWithAList_data();
    void lostRepliesStillEndWithAList();
    void outdatedRowStaysWhenNewCopyIsLost();
    void picturePathsStayInTheirFolder_data();
    void picturePathsStayInTheirFolder();
    void traversalPictureIsNotFetched();
    void pictureAddressesStayOnTheBase_data();
    void pictureAddressesStayOnTheBase();
    void pictureRequestsStayOnTheService_data();
    void pictureRequestsStayOnTheService();
    void requestsCarryTheSession();
    void listWaitsForOpenPictures();
    void timeStoredOnlyWithThePicture_data();
    void timeStoredOnlyWithThePicture();
    void threadDeliversOnceAndEndsPromptly();
    void threadEndsWithoutAListThatNeverComes();
    void stoppedThreadEnds();
    void stopLeavesThePictureInHand();
    void guiPauseWhileStoringTemplates();
    void guiPauseWhilePicturesArrive();

private:
    void configure();
    QJsonArray runRefresh(int timeoutMs = TestKit::kWorkWaitMs);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
};

void TestRefresh::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_env->setConfig("publicTemplate", "pubTemplates.aspx");
    m_env->setConfig("pubtemplmodified", "pubModified.aspx");
    m_env->setConfig("expressList", "nets.aspx");
    m_boxes = new TestKit::ModalAnswerer;
    m_service->setReply("nets", ScriptedReply::success(QJsonObject{{"LISTNET", kNets}}));
}

void TestRefresh::cleanup()
{
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    Cookie::CookieHolder::GetInstance()->clearCookies();
    delete m_boxes;
    delete m_env;
    delete m_service;
}

QJsonArray TestRefresh::runRefresh(int timeoutMs)
{
    UpdatePubTemplate refresh;
    QSignalSpy delivered(&refresh, &UpdatePubTemplate::notifyExpressList);
    if (!delivered.wait(TestKit::boundNow(timeoutMs)))
        return QJsonArray{QStringLiteral("<no list>")};
    if (!m_service->waitForQuiet())
        return QJsonArray{QStringLiteral("<still fetching>")};
    if (delivered.count() != 1)
        return QJsonArray{QStringLiteral("<delivered twice>")};
    return delivered.first().at(0).toJsonArray();
}

void TestRefresh::emptyTableFetchesEverything()
{
    m_service->setReply("pubTemplates", templates({entry("1", "2026-01-01 00:00:00"),
                                                   entry("2", "2026-01-02 00:00:00", "e.png", "1")}));
    m_service->setReply("/pics/1.png", ScriptedReply::raw(png(Qt::red), "image/png"));
    m_service->setReply("/pics/e.png", ScriptedReply::raw(png(Qt::blue), "image/png"));
    QCOMPARE(runRefresh(), kNets);

    QStringList paths;
    for (const auto& r : m_service->requests())
        paths << QString::fromLatin1(r.method) + " " + r.path;
    QCOMPARE(paths.first(), QStringLiteral("POST /pubTemplates.aspx"));
    // The networks are asked for once the templates are in, beside the pictures.
    QCOMPARE(paths.count("POST /nets.aspx"), 1);
    QCOMPARE(paths.size(), 4);
    QVERIFY(paths.contains("GET /pics/1.png"));
    QVERIFY(paths.contains("GET /pics/e.png"));
    QCOMPARE(m_service->requests("pubTemplates").first().body, QByteArray());

    QList<QSqlRecord> rows;
    QCOMPARE(sql::sqlOperation::GetInstance()->select("t_template", "template_id=?", QVariantList{"1"}, rows), 1);
    const QSqlRecord paper = rows.first();
    QCOMPARE(paper.value("template_name").toString(), QStringLiteral("模板1"));
    QCOMPARE(paper.value("url_path").toString(), QStringLiteral("/pics/1.png"));
    QCOMPARE(paper.value("netid").toString(), QStringLiteral("151"));
    QCOMPARE(paper.value("netname").toString(), QStringLiteral("快递1"));
    QCOMPARE(paper.value("modified_time").toString(), QStringLiteral("2026-01-01 00:00:00"));
    QCOMPARE(paper.value("codmark").toString(), QStringLiteral("1"));
    QCOMPARE(paper.value("template_type").toString(), QStringLiteral("0"));
    QCOMPARE(QByteArray::fromBase64(paper.value("template_info").toByteArray()),
             QByteArray("[{\"ITEMTYPE\":\"TextItem\",\"NAME\":\"CUSTOMERNAME\"}]"));
    rows.clear();
    sql::sqlOperation::GetInstance()->select("t_template", "template_id=?", QVariantList{"2"}, rows);
    // Of an electronic waybill only the first item, an object, is kept.
    QCOMPARE(QByteArray::fromBase64(rows.first().value("template_info").toByteArray()),
             QByteArray("{\"ITEMTYPE\":\"TextItem\",\"NAME\":\"CUSTOMERNAME\"}"));

    const QImage saved(m_env->roamingDir() + "/pics/1.png");
    QCOMPARE(saved.size(), QSize(40, 20));
    QCOMPARE(saved.pixelColor(5, 5), QColor(Qt::red));
    QVERIFY(QFileInfo::exists(m_env->roamingDir() + "/pics/e.png"));
    QCOMPARE(m_boxes->count(), 0);
}

void TestRefresh::outdatedAndNewTemplates()
{
    store("1", "模板1", "2026-01-01 00:00:00");  // outdated
    store("2", "模板2", "2026-01-05 00:00:00");  // as new as the list
    store("4", "模板4", "2026-03-01 00:00:00");  // newer than the list
    store("5", "模板5", "2026-01-01 00:00:00");  // not listed at all
    m_service->setReply("pubModified", modifications({{"1", "2026-02-01 00:00:00"},
                                                      {"2", "2026-01-05 00:00:00"},
                                                      {"3", "2026-02-01 00:00:00"},
                                                      {"4", "2026-02-01 00:00:00"},
                                                      {"6", "2026-02-01 00:00:00"}}));
    m_service->setReply("pubTemplates", templates({entry("1", "2026-02-01 00:00:00"), entry("3", "2026-02-01 00:00:00"),
                                                   entry("6", "2026-02-01 00:00:00")}));
    for (const char* id : {"1", "3", "6"})
        m_service->setReply(QStringLiteral("/pics/%1.png").arg(id), ScriptedReply::raw(png(Qt::red), "image/png"));
    QCOMPARE(runRefresh(), kNets);

    const TestKit::RecordedRequest modified = m_service->requests().first();
    QCOMPARE(modified.method, QByteArray("GET"));
    QCOMPARE(modified.path, QStringLiteral("/pubModified.aspx"));
    QCOMPARE(m_service->requests("pubTemplates").size(), 1);
    QCOMPARE(m_service->requests("pubTemplates").first().body, QByteArray("id=1&id=3&id=6"));

    const QMap<QString, Row> rows = rowsById();
    QCOMPARE(rows.keys(), (QStringList{"1", "2", "3", "4", "5", "6"}));  // no duplicates
    QCOMPARE(rows.value("1").time, QStringLiteral("2026-02-01 00:00:00"));
    QCOMPARE(rows.value("2").time, QStringLiteral("2026-01-05 00:00:00"));
    QCOMPARE(rows.value("4").time, QStringLiteral("2026-03-01 00:00:00"));
}

void TestRefresh::requestedIdsArriveIntact_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("digits") << "1502";
    QTest::newRow("ampersand and equals") << "7&id=8";
    QTest::newRow("plus") << "1+1";
    QTest::newRow("percent") << "50%25";
    QTest::newRow("blank and chinese") << "模板 一";
}

void TestRefresh::requestedIdsArriveIntact()
{
    QFETCH(QString, id);
    store("1", "模板1", "2026-01-01 00:00:00");
    m_service->setReply("pubModified", modifications({{id, "2026-02-01 00:00:00"}, {"1", "2026-02-01 00:00:00"}}));
    m_service->setReply("pubTemplates", templates({}));
    QCOMPARE(runRefresh(), kNets);
    const QList<TestKit::RecordedRequest> posts = m_service->requests("pubTemplates");
    QCOMPARE(posts.size(), 1);
    // One "id" pair per template, each decoding to the id as listed.
    const QList<QPair<QString, QString>> expected{{"id", id}, {"id", "1"}};
    QCOMPARE(posts.first().fields, expected);
    if (!id.contains(QRegularExpression("[%&=+]")))
        QCOMPARE(posts.first().body, "id=" + id.toUtf8() + "&id=1");
}

void TestRefresh::upToDateTableAsksOnlyForNetworks()
{
    store("1", "模板1", "2026-01-01 00:00:00");
    m_service->setReply("pubModified", modifications({{"1", "2026-01-01 00:00:00"}}));
    QCOMPARE(runRefresh(), kNets);
    QStringList paths;
    for (const auto& r : m_service->requests())
        paths << r.path;
    QCOMPARE(paths, (QStringList{"/pubModified.aspx", "/nets.aspx"}));
}

void TestRefresh::lostRepliesStillEndWithAList_data()
{
    QTest::addColumn<QString>("lost");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QJsonArray>("list");
    QTest::newRow("template post dropped") << "pubTemplates" << ScriptedReply::dropped() << kNets;
    QTest::newRow("template post not json") << "pubTemplates" << ScriptedReply::raw("<html>", "text/html") << kNets;
    QTest::newRow("template post expired") << "pubTemplates"
                                           << ScriptedReply::json(QByteArray("{\"RESULT\":\"expire\"}")) << kNets;
    QTest::newRow("template post refused") << "pubTemplates" << ScriptedReply::error("no") << kNets;
    QTest::newRow("network post dropped") << "nets" << ScriptedReply::dropped() << QJsonArray();
    QTest::newRow("network post http error") << "nets" << ScriptedReply::httpStatus(500) << QJsonArray();
    QTest::newRow("network post without list") << "nets" << ScriptedReply::success(QJsonObject()) << QJsonArray();
}

void TestRefresh::lostRepliesStillEndWithAList()
{
    QFETCH(QString, lost);
    QFETCH(ScriptedReply, reply);
    QFETCH(QJsonArray, list);
    m_service->setReply("pubTemplates", templates({}));
    m_service->setReply(lost, reply);
    QCOMPARE(runRefresh(), list);
    // The refresh runs off the GUI thread in the program; nothing is shown here.
}

void TestRefresh::outdatedRowStaysWhenNewCopyIsLost()
{
    store("1", "模板1", "2026-01-01 00:00:00");
    m_service->setReply("pubModified", modifications({{"1", "2026-02-01 00:00:00"}}));
    m_service->setReply("pubTemplates", ScriptedReply::dropped());
    QCOMPARE(runRefresh(), kNets);
    QCOMPARE(rowsById().value("1").time, QStringLiteral("2026-01-01 00:00:00"));
}

void TestRefresh::picturePathsStayInTheirFolder_data()
{
    QTest::addColumn<QString>("urlPath");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("from the image folder") << "/pics/1.png" << true;
    QTest::newRow("relative") << "pics/1.png" << true;
    QTest::newRow("backslashes") << "pics\\sub\\1.png" << true;
    QTest::newRow("parent") << "pics/../../x.png" << false;
    QTest::newRow("windows parent") << "..\\..\\x.png" << false;
    QTest::newRow("drive") << "C:\\x.png" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("only slashes") << "//" << false;
}

void TestRefresh::picturePathsStayInTheirFolder()
{
    QFETCH(QString, urlPath);
    QFETCH(bool, allowed);
    const QString path = UpdatePubTemplate::picturePath(urlPath);
    QCOMPARE(!path.isEmpty(), allowed);
    if (allowed)
        QVERIFY(path.startsWith(m_env->roamingDir() + "/"));
}

void TestRefresh::traversalPictureIsNotFetched()
{
    m_service->setReply("pubTemplates", ScriptedReply::success(QJsonObject{
                                            {"IMAGEPATH", "pics"},
                                            {"TEMPLATELIST", QJsonArray{entry("1", "2026-01-01 00:00:00", "..\\..\\x.png"),
                                                                        entry("2", "2026-01-01 00:00:00")}}}));
    m_service->setReply("/pics/2.png", ScriptedReply::raw(png(Qt::green), "image/png"));
    m_env->setConfig("url", m_service->baseUrl() + "/");
    QCOMPARE(runRefresh(), kNets);
    QStringList gets;
    for (const auto& r : m_service->requests())
        if (r.method == "GET")
            gets << r.path;
    QCOMPARE(gets, QStringList{"/pics/2.png"});
    QVERIFY(QFileInfo::exists(m_env->roamingDir() + "/pics/2.png"));
    QVERIFY(!QFileInfo::exists(m_env->homeDir() + "/AppData/x.png"));
    QCOMPARE(rowsById().size(), 2);  // the row itself is kept
}

void TestRefresh::pictureAddressesStayOnTheBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("urlPath");
    QTest::addColumn<QString>("address");  // empty: refused
    const QString b = "http://127.0.0.1:8080";
    QTest::newRow("plain") << b << "/pics/1.png" << "http://127.0.0.1:8080/pics/1.png";
    QTest::newRow("without leading slash") << b << "pics/1.png" << "http://127.0.0.1:8080/pics/1.png";
    QTest::newRow("base ending in slash") << b + "/" << "/pics/1.png" << "http://127.0.0.1:8080/pics/1.png";
    QTest::newRow("base with a folder") << b + "/svc" << "/pics/1.png" << "http://127.0.0.1:8080/svc/pics/1.png";
    QTest::newRow("https base") << "https://127.0.0.1" << "/pics/1.png" << "https://127.0.0.1/pics/1.png";
    QTest::newRow("user part naming another host") << b << "@other.host/x.png"
                                                   << "http://127.0.0.1:8080/@other.host/x.png";
    QTest::newRow("parent folder stays on the host") << b + "/svc" << "../x.png" << "http://127.0.0.1:8080/x.png";
    QTest::newRow("same host written out") << b << "http://127.0.0.1:8080/x.png" << "http://127.0.0.1:8080/x.png";
    QTest::newRow("another host") << b << "//other.host/x.png" << "";
    QTest::newRow("another host, absolute") << b << "http://other/x" << "";
    QTest::newRow("another port") << b << "http://127.0.0.1:9090/x.png" << "";
    QTest::newRow("another scheme") << b << "https://127.0.0.1:8080/x.png" << "";
    QTest::newRow("a user added") << b << "//user@127.0.0.1:8080/x.png" << "";
    QTest::newRow("file") << b << "file:///etc/passwd" << "";
    QTest::newRow("resource") << b << "qrc:/images/title.png" << "";
    QTest::newRow("data") << b << "data:image/png;base64,AAAA" << "";
    QTest::newRow("base not on the web") << "ftp://127.0.0.1" << "/x.png" << "";
    QTest::newRow("no base") << "" << "/x.png" << "";
}

void TestRefresh::pictureAddressesStayOnTheBase()
{
    QFETCH(QString, base);
    QFETCH(QString, urlPath);
    QFETCH(QString, address);
    QCOMPARE(Client::urlOnBase(base, urlPath).toString(), address);
}

namespace {
// Sends every request for a host other than 127.0.0.1 to a trap on
// 127.0.0.1, so a request that would leave the service is seen, not sent.
class TrapProxy : public QNetworkProxyFactory
{
public:
    explicit TrapProxy(quint16 trapPort)
        : m_trapPort(trapPort)
    {
    }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        if (query.peerHostName() == QLatin1String("127.0.0.1"))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_trapPort)};
    }

private:
    quint16 m_trapPort;
};
} // namespace

void TestRefresh::pictureRequestsStayOnTheService_data()
{
    QTest::addColumn<QString>("imagePath");
    QTest::addColumn<QString>("fetched");  // path asked of the service, empty for none
    QTest::newRow("plain") << "/pics" << "/pics/x.png";
    QTest::newRow("user part naming another host") << "@other.host" << "/@other.host/x.png";
    QTest::newRow("another host") << "//other.host" << "";
}

void TestRefresh::pictureRequestsStayOnTheService()
{
    QFETCH(QString, imagePath);
    QFETCH(QString, fetched);
    TestKit::FakeService trap;
    QNetworkProxyFactory::setApplicationProxyFactory(new TrapProxy(trap.port()));
    QNetworkCookie session("ZSESSION", "s-4716");
    session.setPath("/");
    Cookie::CookieHolder::GetInstance()->setAllCookies({session});
    m_service->setReply("pubTemplates", ScriptedReply::success(QJsonObject{
                                            {"IMAGEPATH", imagePath},
                                            {"TEMPLATELIST", QJsonArray{entry("1", "2026-01-01 00:00:00", "x.png")}}}));
    m_service->setReply(fetched.isEmpty() ? "/none" : fetched, ScriptedReply::raw(png(Qt::red), "image/png"));

    // A refused picture counts as handled: the refresh still ends with the list.
    QCOMPARE(runRefresh(), kNets);
    QStringList gets;
    for (const auto& r : m_service->requests())
        if (r.method == "GET")
            gets << r.path;
    QCOMPARE(gets, fetched.isEmpty() ? QStringList() : QStringList{fetched});
    QCOMPARE(trap.count(), 0);
}

void TestRefresh::requestsCarryTheSession()
{
    QNetworkCookie session("ZSESSION", "s-4717");
    session.setDomain("127.0.0.1");
    session.setPath("/");
    Cookie::CookieHolder::GetInstance()->setAllCookies({session});
    store("1", "模板1", "2026-01-01 00:00:00");
    m_service->setReply("pubModified", modifications({{"1", "2026-02-01 00:00:00"}, {"2", "2026-02-01 00:00:00"}}));
    m_service->setReply("pubTemplates", templates({entry("1", "2026-02-01 00:00:00"), entry("2", "2026-02-01 00:00:00")}));
    m_service->setReply("/pics/1.png", ScriptedReply::raw(png(Qt::red), "image/png"));
    m_service->setReply("/pics/2.png", ScriptedReply::raw(png(Qt::blue), "image/png"));
    QCOMPARE(runRefresh(), kNets);

    QStringList seen;
    for (const auto& r : m_service->requests()) {
        seen << QString::fromLatin1(r.method) + " " + r.path;
        QCOMPARE(r.cookies, (QMap<QString, QString>{{"ZSESSION", "s-4717"}}));
    }
    seen.sort();
    QCOMPARE(seen, (QStringList{"GET /pics/1.png", "GET /pics/2.png", "GET /pubModified.aspx", "POST /nets.aspx",
                                "POST /pubTemplates.aspx"}));
}

void TestRefresh::listWaitsForOpenPictures()
{
    m_service->setReply("pubTemplates", templates({entry("1", "t"), entry("2", "t"), entry("3", "t")}));
    m_service->setReply("/pics/1.png", ScriptedReply::raw("not a picture", "image/png"));
    // Held until the test lets it go: open for as long as the test looks.
    bool open = true;
    m_service->setReply("/pics/2.png",
                        ScriptedReply::raw(png(Qt::red), "image/png").heldUntil([&open] { return !open; }));
    m_service->setReply("/pics/3.png", ScriptedReply::httpStatus(404));
    UpdatePubTemplate refresh;
    QSignalSpy delivered(&refresh, &UpdatePubTemplate::notifyExpressList);
    QTRY_COMPARE(m_service->count("nets"), 1);
    // Everything else is in and handled, twice running: only the held
    // picture is on its way.
    int quiet = 0;
    QVERIFY(TestKit::waitFor(
        [&] {
            const QList<QNetworkReply*> onTheWay = TestKit::AppWatch::instance()->transfersTo(m_service->port());
            const bool onlyHeld = onTheWay.size() == 1 && onTheWay.first()->url().path() == QLatin1String("/pics/2.png");
            quiet = onlyHeld ? quiet + 1 : 0;
            return quiet >= 2;
        },
        TestKit::kConditionWaitMs));
    QCOMPARE(delivered.count(), 0);  // the held picture is still open
    open = false;
    QVERIFY(delivered.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    QCOMPARE(delivered.first().at(0).toJsonArray(), kNets);
    QVERIFY(!QFileInfo::exists(m_env->roamingDir() + "/pics/1.png"));
    QVERIFY(QFileInfo::exists(m_env->roamingDir() + "/pics/2.png"));
    QVERIFY(!QFileInfo::exists(m_env->roamingDir() + "/pics/3.png"));
}

void TestRefresh::timeStoredOnlyWithThePicture_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<bool>("refused");  // by the decoder, before decoding
    QTest::addColumn<bool>("cut");      // the download ended at the cap
    QTest::addColumn<QSize>("saved");   // the picture written; invalid for none

    QTest::newRow("a picture") << "1.png" << ScriptedReply::raw(png(Qt::red), "image/png") << false << false
                               << QSize(40, 20);
    QTest::newRow("not found") << "1.png" << ScriptedReply::httpStatus(404) << false << false << QSize();
    const qint64 cap = 10 * 1024 * 1024;
    for (const TestKit::HostilePicture& row : TestKit::hostilePictures()) {
        const bool cut = row.bytes.size() > cap;
        QTest::newRow(row.name.constData()) << "1.png" << ScriptedReply::raw(row.bytes, "image/png")
                                            << (row.refused && !cut) << cut
                                            << (row.shown.isEmpty() ? QSize() : row.shown);
    }
}

void TestRefresh::timeStoredOnlyWithThePicture()
{
    QFETCH(QString, image);
    QFETCH(ScriptedReply, reply);
    QFETCH(bool, refused);
    QFETCH(bool, cut);
    QFETCH(QSize, saved);
    m_service->setReply("pubTemplates", templates({entry("1", "2026-01-01 00:00:00", image)}));
    m_service->setReply("/pics/" + image, reply);
    TestKit::DebugCapture debug;
    QJsonArray delivered;
    const TestKit::StepCost cost =
        TestKit::measuredStep(QByteArray("refresh: ") + QTest::currentDataTag(), [&] { delivered = runRefresh(); });
    QCOMPARE(delivered, kNets);
    QVERIFY2(cost.peakMiB <= TestKit::kHonestPeakMiB, qPrintable(QString::number(cost.peakMiB)));

    // A picture past the caps is refused before any decoding, a download
    // past them as it comes in.
    QCOMPARE(debug.text().contains(QStringLiteral("picture not decoded")), refused);
    QCOMPARE(debug.text().contains(QStringLiteral("download cut past")), cut);
    const QString file = m_env->roamingDir() + "/pics/" + image;
    QCOMPARE(QFileInfo::exists(file), saved.isValid());
    if (saved.isValid())
        QCOMPARE(QImage(file).size(), saved);
    // The row is kept; its time only with its picture, so the next refresh asks again.
    QCOMPARE(rowsById().value("1").name, QStringLiteral("模板1"));
    QCOMPARE(rowsById().value("1").time, saved.isValid() ? QStringLiteral("2026-01-01 00:00:00") : QString());

    m_service->clearRequests();
    m_service->setReply("pubModified", modifications({{"1", "2026-01-01 00:00:00"}}));
    QCOMPARE(runRefresh(), kNets);
    QCOMPARE(m_service->requests("pubTemplates").size(), saved.isValid() ? 0 : 1);
}

void TestRefresh::threadDeliversOnceAndEndsPromptly()
{
    m_service->setReply("pubTemplates", templates({}));
    auto* thread = new Update::UpdatePubTempThread;
    QSignalSpy delivered(thread, &Update::UpdatePubTempThread::notifyExpressList);
    QSignalSpy succeeded(thread, &gui::ZorvaThread::successed);
    QElapsedTimer inSlot;
    connect(thread, &Update::UpdatePubTempThread::notifyExpressList, this, [&inSlot] { inSlot.start(); });
    thread->start();
    QVERIFY(delivered.wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
    const qint64 slotTime = inSlot.elapsed();
    QCOMPARE(delivered.first().at(0).toJsonArray(), kNets);
    // The refresh thread was told to quit before the GUI thread waited for it,
    // so the wait ended with the thread, not with its time-out.
    QVERIFY(thread->isFinished());
    qInfo("GUI thread held after delivering the list: %lld ms", slotTime);
    QTRY_COMPARE(succeeded.count(), 1);
    QCOMPARE(delivered.count(), 1);
    delete thread;
}

void TestRefresh::threadEndsWithoutAListThatNeverComes()
{
    // The courier list's server takes the request and never answers, and
    // no transfer time-out comes first.
    m_service->setReply("pubTemplates", templates({}));
    m_service->setReply("nets", ScriptedReply::silent());
    const int savedTimeout = ZORVA::Client::transferTimeout();
    ZORVA::Client::setTransferTimeout(600000);
    auto restore = qScopeGuard([savedTimeout] { ZORVA::Client::setTransferTimeout(savedTimeout); });
    auto* thread = new Update::UpdatePubTempThread;
    QSignalSpy delivered(thread, &Update::UpdatePubTempThread::notifyExpressList);
    thread->setDeadline(300);
    thread->start();
    QTRY_VERIFY(thread->isFinished());
    QCOMPARE(delivered.count(), 0);
    QCOMPARE(m_service->count("nets"), 1);
    delete thread;
}

void TestRefresh::stoppedThreadEnds()
{
    // Stopped at once, and while it waits for a list that never comes.
    m_service->setReply("pubTemplates", templates({}));
    m_service->setReply("nets", ScriptedReply::silent());
    for (const bool waitForList : {false, true}) {
        auto* thread = new Update::UpdatePubTempThread;
        thread->start();
        if (waitForList)
            QTRY_COMPARE(m_service->count("nets"), 1);
        thread->stop();
        QVERIFY(thread->isFinished());
        delete thread;
    }
}

// A refresh stopped while its picture is being decoded ends without waiting
// for it; the picture is abandoned, its row keeps no time, and the next
// refresh fetches it again.
void TestRefresh::stopLeavesThePictureInHand()
{
    m_service->setReply("pubTemplates", templates({entry("1", "2026-01-01 00:00:00")}));
    m_service->setReply("/pics/1.png", ScriptedReply::raw(png(Qt::red), "image/png"));
    const QString file = m_env->roamingDir() + "/pics/1.png";
    {
        TestKit::PictureGate gate;
        auto* thread = new Update::UpdatePubTempThread;
        thread->start();
        QTRY_COMPARE(gate.entered(), 1);
        thread->stop();
        QVERIFY(thread->isFinished());
        // The decode is still held: the stop did not wait for it.
        QCOMPARE(Print::pictureWorksRunningForTesting(), 1);
        delete thread;
    }
    QTRY_COMPARE(Print::pictureWorksRunningForTesting(), 0);
    QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(rowsById().value("1").time, QString());

    m_service->clearRequests();
    m_service->setReply("pubModified", modifications({{"1", "2026-01-01 00:00:00"}}));
    QCOMPARE(runRefresh(), kNets);
    QCOMPARE(m_service->requests("pubTemplates").size(), 1);
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(rowsById().value("1").time, QStringLiteral("2026-01-01 00:00:00"));
}

void TestRefresh::guiPauseWhileStoringTemplates()
{
    QJsonArray list;
    for (int i = 0; i < 200; ++i)
        list.append(entry(QString::number(i), "2026-01-01 00:00:00"));
    m_service->setReply("pubTemplates", templates(list));
    const QByteArray picture = png(Qt::darkCyan);
    for (int i = 0; i < 200; ++i)
        m_service->setReply(QStringLiteral("/pics/%1.png").arg(i), ScriptedReply::raw(picture, "image/png"));

    // The longest gap between ticks of a 1 ms timer on the GUI thread while
    // the refresh thread stores 200 templates: printed, not bounded, as a
    // loaded machine stretches it.
    qint64 worstGap = 0;
    int ticks = 0;
    QBENCHMARK_ONCE {
        QList<QSqlRecord> none;
        sql::sqlOperation::GetInstance()->exec("delete from t_template", QVariantList(), none);
        auto* thread = new Update::UpdatePubTempThread;
        QSignalSpy delivered(thread, &Update::UpdatePubTempThread::notifyExpressList);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        QTimer tick;
        tick.setInterval(1);
        connect(&tick, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            worstGap = qMax(worstGap, now - last);
            last = now;
            ++ticks;
        });
        tick.start();
        thread->start();
        QVERIFY(delivered.wait(TestKit::boundNow(TestKit::kWorkWaitMs)));
        tick.stop();
        QVERIFY(thread->wait(TestKit::boundNow(TestKit::kConditionWaitMs)));
        delete thread;
    }
    qInfo("longest pause of the GUI thread while 200 templates were stored: %lld ms", worstGap);
    // The GUI thread's loop kept running throughout, and the work was done.
    QVERIFY(ticks > 0);
    QCOMPARE(rowsById().size(), 200);
    QCOMPARE(m_service->count(), 202);
}

// Three honest pictures (PNG, JPEG, progressive JPEG) at the 6000 x 6000 cap
// under TALLOWDESK_BENCH, small ones otherwise, arrive on each road that
// decodes them off the GUI thread: a packing run's goods pictures, an
// employee's photo, and the refresh, stopped while it holds one. Printed:
// the GUI thread's longest pause on each road and how long the stop took;
// checked: that every picture reached its place and the stop ended the thread.
void TestRefresh::guiPauseWhilePicturesArrive()
{
    const bool bench = qEnvironmentVariableIsSet("TALLOWDESK_BENCH");
    const QSize size = bench ? QSize(6000, 6000) : QSize(300, 300);
    const QList<QPair<QString, QByteArray>> pictures{{"png", TestKit::compactPng(size, 3937, true)},
                                                     {"jpeg", TestKit::jpegPicture(size)},
                                                     {"progressive", TestKit::jpegPicture(size, 2)}};
    for (const auto& picture : pictures)
        m_service->setReply("/pics/" + picture.first + ".png", ScriptedReply::raw(picture.second, "image/png"));

    // A packing run of three trades, one goods picture each.
    {
        using Print::PackingListEdit;
        PackingListEdit editor(PackingListEdit::RenderMode);
        QStringList rendered;
        QList<bool> pictured;
        connect(&editor, &PackingListEdit::loadJsonObjectFinished, this, [&](QString& id) {
            rendered << id;
            auto* label = qobject_cast<QLabel*>(editor.tableWidget->cellWidget(0, 1));
            pictured << (label && !label->pixmap(Qt::ReturnByValue).isNull());
        });
        auto column = [](const QString& key, int index, int x, int width) {
            return QJsonObject{{"ITEMTYPE", "TableItem"}, {"NAME", key}, {"DESC", ""}, {"INDEX", QString::number(index)},
                               {"X", QString::number(x)}, {"Y", "100"}, {"WIDTH", QString::number(width)}, {"Z", "4"}};
        };
        QJsonObject templateObject{{"ID", ""}, {"TEMPLATENAME", "装箱单"}, {"PAGERTYPE", "1"},
                                   {"TEMPLATEWIDTH", "210"}, {"TEMPLATEHEIGHT", "148.50"}, {"LEFTOFFSET", "0"},
                                   {"UPOFFSET", "0"}, {"TIMEFORMSET", "yyyy-MM-dd HH:mm:ss"},
                                   {"ITEMS", QJsonArray{column("PICURL", 0, 20, 80), column("PRODUCTNAME", 1, 100, 120)}}};
        QJsonArray trades;
        for (int i = 0; i < pictures.size(); ++i) {
            trades.append(QJsonObject{
                {"ID", QString::number(90 + i)}, {"EXPNETID", "1502"},
                {"ORDERLIST", QJsonArray{QJsonObject{{"PICURL", m_service->baseUrl() + "/pics/" + pictures.at(i).first + ".png"},
                                                     {"PRODUCTNAME", "杯子"}, {"PRODUCTCOUNT", "1"},
                                                     {"TRANSACTIONPRICE", "3"}}}}});
        }
        TestKit::GuiPauseMeter meter;
        editor.loadJsonObject(templateObject, trades);
        QVERIFY(TestKit::waitFor([&rendered] { return rendered.size() == 3; }, TestKit::kWorkWaitMs));
        qInfo("packing run, goods pictures: longest GUI-thread pause %lld ms", meter.worst());
        QCOMPARE(pictured, (QList<bool>{true, true, true}));
    }

    // An employee's photo, one picture after another.
    {
        QLabel box;
        box.setFixedSize(100, 100);
        box.setScaledContents(true);
        box.show();
        EmployManage_ui::PhotoLoader loader(box.size());
        int loaded = 0;
        connect(&loader, &EmployManage_ui::PhotoLoader::loaded, &box, [&](const QPixmap& photo) {
            box.setPixmap(photo);
            loaded += !photo.isNull();
        });
        TestKit::GuiPauseMeter meter;
        for (int i = 0; i < pictures.size(); ++i) {
            loader.load(m_service->baseUrl() + "/pics/" + pictures.at(i).first + ".png");
            QVERIFY(TestKit::waitFor([&loaded, i] { return loaded == i + 1; }, TestKit::kWorkWaitMs));
            box.repaint();
        }
        qInfo("employee photo: longest GUI-thread pause %lld ms", meter.worst());
    }

    // The refresh, stopped while a picture is in hand.
    {
        QJsonArray list;
        for (int i = 0; i < pictures.size(); ++i)
            list.append(entry(QString::number(i + 1), "2026-01-01 00:00:00", pictures.at(i).first + ".png"));
        m_service->setReply("pubTemplates", templates(list));
        m_service->setReply("nets", ScriptedReply::silent());
        auto* thread = new Update::UpdatePubTempThread;
        TestKit::GuiPauseMeter meter;
        thread->start();
        QTRY_VERIFY(m_service->count("/pics/png.png") > 0);
        // Stopped with a picture in hand when one is caught (a small one may be done first).
        const bool inHand = TestKit::waitFor([] { return Print::pictureWorksRunningForTesting() > 0; }, 5000);
        QElapsedTimer stopping;
        stopping.start();
        thread->stop();
        const qint64 stopTook = stopping.elapsed();
        QVERIFY(thread->isFinished());
        delete thread;
        qInfo("template refresh: longest GUI-thread pause %lld ms, its stop took %lld ms%s", meter.worst(), stopTook,
              inHand ? " with a picture in hand" : "");
        // What was abandoned is left to finish, unwaited for, before the next step.
        QVERIFY(TestKit::waitFor([] { return Print::pictureWorksRunningForTesting() == 0; }, TestKit::kWorkWaitMs));
    }
}

QTEST_MAIN(TestRefresh)
#include "tst_refresh.moc"
