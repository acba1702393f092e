// The print library's own reader of the service addresses.
#include "public/config/creadconfig.h"
#include "readconfiginfo.h"
#include "testenv.h"

#include <QFile>
#include <QtTest>

using ZORVA::config::ReadConfigInfo;
using ZORVA::config::readConfig;

class TestPrintLib : public QObject
{
    Q_OBJECT

private slots:
    void joinedAddresses_data();
    void joinedAddresses();
    void missingFileGivesEmptyAndSlash();
    void changedFileIsReadByNextCall();
    void oneInstance();
};

void TestPrintLib::joinedAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("second");  // value of every second key, "<none>" to remove them
    QTest::addColumn<QString>("joined");
    QTest::newRow("both") << "http://h:1" << "p.aspx" << "http://h:1/p.aspx";
    QTest::newRow("second missing") << "http://h:1" << "<none>" << "http://h:1/";
    QTest::newRow("url missing") << "<none>" << "p.aspx" << "/p.aspx";
    QTest::newRow("trailing slash kept") << "http://h:1/" << "p.aspx" << "http://h:1//p.aspx";
}

void TestPrintLib::joinedAddresses()
{
    QFETCH(QString, url);
    QFETCH(QString, second);
    QFETCH(QString, joined);
    TestKit::TestEnv env;
    QByteArray ini = "[Path]\n";
    if (url != "<none>")
        ini += "url=" + url.toUtf8() + "\n";
    if (second != "<none>") {
        for (const char* key : {"publicTemplate", "expressList", "pubtemplmodified", "postdata"})
            ini += QByteArray(key) + "=" + second.toUtf8() + "\n";
    }
    env.writeFile(QStringLiteral("config.ini"), ini);
    ReadConfigInfo* reader = ReadConfigInfo::GetInstance();
    QCOMPARE(reader->readConfigWebUrl(), url == "<none>" ? QString() : url);
    QCOMPARE(reader->readPublicTemplateUrl(), joined);
    QCOMPARE(reader->readExpressListUrl(), joined);
    QCOMPARE(reader->readPubTemplModifiedUrl(), joined);
    QCOMPARE(reader->readPostDataUrl(), joined);
    // The program's reader gives the same answers.
    readConfig* program = readConfig::GetInstance();
    QCOMPARE(program->readConfigWebUrl(), reader->readConfigWebUrl());
    QCOMPARE(program->readPublicTemplateUrl(), joined);
    QCOMPARE(program->readExpressListUrl(), joined);
    QCOMPARE(program->readPubTemplModifiedUrl(), joined);
    QCOMPARE(program->readPostDataUrl(), joined);
}

void TestPrintLib::missingFileGivesEmptyAndSlash()
{
    TestKit::TestEnv env;
    QVERIFY(QFile::remove(QStringLiteral("config.ini")));
    QCOMPARE(ReadConfigInfo::GetInstance()->readConfigWebUrl(), QString());
    QCOMPARE(ReadConfigInfo::GetInstance()->readPublicTemplateUrl(), QStringLiteral("/"));
    QCOMPARE(readConfig::GetInstance()->readConfigWebUrl(), QString());
    QCOMPARE(readConfig::GetInstance()->readOAuthUrl(), QString());
    QCOMPARE(readConfig::GetInstance()->readPostDataUrl(), QStringLiteral("/"));
}

void TestPrintLib::changedFileIsReadByNextCall()
{
    TestKit::TestEnv env(QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(ReadConfigInfo::GetInstance()->readConfigWebUrl(), QStringLiteral("http://127.0.0.1:1"));
    env.setConfig(QStringLiteral("url"), QStringLiteral("http://127.0.0.1:22"));
    QCOMPARE(ReadConfigInfo::GetInstance()->readConfigWebUrl(), QStringLiteral("http://127.0.0.1:22"));
    QCOMPARE(readConfig::GetInstance()->readConfigWebUrl(), QStringLiteral("http://127.0.0.1:22"));
}

void TestPrintLib::oneInstance()
{
    QVERIFY(ReadConfigInfo::GetInstance() == ReadConfigInfo::GetInstance());
    QCOMPARE(ReadConfigInfo::m_pInstance, ReadConfigInfo::GetInstance());
}

QTEST_MAIN(TestPrintLib)
#include "tst_printlib.moc"
