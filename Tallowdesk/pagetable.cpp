#include "pagetable.h"

#include "HomePage/homepagenew.h"
#include "SMSManage/smssendingdetails.h"
#include "SMSManage/smssendingsetting.h"
#include "baseSet/MyExpress/myexpresstab.h"
#include "baseSet/companyinfo.h"
#include "baseSet/moneybalance.h"
#include "baseSet/qemploymanage.h"
#include "baseSet/rolemanget.h"
#include "baseSet/shopInfo_cbs.h"
#include "baseSet/withdrawal/withdrawal.h"
#include "commodity/babyset.h"
#include "commodity/packageset.h"
#include "packageManage/historytrade.h"
#include "packageManage/packagewarnrule.h"
#include "packageManage/packegettailgui.h"
#include "packageManage/tradequery.h"
#include "printerManage/printExp/printexpress_cbs.h"
#include "printerManage/PrintPa/printpack_cbs.h"
#include "printerManage/printExp/electempset_cbs.h"
#include "printerManage/printExp/printrecord.h"
#include "priceManage/pricemanage.h"
#include "sending/sendscan.h"
#include "sending/sendsync.h"

#include "trade/OnLinePaySelecExpress.h"
#include "trade/cashondeliveryselexp.h"
#include "trade/pendingTrade_cbs.h"
#include "trade/unpaidTrad.h"
#include "trade/virtualTrade.h"

#include <QDebug>

namespace ZORVA {
namespace gui {

const QVector<PageEntry>& pageTable()
{
    // A page built by its own work replaces nullptr with its factory.
    static const QVector<PageEntry> table{
        {0, nullptr, "首页", "ZORVA::HomePage::HomePageNew", &makePage<HomePage::HomePageNew>, ChangePage, false, 10},

        {1, "100", "待处理交易", "ZORVA::trade::PendingTrade_CBS", &makePage<trade::PendingTrade_CBS>, InitToSignal | RefreshToSignal, true, 15},
        {1, "107", "未付款交易", "ZORVA::trade::unpaidTrad", &makePage<trade::unpaidTrad>, NoWiring, false, 20},
        {1, "101", "虚拟交易", "ZORVA::trade::virtualTrade", &makePage<trade::virtualTrade>, NoWiring, false, 25},
        {1, "102", "选快递", "ZORVA::trade::OnLinePaySelecExpress", &makePage<trade::OnLinePaySelecExpress>, WeightChangePage, false, 0},
        {1, "103", "选快递", "ZORVA::trade::cashondeliveryselexp", &makePage<trade::cashondeliveryselexp>, NotifyChangePage, false, 0},

        {2, "200", "打印快递单", "ZORVA::Print::PrintExpress_CBS", &makePhonePage<Print::PrintExpress_CBS>,
         InitToSignal | RefreshToSignal | ExpressInfo, true, 35},
        {2, "201", "打印装箱单", "ZORVA::Print::PrintPack_CBS", &makePhonePage<Print::PrintPack_CBS>,
         InitToSlot | RefreshToSlot, false, 0},
        {2, "210", "电子面单设置", "ZORVA::Print::ElecTempSet_CBS", &makePage<Print::ElecTempSet_CBS>, NoWiring, false, 0},
        {2, "202", "打印记录", "ZORVA::Print::PrintRecord", &makePage<Print::PrintRecord>, NoWiring, false, 0},

        {3, "300", "扫描验货", "ZORVA::gui::SendScan", &makePage<SendScan>, NoWiring, false, 0},
        {3, "302", "发货同步", "ZORVA::gui::SendSync", &makePage<SendSync>, NoWiring, false, 0},
        // "304" is a right code without a page.

        {4, "407", "宝贝设置", "ZORVA::commodity::babySet", &makePage<commodity::babySet>, NoWiring, false, 0},
        {4, "406", "包材设置", "ZORVA::commodity::packageSet", &makePage<commodity::packageSet>, NoWiring, false, 0},

        {5, "800", "短信发送设置", "ZORVA::SMSManage::SMSSendingSetting", &makePage<SMSManage::SMSSendingSetting>,
         ChangePage, false, 0},
        {5, "801", "短信发送明细", "ZORVA::SMSManage::SMSSendingDetails", &makePage<SMSManage::SMSSendingDetails>,
         NoWiring, false, 0},

        {6, "600", "我的运价", "ZORVA::gui::PriceManage", &makePage<PriceManage>, InitToSlot | RefreshToSlot, false, 0},

        {7, "700", "在线支付包裹跟踪", "ZORVA::Package::PackegetTailGui",
         &makeKindPage<Package::PackegetTailGui, Package::PackegetTailGui::OnlinePayment>, NoWiring, false, 0},
        {7, "701", "货到付款包裹跟踪", "ZORVA::Package::PackegetTailGui",
         &makeKindPage<Package::PackegetTailGui, Package::PackegetTailGui::CashOnDelivery>, NoWiring, false, 0},
        {7, "702", "包裹预警规则", "ZORVA::Package::PackageWarnRule", &makePage<Package::PackageWarnRule>, NoWiring,
         false, 65},
        {7, "703", "交易查询", "ZORVA::packageManage::tradequery", &makePage<packageManage::tradequery>, NoWiring,
         false, 0},
        {7, "704", "历史交易", "ZORVA::packageManage::historytrade", &makePhonePage<packageManage::historytrade>,
         NoWiring, false, 0},

        {8, "912", "提现设置", "ZORVA::withdrawal_ui::withdrawal", &makePage<withdrawal_ui::withdrawal>, NoWiring, false, 0},
        {8, "913", "红包余额", "ZORVA::baseSet::moneybalance", &makePage<baseSet::moneybalance>, NoWiring, false, 0},

        {9, "900", "角色管理", "ZORVA::rolemanget_ui::rolemanget", &makePage<rolemanget_ui::rolemanget>, InitToSlot | RefreshToSlot, false, 0},
        {9, "901", "员工管理", "ZORVA::EmployManage_ui::QEmployManage",
         &makePage<EmployManage_ui::QEmployManage>, InitToSlot | RefreshToSlot, false, 75},
        {9, "902", "公司信息", "ZORVA::companyinfo_ui::companyinfo", &makePage<companyinfo_ui::companyinfo>,
         InitToSlot | RefreshToSlot, false, 0},
        {9, "903", "店铺信息", "ZORVA::gui::ShopInfo_CBS", &makePage<ShopInfo_CBS>,
         InitToSlot | RefreshToSlot | TradeInfoLoaded | ChangePage, false, 80},
        {9, "905", "常用快递", "ZORVA::baseSet::MyExpressTab", &makePage<baseSet::MyExpressTab>, NoWiring, true, 85},
    };
    return table;
}

int frameProgress(int top)
{
    static const int steps[10] = {0, 30, 40, 45, 50, 55, 60, 70, 0, 90};
    return top >= 0 && top < 10 ? steps[top] : 0;
}

namespace {
bool placeholdersOnly = false;
} // namespace

void setPlaceholderPagesForTesting(bool on)
{
    placeholdersOnly = on;
}

QWidget* createPage(const PageEntry& entry, const PageContext& context)
{
    if (entry.create && !placeholdersOnly)
        return entry.create(context);
    return new PlaceholderPage(QString::fromLatin1(entry.className), QString::fromUtf8(entry.caption), context.parent);
}

void wirePage(QObject* window, QObject* page, unsigned wiring)
{
    struct Link
    {
        unsigned flag;
        bool fromWindow;
        const char* signal;
        const char* member;
    };
    static const Link links[] = {
        {InitToSignal, true, SIGNAL(notifyInitPage()), SIGNAL(initializationPage())},
        {RefreshToSignal, true, SIGNAL(notifyRefreshPage()), SIGNAL(notifyRefreshPage())},
        {InitToSlot, true, SIGNAL(notifyInitPage()), SLOT(initializationPage())},
        {RefreshToSlot, true, SIGNAL(notifyRefreshPage()), SLOT(recvRefreshPage())},
        {ExpressInfo, true, SIGNAL(notifyUpdateExpressInfo(QJsonArray&)), SLOT(recvUpdateExpressInfo(QJsonArray&))},
        {ChangePage, false, SIGNAL(notifyChangePage(int)), SLOT(recvChangePage(int))},
        {WeightChangePage, false, SIGNAL(sigSetWightChangePage(int)), SLOT(recvChangePage(int))},
        {NotifyChangePage, false, SIGNAL(sigNotifyChangePage(int)), SLOT(recvChangePage(int))},
        {TradeInfoLoaded, false, SIGNAL(loadTradeInfoFinished()), SLOT(recvRefreshPage())},
    };
    for (const Link& link : links) {
        if (!(wiring & link.flag))
            continue;
        const bool connected = link.fromWindow ? bool(QObject::connect(window, link.signal, page, link.member))
                                               : bool(QObject::connect(page, link.signal, window, link.member));
        if (!connected)
            qWarning() << "wirePage: not connected" << page->metaObject()->className() << link.signal << link.member;
    }
}

void wireEntryPage(QObject* window, QWidget* page, const PageEntry& entry)
{
    const bool placeholder = qobject_cast<PlaceholderPage*>(page) != nullptr;
    wirePage(window, page, placeholder ? entry.wiring & PlaceholderPage::kWiring : entry.wiring);
}

PlaceholderPage::PlaceholderPage(const QString& className, const QString& caption, QWidget* parent)
    : CaptionPage(caption, parent)
{
    setObjectName(className);
}

void PlaceholderPage::recvChangeTabIndex(int index)
{
    m_tabs << index;
}

void PlaceholderPage::recvUpdateExpressInfo(QJsonArray& jaExpressList)
{
    m_lists << jaExpressList;
}

} // namespace gui
} // namespace ZORVA
