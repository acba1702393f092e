#include "sweepkit.h"

#include "HomePage/chomepage.h"
#include "configexpresslist.h"
#include "configpackinglist.h"
#include "baseSet/MyExpress/addreceiverdialog.h"
#include "baseSet/MyExpress/batchareasetexpdlg.h"
#include "baseSet/MyExpress/setexpressarea.h"
#include "baseSet/MyExpress/singleareasetexpdlg.h"
#include "baseSet/checkout.h"
#include "control_base/servtypedialog.h"
#include "control_base/synctrade.h"
#include "createexpresslist.h"
#include "SMSManage/SMSSendingSetting_POP_Set.h"
#include "priceManage/setprice_cbs.h"
#include "commodity/addMaterial_cbs.h"
#include "commodity/modifybabyinfo.h"
#include "trade/assignexpress.h"
#include "public/DB/sqloperation.h"
#include "quirefold.h"

#include "finders.h"
#include "testenv.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolTip>

using ZORVA::gui::PageEntry;

namespace Sweep {

SweepPart sweepPart()
{
    SweepPart part;
    const QString text = qEnvironmentVariable("TALLOWDESK_SWEEP_PART");
    if (text.isEmpty())
        return part;
    const QStringList numbers = text.split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    const int index = numbers.value(0).toInt(&indexOk) - 1;
    const int count = numbers.value(1).toInt(&countOk);
    if (numbers.size() == 2 && indexOk && countOk && count > 0 && index >= 0 && index < count) {
        part.index = index;
        part.count = count;
    } else {
        part.valid = false;
    }
    return part;
}


// ---- the sample replies and what is made of them

QByteArray sampleReply(const QString& action)
{
    QFile file(QStringLiteral(STANDIN_REPLIES_DIR "/") + action + QStringLiteral(".json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList sampleActions()
{
    QStringList actions;
    const QStringList files = QDir(QStringLiteral(STANDIN_REPLIES_DIR)).entryList({QStringLiteral("*.json")}, QDir::Files);
    for (const QString& file : files)
        if (!file.startsWith(QLatin1Char('_')))
            actions << file.chopped(5);
    return actions;
}

void answerWithSamples(TestKit::FakeService* service)
{
    for (const QString& action : sampleActions())
        service->setReply(action, TestKit::ScriptedReply::json(sampleReply(action)));
}


// ---- texts stored from replies

namespace {

const char kSampleCourier[] = "中通快递";

QJsonValue distJson(const char* file)
{
    QFile in(TestKit::TestEnv::distDir() + QLatin1Char('/') + QLatin1String(file));
    if (!in.open(QIODevice::ReadOnly))
        return QJsonValue();
    const QJsonDocument document = QJsonDocument::fromJson(in.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A template as the tables keep it: its JSON, compact, in base 64.
QString storedTemplate(const QString& name, const char* sample)
{
    QJsonObject object = distJson(sample).toObject();
    object.insert(QStringLiteral("TEMPLATENAME"), name);
    return QString::fromLatin1(QJsonDocument(object).toJson(QJsonDocument::Compact).toBase64());
}

void storeWaybillTemplate(const QString& name, bool isDefault)
{
    ZORVA::sql::sqlOperation::GetInstance()->insert(
        QStringLiteral("t_express_template"),
        QStringList{"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"},
        QVariantList{name, QString::fromUtf8(kSampleCourier), QStringLiteral("在线支付"),
                     isDefault ? QStringLiteral("1") : QStringLiteral("0"), storedTemplate(name, "print_express.json"),
                     QStringLiteral("0")});
}

} // namespace

void storeTemplatesNamed(const QString& name)
{
    ZORVA::sql::sqlOperation* database = ZORVA::sql::sqlOperation::GetInstance();
    database->insert(QStringLiteral("t_template"),
                     QStringList{"template_name", "template_id", "template_info", "url_path", "netid", "netname",
                                 "modified_time", "codmark", "template_type"},
                     QVariantList{name, QStringLiteral("9901"), storedTemplate(name, "print_express.json"), QString(),
                                  QStringLiteral("1502"), name, QStringLiteral("2024-05-20 10:00:00"),
                                  QStringLiteral("0"), QStringLiteral("0")});
    storeWaybillTemplate(name, true);
    database->insert(QStringLiteral("t_pack_template"),
                     QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
                     QVariantList{name, QStringLiteral("0"), QStringLiteral("1"),
                                  storedTemplate(name, "print_packing.json")});
}

QVector<QPair<QString, QString>> tipsOfChoices(QWidget* window)
{
    QVector<QPair<QString, QString>> tips;
    int budget = 500;
    QList<QPointer<QComboBox>> boxes;
    for (QComboBox* box : window->findChildren<QComboBox*>())
        if (box->isVisible() && box->isEnabled())
            boxes << box;
    // A handler may refill the window: each box is looked up again.
    for (const QPointer<QComboBox>& box : qAsConst(boxes)) {
        for (int row = 0; box && row < box->count() && budget > 0; ++row, --budget) {
            const QString before = QToolTip::isVisible() ? QToolTip::text() : QString();
            // The entry under the pointer in the box's open list.
            box->view()->setCurrentIndex(box->model()->index(row, box->modelColumn(), box->rootModelIndex()));
            if (box && QToolTip::isVisible() && QToolTip::text() != before)
                tips.append({describe(box) + QStringLiteral(" tip"), testkit::autoTextOf(QToolTip::text())});
        }
    }
    QToolTip::hideText();
    return tips;
}

const QVector<Swept>& sweptWindows()
{
    static const QVector<Swept> windows = [] {
        QVector<Swept> out;
        const QVector<PageEntry>& table = ZORVA::gui::pageTable();
        for (const PageEntry& entry : table) {
            if (!entry.create)
                continue;
            const QString className = QString::fromLatin1(entry.className);
            QString name = className.mid(className.lastIndexOf(QLatin1Char(':')) + 1);
            // A class behind two rows (one per kind) is told apart by its code.
            const auto sameClass = [&entry](const PageEntry& other) { return qstrcmp(other.className, entry.className) == 0; };
            if (std::count_if(table.begin(), table.end(), sameClass) > 1)
                name += QLatin1Char(' ') + QString::fromLatin1(entry.code);
            out.append({name,
                        [&entry] {
                            return ZORVA::gui::createPage(entry, ZORVA::gui::PageContext{QStringLiteral("13800000000")});
                        },
                        entry.wiring});
        }
        // The title bar's dialog, which asks for the shop list as it opens.
        out.append({QStringLiteral("SyncTrade"), [] { return new SyncTrade(nullptr); }, ZORVA::gui::NoWiring});
        // The print library's windows show the templates stored from replies.
        out.append({QStringLiteral("CreateExpressList"), [] { return new ZORVA::Print::CreateExpressList; },
                    ZORVA::gui::NoWiring, true});
        out.append({QStringLiteral("ConfigExpressList"),
                    [] {
                        QJsonArray couriers;
                        return new ZORVA::Print::ConfigExpressList(couriers);
                    },
                    ZORVA::gui::NoWiring, true});
        out.append({QStringLiteral("ConfigPackingList"), [] { return new ZORVA::Print::ConfigPackingList; },
                    ZORVA::gui::NoWiring, true});
        // The print-run window on a sample trade of the courier's, as a
        // printing page opens it: its creator answers the printer question
        // with yes, and the run starts once the batch is rendered. The ticks
        // that print are far off, so nothing goes to a printer.
        out.append({QStringLiteral("QuireFold"),
                    [] {
                        storeWaybillTemplate(QStringLiteral("样例模板"), false);
                        QString courier = QString::fromUtf8(kSampleCourier);
                        QString pay = QStringLiteral("在线支付");
                        QJsonArray trades{distJson("tradelist.config").toArray().first()};
                        using ZORVA::Print::QuireFold;
                        auto* window = new QuireFold(courier, pay, trades, ZORVA::Print::TitleView::PaperWaybill);
                        window->setTickInterval(24 * 3600 * 1000);
                        QObject::connect(window, &QuireFold::checkPrinterState, window, [](QWidget* run, QString) {
                            static_cast<QuireFold*>(run)->startPrint(true);
                        });
                        return window;
                    },
                    ZORVA::gui::NoWiring, true,
                    [](QWidget* window) {
                        auto* start = window->findChild<QPushButton*>(QStringLiteral("m_startButton"));
                        if (!TestKit::waitFor([start] { return start->isEnabled(); }, TestKit::kWorkWaitMs))
                            return;
                        // Without a print queue on the machine, one the spooler could name.
                        auto* printers = window->findChild<QComboBox*>(QStringLiteral("m_printerCombo"));
                        if (printers->currentText().isEmpty())
                            printers->addItem(QStringLiteral("sweep"));
                        start->click();
                    }});
        // The courier settings page's second tab and its dialogs, each as
        // the page opens it: not modal here, so the answerer leaves it be.
        out.append({QStringLiteral("SetExpressArea"), [] { return new ZORVA::baseSet::SetExpressArea(nullptr); },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("servtypedialog"),
                    [] {
                        auto* dialog = new ZORVA::control_base::servtypedialog(nullptr);
                        dialog->setServiceInfo(QStringLiteral("8101"), QStringLiteral("在线支付"), 0);
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("addreceiverdialog"),
                    [] {
                        auto* dialog = new ZORVA::MyExpress::addreceiverdialog(nullptr);
                        dialog->setModal(false);
                        dialog->PrepareAdd();
                        const char* const fields[][2] = {{"ExplineEdt", "圆通速递"},
                                                         {"PhonelineEdt", "13912345678"},
                                                         {"ReceiverlineEdt", "李师傅"},
                                                         {"SiteNamelineEdt", "西湖网点"}};
                        for (const auto& field : fields)
                            dialog->findChild<QLineEdit*>(QLatin1String(field[0]))->setText(QString::fromUtf8(field[1]));
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("SingleAreaSetExpDlg"),
                    [] {
                        auto* dialog = new ZORVA::baseSet::SingleAreaSetExpDlg(nullptr, QStringLiteral("默认快递(西湖区)"));
                        dialog->setModal(false);
                        dialog->setAddressIds(QStringLiteral("330106,4"));
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("BatchAreaSetExpDlg"),
                    [] {
                        auto* dialog = new ZORVA::baseSet::BatchAreaSetExpDlg(nullptr, QStringLiteral("330106,4;330102,4"));
                        dialog->setModal(false);
                        return dialog;
                    },
                    ZORVA::gui::NoWiring});
        // The pages' dialogs that ask the service, kept when closed so that
        // every button is tried, and without modality so that only their
        // boxes are answered.
        const auto keptOpen = [](QDialog* dialog) {
            dialog->setAttribute(Qt::WA_DeleteOnClose, false);
            dialog->setWindowModality(Qt::NonModal);
            return dialog;
        };
        out.append({QStringLiteral("ModifyBabyInfo"),
                    [keptOpen] {
                        auto* dialog = new ZORVA::commodity::ModifyBabyInfo(nullptr, QStringLiteral("88001,88002"), 1);
                        dialog->findChild<QLineEdit*>(QStringLiteral("m_valueEdit"))->setText(QStringLiteral("1.25"));
                        return keptOpen(dialog);
                    },
                    ZORVA::gui::NoWiring});
        // The balance page's withdrawal dialog, filled in so that "提交" sends.
        out.append({QStringLiteral("checkout"),
                    [keptOpen] {
                        auto* dialog = new ZORVA::baseSet::checkout(nullptr);
                        const char* const fields[][2] = {{"moneyedt", "200"}, {"passwordedt", "pw&1"}, {"checkedt", "123456"}};
                        for (const auto& field : fields)
                            dialog->findChild<QLineEdit*>(QLatin1String(field[0]))->setText(QString::fromUtf8(field[1]));
                        return keptOpen(dialog);
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("AddMaterial_CBS"),
                    [keptOpen] { return keptOpen(new ZORVA::commodity::AddMaterial_CBS(nullptr)); },
                    ZORVA::gui::NoWiring});
        // The first courier choice, which asks for its list as it opens.
        out.append({QStringLiteral("SpecifyExpress"),
                    [] { return new ZORVA::SpecifyExpress({QStringLiteral("1501230000001001")}, nullptr); },
                    ZORVA::gui::NoWiring});
        // The rate editor of page "600", opened on a district's rate that
        // passes its checks, so "保存" saves and reads back.
        out.append({QStringLiteral("SetPrice_CBS"),
                    [keptOpen] {
                        return keptOpen(new ZORVA::gui::SetPrice_CBS(
                            QStringLiteral("7"), QStringLiteral("1001"),
                            QStringLiteral("1,330106+4003+1.00+5.00+1.00公斤-3.00公斤,2.00元/1.00公斤;3.00公斤以上,1.50元/1.00公斤"),
                            nullptr));
                    },
                    ZORVA::gui::NoWiring});
        out.append({QStringLiteral("SMSSendingSetting_POP_Set"),
                    [keptOpen] {
                        auto* dialog = new SMSSendingSetting_POP_Set(QStringLiteral("1"), QStringLiteral("62"),
                                                                     QStringLiteral("2104"), QString(), nullptr);
                        dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_phoneNum"))
                            ->setText(QStringLiteral("13800138000"));
                        return keptOpen(dialog);
                    },
                    ZORVA::gui::NoWiring});
        // The first home page, which asks for its counts as it is made and shown.
        out.append({QStringLiteral("CHomePage"), [] { return new ZORVA::HomePage::CHomePage(nullptr); },
                    ZORVA::gui::NoWiring});
        return out;
    }();
    return windows;
}

QByteArray databaseDigest(const QString& dir)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // The write-ahead logs hold the commits not yet copied into the files.
    for (const char* name : {"user.data", "user.data-wal", "brova.db", "brova.db-wal"}) {
        QFile file(dir + QStringLiteral("/DB/") + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

QString describe(QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// One page driven once: built, shown, its first show and refresh sent, then
// each of its visible buttons clicked once. Requests are recorded by the
// service; what the checks need is gathered on the way.
} // namespace Sweep
