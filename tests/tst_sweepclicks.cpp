// The click sweep: every swept window's buttons, menu entries and links are
// clicked the way a user's double click lands, with every reply held back
// until both clicks are in, and each window they open is opened and closed
// again and again.
// One click must send each state-changing request once and open one window
// of a kind; a window closed must not stay behind, nor what it made.
#include "HttpBase/securepost.h"

#include "fakeservice.h"
#include "modalanswerer.h"
#include "sweepkit.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>

using TestKit::ScriptedReply;
using namespace Sweep;

namespace {

// The service's list and count queries: asked twice, the later answer wins
// and nothing changes, so a double click may send them twice. Every other
// action changes something (a record, a sending, a reservation, a sync) and
// goes out once per click.
const QSet<QString>& readOnlyActions()
{
    static const QSet<QString> actions{
        // shops, company, users, roles
        "queryShopInfo", "clickQueryShopAddress", "getCompInfoBasCompInfoAction", "getCompUserInfoBs",
        "getSubUserInfoBasCompInfoAction", "findBasUser", "findUseMeunBasUser", "findAllMenuBasUser",
        "findAllBasRole", "findRoleInfoBasRole", "checkCompNameExist", "checkMobielExistRegister",
        "getQuestionnaireURLBasUser", "isVerifyPassed",
        // couriers, networks, areas, rates
        "getCommonExpByConditionSetExpress", "getCommonExpSetExpress", "getCompAddressSetExpress",
        "getExpAreaRulesSetExpress", "getNetInfoAllSetExpress", "getShopExpByCompIdSetExpress",
        "getSiteByPhoneSetExpress", "queryMemberInfoSetExpress", "checkExpIsDeleteSetExpress", "queryExpNetList",
        "queryErpFreightrateAction", "queryExpNetErpFreightrateAction", "queryNetSiteErpFreightrateAction",
        "findByIdErpFreightrateAction", "findFTByAreaErpFreightrateAction", "getTradeExpressChooseExpressAction",
        "callExpListChooseExpressAction", "expressOnlineChooseExpressAction",
        "expressCheckChooseExpressAction",
        // trades, printing, packing, weighing
        "queryWaitSendGoodsOrderProcessMainAction", "queryNoPayOrderProcessMainAction",
        "getTradeAndItemDetailOrderProcessMainAction", "queryLogsListExpressLogAction", "toQueryBSPrintAction",
        "countPrintWaybillBSPrintAction", "ableMoveToChangePrintAction", "getElecServiceInfoPrintAction",
        "toBoxPrintPrintAction", "getPackageinfoServicePrintAction", "queryPubTemplate", "queryPubTemplateModified",
        "getShippingListShipAction", "findTradeInfoWeight", "findItemWeight", "toCountWeight", "countFeeWeight",
        "getNoticeListNewNoticeAction", "getPickupMembersNoticeAction",
        // goods, materials
        "queryItemShopItem", "queryMaterialsShopMaterials", "queryMaterialsFenyeShopMaterials", "getNumShopMaterials",
        // money, messages, home page
        "getConsumeWayConsumeManageAction", "getCompConsumeAccountConsumeManageAction",
        "getCompConsumeDetailConsumeManageAction", "queryBasSendsmsRule", "smsModelDetailBasSendsmsRule",
        "getSendDetailBasSmsLogAction", "countAllAdvertAction",
    };
    return actions;
}

enum Kind {
    DoubleClick,
    ReopenedWindows,
};
const char* const kKindNames[] = {"one click, one request", "windows left behind"};
const int kKinds = 2;
const int kRounds = 5;

// One thing on the window a user clicks: a button, a link of a label, a
// clickable label, a link or a cell of a list.
struct Target
{
    QString name;
    QPointer<QWidget> widget;         // gone or hidden: nothing to click
    std::function<void()> first;      // the press, or the whole single click
    std::function<void()> second;     // the second click of a double click
};

QString nameOf(QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        name += QLatin1Char(' ') + object->objectName();
    return name;
}

QString captionOf(QAbstractButton* button)
{
    const QString text = button->text().simplified();
    return text.isEmpty() ? nameOf(button) : nameOf(button) + QStringLiteral(" \"") + text + QLatin1Char('"');
}

QStringList linksIn(const QString& text)
{
    static const QRegularExpression href(QStringLiteral(R"(<a\s[^>]*href\s*=\s*['"]([^'"]*)['"])"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    auto it = href.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured(1);
    out.removeDuplicates();
    return out;
}

// The entries of a button's menu, each as a target: chosen once, as a
// user's double click lands its second press after the menu has closed.
void addMenuEntries(QAbstractButton* button, QMenu* menu, const QString& prefix, QVector<Target>* out)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
            continue;
        const QString name = prefix + QStringLiteral(" > \"") + action->text().simplified() + QLatin1Char('"');
        if (action->menu()) {
            addMenuEntries(button, action->menu(), name, out);
            continue;
        }
        QPointer<QAction> held(action);
        out->append({name, button,
                     [held] {
                         if (held && held->isEnabled())
                             held->trigger();
                     },
                     [] {}});
    }
}

// Every button, menu entry, link and list cell the window shows, in the order it holds them.
QVector<Target> targetsOf(QWidget* page)
{
    QVector<Target> out;
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        // A check box or a tab flips a state of the window: its second click is a choice of its own.
        if (b->isCheckable() || !b->isVisible() || !b->isEnabled())
            continue;
        if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b))
            continue;
        // A button with a menu only opens it: its entries are what a user chooses.
        QMenu* menu = nullptr;
        if (auto* push = qobject_cast<QPushButton*>(b))
            menu = push->menu();
        else if (auto* tool = qobject_cast<QToolButton*>(b))
            menu = tool->menu();
        if (menu) {
            addMenuEntries(b, menu, captionOf(b), &out);
            continue;
        }
        QPointer<QAbstractButton> button(b);
        const auto click = [button] {
            if (button)
                button->click();
        };
        out.append({captionOf(b), b, click, click});
    }
    for (QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->isVisible())
            continue;
        QPointer<QLabel> held(label);
        for (const QString& link : linksIn(label->text())) {
            const auto activate = [held, link] {
                if (held)
                    emit held->linkActivated(link);
            };
            out.append({nameOf(label) + QStringLiteral(" link ") + link, label, activate, activate});
        }
        // A label that reports clicks of its own opens what it shows.
        if (label->metaObject()->indexOfSignal("clicked()") >= 0) {
            const auto press = [held] {
                if (held)
                    QTest::mouseClick(held, Qt::LeftButton);
            };
            out.append({nameOf(label) + QStringLiteral(" \"") + label->text().simplified().left(20) + QLatin1Char('"'),
                        label, press, press});
        }
    }
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>()) {
        if (qobject_cast<QHeaderView*>(view) || !view->isVisible() || !view->model() || view->model()->rowCount() == 0)
            continue;
        QPointer<QAbstractItemView> held(view);
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex cell = view->model()->index(0, column);
            if (!view->visualRect(cell).isValid())
                continue;
            const QString where = nameOf(view) + QStringLiteral(" cell 0,%1").arg(column);
            // A cell's own link, drawn by a delegate that reports it.
            QAbstractItemDelegate* delegate = view->itemDelegate(cell);
            if (delegate && delegate->metaObject()->indexOfSignal("linkActivated(QString)") >= 0) {
                QStringList links;
                for (const QVariant& value : view->model()->itemData(cell))
                    links << linksIn(value.toString());
                links.removeDuplicates();
                QPointer<QAbstractItemDelegate> heldDelegate(delegate);
                for (const QString& link : links) {
                    const auto activate = [held, heldDelegate, cell = QPersistentModelIndex(cell), link] {
                        if (!held || !heldDelegate || !cell.isValid())
                            return;
                        held->setCurrentIndex(cell);
                        QMetaObject::invokeMethod(heldDelegate, "linkActivated", Q_ARG(QString, link));
                    };
                    out.append({where + QStringLiteral(" link ") + link, view, activate, activate});
                }
            }
            // The cell itself, double-clicked: a press and release, then the
            // second press that reports the double click.
            const auto centre = [held, cell = QPersistentModelIndex(cell)](QPoint* at) {
                if (!held || !cell.isValid())
                    return false;
                *at = held->visualRect(cell).center();
                return true;
            };
            out.append({where, view,
                        [held, centre] {
                            QPoint at;
                            if (centre(&at))
                                QTest::mouseClick(held->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                        },
                        [held, centre] {
                            QPoint at;
                            if (!centre(&at))
                                return;
                            QTest::mouseDClick(held->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                            if (held && centre(&at))
                                QTest::mouseRelease(held->viewport(), Qt::LeftButton, Qt::NoModifier, at);
                        }});
        }
    }
    // A button of neither name nor caption (a title bar's close or minimise)
    // goes last, so that it does not end the window's sweep early.
    std::stable_partition(out.begin(), out.end(), [](const Target& t) {
        const auto* button = qobject_cast<const QAbstractButton*>(t.widget.data());
        return !button || !button->objectName().isEmpty() || !button->text().trimmed().isEmpty();
    });
    return out;
}

// The first two rows of every list checked, as a user picks what a button
// acts on: without them most buttons only ask to pick something.
void checkFirstRows(QWidget* page)
{
    QList<QPointer<QAbstractItemView>> views;
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
        if (!qobject_cast<QHeaderView*>(view))
            views << view;
    // A check may refill the list (or the page): everything is looked up again after each.
    for (const QPointer<QAbstractItemView>& view : qAsConst(views)) {
        // The first row chosen, for the buttons that act on the current row.
        if (view && view->isVisible() && view->model() && view->model()->rowCount() > 0
            && !view->currentIndex().isValid())
            view->setCurrentIndex(view->model()->index(0, 0));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; view && view->isVisible() && view->model() && row < view->model()->rowCount()
                                 && column < view->model()->columnCount();
                 ++column) {
                QAbstractItemModel* model = view->model();
                const QModelIndex cell = model->index(row, column);
                if ((model->flags(cell) & Qt::ItemIsUserCheckable) && (model->flags(cell) & Qt::ItemIsEnabled)
                    && cell.data(Qt::CheckStateRole).toInt() != Qt::Checked) {
                    model->setData(cell, Qt::Checked, Qt::CheckStateRole);
                    continue;
                }
                QWidget* widget = view->indexWidget(cell);
                if (!widget)
                    continue;
                QList<QPointer<QCheckBox>> boxes;
                for (QCheckBox* box : widget->findChildren<QCheckBox*>())
                    boxes << box;
                if (auto* box = qobject_cast<QCheckBox*>(widget))
                    boxes << box;
                for (const QPointer<QCheckBox>& box : qAsConst(boxes))
                    if (box && box->isEnabled() && !box->isChecked())
                        box->click();
            }
    }
}

// A window of its own that a click opened (not a menu, list pop-up or tip).
bool isOpenedWindow(QWidget* w)
{
    if (!w->isWindow() || qobject_cast<QMenu*>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
}

QSet<QWidget*> windowsNow()
{
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isOpenedWindow(w))
            out.insert(w);
    return out;
}

// A dialog of the program's own, not one of its message boxes.
bool isProgramDialog(const QString& className)
{
    return className.startsWith(QLatin1String("ZORVA::")) && className != QLatin1String("ZORVA::gui::CMessageBox");
}

// Widgets by class, windows or not.
QHash<QString, int> widgetsByClass()
{
    QHash<QString, int> out;
    for (QWidget* w : QApplication::allWidgets())
        ++out[QString::fromLatin1(w->metaObject()->className())];
    return out;
}

int networkManagers()
{
    QSet<QNetworkAccessManager*> all;
    for (QNetworkAccessManager* m : qApp->findChildren<QNetworkAccessManager*>())
        all.insert(m);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QNetworkAccessManager* m : top->findChildren<QNetworkAccessManager*>())
            all.insert(m);
    }
    return all.size();
}

void deleteDeferred()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// What one click (or double click) did: the requests by action, the windows
// it opened by class.
struct Outcome
{
    QHash<QString, int> requests;
    QHash<QString, int> windows;  // by class
    QHash<QString, int> seen;     // by class, and a box by its words too
    QList<QPointer<QWidget>> open;  // opened and still on screen
    bool modalDialog = false;       // a dialog of the program, run modally
};

} // namespace


class TestSweepClicks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void clicks_data();
    void clicks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fires a target of the window once or as a double click and waits for
    // the window to settle: replies are held back until the second click is
    // in, so both land before any answer, as a user's double click does.
    bool fire(PageRun& run, QWidget* window, const Target& target, bool twice, Outcome* outcome, QString* failure);
    // Double-clicks every target of the window; the windows its targets
    // open are swept in turn when deeper.
    QStringList doubleClickAll(PageRun& run, QWidget* window, const QString& prefix, bool deeper);
    // Opens and closes each window a target of the window opens, again and
    // again; the windows a window beside it opens are tried too when deeper.
    QStringList windowsLeftBehind(PageRun& run, QWidget* window, const QString& prefix, bool deeper);
    void closeOpened(PageRun& run, QWidget* window, Outcome& outcome);

    TestKit::FakeService* m_service = nullptr;
    TestKit::ModalAnswerer* m_boxes = nullptr;
    bool m_released = true;
    // A dialog of the program that a click opens modally is left open by
    // the answerer and swept from inside its own loop.
    bool m_catching = false;
    QList<QPointer<QWidget>> m_caught;
    QStringList m_innerFaults;
    PageRun* m_run = nullptr;
    QString m_opener;  // the target whose click is being swept
    std::function<QStringList(QWidget*, const QString&)> m_innerSweep;  // what is done in a caught dialog
    // Opens the target's modal dialog once more, by one click, and runs the
    // sweep inside its own loop; false with the reason when the window went.
    bool sweepItsDialog(PageRun& run, QWidget* window, const Target& target, const QString& name,
                        const std::function<QStringList(QWidget*, const QString&)>& sweep, QStringList* faults);
    void sweepWhenModal(QDialog* dialog);
};

void TestSweepClicks::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    ZORVA::Client::setTransferTimeout(kTransferTimeoutMs);
    QVERIFY(!sweptWindows().isEmpty());
    QVERIFY2(sweepPart().valid, "TALLOWDESK_SWEEP_PART is \"<part>/<parts>\", the part from 1");
    // Every read-only action is one the service knows.
    const QStringList known = sampleActions();
    for (const QString& action : readOnlyActions())
        QVERIFY2(known.contains(action), qPrintable(action));
    qApp->installEventFilter(this);
}

bool TestSweepClicks::eventFilter(QObject* watched, QEvent* event)
{
    if (m_catching && event->type() == QEvent::Show && m_boxes) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        const QString className = dialog ? QString::fromLatin1(dialog->metaObject()->className()) : QString();
        // A message box is answered; a dialog of the program is swept.
        if (dialog && dialog->isWindow() && isProgramDialog(className) && !m_caught.contains(dialog)) {
            m_caught << dialog;
            m_boxes->leaveOpen(dialog);
            sweepWhenModal(dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TestSweepClicks::clicks_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("kind");
    const SweepPart part = sweepPart();
    for (int w = 0; w < sweptWindows().size(); ++w)
        for (int k = 0; k < kKinds; ++k)
            if ((w * kKinds + k) % part.count == part.index)
                QTest::newRow(qPrintable(sweptWindows().at(w).name + QLatin1Char('/') + QLatin1String(kKindNames[k])))
                    << w << k;
}

// A dialog of the program open in its own loop is swept there, then
// cancelled; a dialog beside the page is swept by the page's sweep.
void TestSweepClicks::sweepWhenModal(QDialog* dialog)
{
    QPointer<QDialog> held(dialog);
    QTimer::singleShot(10, dialog, [this, held] {
        if (!held || !held->isVisible() || !held->isModal() || !m_run || !m_innerSweep)
            return;
        if (QApplication::activeModalWidget() != held) {
            sweepWhenModal(held);  // a box on top of it comes first
            return;
        }
        const bool catching = m_catching;
        m_catching = false;
        m_innerFaults << m_innerSweep(held, m_opener + QStringLiteral(" > "));
        m_catching = catching;
        if (held)
            held->reject();
    });
}

bool TestSweepClicks::fire(PageRun& run, QWidget* window, const Target& target, bool twice, Outcome* outcome,
                           QString* failure)
{
    const QSet<QWidget*> before = windowsNow();
    const int requestsBefore = m_service->count();
    const int boxesBefore = m_boxes->count();
    QPointer<QWidget> held(window);
    m_released = !twice;
    bool secondDone = !twice;
    if (twice) {
        // The second click comes in the next turn of the event loop: inside
        // the first click's own loop when it runs one. A modal window the
        // first click opened takes the second click instead.
        QTimer::singleShot(0, window, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (target.widget && target.widget->isVisible() && target.widget->isEnabled() && (!modal || modal == held))
                target.second();
            m_released = true;
            secondDone = true;
        });
    }
    target.first();
    // A dialog the first click opens may be swept in its own loop meanwhile.
    if (!TestKit::waitFor([&] { return secondDone || !held; }, 2 * TestKit::kWorkWaitMs)) {
        *failure = QStringLiteral("the second click never came");
        return false;
    }
    m_released = true;
    if (!held) {
        *failure = QStringLiteral("the window was deleted");
        return false;
    }
    if (!run.settle(failure))
        return false;
    const QList<TestKit::RecordedRequest> requests = m_service->requests();
    for (int i = requestsBefore; i < requests.size(); ++i)
        if (!requests.at(i).action.isEmpty())
            ++outcome->requests[requests.at(i).action];
    // A question and then its answer are two boxes of one click; the same box twice is not.
    const QList<TestKit::ModalAnswerer::Box> boxes = m_boxes->boxes();
    for (int i = boxesBefore; i < boxes.size(); ++i) {
        const TestKit::ModalAnswerer::Box& box = boxes.at(i);
        ++outcome->windows[box.className];
        if (isProgramDialog(box.className))
            outcome->modalDialog = true;
        ++outcome->seen[isProgramDialog(box.className) ? box.className
                                                       : box.className + QStringLiteral(" \"")
                                                             + (box.title + QLatin1Char(' ') + box.text).simplified()
                                                             + QLatin1Char('"')];
    }
    for (QWidget* w : windowsNow())
        if (!before.contains(w) && w->isVisible() && w != window) {
            const QString className = QString::fromLatin1(w->metaObject()->className());
            ++outcome->windows[className];
            ++outcome->seen[className];
            outcome->open << w;
        }
    return true;
}

// Closes what a click left open, as the user would: a dialog cancelled, any
// other window closed.
void TestSweepClicks::closeOpened(PageRun& run, QWidget* window, Outcome& outcome)
{
    QPointer<QWidget> held(window);
    for (const QPointer<QWidget>& w : qAsConst(outcome.open)) {
        if (!w || !w->isVisible())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(w.data()))
            dialog->reject();
        else
            w->close();
    }
    QString ignored;
    (void)run.settle(&ignored);
    // A click that closed or hid the swept window: the other targets are still to be tried.
    if (held && !held->isVisible())
        held->show();
    deleteDeferred();
}

bool TestSweepClicks::sweepItsDialog(PageRun& run, QWidget* window, const Target& target, const QString& name,
                                     const std::function<QStringList(QWidget*, const QString&)>& sweep,
                                     QStringList* faults)
{
    if (!window || !target.widget || !target.widget->isVisible() || !target.widget->isEnabled())
        return true;
    QPointer<QWidget> held(window);
    const bool isPage = window == run.page();
    QString failure;
    m_caught.clear();
    m_catching = true;
    m_opener = name;
    m_innerSweep = sweep;
    Outcome again;
    const bool fired = fire(run, window, target, false, &again, &failure);
    m_catching = false;
    m_innerSweep = nullptr;
    *faults << m_innerFaults;
    m_innerFaults.clear();
    if (!fired) {
        if (held || isPage)
            *faults << name + QStringLiteral(": ") + failure;
        return false;
    }
    closeOpened(run, held, again);
    return true;
}

QStringList TestSweepClicks::doubleClickAll(PageRun& run, QWidget* window, const QString& prefix, bool deeper)
{
    QStringList faults;
    QString failure;
    // A check or a settle may free the window: it is read only through its guard.
    QPointer<QWidget> held(window);
    const bool isPage = window == run.page();
    checkFirstRows(held);
    if (!held)
        return faults;
    if (!run.settle(&failure))
        return {prefix + failure};
    if (!held)
        return faults;
    const QVector<Target> targets = targetsOf(held);
    for (const Target& target : targets) {
        if (!held)
            break;
        if (!target.widget || !target.widget->isVisible() || !target.widget->isEnabled())
            continue;
        const QString name = prefix + target.name;
        checkFirstRows(held);
        if (!run.settle(&failure)) {
            faults << name + QStringLiteral(": ") + failure;
            break;
        }
        Outcome outcome;
        const bool fired = fire(run, held, target, true, &outcome, &failure);
        if (!fired) {
            // A dialog's own close button may free it: its sweep ends there.
            if (held || isPage)
                faults << name + QStringLiteral(": ") + failure;
            break;
        }
        for (auto it = outcome.requests.cbegin(); it != outcome.requests.cend(); ++it)
            if (it.value() > 1 && !readOnlyActions().contains(it.key()))
                faults << name + QStringLiteral(": %1 sent %2 times").arg(it.key()).arg(it.value());
        for (auto it = outcome.seen.cbegin(); it != outcome.seen.cend(); ++it)
            if (it.value() > 1)
                faults << name + QStringLiteral(": %1 opened %2 times").arg(it.key()).arg(it.value());
        // A window the click opened beside the page is swept while it is open.
        if (deeper)
            for (const QPointer<QWidget>& opened : qAsConst(outcome.open))
                if (opened && opened->isVisible() && held && opened->window() != held->window())
                    faults << doubleClickAll(run, opened, target.name + QStringLiteral(" > "), false);
        if (held)
            closeOpened(run, held, outcome);
        // A dialog it ran modally is opened once more, by one click, and
        // swept inside its own loop.
        if (deeper && outcome.modalDialog
            && !sweepItsDialog(run, held, target, name,
                               [this, &run](QWidget* dialog, const QString& inner) {
                                   return doubleClickAll(run, dialog, inner, false);
                               },
                               &faults))
            break;
    }
    return faults;
}

// Each target that opens a window, opened and closed again and again: one
// of the window at most is left, and nothing of its own per round.
QStringList TestSweepClicks::windowsLeftBehind(PageRun& run, QWidget* window, const QString& prefix, bool deeper)
{
    QStringList faults;
    QString failure;
    // A check or a settle may free the window: it is read only through its guard.
    QPointer<QWidget> held(window);
    const bool isPage = window == run.page();
    checkFirstRows(held);
    if (!held)
        return faults;
    if (!run.settle(&failure))
        return {prefix + failure};
    if (!held)
        return faults;
    const QVector<Target> targets = targetsOf(held);
    for (const Target& target0 : targets) {
        Target target = target0;
        target.name = prefix + target0.name;
        if (!held)
            break;
        if (!target.widget || !target.widget->isVisible() || !target.widget->isEnabled())
            continue;
        checkFirstRows(held);
        if (!run.settle(&failure)) {
            faults << target.name + QStringLiteral(": ") + failure;
            break;
        }
        const QHash<QString, int> widgetsBefore = widgetsByClass();
        Outcome outcome;
        if (!fire(run, held, target, false, &outcome, &failure)) {
            if (held || isPage)
                faults << target.name + QStringLiteral(": ") + failure;
            break;
        }
        // The windows a window beside the page opens are tried too, while it is open.
        if (deeper)
            for (const QPointer<QWidget>& opened : qAsConst(outcome.open))
                if (opened && opened->isVisible() && held && opened->window() != held->window())
                    faults << windowsLeftBehind(run, opened, target.name + QStringLiteral(" > "), false);
        if (!held)
            break;
        closeOpened(run, held, outcome);
        if (outcome.windows.isEmpty())
            continue;
        const QHash<QString, int> widgetsFirst = widgetsByClass();
        const int managersFirst = networkManagers();
        for (int round = 1; round < kRounds && held; ++round) {
            Outcome again;
            if (!fire(run, held, target, false, &again, &failure)) {
                if (held || isPage)
                    faults << target.name + QStringLiteral(": ") + failure;
                break;
            }
            if (held)
                closeOpened(run, held, again);
        }
        const QHash<QString, int> widgetsLast = widgetsByClass();
        for (auto it = outcome.windows.cbegin(); it != outcome.windows.cend(); ++it) {
            const int left = widgetsLast.value(it.key()) - widgetsBefore.value(it.key());
            if (left > 1)
                faults << target.name + QStringLiteral(": %1 of %2 left after %3 rounds").arg(left).arg(it.key()).arg(kRounds);
        }
        QStringList grown;
        int grownWidgets = 0;
        for (auto it = widgetsLast.cbegin(); it != widgetsLast.cend(); ++it)
            if (it.value() > widgetsFirst.value(it.key())) {
                grown << QStringLiteral("%1 %2").arg(it.value() - widgetsFirst.value(it.key())).arg(it.key());
                grownWidgets += it.value() - widgetsFirst.value(it.key());
            }
        if (!grown.isEmpty()) {
            grown.sort();
            faults << target.name
                          + QStringLiteral(": %1 more widgets after %2 more rounds (%3)")
                                .arg(grownWidgets)
                                .arg(kRounds - 1)
                                .arg(grown.join(QStringLiteral(", ")));
        }
        const int managers = networkManagers();
        if (managers > managersFirst)
            faults << target.name
                          + QStringLiteral(": %1 more network managers after %2 more rounds")
                                .arg(managers - managersFirst)
                                .arg(kRounds - 1);
        // The windows a modal dialog of the program opens are tried inside its loop.
        if (deeper && outcome.modalDialog
            && !sweepItsDialog(run, held, target, target.name,
                               [this, &run](QWidget* dialog, const QString& inner) {
                                   return windowsLeftBehind(run, dialog, inner, false);
                               },
                               &faults))
            break;
    }
    return faults;
}

void TestSweepClicks::clicks()
{
    QFETCH(int, window);
    QFETCH(int, kind);
    const Swept& swept = sweptWindows().at(window);

    TestKit::FakeService service;
    TestKit::TestEnv env(service.baseUrl());
    TestKit::ModalAnswerer boxes;
    m_service = &service;
    m_boxes = &boxes;
    m_released = true;
    // A question is answered yes, so the road behind it is clicked too.
    boxes.answerBoxesWith({QStringLiteral("ZORVA::gui::CMessageBox"), QStringLiteral("QMessageBox")},
                          {QStringLiteral("确定"), QStringLiteral("是"), QStringLiteral("&Yes"), QStringLiteral("&OK"),
                           QStringLiteral("OK"), QStringLiteral("Yes")});
    for (const QString& action : sampleActions())
        service.setReply(action, ScriptedReply::json(sampleReply(action)).heldUntil([this] { return m_released; }));

    PageRun run(swept, &service, false);
    m_run = &run;
    QString failure;
    QVERIFY2(run.open(QString(), &failure), qPrintable(failure));
    // A dialog swept as a window of its own may be modal: it stays open for
    // its clicks, and only the windows it opens are answered.
    boxes.leaveOpen(run.page());
    if (!run.page()->isVisible()) {
        run.page()->show();
        QVERIFY2(run.settle(&failure), qPrintable(failure));
    }
    const QStringList faults = kind == DoubleClick ? doubleClickAll(run, run.page(), QString(), true)
                                                   : windowsLeftBehind(run, run.page(), QString(), true);
    m_service = nullptr;
    m_boxes = nullptr;
    m_run = nullptr;
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QStringLiteral("\n   "))));
}

QTEST_MAIN(TestSweepClicks)
#include "tst_sweepclicks.moc"
