// What a user reads across pages: the families the forms name resolve to the
// installed stand-in, fixed-size captions keep their whole text, and each
// window has a title of its own.
#include "HomePage/activitydetail.h"
#include "HomePage/addexpactivitydetail.h"
#include "HomePage/callandprintactdetail.h"
#include "HomePage/homepageactivity.h"
#include "HomePage/homepagenew.h"
#include "SMSManage/smssendingsetting.h"
#include "baseSet/qemploymanageadd.h"
#include "control_base/editdialog.h"
#include "control_base/edtaddrdialog.h"
#include "control_base/programfont.h"
#include "control_base/servtypedialog.h"
#include "control_base/sharedstyle.h"
#include "login/login.h"
#include "sending/sendscan.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "programfont.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleOptionComboBox>
#include <QTextDocument>
#include <QtTest>

#include <functional>
#include <memory>

using testkit::child;

namespace {

// The text a label shows, read as the label reads it.
QString shownText(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? testkit::plainOf(label->text()) : label->text();
}

// Labels, buttons and combo entries below root whose text does not fit the
// room their control gives it, as "name: text (need × have)".
QStringList cutTexts(QWidget* root)
{
    QStringList cuts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->wordWrap() || label->text().isEmpty())
            continue;
        const QString text = shownText(label);
        const QFontMetrics metrics(label->font());
        QRect room = label->contentsRect();
        // Text in a frame keeps off it.
        if (label->frameShape() != QFrame::NoFrame)
            room.adjust(3, 0, -3, 0);
        int need = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            need = qMax(need, metrics.horizontalAdvance(line));
        if (need > room.width() || metrics.height() * lines.size() > room.height() + 2)
            cuts << QStringLiteral("%1: %2 (%3x%4 in %5x%6)")
                        .arg(label->objectName(), text)
                        .arg(need)
                        .arg(metrics.height())
                        .arg(room.width())
                        .arg(room.height());
    }
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        if (!box->isVisibleTo(root))
            continue;
        QStyleOptionComboBox option;
        option.initFrom(box);
        const int room =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
        for (int i = 0; i < box->count(); ++i) {
            const int need = box->fontMetrics().horizontalAdvance(box->itemText(i));
            if (need > room)
                cuts << QStringLiteral("%1: %2 (%3 in %4)").arg(box->objectName(), box->itemText(i)).arg(need).arg(room);
        }
    }
    // A control reaching past its parent's edge is cut there.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || button->text().isEmpty() || !button->isVisibleTo(root) || !button->parentWidget())
            continue;
        if (!button->parentWidget()->rect().contains(button->geometry()))
            cuts << QStringLiteral("%1: %2 reaches past its parent (%3 to %4 of %5)")
                        .arg(button->objectName(), button->text())
                        .arg(button->geometry().left())
                        .arg(button->geometry().right())
                        .arg(button->parentWidget()->width());
    }
    return cuts;
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void namedFamiliesResolveToTheStandIn_data();
    void namedFamiliesResolveToTheStandIn();
    void sharedSheetResolvesToTheStandIn();
    void captionsFit_data();
    void captionsFit();
    void windowsHaveTitles_data();
    void windowsHaveTitles();

private:
    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    std::unique_ptr<TestKit::ProgramFont> m_font;
};

using Builder = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Builder)

void TestLook::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_font.reset(new TestKit::ProgramFont);
    // The SMS cards with every rule on: the switch reads "已启用".
    QJsonArray rules;
    for (int type = 0; type <= 4; ++type)
        rules.append(QJsonObject{{"ID", QString::number(60 + type)},
                                 {"TEMPLATE_ID", QString::number(2100 + type)},
                                 {"TEMPLATE_TYPE", QString::number(type)},
                                 {"STATUS", "1"},
                                 {"TEMPLATE_CONTENT", QStringLiteral("亲，您的包裹已发出")}});
    m_service->setReply(QStringLiteral("findAllBasRole"),
                        TestKit::ScriptedReply::success(QJsonObject{{"TOTALCOUNT", "0"}, {"ORDERLIST", QJsonArray()}}));
    m_service->setReply(QStringLiteral("queryBasSendsmsRule"),
                        TestKit::ScriptedReply::success(QJsonObject{{"RULELIST", rules}}));
}

void TestLook::cleanup()
{
    m_font.reset();
    delete m_boxes;
    m_boxes = nullptr;
    delete m_env;
    m_env = nullptr;
    delete m_service;
    m_service = nullptr;
}

void TestLook::namedFamiliesResolveToTheStandIn_data()
{
    QTest::addColumn<QString>("family");
    for (const char* family : {"微软雅黑", "Microsoft YaHei", "宋体", "SimSun", "华文宋体"})
        QTest::newRow(family) << QString::fromUtf8(family);
}

void TestLook::namedFamiliesResolveToTheStandIn()
{
    QFETCH(QString, family);
    QFont font(family);
    font.setPixelSize(16);
    QCOMPARE(QFontInfo(font).family(), ZORVA::gui::standInFamily());
    // The same through a style sheet, as the forms name it.
    QLabel label;
    label.setStyleSheet(QStringLiteral("font: 75 12pt \"%1\";").arg(family));
    label.ensurePolished();
    QCOMPARE(QFontInfo(label.font()).family(), ZORVA::gui::standInFamily());
}

// The dialogs' and panels' shared sheet names its family too: the widgets
// under it draw in the stand-in like the rest.
void TestLook::sharedSheetResolvesToTheStandIn()
{
    QWidget panel;
    ZORVA::gui::applySharedStyleSheet(&panel);
    auto* field = new QLineEdit(QStringLiteral("2016 中文"), &panel);
    auto* caption = new QLabel(QStringLiteral("标签"), &panel);
    panel.ensurePolished();
    QCOMPARE(QFontInfo(field->font()).family(), ZORVA::gui::standInFamily());
    QCOMPARE(QFontInfo(caption->font()).family(), ZORVA::gui::standInFamily());
}

void TestLook::captionsFit_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QString>("shot");

    QTest::newRow("home page") << Builder([] {
        auto* page = new ZORVA::HomePage::HomePageNew(nullptr);
        page->resize(1200, 1000);
        return page;
    }) << "look-homepage";
    QTest::newRow("offers pop-up") << Builder([] { return new ZORVA::HomePage::HomePageActivity(nullptr); })
                                   << "look-offers";
    QTest::newRow("courier invitation detail")
        << Builder([] { return new ZORVA::HomePage::AddExpActivityDetail(nullptr); }) << "look-addexp-detail";
    QTest::newRow("invitation detail") << Builder([] { return new ZORVA::HomePage::ActivityDetail(nullptr); })
                                       << "look-invitation-detail";
    QTest::newRow("per order detail") << Builder([] {
        return new ZORVA::HomePage::CallAndPrintActDetail(QStringLiteral("3"), nullptr);
    }) << "look-call-detail";
    QTest::newRow("add employee") << Builder([] {
        auto* dialog = new ZORVA::EmployManage_ui::qemploymanageadd(nullptr);
        // Not modal: the modal answerer would close it.
        dialog->setWindowModality(Qt::NonModal);
        return dialog;
    }) << "look-add-employee";
    QTest::newRow("login card") << Builder([] { return new ZORVA::gui::Login(nullptr); }) << "look-login";
    QTest::newRow("scan page") << Builder([] {
        auto* page = new ZORVA::gui::SendScan(nullptr);
        page->resize(1300, 800);
        return page;
    }) << "look-sendscan";
    QTest::newRow("sms rules") << Builder([] {
        auto* page = new ZORVA::SMSManage::SMSSendingSetting(nullptr);
        page->resize(1200, 800);
        return page;
    }) << "look-sms-rules";
}

// Each caption shows whole at the program's font.
void TestLook::captionsFit()
{
    QFETCH(Builder, build);
    QFETCH(QString, shot);
    // A dialog that closes deletes itself.
    const QPointer<QWidget> window(build());
    const auto cleanup = qScopeGuard([&window] { delete window.data(); });
    window->show();
    // A translucent frameless dialog is not reported exposed off screen.
    QTRY_VERIFY(window->isVisible());
    QTRY_VERIFY(testkit::transfersDone(window.data()));
    QVERIFY(window);
    const QString dpi = QString::number(window->logicalDpiX());
    TestKit::saveScreenshot(window.data(), shot + QLatin1Char('-') + dpi);
    const QStringList cuts = cutTexts(window.data());
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1String("\n"))));
}

void TestLook::windowsHaveTitles_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<QString>("title");

    QTest::newRow("offers pop-up") << Builder([] { return new ZORVA::HomePage::HomePageActivity(nullptr); })
                                   << "红包";
    QTest::newRow("invitation detail") << Builder([] { return new ZORVA::HomePage::ActivityDetail(nullptr); })
                                       << "活动详情";
    QTest::newRow("courier invitation detail")
        << Builder([] { return new ZORVA::HomePage::AddExpActivityDetail(nullptr); }) << "活动详情";
    QTest::newRow("call detail") << Builder([] {
        return new ZORVA::HomePage::CallAndPrintActDetail(QStringLiteral("3"), nullptr);
    }) << "活动详情";
    QTest::newRow("print detail") << Builder([] {
        return new ZORVA::HomePage::CallAndPrintActDetail(QStringLiteral("4"), nullptr);
    }) << "活动详情";
    QTest::newRow("field edit") << Builder([] { return new ZORVA::control_base::editdialog(nullptr); }) << "修改";
    QTest::newRow("address edit") << Builder([] { return new ZORVA::control_base::edtaddrdialog(nullptr); })
                                  << "修改收货地址";
    QTest::newRow("service type") << Builder([] { return new ZORVA::control_base::servtypedialog(nullptr); })
                                  << "服务类型";
}

void TestLook::windowsHaveTitles()
{
    QFETCH(Builder, build);
    QFETCH(QString, title);
    std::unique_ptr<QWidget> window(build());
    QCOMPARE(window->windowTitle(), title);
    // The caption the window draws says the same.
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->text() == QLatin1String("Form") || label->text() == QLatin1String("Dialog"))
            QFAIL("a caption reads Form or Dialog");
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
