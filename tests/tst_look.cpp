// What a user reads across pages: the families the forms name resolve to the
// installed stand-in, captions keep their whole text and are covered by no
// other label or switch, windows show whole on a full-size screen, and each
// window has a title of its own.
#include "HomePage/activitydetail.h"
#include "HomePage/addexpactivitydetail.h"
#include "HomePage/callandprintactdetail.h"
#include "HomePage/homepageactivity.h"
#include "HomePage/homepagenew.h"
#include "SMSManage/smssendingsetting.h"
#include "baseSet/MyExpress/batchareasetexpdlg.h"
#include "baseSet/MyExpress/singleareasetexpdlg.h"
#include "baseSet/qemploymanageadd.h"
#include "baseSet/withdrawal/withdrawal.h"
#include "control_base/editdialog.h"
#include "control_base/edtaddrdialog.h"
#include "control_base/programfont.h"
#include "control_base/servtypedialog.h"
#include "control_base/sharedstyle.h"
#include "login/login.h"
#include "printerManage/printExp/togetexp.h"
#include "sending/sendscan.h"
#include "trade/OnLinePaySelecExpress.h"
#include "trade/pendingTradeDetail_cbs.h"

#include "fakeservice.h"
#include "finders.h"
#include "modalanswerer.h"
#include "programfont.h"
#include "standinlogin.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>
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

// A closed choice as its box paints it.
QStyleOptionComboBox closedChoice(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.iconSize = box->iconSize();
    option.currentText = box->currentText();
    return option;
}

// The last column of text a closed choice paints for text, given room to
// spare, or -1 when it paints none.
int paintedTextEnd(const QComboBox* box, const QString& text)
{
    QStyleOptionComboBox option = closedChoice(box);
    option.currentText = text;
    option.rect = QRect(0, 0, box->width() + 400, box->height());
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    box->style()->drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, box);
    painter.end();
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) != 0)
                return x;
    return -1;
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
        // A text the program shortened to its room is cut all the same.
        if (text.contains(QChar(0x2026))) {
            cuts << QStringLiteral("%1: %2 (shortened)").arg(label->objectName(), text);
            continue;
        }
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
        const QStyleOptionComboBox option = closedChoice(box);
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i) {
            const int need = box->fontMetrics().horizontalAdvance(box->itemText(i));
            if (need > field.width())
                cuts << QStringLiteral("%1: %2 (%3 in %4)").arg(box->objectName(), box->itemText(i)).arg(need).arg(field.width());
            // The style paints the text some pixels in from the field's edge:
            // what it paints must end before the arrow.
            const int end = paintedTextEnd(box, box->itemText(i));
            if (end > field.right())
                cuts << QStringLiteral("%1: %2 (closed, painted to %3, arrow from %4)")
                            .arg(box->objectName(), box->itemText(i))
                            .arg(end)
                            .arg(field.right() + 1);
        }
    }
    // A cell of a list or table, a choice list open among them, shows its whole text.
    for (QAbstractItemView* view : root->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model())
            continue;
        const QAbstractItemModel* model = view->model();
        QStyleOptionViewItem option;
        option.initFrom(view);
        for (int row = 0; row < qMin(model->rowCount(view->rootIndex()), 200); ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                // What shows of the cell: an open choice list is narrower than its rows think.
                const QRect room = view->visualRect(index).intersected(view->viewport()->rect());
                if (text.isEmpty() || room.isEmpty())
                    continue;
                // The room the cell's painter asks for: text, margins, a check box or a menu's mark.
                int need = view->itemDelegate(index)->sizeHint(option, index).width();
                // An open choice list paints its rows as menu entries: what a menu needs for the text.
                if (auto* box = qobject_cast<QComboBox*>(view->parentWidget() ? view->parentWidget()->parentWidget()
                                                                               : nullptr)) {
                    QStyleOptionMenuItem entry;
                    entry.initFrom(box);
                    entry.menuItemType = QStyleOptionMenuItem::Normal;
                    entry.checkType = QStyleOptionMenuItem::NonExclusive;
                    entry.text = text;
                    entry.maxIconWidth = option.decorationSize.width() + 4;
                    entry.font = box->font();
                    entry.fontMetrics = QFontMetrics(entry.font);
                    const QSize textSize(entry.fontMetrics.horizontalAdvance(text), entry.fontMetrics.height());
                    need = box->style()->sizeFromContents(QStyle::CT_MenuItem, &entry, textSize, box).width();
                }
                if (need > room.width())
                    cuts << QStringLiteral("%1 row %2 column %3: %4 (%5 in %6)")
                                .arg(view->objectName())
                                .arg(row)
                                .arg(column)
                                .arg(text)
                                .arg(need)
                                .arg(room.width());
            }
        }
    }
    // A field shows its whole text, from its start.
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(root) || field->text().isEmpty() || field->echoMode() != QLineEdit::Normal)
            continue;
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        QRect room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        room = room.marginsRemoved(field->textMargins());
        // The field keeps two pixels of its own on either side of the text.
        const int have = room.width() - 4;
        const int need = field->fontMetrics().horizontalAdvance(field->displayText());
        if (need > have)
            cuts << QStringLiteral("%1: %2 (%3 in %4)").arg(field->objectName(), field->text()).arg(need).arg(have);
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

// The part of rect (in widget's coordinates) that shows in root, in root's
// coordinates: each parent clips its children.
QRect shownPart(QWidget* widget, QWidget* root, QRect rect)
{
    for (QWidget* at = widget; at && at != root; at = at->parentWidget()) {
        rect.translate(at->pos());
        rect = rect.intersected(at->parentWidget()->rect());
    }
    return rect;
}

// Where a label or button draws its caption, in its own coordinates; empty
// when it draws none.
QRect captionRect(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().isEmpty())
            return QRect();
        const int margin = label->margin();
        const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
        return QFontMetrics(label->font()).boundingRect(room, flags, shownText(label)).intersected(label->rect());
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (!button || button->text().isEmpty())
        return QRect();
    QStyleOptionButton option;
    option.initFrom(button);
    QRect room = button->rect();
    int align = Qt::AlignCenter;
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
        room = button->style()->subElementRect(qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents
                                                                                 : QStyle::SE_RadioButtonContents,
                                               &option, button);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else {
        // A sheet may put the text at one side.
        const QString sheet = button->styleSheet().remove(QLatin1Char(' '));
        if (sheet.contains(QLatin1String("text-align:left")))
            align = Qt::AlignLeft | Qt::AlignVCenter;
        else if (sheet.contains(QLatin1String("text-align:right")))
            align = Qt::AlignRight | Qt::AlignVCenter;
    }
    return button->fontMetrics().boundingRect(room, align | Qt::TextShowMnemonic, button->text()).intersected(button->rect());
}

// Whether upper is painted after lower: a later sibling, or below one, is
// painted over an earlier one and all below it.
bool paintedOver(QWidget* upper, QWidget* lower)
{
    QList<QWidget*> upperChain;
    for (QWidget* at = upper; at; at = at->parentWidget())
        upperChain.prepend(at);
    QList<QWidget*> lowerChain;
    for (QWidget* at = lower; at; at = at->parentWidget())
        lowerChain.prepend(at);
    int depth = 0;
    while (depth < upperChain.size() && depth < lowerChain.size() && upperChain.at(depth) == lowerChain.at(depth))
        ++depth;
    if (depth == 0 || depth == upperChain.size() || depth == lowerChain.size())
        return false;  // different windows, or one holds the other
    const QObjectList& siblings = upperChain.at(depth - 1)->children();
    return siblings.indexOf(upperChain.at(depth)) > siblings.indexOf(lowerChain.at(depth));
}

// Whether a sheet gives its widget a face of its own (a background, picture
// or border image that is not transparent).
bool sheetGivesFace(QString sheet)
{
    sheet = sheet.remove(QLatin1Char(' ')).toLower();
    for (const char* face : {"background:", "background-color:", "background-image:", "border-image:"}) {
        const int at = sheet.indexOf(QLatin1String(face));
        if (at >= 0 && !sheet.mid(at + int(qstrlen(face))).startsWith(QLatin1String("transparent")))
            return true;
    }
    return false;
}

// Whether a label or button paints a surface (a button's face, a picture, a
// background or a frame) rather than its text alone.
bool paintsSurface(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        auto* push = qobject_cast<QPushButton*>(button);
        const bool bare = push && (push->isFlat() || button->styleSheet().remove(QLatin1Char(' ')).contains(
                                                         QLatin1String("background:transparent")));
        return !bare || sheetGivesFace(button->styleSheet().remove(QLatin1String("background:transparent")));
    }
    auto* label = qobject_cast<QLabel*>(widget);
    return !label->pixmap(Qt::ReturnByValue).isNull() || label->autoFillBackground()
           || label->frameShape() != QFrame::NoFrame || sheetGivesFace(label->styleSheet());
}

// Captions below root that a label or switch painted over them covers, as
// "caption: text under cover".
QStringList coveredCaptions(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if ((qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget)) && widget->isVisibleTo(root)
            && widget->window() == root)
            controls << widget;
    QStringList covered;
    for (QWidget* caption : qAsConst(controls)) {
        const QRect text = shownPart(caption, root, captionRect(caption));
        if (text.isEmpty())
            continue;
        // Glyphs reach a pixel or two past their advance on some screens: a
        // caption keeps that much room free of a button's face on either side.
        const QRect clear = text.adjusted(-2, 0, 2, 0);
        for (QWidget* cover : qAsConst(controls)) {
            if (cover == caption || !paintedOver(cover, caption))
                continue;
            // Text alone covers with its text only.
            const bool surface = paintsSurface(cover);
            const QRect covering = shownPart(cover, root, surface ? cover->rect() : captionRect(cover));
            const bool face = surface && qobject_cast<QAbstractButton*>(cover);
            const QRect over = covering.intersected(face ? clear : text);
            // A pixel's touch is no cover.
            if (over.width() > 1 && over.height() > 1)
                covered << QStringLiteral("%1: %2 under %3 (%4 px of %5)")
                               .arg(caption->objectName(),
                                    qobject_cast<QLabel*>(caption) ? shownText(qobject_cast<QLabel*>(caption))
                                                                   : qobject_cast<QAbstractButton*>(caption)->text(),
                                    cover->objectName())
                               .arg(over.width())
                               .arg(text.width());
        }
    }
    return covered;
}

// What in root would need scrolling to be seen, and whether root fits its
// screen.
QStringList scrolledParts(QWidget* root)
{
    QStringList parts;
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisibleTo(root) || area->window() != root)
            continue;
        if (area->horizontalScrollBar()->maximum() > 0)
            parts << QStringLiteral("%1 scrolls sideways (%2 more)")
                         .arg(area->objectName())
                         .arg(area->horizontalScrollBar()->maximum());
        if (area->verticalScrollBar()->maximum() > 0)
            parts << QStringLiteral("%1 scrolls down (%2 more)")
                         .arg(area->objectName())
                         .arg(area->verticalScrollBar()->maximum());
    }
    const QRect screen = root->screen()->availableGeometry();
    if (root->width() > screen.width() || root->height() > screen.height())
        parts << QStringLiteral("%1x%2 on a screen of %3x%4")
                     .arg(root->width())
                     .arg(root->height())
                     .arg(screen.width())
                     .arg(screen.height());
    return parts;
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
    void windowsShowWhole_data();
    void windowsShowWhole();
    void windowsHaveTitles_data();
    void windowsHaveTitles();

private:
    // Rows of windows filled from the stand-in's replies, as a newcomer
    // meets them: build, step, shot.
    void standinWindowRows(bool everyOne);

    TestKit::FakeService* m_service = nullptr;
    TestKit::TestEnv* m_env = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    std::unique_ptr<TestKit::ProgramFont> m_font;
};

using Builder = std::function<QWidget*()>;
Q_DECLARE_METATYPE(Builder)
// What is done on the shown window before it is looked at.
using Step = std::function<void(QWidget*)>;
Q_DECLARE_METATYPE(Step)

void TestLook::init()
{
    m_service = new TestKit::FakeService;
    m_env = new TestKit::TestEnv(m_service->baseUrl());
    m_boxes = new TestKit::ModalAnswerer;
    m_font.reset(new TestKit::ProgramFont);
    // The sheet the program gives every window at start.
    QFile sheet(QStringLiteral(":/MainFrame"));
    if (sheet.open(QIODevice::ReadOnly))
        qApp->setStyleSheet(QString::fromLatin1(sheet.readAll()));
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
    qApp->setStyleSheet(QString());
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
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("shot");

    QTest::newRow("home page") << Builder([] {
        auto* page = new ZORVA::HomePage::HomePageNew(nullptr);
        page->resize(1200, 1000);
        return page;
    }) << Step() << "look-homepage";
    QTest::newRow("offers pop-up") << Builder([] { return new ZORVA::HomePage::HomePageActivity(nullptr); })
                                   << Step() << "look-offers";
    QTest::newRow("courier invitation detail")
        << Builder([] { return new ZORVA::HomePage::AddExpActivityDetail(nullptr); }) << Step() << "look-addexp-detail";
    QTest::newRow("invitation detail") << Builder([] { return new ZORVA::HomePage::ActivityDetail(nullptr); })
                                       << Step() << "look-invitation-detail";
    QTest::newRow("per order detail") << Builder([] {
        return new ZORVA::HomePage::CallAndPrintActDetail(QStringLiteral("3"), nullptr);
    }) << Step() << "look-call-detail";
    QTest::newRow("add employee") << Builder([] {
        auto* dialog = new ZORVA::EmployManage_ui::qemploymanageadd(nullptr);
        // Not modal: the modal answerer would close it.
        dialog->setWindowModality(Qt::NonModal);
        return dialog;
    }) << Step() << "look-add-employee";
    QTest::newRow("login card") << Builder([] { return new ZORVA::gui::Login(nullptr); }) << Step() << "look-login";
    QTest::newRow("scan page") << Builder([] {
        auto* page = new ZORVA::gui::SendScan(nullptr);
        page->resize(1300, 800);
        return page;
    }) << Step() << "look-sendscan";
    QTest::newRow("sms rules") << Builder([] {
        auto* page = new ZORVA::SMSManage::SMSSendingSetting(nullptr);
        page->resize(1200, 800);
        return page;
    }) << Step() << "look-sms-rules";
    // The weight's and the cost's choices, their list open.
    for (const char* box : {"m_weightCombo", "m_costCombo"})
        QTest::newRow(qPrintable(QStringLiteral("scan page choices %1").arg(QLatin1String(box)))) << Builder([] {
            auto* page = new ZORVA::gui::SendScan(nullptr);
            page->resize(1300, 800);
            return page;
        }) << Step([box](QWidget* page) { child<QComboBox>(page, box)->showPopup(); }) << "look-sendscan-choices";
    standinWindowRows(true);
}

void TestLook::standinWindowRows(bool everyOne)
{
    const auto standin = [this] {
        if (!TestKit::logInToStandin(*m_service))
            qWarning("no stand-in session");
    };
    // Not modal: the modal answerer would close them.
    const auto modeless = [](QWidget* dialog) {
        dialog->setWindowModality(Qt::NonModal);
        return dialog;
    };
    if (everyOne)
        QTest::newRow("withdrawal account field") << Builder([standin] {
            standin();
            auto* page = new ZORVA::withdrawal_ui::withdrawal(nullptr);
            page->resize(1200, 800);
            return page;
        }) << Step([](QWidget* page) {
            // "修改" opens the account for editing.
            child<QPushButton>(page, "pushButton_2")->click();
        }) << "look-withdrawal-edit";
    if (everyOne)
        QTest::newRow("sms cards") << Builder([standin] {
            standin();
            auto* page = new ZORVA::SMSManage::SMSSendingSetting(nullptr);
            page->resize(1800, 1000);
            return page;
        }) << Step() << "look-sms-cards";
    if (everyOne) {
        QTest::newRow("courier choice list") << Builder([standin] {
            standin();
            auto* page = new ZORVA::trade::OnLinePaySelecExpress(nullptr);
            page->resize(1200, 700);
            return page;
        }) << Step([](QWidget* page) {
            auto* table = child<QTableWidget>(page, "m_tableWidget");
            if (!TestKit::waitFor([table] { return table->rowCount() > 0; }, TestKit::kConditionWaitMs))
                qWarning("no trades at courier choice");
        }) << "look-courier-choice";
        // The road's trade in the pending trades' detail panel, its trade tab and its goods tab.
        for (int tab : {0, 1})
            QTest::newRow(qPrintable(QStringLiteral("pending trade detail tab %1").arg(tab))) << Builder([standin] {
                standin();
                auto* panel = new ZORVA::trade::PendingTradeDetail_CBS(nullptr);
                panel->queryTradeDetail(QStringLiteral("880013"), QStringLiteral("2024-05-20 10:46:00"));
                return panel;
            }) << Step([tab](QWidget* panel) {
                child<QTabWidget>(panel, "m_tabWidget")->setCurrentIndex(tab);
                auto* goods = child<QTableWidget>(panel, "m_goodsTable");
                if (!TestKit::waitFor([goods] { return goods->rowCount() > 0; }, TestKit::kConditionWaitMs))
                    qWarning("no goods in the detail");
            }) << QStringLiteral("look-pending-detail-%1").arg(tab);
    }
    QTest::newRow("courier of one area") << Builder([standin, modeless] {
        standin();
        auto* dialog = new ZORVA::baseSet::SingleAreaSetExpDlg(nullptr, QStringLiteral("默认快递(浙江省)"));
        dialog->setAddressIds(QStringLiteral("33,2"));
        return modeless(dialog);
    }) << Step() << "look-area-courier";
    QTest::newRow("couriers of checked areas") << Builder([standin, modeless] {
        standin();
        return modeless(new ZORVA::baseSet::BatchAreaSetExpDlg(nullptr, QStringLiteral("33,2;44,2")));
    }) << Step() << "look-areas-courier";
    QTest::newRow("pick-up notices") << Builder([standin, modeless] {
        standin();
        auto* dialog = new ZORVA::printExp::togetexp(nullptr);
        dialog->RequestRecord();
        return modeless(dialog);
    }) << Step() << "look-pickup-notices";
}

namespace {
// Shows the window, fills it from its replies and takes the step; false when
// it did not come.
bool shownAndFilled(QWidget* window, const Step& step)
{
    window->show();
    // A translucent frameless dialog is not reported exposed off screen.
    if (!TestKit::waitFor([window] { return window->isVisible() && testkit::transfersDone(window); },
                         TestKit::kConditionWaitMs))
        return false;
    if (step) {
        step(window);
        if (!TestKit::waitFor([window] { return testkit::transfersDone(window); }, TestKit::kConditionWaitMs))
            return false;
    }
    // The layouts and views lay out what the replies brought.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    return true;
}
} // namespace

// Each caption shows whole at the program's font, and no other label or
// switch is painted over it.
void TestLook::captionsFit()
{
    QFETCH(Builder, build);
    QFETCH(Step, step);
    QFETCH(QString, shot);
    // A dialog that closes deletes itself.
    const QPointer<QWidget> window(build());
    const auto cleanup = qScopeGuard([&window] { delete window.data(); });
    QVERIFY(shownAndFilled(window.data(), step));
    QVERIFY(window);
    const QString dpi = QString::number(window->logicalDpiX());
    TestKit::saveScreenshot(window.data(), shot + QLatin1Char('-') + dpi);
    const QStringList faults = cutTexts(window.data()) + coveredCaptions(window.data());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("\n"))));
}

void TestLook::windowsShowWhole_data()
{
    QTest::addColumn<Builder>("build");
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("shot");
    standinWindowRows(false);
}

// The dialogs show all they hold without scrolling, on the screen they open
// on (a full-size one under the virtual display).
void TestLook::windowsShowWhole()
{
    QFETCH(Builder, build);
    QFETCH(Step, step);
    QFETCH(QString, shot);
    const QPointer<QWidget> window(build());
    const auto cleanup = qScopeGuard([&window] { delete window.data(); });
    QVERIFY(shownAndFilled(window.data(), step));
    QVERIFY(window);
    const QSize screen = window->screen()->size();
    TestKit::saveScreenshot(window.data(), QStringLiteral("%1-on-%2x%3").arg(shot).arg(screen.width()).arg(screen.height()));
    const QStringList parts = scrolledParts(window.data());
    QVERIFY2(parts.isEmpty(), qPrintable(parts.join(QLatin1String("\n"))));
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
