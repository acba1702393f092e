// The account road beside the login: the signed requests of the
// account-verification service, password change, recovery, registration and
// the safety check of a risky login.
#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "control_base/modifypassword.h"
#include "login/Login_POP_SafeVerified.h"
#include "login/credentialstore.h"
#include "login/login.h"
#include "login/loginview.h"
#include "public/DB/sqloperation.h"
#include "login/recoverypwd.h"
#include "login/registered.h"
#include "login/seletecompany.h"
#include "public/clock.h"
#include "verifyservice.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "platformfakes.h"
#include "testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTextEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

#include <initializer_list>
#include <memory>

using namespace ZORVA;
using TestKit::ScriptedReply;
namespace Verify = ZORVA::platform::VerifyService;

namespace {

QPushButton* buttonWithText(QWidget* parent, const QString& text)
{
    const auto buttons = parent->findChildren<QPushButton*>();
    for (QPushButton* button : buttons)
        if (button->text() == text)
            return button;
    return nullptr;
}

// Posts a form to the in-process service and waits for the JSON answer.
QJsonObject postTo(const QUrl& url, const QString& content)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = manager.post(request, content.toUtf8());
    QSignalSpy done(reply, &QNetworkReply::finished);
    done.wait(TestKit::boundNow(TestKit::kConditionWaitMs));
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return object;
}

// What the network makes of one request answered so: the words a form shows
// for a failed transfer, and how often the request reached the server (the
// network layer posts once more when the server closes without an answer).
struct TransferProbe
{
    QString errorText;
    int posts = 0;
};

TransferProbe probeTransfer(const ScriptedReply& reply)
{
    TestKit::FakeService probe;
    probe.setReply(QStringLiteral("probe"), reply);
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> answer(Client::postForm(&manager, probe.url(QStringLiteral("probe")), QString()));
    QSignalSpy done(answer.get(), &QNetworkReply::finished);
    done.wait(TestKit::boundNow(TestKit::kConditionWaitMs));
    return {Client::transferFailureText(answer.get()), probe.count()};
}

QString transferErrorText(const ScriptedReply& reply)
{
    return probeTransfer(reply).errorText;
}

int postsOf(const ScriptedReply& reply)
{
    return probeTransfer(reply).posts;
}

// The rows of a reply table (reply, shown text) for a transfer that fails:
// a dropped connection and a server that never answers.
void addTransferFailureRows()
{
    QTest::newRow("unreachable") << ScriptedReply::dropped() << transferErrorText(ScriptedReply::dropped());
    QTest::newRow("never answered") << ScriptedReply::timedOut() << transferErrorText(ScriptedReply::timedOut());
}

} // namespace

class AccountSuite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void signingRule_data();
    void signingRule();
    void signedContentListsNamesInOrder();
    void standinChecksSignatures();

    void passwordChangeRules_data();
    void passwordChangeRules();
    void passwordChangeBodyAndRelay();
    void passwordChangeFailedTransfer_data();
    void passwordChangeFailedTransfer();
    void passwordChangeTriggersReLogin();
    void passwordChangeRefused_data();
    void passwordChangeRefused();

    void recoveryCodeRefusals_data();
    void recoveryCodeRefusals();
    void recoverySequence();
    void recoveryCodeFailures_data();
    void recoveryCodeFailures();
    void recoverySubmitRules_data();
    void recoverySubmitRules();
    void recoveryUpdateFailures_data();
    void recoveryUpdateFailures();

    void registrationSequence_data();
    void registrationSequence();
    void registrationRules_data();
    void registrationRules();
    void registrationCompanyCheck_data();
    void registrationCompanyCheck();
    void registrationNumberCheck_data();
    void registrationNumberCheck();
    void registrationCodeFailures_data();
    void registrationCodeFailures();
    void registrationReportFailure();

    void riskyRoadEndToEnd();
    void riskySessionWaitsForItsCheck_data();
    void riskySessionWaitsForItsCheck();
    void riskySessionGoesWithoutItsCheck_data();
    void riskySessionGoesWithoutItsCheck();
    void oneLoginOpensOneCheck();
    void riskyLoginWithoutVerifyAddress_data();
    void riskyLoginWithoutVerifyAddress();
    void tokenReplies_data();
    void tokenReplies();
    void safetyCheckReplies_data();
    void safetyCheckReplies();
    void safetyCheckWaitsForItsAnswer_data();
    void safetyCheckWaitsForItsAnswer();
    void maskedAccount_data();
    void maskedAccount();
    void screenshots();

private:
    // Logs the stand-in's risky account in on the form: its safety check,
    // left open by the box answerer, or nullptr when none opened.
    Login_POP_SafeVerified* startRiskyLogin(gui::Login& form);

    TestKit::FakeSecurityLibrary m_library;
    TestKit::FakeLauncher m_launcher;
    std::unique_ptr<TestKit::FakeService> m_service;
    std::unique_ptr<TestKit::TestEnv> m_env;
    std::unique_ptr<TestKit::ModalAnswerer> m_boxes;
};

namespace {

// Remembered passwords in memory.
class MemoryStore : public gui::CredentialStore
{
public:
    QMap<QString, QString> passwords;
    void readPassword(const QString& account, QObject*, ReadDone done) override
    {
        done(passwords.contains(account), passwords.value(account));
    }
    void writePassword(const QString& account, const QString& password) override { passwords.insert(account, password); }
    void deletePassword(const QString& account) override { passwords.remove(account); }
};

MemoryStore g_store;

} // namespace

void AccountSuite::initTestCase()
{
    platform::SecurityLibrary::setInstance(&m_library);
    platform::ProcessLauncher::setInstance(&m_launcher);
    gui::CredentialStore::setInstance(&g_store);
}

void AccountSuite::init()
{
    g_store.passwords.clear();
    m_service = std::make_unique<TestKit::FakeService>();
    m_env = std::make_unique<TestKit::TestEnv>(m_service->baseUrl());
    m_boxes = std::make_unique<TestKit::ModalAnswerer>();
}

void AccountSuite::cleanup()
{
    setClockForTesting({});
    m_boxes.reset();
    m_env.reset();
    m_service.reset();
}

void AccountSuite::signingRule_data()
{
    QTest::addColumn<Verify::Params>("params");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("expected");
    // Digests taken from the joined text "secret + name value ... + secret"
    // outside the program (md5sum).
    QTest::newRow("listed out of order") << Verify::Params{{"token", "tok-1"},
                                                           {"time", "2026-12-13 10:00:00"},
                                                           {"appKey", "demo-appkey"}}
                                         << "demo-secret" << "9ba1703155f5617d91b8162df76c2cf8";
    QTest::newRow("capital sorts first") << Verify::Params{{"appName", "b"}, {"appKey", "a"}, {"AppKey", "Z"}}
                                         << "s" << "bfbc1c8c8de2a1136947ab064f59e5ea";
    QTest::newRow("empty values still count") << Verify::Params{{"token", ""}, {"captcha", ""}} << "x"
                                              << "b9e1dce9c5d57929fd7fa229acc5bf69";
}

void AccountSuite::signingRule()
{
    QFETCH(Verify::Params, params);
    QFETCH(QString, secret);
    QFETCH(QString, expected);
    QCOMPARE(Verify::sign(params, secret), expected);
    // Any change of secret, value or name changes it.
    QVERIFY(Verify::sign(params, secret + QLatin1Char('1')) != expected);
    Verify::Params changedValue = params;
    changedValue.insert(params.firstKey(), params.first() + QLatin1Char('1'));
    QVERIFY(Verify::sign(changedValue, secret) != expected);
    Verify::Params changedName = params;
    changedName.remove(params.firstKey());
    changedName.insert(params.firstKey() + QLatin1Char('1'), params.first());
    QVERIFY(Verify::sign(changedName, secret) != expected);
}

void AccountSuite::signedContentListsNamesInOrder()
{
    const Verify::Params params{{"token", "t"}, {"time", "2026-12-13 10:00:00"}, {"appKey", "k"}, {"captcha", " 1&2 "}};
    const QString content = Verify::signedContent(params, QStringLiteral("s"));
    QCOMPARE(content, QStringLiteral("appKey=k&captcha= 1%262 &time=2026-12-13 10:00:00&token=t&sign=")
                          + Verify::sign(params, QStringLiteral("s")));
    // A form decoder gives back the values that were signed.
    const Client::FormFields decoded = Client::decodeForm(content.toUtf8());
    QCOMPARE(decoded.at(1).second, QStringLiteral(" 1&2 "));
}

void AccountSuite::standinChecksSignatures()
{
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    const QString secret = QStringLiteral("demo-secret");
    auto url = [this](const char* path) { return QUrl(m_service->baseUrl() + QLatin1String(path)); };
    Verify::Params token{{"appKey", "demo-appkey"}, {"mobile", "13700137000"}, {"time", "1"}};

    QJsonObject reply = postTo(url("/getVerifyToken"), Verify::signedContent(token, QStringLiteral("other")));
    QCOMPARE(reply.value("result").toString(), QStringLiteral("fail"));
    QCOMPARE(reply.value("errMsg").toString(), QStringLiteral("sign is invalid"));

    reply = postTo(url("/getVerifyToken"), Verify::signedContent(token, secret));
    QCOMPARE(reply.value("result").toString(), QStringLiteral("success"));
    const QString issued = reply.value("token").toString();
    QVERIFY(!issued.isEmpty());

    Verify::Params check{{"appKey", "demo-appkey"}, {"captcha", "000000"}, {"time", "t"}, {"token", issued}};
    reply = postTo(url("/checkVerifyCode"), Verify::signedContent(check, secret));
    QCOMPARE(reply.value("verifyResult").toString(), QStringLiteral("fail"));
    check.insert("captcha", "123456");
    reply = postTo(url("/checkVerifyCode"), Verify::signedContent(check, secret));
    QCOMPARE(reply.value("verifyResult").toString(), QStringLiteral("success"));
    check.insert("token", "forged");
    reply = postTo(url("/checkVerifyCode"), Verify::signedContent(check, secret));
    QCOMPARE(reply.value("result").toString(), QStringLiteral("fail"));
}

// ---- password change

namespace {

struct PasswordDialog
{
    explicit PasswordDialog(ModifyPassword* dialog)
        : dialog(dialog)
    {
        const auto edits = dialog->findChildren<QLineEdit*>();
        current = edits.value(0);
        fresh = edits.value(1);
        confirm = edits.value(2);
        save = buttonWithText(dialog, QStringLiteral("保存"));
        // Modeless here, so the answerer takes only the message boxes.
        dialog->setModal(false);
        dialog->show();
    }
    void fill(const QString& c, const QString& n, const QString& r)
    {
        current->setText(c);
        fresh->setText(n);
        confirm->setText(r);
    }
    ModifyPassword* dialog;
    QLineEdit* current = nullptr;
    QLineEdit* fresh = nullptr;
    QLineEdit* confirm = nullptr;
    QPushButton* save = nullptr;
};

} // namespace

void AccountSuite::passwordChangeRules_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");  // empty: the request goes out
    QTest::newRow("all empty") << "" << "" << "" << "请输入当前登录密码！";
    QTest::newRow("no new") << "old" << "" << "" << "请输入新密码！";
    QTest::newRow("5 long") << "old" << "abcde" << "abcde" << "为了保障您的账户安全，密码长度在6~16位！";
    QTest::newRow("17 long") << "old" << "abcdefghijklmnopq" << "abcdefghijklmnopq"
                             << "为了保障您的账户安全，密码长度在6~16位！";
    QTest::newRow("no repeat") << "old" << "abcdef" << "" << "请输入确认新密码！";
    QTest::newRow("case differs") << "old" << "abcdef" << "ABCDEF" << "两次密码输入不一致，请重新输入！";
    QTest::newRow("6 with punctuation") << "old" << "密码&=+%!" << "密码&=+%!" << "";
    QTest::newRow("16 long") << "old" << "abcdefghijklmnop" << "abcdefghijklmnop" << "";
}

void AccountSuite::passwordChangeRules()
{
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), ScriptedReply::error(QStringLiteral("原密码错误")));
    ModifyPassword dialog(QStringLiteral("13800138000"), nullptr);
    PasswordDialog form(&dialog);
    form.fill(current, fresh, confirm);
    form.save->click();
    if (message.isEmpty()) {
        QVERIFY(m_service->waitForRequests(1));
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, QStringLiteral("原密码错误"));
        QCOMPARE(m_service->last().field(QStringLiteral("newPassword")), fresh);
    } else {
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
    }
    QVERIFY(dialog.isVisible());
}

void AccountSuite::passwordChangeBodyAndRelay()
{
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), ScriptedReply::success(QJsonObject()));
    auto* dialog = new ModifyPassword(QStringLiteral("13800138000"), nullptr);
    QSignalSpy modified(dialog, &ModifyPassword::notifyPasswordModified);
    PasswordDialog form(dialog);
    form.fill(QStringLiteral("old-1"), QStringLiteral("first-1"), QStringLiteral("first-1"));
    form.save->click();
    // "保存" waits for its answer: a second save starts no second change and
    // no second re-login.
    QVERIFY(!form.save->isEnabled());
    form.fill(QStringLiteral("old-1"), QStringLiteral("second-2"), QStringLiteral("second-2"));
    form.save->click();
    QTRY_COMPARE(modified.count(), 1);
    QCOMPARE(m_service->count(), 1);
    QCOMPARE(m_service->requests().first().body,
             QByteArray("phone=13800138000&newPassword=first-1&oldPassword=old-1"));
    // The success shows its box first, then announces the password it sent.
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("修改密码成功！"));
    QCOMPARE(modified.first().first().toString(), QStringLiteral("first-1"));
    QVERIFY(!dialog->isVisible());
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 1);
    QCOMPARE(modified.count(), 1);
    delete dialog;
}

void AccountSuite::passwordChangeFailedTransfer_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::newRow("connection dropped") << ScriptedReply::dropped();
    QTest::newRow("server never answers") << ScriptedReply::timedOut();
    QTest::newRow("http 500") << ScriptedReply::httpStatus(500);
}

// A change that fails on the way is told by the client, and "保存" comes back.
void AccountSuite::passwordChangeFailedTransfer()
{
    QFETCH(ScriptedReply, reply);
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), reply);
    ModifyPassword dialog(QStringLiteral("13800138000"), nullptr);
    QSignalSpy modified(&dialog, &ModifyPassword::notifyPasswordModified);
    PasswordDialog form(&dialog);
    form.fill(QStringLiteral("old-1"), QStringLiteral("abcdef"), QStringLiteral("abcdef"));
    form.save->click();
    form.save->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QTRY_VERIFY(form.save->isEnabled());
    const int posts = postsOf(reply);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), posts);
    QCOMPARE(modified.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(form.fresh->text(), QStringLiteral("abcdef"));
    // And the user may save again.
    form.save->click();
    QVERIFY(m_service->waitForRequests(posts + 1));
}

void AccountSuite::passwordChangeTriggersReLogin()
{
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), ScriptedReply::success(QJsonObject()));
    m_service->setReply(QStringLiteral("loginSystemBs"), ScriptedReply::error(QStringLiteral("stop here")));
    gui::LoginView view;
    auto* dialog = new ModifyPassword(QStringLiteral("13800138000"), &view);
    connect(dialog, &ModifyPassword::notifyPasswordModified, &view, &gui::LoginView::recvPasswordModified);
    PasswordDialog form(dialog);
    form.fill(QStringLiteral("old-1"), QStringLiteral("n&w+p%1"), QStringLiteral("n&w+p%1"));
    form.save->click();
    QTRY_COMPARE(m_service->count(QStringLiteral("loginSystemBs")), 1);
    // The new password travels as typed: the form helper keeps it whole.
    QCOMPARE(m_service->requests(QStringLiteral("loginSystemBs")).first().field(QStringLiteral("password")),
             QStringLiteral("n&w+p%1"));
    QCOMPARE(m_service->requests(QStringLiteral("updateUserPasswordBasUser")).first().field(QStringLiteral("newPassword")),
             QStringLiteral("n&w+p%1"));
}

void AccountSuite::passwordChangeRefused_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("当前密码错误")) << "当前密码错误";
    QTest::newRow("other") << ScriptedReply::json(QByteArray(R"({"RESULT":"fail"})")) << "修改密码失败，请重试！";
}

void AccountSuite::passwordChangeRefused()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), reply);
    ModifyPassword dialog(QStringLiteral("13800138000"), nullptr);
    QSignalSpy modified(&dialog, &ModifyPassword::notifyPasswordModified);
    PasswordDialog form(&dialog);
    form.fill(QStringLiteral("old-1"), QStringLiteral("abcdef"), QStringLiteral("abcdef"));
    form.save->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QVERIFY(m_boxes->last().text.contains(message));
    QCOMPARE(modified.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(form.fresh->text(), QStringLiteral("abcdef"));
}

// ---- password recovery

namespace {

const QDateTime kStart(QDate(2026, 12, 13), QTime(10, 0, 0));

// The clock the countdowns read, moved by the test.
struct TestClock
{
    TestClock() { setClockForTesting([this] { return now; }); }
    ~TestClock() { setClockForTesting({}); }
    void pass(int seconds) { now = now.addSecs(seconds); }
    QDateTime now = kStart;
};

struct RecoveryForm
{
    RecoveryForm()
    {
        form.show();
        const auto edits = form.findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits) {
            const QString hint = edit->placeholderText();
            if (hint == QStringLiteral("填写注册用的手机号"))
                phone = edit;
            else if (hint == QStringLiteral("验证码"))
                code = edit;
            else if (hint == QStringLiteral("输入新密码"))
                password = edit;
            else if (hint == QStringLiteral("确认新密码"))
                confirm = edit;
        }
        codeButton = buttonWithText(&form, QStringLiteral("获取短信验证码"));
        submit = buttonWithText(&form, QStringLiteral("提 交"));
    }
    void tick() { QMetaObject::invokeMethod(&form, "timeout"); }
    gui::RecoveryPwd form;
    QLineEdit* phone = nullptr;
    QLineEdit* code = nullptr;
    QLineEdit* password = nullptr;
    QLineEdit* confirm = nullptr;
    QPushButton* codeButton = nullptr;
    QPushButton* submit = nullptr;
};

} // namespace

void AccountSuite::recoveryCodeRefusals_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "请输入找回密码手机号！";
    QTest::newRow("too short") << "1380013" << "输入手机号格式错误，请重新输入！";
}

void AccountSuite::recoveryCodeRefusals()
{
    QFETCH(QString, phone);
    QFETCH(QString, message);
    RecoveryForm f;
    f.phone->setText(phone);
    f.codeButton->click();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(f.codeButton->isEnabled());
    QCOMPARE(f.codeButton->text(), QStringLiteral("获取短信验证码"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);
}

void AccountSuite::recoverySequence()
{
    TestClock clock;
    m_service->setReply(QStringLiteral("checkMobielExistRegister"),
                        ScriptedReply::success(QJsonObject{{"ISEXIST", "true"}}));
    m_service->setReply(QStringLiteral("verificationCode"), ScriptedReply::success(QJsonObject()));
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), ScriptedReply::success(QJsonObject()));
    RecoveryForm f;
    QSignalSpy back(&f.form, &gui::RecoveryPwd::backLoadSignal);
    f.phone->setText(QStringLiteral("13800138000"));
    f.codeButton->click();
    // The wait starts with the check, before any answer.
    QCOMPARE(f.codeButton->text(), QStringLiteral("重新发送(60)"));
    QVERIFY(!f.codeButton->isEnabled());
    QVERIFY(m_service->waitForRequests(2));
    QCOMPARE(m_service->requests().at(0).action, QStringLiteral("checkMobielExistRegister"));
    QCOMPARE(m_service->requests().at(0).body, QByteArray("phone=13800138000"));
    QCOMPARE(m_service->requests().at(1).action, QStringLiteral("verificationCode"));
    QCOMPARE(m_service->requests().at(1).body, QByteArray("phone=13800138000&flag=1"));

    clock.pass(1);
    f.tick();
    QCOMPARE(f.codeButton->text(), QStringLiteral("重新发送(59)"));
    clock.pass(58);
    f.tick();
    QCOMPARE(f.codeButton->text(), QStringLiteral("重新发送(1)"));
    QVERIFY(!f.codeButton->isEnabled());
    clock.pass(1);
    f.tick();
    QCOMPARE(f.codeButton->text(), QStringLiteral("获取短信验证码"));
    QVERIFY(f.codeButton->isEnabled());

    f.code->setText(QStringLiteral("246810"));
    f.password->setText(QStringLiteral("NewPass16"));
    f.confirm->setText(QStringLiteral("NewPass16"));
    f.submit->click();
    QTRY_COMPARE(back.count(), 1);
    QCOMPARE(back.first().first().toString(), QStringLiteral("13800138000"));
    QCOMPARE(m_service->last().action, QStringLiteral("updateUserPasswordBasUser"));
    QCOMPARE(m_service->last().body, QByteArray("userPhone=13800138000&newPassword=NewPass16&verCode=246810"));
    QCOMPARE(m_boxes->count(), 0);
    // The fields keep their text.
    QCOMPARE(f.code->text(), QStringLiteral("246810"));
}

void AccountSuite::recoveryCodeFailures_data()
{
    QTest::addColumn<ScriptedReply>("check");
    QTest::addColumn<ScriptedReply>("code");
    QTest::addColumn<QString>("message");
    const ScriptedReply known = ScriptedReply::success(QJsonObject{{"ISEXIST", "true"}});
    const ScriptedReply sent = ScriptedReply::success(QJsonObject());
    QTest::newRow("not registered") << ScriptedReply::success(QJsonObject{{"ISEXIST", "false"}}) << sent
                                    << "当前手机号码错误或未注册！";
    QTest::newRow("check error") << ScriptedReply::error(QStringLiteral("忙")) << sent << "当前手机号码错误或未注册！";
    QTest::newRow("check unreachable") << ScriptedReply::dropped() << sent
                                       << transferErrorText(ScriptedReply::dropped());
    QTest::newRow("check never answered") << ScriptedReply::timedOut() << sent
                                          << transferErrorText(ScriptedReply::timedOut());
    QTest::newRow("code unreachable") << known << ScriptedReply::dropped()
                                      << transferErrorText(ScriptedReply::dropped());
    QTest::newRow("code error") << known << ScriptedReply::error(QStringLiteral("发送太频繁")) << "发送太频繁";
    QTest::newRow("code other") << known << ScriptedReply::json(QByteArray(R"({"RESULT":"busy"})"))
                                << "发送验证码失败，请重试！";
}

void AccountSuite::recoveryCodeFailures()
{
    QFETCH(ScriptedReply, check);
    QFETCH(ScriptedReply, code);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("checkMobielExistRegister"), check);
    m_service->setReply(QStringLiteral("verificationCode"), code);
    RecoveryForm f;
    f.phone->setText(QStringLiteral("13800138000"));
    f.codeButton->click();
    QVERIFY(!f.codeButton->isEnabled());
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    // The button is given back at once.
    QTRY_VERIFY(f.codeButton->isEnabled());
    QCOMPARE(f.codeButton->text(), QStringLiteral("获取短信验证码"));
}

void AccountSuite::recoverySubmitRules_data()
{
    QTest::addColumn<QStringList>("fields");  // phone, code, password, repeat
    QTest::addColumn<QString>("message");
    QTest::newRow("no phone") << QStringList{"", "1", "abcdef", "abcdef"} << "请输入注册手机号！";
    QTest::newRow("no code") << QStringList{"13800138000", "", "abcdef", "abcdef"} << "请输入验证码！";
    QTest::newRow("no password") << QStringList{"13800138000", "1", "", ""} << "请输入密码！";
    QTest::newRow("no repeat") << QStringList{"13800138000", "1", "abcdef", ""} << "请输入确认密码！";
    QTest::newRow("case differs") << QStringList{"13800138000", "1", "abcdef", "ABCDEF"} << "两次输入的密码不一致！";
    QTest::newRow("5 long") << QStringList{"13800138000", "1", "abcde", "abcde"} << "密码长度为6-16个字符！";
    QTest::newRow("17 long") << QStringList{"13800138000", "1", "abcdefghijklmnopq", "abcdefghijklmnopq"}
                             << "密码长度为6-16个字符！";
    QTest::newRow("punctuation") << QStringList{"13800138000", "1", "abc_def", "abc_def"} << "密码长度为6-16个字符！";
    QTest::newRow("6 passes") << QStringList{"13800138000", "1", "abc123", "abc123"} << "";
    QTest::newRow("16 passes") << QStringList{"13800138000", "1", "abcdefghij123456", "abcdefghij123456"} << "";
}

void AccountSuite::recoverySubmitRules()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), ScriptedReply::success(QJsonObject()));
    RecoveryForm f;
    f.phone->setText(fields.at(0));
    f.code->setText(fields.at(1));
    f.password->setText(fields.at(2));
    f.confirm->setText(fields.at(3));
    f.submit->click();
    if (message.isEmpty()) {
        QVERIFY(m_service->waitForRequests(1));
        QCOMPARE(m_service->last().action, QStringLiteral("updateUserPasswordBasUser"));
    } else {
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
    }
}

void AccountSuite::recoveryUpdateFailures_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong code") << ScriptedReply::error(QStringLiteral("验证码错误")) << "验证码错误";
    QTest::newRow("other") << ScriptedReply::json(QByteArray(R"({"RESULT":"busy"})")) << "修改密码失败，请重试！";
    addTransferFailureRows();
}

void AccountSuite::recoveryUpdateFailures()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("updateUserPasswordBasUser"), reply);
    RecoveryForm f;
    QSignalSpy back(&f.form, &gui::RecoveryPwd::backLoadSignal);
    f.phone->setText(QStringLiteral("13800138000"));
    f.code->setText(QStringLiteral("000000"));
    f.password->setText(QStringLiteral("abc123"));
    f.confirm->setText(QStringLiteral("abc123"));
    f.submit->click();
    // "提 交" waits for its answer: one click, one change.
    QVERIFY(!f.submit->isEnabled());
    f.submit->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(back.count(), 0);
    QTRY_VERIFY(f.submit->isEnabled());
    const int posts = postsOf(reply);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), posts);
    f.submit->click();
    QVERIFY(m_service->waitForRequests(posts + 1));
}

// ---- registration

namespace {

struct RegisterForm
{
    RegisterForm()
    {
        form.show();
        const auto edits = form.findChildren<QLineEdit*>();
        for (QLineEdit* edit : edits)
            fields.insert(edit->placeholderText(), edit);
        address = form.findChild<QTextEdit*>();
        agree = form.findChild<QCheckBox*>();
        const auto combos = form.findChildren<QComboBox*>();
        for (QComboBox* combo : combos)
            (combo->itemText(0) == QStringLiteral("省/市") ? province
             : combo->itemText(0) == QStringLiteral("市/区/县") ? city : county) = combo;
        codeButton = buttonWithText(&form, QStringLiteral("获取短信验证码"));
        submit = buttonWithText(&form, QStringLiteral("立即注册"));
    }
    void set(const char* placeholder, const QString& text) { fields.value(QString::fromUtf8(placeholder))->setText(text); }
    static void choose(QComboBox* combo, const QString& name)
    {
        const int at = combo->findText(name);
        QVERIFY2(at > 0, qPrintable(name));
        combo->setCurrentIndex(at);
    }
    // Everything a registration needs, the area included.
    void fillAll()
    {
        set("手机号", QStringLiteral("13600136000"));
        set("验证码", QStringLiteral("135790"));
        set("密码", QStringLiteral("Abc123"));
        set("确认密码", QStringLiteral("Abc123"));
        set("公司名称", QStringLiteral("新店&商贸"));
        address->setPlainText(QStringLiteral("人民路1号"));
        choose(province, QStringLiteral("河北省"));
        choose(city, QStringLiteral("石家庄市"));
        choose(county, county->itemText(1));
    }
    gui::Registered form;
    QMap<QString, QLineEdit*> fields;
    QTextEdit* address = nullptr;
    QCheckBox* agree = nullptr;
    QComboBox* province = nullptr;
    QComboBox* city = nullptr;
    QComboBox* county = nullptr;
    QPushButton* codeButton = nullptr;
    QPushButton* submit = nullptr;
};

} // namespace

void AccountSuite::registrationSequence_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("county");  // empty: the city has none
    QTest::addColumn<QString>("areaId");
    QTest::addColumn<QString>("invitation");
    QTest::newRow("county chosen") << "河北省" << "石家庄市" << "长安区" << "130102" << "";
    QTest::newRow("city without counties") << "河南省" << "济源市" << "" << "419001" << "13800138000";
}

void AccountSuite::registrationSequence()
{
    QFETCH(QString, province);
    QFETCH(QString, city);
    QFETCH(QString, county);
    QFETCH(QString, areaId);
    QFETCH(QString, invitation);
    m_service->setReply(QStringLiteral("checkCompNameExist"), ScriptedReply::success(QJsonObject{{"FLAG", "false"}}));
    m_service->setReply(QStringLiteral("saveOptionPromotionAction"), ScriptedReply::success(QJsonObject()));
    m_service->setReply(QStringLiteral("registerCompMsgBS"), ScriptedReply::success(QJsonObject()));
    m_env->setConfig(QStringLiteral("PlatformSource"), QStringLiteral("7"));
    RegisterForm f;
    QSignalSpy back(&f.form, &gui::Registered::backLoadSignal);
    f.fillAll();
    RegisterForm::choose(f.province, province);
    RegisterForm::choose(f.city, city);
    if (!county.isEmpty())
        RegisterForm::choose(f.county, county);
    else
        QCOMPARE(f.county->count(), 1);
    f.set("请输入邀请码或邀请人手机号(选填)", invitation);
    f.submit->click();
    QTRY_COMPARE(back.count(), 1);
    QCOMPARE(back.first().first().toString(), QStringLiteral("13600136000"));
    QCOMPARE(m_boxes->count(), 0);

    // The report goes beside the check and the registration, answered in its own time.
    QTRY_COMPARE(m_service->count(), 3);
    const auto check = m_service->requests(QStringLiteral("checkCompNameExist"));
    QCOMPARE(check.size(), 1);
    QCOMPARE(check.first().field(QStringLiteral("compName")), QStringLiteral("新店&商贸"));
    const auto report = m_service->requests(QStringLiteral("saveOptionPromotionAction"));
    QCOMPARE(report.size(), 1);
    QCOMPARE(report.first().body, QByteArray("mobile=13600136000&platform=7&type=L"));
    const auto sent = m_service->requests(QStringLiteral("registerCompMsgBS"));
    QCOMPARE(sent.size(), 1);
    QStringList keys{"compName", "compPhone", "contact", "passWord", "verCode", "receiverCountyId", "detailAddress"};
    if (!invitation.isEmpty())
        keys << "invitation";
    QCOMPARE(sent.first().keys(), keys);
    QCOMPARE(sent.first().field(QStringLiteral("receiverCountyId")), areaId);
    QCOMPARE(sent.first().field(QStringLiteral("contact")), QString());
    QCOMPARE(sent.first().field(QStringLiteral("passWord")), QStringLiteral("Abc123"));
    QCOMPARE(sent.first().field(QStringLiteral("verCode")), QStringLiteral("135790"));
    QCOMPARE(sent.first().field(QStringLiteral("detailAddress")), QStringLiteral("人民路1号"));
    // The registration's own requests carry no login cookie.
    QVERIFY(sent.first().cookies.isEmpty());
}

void AccountSuite::registrationRules_data()
{
    QTest::addColumn<QString>("change");  // what the otherwise complete form lacks
    QTest::addColumn<QString>("message");
    QTest::newRow("terms") << "agree" << "您还未同意Lumeta服务条款！";
    QTest::newRow("phone") << "手机号" << "请输入注册手机号！";
    QTest::newRow("code") << "验证码" << "请输入验证码！";
    QTest::newRow("password") << "密码" << "请输入密码！";
    QTest::newRow("repeat") << "确认密码" << "请输入确认密码！";
    QTest::newRow("case differs") << "case" << "两次输入的密码不一致！";
    QTest::newRow("5 long") << "short" << "密码长度为6-16个字符！";
    QTest::newRow("17 long") << "long" << "密码长度为6-16个字符！";
    QTest::newRow("not latin") << "chinese" << "密码长度为6-16个字符！";
    QTest::newRow("company") << "公司名称" << "请输入公司名称！";
    QTest::newRow("province only") << "province" << "请选择仓库所在地！";
    QTest::newRow("city with counties") << "city" << "请选择仓库所在地！";
    QTest::newRow("province placeholder again") << "reset" << "请选择仓库所在地！";
    QTest::newRow("address") << "address" << "请输入仓库详细地址！";
    QTest::newRow("16 passes, short phone too") << "pass" << "";
}

void AccountSuite::registrationRules()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("checkCompNameExist"), ScriptedReply::success(QJsonObject{{"FLAG", "true"}}));
    m_service->setReply(QStringLiteral("saveOptionPromotionAction"), ScriptedReply::success(QJsonObject()));
    RegisterForm f;
    f.fillAll();
    auto password = [&f](const QString& p, const QString& r) {
        f.set("密码", p);
        f.set("确认密码", r);
    };
    if (change == QLatin1String("agree"))
        f.agree->setChecked(false), f.set("手机号", QString());
    else if (f.fields.contains(change))
        f.set(change.toUtf8().constData(), QString());
    else if (change == QLatin1String("case"))
        password(QStringLiteral("Abc123"), QStringLiteral("abc123"));
    else if (change == QLatin1String("short"))
        password(QStringLiteral("Abc12"), QStringLiteral("Abc12"));
    else if (change == QLatin1String("long"))
        password(QStringLiteral("Abcdefghij1234567"), QStringLiteral("Abcdefghij1234567"));
    else if (change == QLatin1String("chinese"))
        password(QStringLiteral("密码abc123"), QStringLiteral("密码abc123"));
    else if (change == QLatin1String("province"))
        RegisterForm::choose(f.province, QStringLiteral("山西省"));
    else if (change == QLatin1String("city"))
        f.county->setCurrentIndex(0);
    else if (change == QLatin1String("reset"))
        f.province->setCurrentIndex(0);
    else if (change == QLatin1String("address"))
        f.address->setPlainText(QString());
    else if (change == QLatin1String("pass"))
        password(QStringLiteral("Abcdefghij123456"), QStringLiteral("Abcdefghij123456")), f.set("手机号", "1360013");
    if (change == QLatin1String("reset")) {
        QCOMPARE(f.city->count(), 1);
        QCOMPARE(f.county->count(), 1);
    }
    f.submit->click();
    if (message.isEmpty()) {
        QVERIFY(m_service->waitForRequests(2));
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->last().text, QStringLiteral("使用的公司已被注册！"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(QStringLiteral("registerCompMsgBS")), 0);
    } else {
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), 0);
    }
}

void AccountSuite::registrationCompanyCheck_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");  // empty: the registration goes out
    QTest::newRow("taken") << ScriptedReply::success(QJsonObject{{"FLAG", "true"}}) << "使用的公司已被注册！";
    QTest::newRow("free") << ScriptedReply::success(QJsonObject{{"FLAG", "false"}}) << "";
    QTest::newRow("flag missing") << ScriptedReply::success(QJsonObject()) << "";
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("公司名称含敏感词")) << "公司名称含敏感词";
    addTransferFailureRows();
}

void AccountSuite::registrationCompanyCheck()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("checkCompNameExist"), reply);
    m_service->setReply(QStringLiteral("saveOptionPromotionAction"), ScriptedReply::success(QJsonObject()));
    m_service->setReply(QStringLiteral("registerCompMsgBS"), ScriptedReply::error(QStringLiteral("验证码错误")));
    RegisterForm f;
    f.fillAll();
    f.submit->click();
    // "立即注册" waits for the check and the registration it leads to.
    QVERIFY(!f.submit->isEnabled());
    f.submit->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    if (message.isEmpty()) {
        // A wrong SMS code comes back from the registration with its message.
        QCOMPARE(m_boxes->last().text, QStringLiteral("验证码错误"));
        QCOMPARE(m_service->count(QStringLiteral("registerCompMsgBS")), 1);
    } else {
        QCOMPARE(m_boxes->last().text, message);
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(QStringLiteral("registerCompMsgBS")), 0);
    }
    QTRY_VERIFY(f.submit->isEnabled());
    QCOMPARE(m_boxes->count(), 1);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("checkCompNameExist")), postsOf(reply));
    QTRY_COMPARE(m_service->count(QStringLiteral("saveOptionPromotionAction")), 1);
}

void AccountSuite::registrationNumberCheck_data()
{
    QTest::addColumn<ScriptedReply>("check");
    QTest::addColumn<QString>("message");  // empty: the code is asked for
    QTest::newRow("registered") << ScriptedReply::success(QJsonObject{{"ISEXIST", "true"}})
                                << "该手机号已在Shopwarden中注册，请登录！";
    QTest::newRow("free") << ScriptedReply::success(QJsonObject{{"ISEXIST", "false"}}) << "";
    QTest::newRow("flag as boolean") << ScriptedReply::success(QJsonObject{{"ISEXIST", true}}) << "";
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("忙")) << "忙";
    QTest::newRow("other word") << ScriptedReply::json(QByteArray(R"({"RESULT":"busy"})")) << "发送验证码失败，请重试！";
    QTest::newRow("not json") << ScriptedReply::raw("<html>busy</html>", "text/html") << "发送验证码失败，请重试！";
    addTransferFailureRows();
}

// The code is asked for only after a check that answered; any other end of
// the check is told and gives the button back.
void AccountSuite::registrationNumberCheck()
{
    QFETCH(ScriptedReply, check);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("checkMobielExistRegister"), check);
    m_service->setReply(QStringLiteral("verificationCode"), ScriptedReply::success(QJsonObject()));
    RegisterForm f;
    f.set("手机号", QStringLiteral("13600136000"));
    f.codeButton->click();
    QCOMPARE(f.codeButton->text(), QStringLiteral("重新发送(60)"));
    if (message.isEmpty()) {
        QVERIFY(m_service->waitForRequests(2));
        QCOMPARE(m_service->last().body, QByteArray("phone=13600136000&flag=1"));
        // The code's answer is in: it opens no box and keeps the count running.
        QTRY_VERIFY(testkit::transfersDone(&f.form));
        QVERIFY(m_service->waitForQuiet());
        QVERIFY(!f.codeButton->isEnabled());

        QCOMPARE(m_boxes->count(), 0);
    } else {
        QVERIFY(m_boxes->waitForBoxes(1));
        QCOMPARE(m_boxes->count(), 1);
        QCOMPARE(m_boxes->last().text, message);
        QTRY_VERIFY(f.codeButton->isEnabled());
        QCOMPARE(f.codeButton->text(), QStringLiteral("获取短信验证码"));
        QVERIFY(m_service->waitForQuiet());
        QCOMPARE(m_service->count(), postsOf(check));
        QCOMPARE(m_service->count(QStringLiteral("verificationCode")), 0);
    }
}

void AccountSuite::registrationCodeFailures_data()
{
    QTest::addColumn<ScriptedReply>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("发送太频繁")) << "发送太频繁";
    QTest::newRow("other word") << ScriptedReply::json(QByteArray(R"({"RESULT":"busy"})")) << "发送验证码失败，请重试！";
    addTransferFailureRows();
}

// A code request that failed says so and ends the wait: no code is coming.
void AccountSuite::registrationCodeFailures()
{
    QFETCH(ScriptedReply, code);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("checkMobielExistRegister"),
                        ScriptedReply::success(QJsonObject{{"ISEXIST", "false"}}));
    m_service->setReply(QStringLiteral("verificationCode"), code);
    RegisterForm f;
    f.set("手机号", QStringLiteral("13600136000"));
    f.codeButton->click();
    QVERIFY(!f.codeButton->isEnabled());
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, message);
    QTRY_VERIFY(f.codeButton->isEnabled());
    QCOMPARE(f.codeButton->text(), QStringLiteral("获取短信验证码"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("verificationCode")), postsOf(code));
}

void AccountSuite::registrationReportFailure()
{
    m_service->setReply(QStringLiteral("checkCompNameExist"), ScriptedReply::success(QJsonObject{{"FLAG", "false"}}));
    m_service->setReply(QStringLiteral("saveOptionPromotionAction"), ScriptedReply::error(QStringLiteral("来源未知")));
    m_service->setReply(QStringLiteral("registerCompMsgBS"), ScriptedReply::success(QJsonObject()));
    RegisterForm f;
    QSignalSpy back(&f.form, &gui::Registered::backLoadSignal);
    f.fillAll();
    f.submit->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("连接失败:来源未知"));
    // The registration goes on regardless.
    QTRY_COMPARE(back.count(), 1);
}

// ---- safety check of a risky login

namespace {

Login_POP_SafeVerified* openSafetyCheck()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* dialog = qobject_cast<Login_POP_SafeVerified*>(window))
            if (dialog->isVisible())
                return dialog;
    return nullptr;
}

// The stand-in's account whose login is risky, typed into the login form.
void typeRiskyAccount(gui::Login& form)
{
    form.findChild<QComboBox*>()->setCurrentText(QStringLiteral("13700137000"));
    const auto edits = form.findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits)
        if (edit->echoMode() == QLineEdit::Password)
            edit->setText(QStringLiteral("demo1234"));
}

QStringList rememberedPhones()
{
    QList<QSqlRecord> rows;
    sql::sqlOperation::GetInstance()->select(QStringLiteral("t_shop_seller"), QString(), rows);
    QStringList phones;
    for (const QSqlRecord& row : qAsConst(rows))
        phones << row.value(QStringLiteral("PHONE")).toString();
    return phones;
}

} // namespace

namespace {

// Everything written to the debug stream while it lives.
struct DebugCapture
{
    DebugCapture() { s_previous = qInstallMessageHandler(&DebugCapture::handle); }
    ~DebugCapture() { qInstallMessageHandler(s_previous); }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        {
            QMutexLocker locked(&s_lock);
            s_lines << text;
        }
        if (s_previous)
            s_previous(type, context, text);
    }
    static QStringList lines()
    {
        QMutexLocker locked(&s_lock);
        return s_lines;
    }
    static void clear()
    {
        QMutexLocker locked(&s_lock);
        s_lines.clear();
    }
    static QtMessageHandler s_previous;
    // Worker threads (the action reports) log too.
    static QMutex s_lock;
    static QStringList s_lines;
};
QtMessageHandler DebugCapture::s_previous = nullptr;
QMutex DebugCapture::s_lock;
QStringList DebugCapture::s_lines;

} // namespace

void AccountSuite::riskyRoadEndToEnd()
{
    TestClock clock;
    DebugCapture::clear();
    DebugCapture debug;
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    gui::Login form;
    form.show();
    QSignalSpy announced(&form, &gui::Login::loginSignal);
    typeRiskyAccount(form);
    form.findChild<QCheckBox*>()->setChecked(true);
    // The dialog is modal; the answerer would close it.
    m_boxes->setEnabled(false);
    buttonWithText(&form, QStringLiteral("登 录"))->click();

    QTRY_VERIFY(openSafetyCheck());
    QPointer<Login_POP_SafeVerified> dialog = openSafetyCheck();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("安全验证"));
    const auto token = m_service->requests(QStringLiteral("/getVerifyToken"));
    QCOMPARE(token.size(), 1);
    QCOMPARE(token.first().keys(), (QStringList{"appKey", "appName", "ati", "mobile", "sessionId", "time", "topAppKey",
                                                "userId", "userIp", "sign"}));
    // The stamp comes from the test's fixed clock, not from the wall clock.
    QCOMPARE(token.first().field("time"), QString::number(kStart.toMSecsSinceEpoch() - 28800000));
    QCOMPARE(token.first().field("mobile"), QStringLiteral("13700137000"));
    QCOMPARE(announced.count(), 0);
    QVERIFY(rememberedPhones().isEmpty());

    QPushButton* send = buttonWithText(dialog, QStringLiteral("发送验证码"));
    send->click();
    QCOMPARE(send->text(), QStringLiteral("短信发送中(60)"));
    QVERIFY(!send->isEnabled());
    QTRY_COMPARE(m_service->count(QStringLiteral("/sendVerifyCode")), 1);
    const auto sent = m_service->requests(QStringLiteral("/sendVerifyCode")).first();
    QCOMPARE(sent.keys(), (QStringList{"appKey", "time", "token", "sign"}));
    QCOMPARE(sent.field("time"), QStringLiteral("2026-12-13 10:00:00"));

    dialog->findChild<QLineEdit*>()->setText(QStringLiteral("123456"));
    buttonWithText(dialog, QStringLiteral("确定"))->click();
    QTRY_COMPARE(announced.count(), 1);
    QCOMPARE(m_service->count(QStringLiteral("/checkVerifyCode")), 1);
    QCOMPARE(m_service->requests(QStringLiteral("/checkVerifyCode")).first().keys(),
             (QStringList{"appKey", "captcha", "time", "token", "sign"}));
    const auto passed = m_service->requests(QStringLiteral("isVerifyPassed"));
    QCOMPARE(passed.size(), 1);
    QCOMPARE(passed.first().keys(), (QStringList{"ati", "token"}));
    QCOMPARE(passed.first().field("ati"), QStringLiteral("fake-session"));
    QVERIFY(!passed.first().field("token").isEmpty());
    QCOMPARE(passed.first().field("token"), m_service->requests(QStringLiteral("/sendVerifyCode")).first().field("token"));
    // The login goes on with the web service's answer, and only now is remembered.
    QCOMPARE(announced.first().at(0).toString(), QStringLiteral("13700137000"));
    const QJsonObject reply = QJsonDocument::fromJson(announced.first().at(1).toByteArray()).object();
    QCOMPARE(reply.value("DATA").toObject().value("RISK").toString(), QStringLiteral("false"));
    QCOMPARE(rememberedPhones(), QStringList{"13700137000"});
    QCOMPARE(g_store.passwords.value(QStringLiteral("13700137000")), QStringLiteral("demo1234"));
    QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
    m_boxes->setEnabled(true);
    QCOMPARE(m_boxes->count(), 0);

    // Neither the token, nor the code, nor a signature reaches a log.
    const QString issued = passed.first().field("token");
    QFile errorLog(Client::CHttpBase::errorLogPath());
    QVERIFY(errorLog.open(QIODevice::ReadOnly));  // the verification replies have no "RESULT"
    const QString logged = QString::fromUtf8(errorLog.readAll()) + DebugCapture::lines().join(QLatin1Char('\n'));
    QVERIFY(logged.contains(QLatin1String("getVerifyToken")));
    QVERIFY(!logged.contains(issued));
    QVERIFY(!logged.contains(QLatin1String("123456")));
    QVERIFY(!logged.contains(sent.field("sign")));
}

Login_POP_SafeVerified* AccountSuite::startRiskyLogin(gui::Login& form)
{
    typeRiskyAccount(form);
    m_boxes->setEnabled(false);
    buttonWithText(&form, QStringLiteral("登 录"))->click();
    (void)TestKit::waitFor([] { return openSafetyCheck() != nullptr; }, TestKit::kConditionWaitMs);
    Login_POP_SafeVerified* dialog = openSafetyCheck();
    if (dialog)
        m_boxes->leaveOpen(dialog);
    m_boxes->setEnabled(true);
    return dialog;
}

void AccountSuite::riskySessionWaitsForItsCheck_data()
{
    QTest::addColumn<QStringList>("codes");  // typed and confirmed one after another
    QTest::addColumn<bool>("passes");        // else "取消" ends the check
    QTest::newRow("code 123456") << QStringList{"123456"} << true;
    QTest::newRow("wrong code, then 123456") << QStringList{"654321", "123456"} << true;
    QTest::newRow("cancelled") << QStringList() << false;
    QTest::newRow("wrong code, then cancelled") << QStringList{"654321"} << false;
}

// The stand-in gives the session at the password step: it reaches the
// process-wide holder only once the check has passed, and a check that ends
// otherwise drops it. A session of before (an earlier login's) is gone as
// soon as the login answers, and the company choice's "返回登录" takes the
// passed one.
void AccountSuite::riskySessionWaitsForItsCheck()
{
    QFETCH(QStringList, codes);
    QFETCH(bool, passes);
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    Cookie::CookieHolder* holder = Cookie::CookieHolder::GetInstance();
    holder->setAllCookies(QNetworkCookie::parseCookies("ZSESSION=earlier; Domain=127.0.0.1; Path=/"));
    auto clearHolder = qScopeGuard([holder] { holder->clearCookies(); });
    gui::Login form;
    QSignalSpy announced(&form, &gui::Login::loginSignal);
    QPointer<Login_POP_SafeVerified> dialog = startRiskyLogin(form);
    QVERIFY(dialog);
    QVERIFY(holder->allCookies().isEmpty());
    // What the service answers a request for the company's rights, which
    // needs the session.
    auto rightsResult = [this] {
        Client::CHttpBase client;
        QSignalSpy replied(&client, &Client::CHttpBase::signReadDatas);
        client.startRequest(m_service->url(QStringLiteral("getCompUserInfoBs")),
                            QStringLiteral("accId=10003&compId=2201&userPhone=13700137000"), QStringLiteral("rights"));
        if (!replied.wait(TestKit::boundNow(TestKit::kConditionWaitMs)))
            return QString();
        return QJsonDocument::fromJson(replied.first().at(0).toByteArray()).object().value("RESULT").toString();
    };

    buttonWithText(dialog, QStringLiteral("发送验证码"))->click();
    QTRY_COMPARE(m_service->count(QStringLiteral("/sendVerifyCode")), 1);
    // A request sent meanwhile carries no session, and the service refuses it.
    QCOMPARE(rightsResult(), QStringLiteral("error"));
    QVERIFY(m_service->last().cookies.isEmpty());
    for (const QString& code : qAsConst(codes)) {
        const int checks = m_service->count(QStringLiteral("/checkVerifyCode"));
        dialog->findChild<QLineEdit*>()->setText(code);
        buttonWithText(dialog, QStringLiteral("确定"))->click();
        QTRY_COMPARE(m_service->count(QStringLiteral("/checkVerifyCode")), checks + 1);
        if (code != QLatin1String("123456")) {
            QVERIFY(m_boxes->waitForBoxes(1));
            QCOMPARE(m_boxes->last().text, QStringLiteral("短信验证码错误，请重新输入！"));
            m_boxes->clear();
            QVERIFY(dialog->isVisible());
            QVERIFY(holder->allCookies().isEmpty());
        }
    }
    if (passes) {
        QTRY_COMPARE(announced.count(), 1);
        QTRY_VERIFY(dialog.isNull() || !dialog->isVisible());
        const auto cookies = holder->allCookies();
        QCOMPARE(cookies.size(), 1);
        QVERIFY(!cookies.first().value().isEmpty());
        // It is the login's session: the company's rights come with it.
        QCOMPARE(rightsResult(), QStringLiteral("success"));
        gui::SeleteCompany choice;
        choice.recvLoginSignal(QStringLiteral("13700137000"), announced.first().at(1).toByteArray());
        buttonWithText(&choice, QStringLiteral("返回登录"))->click();
        QVERIFY(holder->allCookies().isEmpty());
        QCOMPARE(rightsResult(), QStringLiteral("error"));
        QVERIFY(m_service->last().cookies.isEmpty());
    } else {
        buttonWithText(dialog, QStringLiteral("取消"))->click();
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(announced.count(), 0);
        QVERIFY(rememberedPhones().isEmpty());
        QVERIFY(holder->allCookies().isEmpty());
        // Nothing of it is left for a later pass either.
        form.recvSafeVerifySignal(QStringLiteral("13700137000"), QByteArray());
        QVERIFY(holder->allCookies().isEmpty());
    }
    QCOMPARE(m_boxes->count(), 0);
}

void AccountSuite::riskySessionGoesWithoutItsCheck_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("token request fails") << "token request fails";
    QTest::newRow("token refused") << "token refused";
    QTest::newRow("no verify address") << "no verify address";
    QTest::newRow("a new login starts") << "a new login starts";
}

// A risky login whose check never comes keeps nothing of its session, and
// leaves none of before in the holder: a pass reported later (a stray
// dialog's) hands no session to it.
void AccountSuite::riskySessionGoesWithoutItsCheck()
{
    QFETCH(QString, road);
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    if (road == "token request fails")
        m_service->setReply(QStringLiteral("/getVerifyToken"), ScriptedReply::httpStatus(500));
    else if (road == "token refused")
        m_service->setReply(QStringLiteral("/getVerifyToken"),
                            ScriptedReply::json(QByteArray(R"({"result":"fail","errMsg":"sign is invalid"})")));
    else if (road == "a new login starts")
        m_service->setReply(QStringLiteral("/getVerifyToken"), ScriptedReply::silent());
    if (road == "no verify address") {
        QSettings config(m_env->path(QStringLiteral("config.ini")), QSettings::IniFormat);
        config.remove(QStringLiteral("Path/verifyUrl"));
    }
    Cookie::CookieHolder* holder = Cookie::CookieHolder::GetInstance();
    holder->setAllCookies(QNetworkCookie::parseCookies("ZSESSION=earlier; Domain=127.0.0.1; Path=/"));
    auto clearHolder = qScopeGuard([holder] { holder->clearCookies(); });
    gui::Login form;
    typeRiskyAccount(form);
    QPushButton* login = buttonWithText(&form, QStringLiteral("登 录"));
    login->click();
    if (road == "a new login starts") {
        QTRY_COMPARE(m_service->count(QStringLiteral("/getVerifyToken")), 1);
        // The next login is refused by the service: nothing of it is held.
        m_service->setReply(QStringLiteral("loginSystemBs"), ScriptedReply::error(QStringLiteral("密码错误")));
        QTRY_VERIFY(login->isEnabled());
        login->click();
    }
    QVERIFY(m_boxes->waitForBoxes(1));
    QTRY_VERIFY(login->isEnabled());
    QVERIFY(!openSafetyCheck());
    QVERIFY(holder->allCookies().isEmpty());
    form.recvSafeVerifySignal(QStringLiteral("13700137000"), QByteArray());
    QVERIFY(holder->allCookies().isEmpty());
}

// One login opens one check: a second token for it, or one after its check
// has ended, opens none.
void AccountSuite::oneLoginOpensOneCheck()
{
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    gui::Login form;
    QPointer<Login_POP_SafeVerified> dialog = startRiskyLogin(form);
    QVERIFY(dialog);
    auto openChecks = [] {
        int open = 0;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows)
            open += qobject_cast<Login_POP_SafeVerified*>(window) && window->isVisible();
        return open;
    };
    const QByteArray token = R"({"result":"success","token":"second-token"})";
    form.recvInterfaceData(token, QStringLiteral("getVerifyToken"));
    QCOMPARE(openChecks(), 1);
    buttonWithText(dialog, QStringLiteral("取消"))->click();
    QTRY_VERIFY(dialog.isNull());
    form.recvInterfaceData(token, QStringLiteral("getVerifyToken"));
    QCOMPARE(openChecks(), 0);
    QCOMPARE(m_boxes->count(), 0);
}

void AccountSuite::tokenReplies_data()
{
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("invalid appkey") << ScriptedReply::json(QByteArray(R"({"result":"fail","errMsg":"appkey is invalid"})"))
                                    << "appkey无效";
    QTest::newRow("other refusal") << ScriptedReply::json(QByteArray(R"({"result":"fail","errMsg":"sign is invalid"})"))
                                   << "sign is invalid";
    QTest::newRow("error") << ScriptedReply::error(QStringLiteral("服务繁忙")) << "服务繁忙";
}

void AccountSuite::tokenReplies()
{
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    m_service->setReply(QStringLiteral("/getVerifyToken"), reply);
    gui::Login form;
    QSignalSpy announced(&form, &gui::Login::loginSignal);
    typeRiskyAccount(form);
    buttonWithText(&form, QStringLiteral("登 录"))->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, message);
    QVERIFY(!openSafetyCheck());
    QCOMPARE(announced.count(), 0);
    QVERIFY(rememberedPhones().isEmpty());
}

void AccountSuite::riskyLoginWithoutVerifyAddress_data()
{
    QTest::addColumn<QString>("address");  // "Path/verifyUrl"; null: the key is missing
    QTest::addColumn<QString>("logged");
    QTest::newRow("key missing") << QString() << "verifyUrl is missing";
    QTest::newRow("not a web address") << "file:///tmp" << "verifyUrl is not an http(s) address";
}

// Without the service's address the session, ati, number and user id go
// nowhere: the risky login ends with a message and the error log names the key.
void AccountSuite::riskyLoginWithoutVerifyAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, logged);
    m_service->useStandinReplies(QStringLiteral(STANDIN_REPLIES_DIR));
    {
        QSettings config(m_env->path(QStringLiteral("config.ini")), QSettings::IniFormat);
        if (address.isNull())
            config.remove(QStringLiteral("Path/verifyUrl"));
        else
            config.setValue(QStringLiteral("Path/verifyUrl"), address);
    }
    gui::Login form;
    QSignalSpy announced(&form, &gui::Login::loginSignal);
    typeRiskyAccount(form);
    QPushButton* login = buttonWithText(&form, QStringLiteral("登 录"));
    login->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QCOMPARE(m_boxes->last().text, QStringLiteral("未配置安全验证服务地址，无法完成登录！"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_service->count(QStringLiteral("loginSystemBs")), 1);
    QCOMPARE(m_service->count(), 1);
    QVERIFY(!openSafetyCheck());
    QCOMPARE(announced.count(), 0);
    QVERIFY(login->isEnabled());
    QFile errorLog(Client::CHttpBase::errorLogPath());
    QVERIFY(errorLog.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(errorLog.readAll()).contains(logged));
}

void AccountSuite::safetyCheckReplies_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ScriptedReply>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong code") << "/checkVerifyCode"
                                << ScriptedReply::json(QByteArray(R"({"result":"success","verifyResult":"fail"})"))
                                << "短信验证码错误，请重新输入！";
    QTest::newRow("too fast") << "/checkVerifyCode"
                              << ScriptedReply::json(QByteArray(R"({"result":"fail","errMsg":"send code too fast"})"))
                              << "发送验证码过于频繁";
    QTest::newRow("other refusal") << "/checkVerifyCode"
                                   << ScriptedReply::json(QByteArray(R"({"result":"fail","errMsg":"token expired"})"))
                                   << "token expired";
    QTest::newRow("no result word") << "/checkVerifyCode" << ScriptedReply::json(QByteArray(R"({"x":1})"))
                                    << "接口返回信息错误";
    QTest::newRow("not passed") << "isVerifyPassed" << ScriptedReply::error(QStringLiteral("验证未通过")) << "验证未通过";
}

void AccountSuite::safetyCheckReplies()
{
    QFETCH(QString, path);
    QFETCH(ScriptedReply, reply);
    QFETCH(QString, message);
    m_service->setReply(QStringLiteral("/checkVerifyCode"),
                        ScriptedReply::json(QByteArray(R"({"result":"success","verifyResult":"success"})")));
    m_service->setReply(path, reply);
    Login_POP_SafeVerified dialog(QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("ati"),
                                  QStringLiteral("13700137000"), QStringLiteral("tok"));
    dialog.setModal(false);
    dialog.show();
    QSignalSpy verified(&dialog, &Login_POP_SafeVerified::loginSafeVerifySignal);
    buttonWithText(&dialog, QStringLiteral("确定"))->click();
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("请输入短信验证码"));
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(), 0);

    dialog.findChild<QLineEdit*>()->setText(QStringLiteral("  "));
    buttonWithText(&dialog, QStringLiteral("确定"))->click();
    QVERIFY(m_boxes->waitForBoxes(2));
    QCOMPARE(m_boxes->last().text, message);
    QCOMPARE(m_service->requests(QStringLiteral("/checkVerifyCode")).first().field("captcha"), QStringLiteral("  "));
    QCOMPARE(verified.count(), 0);
    QVERIFY(dialog.isVisible());
}

void AccountSuite::safetyCheckWaitsForItsAnswer_data()
{
    QTest::addColumn<ScriptedReply>("check");
    QTest::addColumn<bool>("codePasses");
    QTest::addColumn<ScriptedReply>("passed");
    const ScriptedReply good = ScriptedReply::json(QByteArray(R"({"result":"success","verifyResult":"success"})"));
    const ScriptedReply wrong = ScriptedReply::json(QByteArray(R"({"result":"success","verifyResult":"fail"})"));
    const ScriptedReply unused = ScriptedReply::success(QJsonObject());
    QTest::newRow("check dropped") << ScriptedReply::dropped() << false << unused;
    QTest::newRow("check never answered") << ScriptedReply::timedOut() << false << unused;
    QTest::newRow("wrong code") << wrong << false << unused;
    QTest::newRow("not passed") << good << true << ScriptedReply::error(QStringLiteral("验证未通过"));
    QTest::newRow("pass dropped") << good << true << ScriptedReply::dropped();
    QTest::newRow("pass never answered") << good << true << ScriptedReply::timedOut();
}

// "确定" sends one check and waits for it, through the web service's answer;
// whatever ends it, one box tells it and "确定" comes back.
void AccountSuite::safetyCheckWaitsForItsAnswer()
{
    QFETCH(ScriptedReply, check);
    QFETCH(bool, codePasses);
    QFETCH(ScriptedReply, passed);
    m_service->setReply(QStringLiteral("/checkVerifyCode"), check);
    m_service->setReply(QStringLiteral("isVerifyPassed"), passed);
    Login_POP_SafeVerified dialog(QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("ati"),
                                  QStringLiteral("13700137000"), QStringLiteral("tok"));
    dialog.setModal(false);
    dialog.show();
    QSignalSpy verified(&dialog, &Login_POP_SafeVerified::loginSafeVerifySignal);
    QPushButton* ok = buttonWithText(&dialog, QStringLiteral("确定"));
    dialog.findChild<QLineEdit*>()->setText(QStringLiteral("123456"));
    ok->click();
    QVERIFY(!ok->isEnabled());
    ok->click();
    QVERIFY(m_boxes->waitForBoxes(1));
    QTRY_VERIFY(ok->isEnabled());
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, QStringLiteral("信息提示"));
    const int checks = postsOf(check);
    QVERIFY(m_service->waitForQuiet());
    QCOMPARE(m_service->count(QStringLiteral("/checkVerifyCode")), checks);
    QCOMPARE(m_service->count(QStringLiteral("isVerifyPassed")), codePasses ? postsOf(passed) : 0);
    QCOMPARE(verified.count(), 0);
    QVERIFY(dialog.isVisible());
    // Another try sends another check.
    ok->click();
    QTRY_VERIFY(m_service->count(QStringLiteral("/checkVerifyCode")) > checks);
}

void AccountSuite::maskedAccount_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mobile") << "13700137000" << "手机短信(137*****000)";
    QTest::newRow("five") << "12345" << "手机短信(123*****)";
    QTest::newRow("three") << "123" << "手机短信(123*****)";
    QTest::newRow("two") << "12" << "手机短信(12)";
}

void AccountSuite::maskedAccount()
{
    QFETCH(QString, account);
    QFETCH(QString, shown);
    Login_POP_SafeVerified dialog(QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("a"), account,
                                  QStringLiteral("t"));
    auto* way = dialog.findChild<QComboBox*>();
    QCOMPARE(way->count(), 1);
    QCOMPARE(way->itemText(0), shown);
}

void AccountSuite::screenshots()
{
    RegisterForm registration;
    registration.fillAll();
    RecoveryForm recovery;
    recovery.phone->setText(QStringLiteral("13800138000"));
    Login_POP_SafeVerified dialog(QStringLiteral("k"), QStringLiteral("s"), QStringLiteral("a"),
                                  QStringLiteral("13700137000"), QStringLiteral("t"));
    dialog.setModal(false);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!TestKit::saveScreenshot(&registration.form, QStringLiteral("account-registration")).isEmpty());
    QVERIFY(!TestKit::saveScreenshot(&recovery.form, QStringLiteral("account-recovery")).isEmpty());
    QVERIFY(!TestKit::saveScreenshot(&dialog, QStringLiteral("account-safety-check")).isEmpty());
}

QTEST_MAIN(AccountSuite)
#include "tst_account.moc"
