#include "pricemanage.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "priceManage/pricetree.h"
#include "priceManage/setprice_cbs.h"

#include <QShowEvent>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {

const char kNetSiteAction[] = "queryNetSiteErpFreightrateAction";
const char kPriceAction[] = "queryErpFreightrateAction";
const char kProduceId[] = "1001";
const char kOpenRange[] = "99999.00";

// A saved rate's ranges as the tree shows them.
QString continueOfSaved(const QJsonObject& rate)
{
    QStringList entries;
    const QJsonArray ranges = rate.value(QStringLiteral("CONTINUEINTO")).toArray();
    for (const QJsonValue& value : ranges) {
        const QJsonObject range = value.toObject();
        const QString min = textOf(range, "WEIGHTMIN");
        const QString max = textOf(range, "WEIGHTMAX");
        const QString freight = textOf(range, "CONTINUEFREIGHT");
        const QString weight = textOf(range, "CONTINUEWEIGHT");
        entries << (max == QLatin1String(kOpenRange)
                        ? QStringLiteral("%1公斤以上,%2元/%3公斤").arg(min, freight, weight)
                        : QStringLiteral("%1公斤-%2公斤,%3元/%4公斤").arg(min, max, freight, weight));
    }
    return entries.join(QLatin1Char(';'));
}

QPushButton* toolButton(const QString& text, const char* name, int width, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 27);
    button->setAutoFillBackground(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

PriceManage::PriceManage(QWidget* parent)
    : QWidget(parent)
{
    applySharedStyleSheet(this);

    auto* netLabel = new QLabel(QStringLiteral("选择网络与站点"), this);
    m_netCombo = new QComboBox(this);
    m_netCombo->setObjectName(QStringLiteral("m_netCombo"));
    m_netCombo->setFixedWidth(200);
    connect(m_netCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &PriceManage::netSelectChanged);
    // A network the user chooses is an action of its own; one the list sets is
    // part of the action that asked for the list.
    connect(m_netCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { m_priceTree->beginAction(); });

    m_lineLabel = new QLabel(this);
    m_lineLabel->setObjectName(QStringLiteral("m_lineLabel"));
    m_lineLabel->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #dedede;color:#4a91d9;"));
    m_lineLabel->setFixedSize(qMax(0, width() - 20), 1);

    m_setPriceButton = toolButton(QStringLiteral("设置运价"), "setPriceBtn", 93, this);
    connect(m_setPriceButton, &QPushButton::clicked, this, &PriceManage::setPriceBtn_clicked);
    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("m_searchEdit"));
    m_searchEdit->setFixedWidth(200);
    m_searchButton = toolButton(QStringLiteral("搜索"), "searchBtn", 53, this);

    m_treeWidget = new QTreeWidget(this);
    m_treeWidget->setObjectName(QStringLiteral("m_treeWidget"));
    m_treeWidget->setStyleSheet(QLatin1String(gui::kRegionTreeStyle));
    m_treeWidget->setColumnCount(4);
    m_treeWidget->setHeaderLabels({QStringLiteral("目的地"), QStringLiteral("首重"), QStringLiteral("首重价格"),
                                   QStringLiteral("续重价格")});
    // Four equal columns, set at each resize.
    m_treeWidget->header()->setStretchLastSection(false);

    // Floats over the tree under the search edit; resizeEvent places it.
    m_searchList = new QListWidget(this);
    m_searchList->setObjectName(QStringLiteral("m_searchList"));
    m_searchList->hide();

    m_priceTree = new PriceTree(m_treeWidget, this);
    m_priceTree->setSearchWidgets(m_searchEdit, m_searchList, m_searchButton);
    connect(m_priceTree, &RegionTree::linkActivated, this, &PriceManage::openTreeWidgetLink);

    auto* netRow = new QHBoxLayout;
    netRow->addWidget(netLabel);
    netRow->addWidget(m_netCombo);
    netRow->addStretch();
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(m_setPriceButton);
    toolRow->addStretch();
    toolRow->addWidget(m_searchEdit);
    toolRow->addWidget(m_searchButton);
    toolRow->addSpacing(10);
    // The separator takes the width but 20 pixels and the tree the height
    // but 90, set at each resize: the layout sets no minimum size from them,
    // or the page could never be made smaller again.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addLayout(netRow);
    layout->addWidget(m_lineLabel);
    layout->addLayout(toolRow);
    layout->addWidget(m_treeWidget);
    layout->addStretch();

    m_webClient = new Client::CHttpBase(this);
    m_netGate = new RequestGate(m_webClient, QLatin1String(kNetSiteAction), RequestGate::LatestOnly, this);
    m_rateGate = new RequestGate(m_webClient, QLatin1String(kPriceAction), RequestGate::LatestOnly, this);
    connect(m_netGate, &RequestGate::replied, this, &PriceManage::recvNetSiteList);
    connect(m_rateGate, &RequestGate::replied, this, &PriceManage::recvPriceList);
    connect(m_rateGate, &RequestGate::failed, this, &PriceManage::recvPriceListFailed);
}

PriceManage::~PriceManage()
{
    qDebug() << "PriceManage::~PriceManage";
}

void PriceManage::resizeEvent(QResizeEvent*)
{
    m_priceTree->fitToPage(this, m_lineLabel);
}

void PriceManage::showEvent(QShowEvent* event)
{
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous()) {
        // The tree built now and again when the rates come: one action.
        m_priceTree->beginAction();
        m_searchEdit->clear();
        m_priceTree->initTree();
        requestNetSiteList();
    }
    QWidget::showEvent(event);
}

void PriceManage::initializationPage()
{
    m_priceTree->beginAction();
    m_searchEdit->clear();
    requestNetSiteList();
}

void PriceManage::recvRefreshPage()
{
    m_priceTree->beginAction();
    requestNetSiteList();
}

void PriceManage::requestNetSiteList()
{
    m_netGate->post(QString());
}

void PriceManage::requestPriceList()
{
    m_listExpCoId = m_expCoId;
    m_rateGate->post(Client::formBody({{QStringLiteral("expCoId"), m_expCoId},
                                       {QStringLiteral("produceId"), QLatin1String(kProduceId)}}));
}

void PriceManage::recvNetSiteList(const QByteArray& data, int)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success"))
        parseNetSiteList(replyData(reply));
    else if (result == QLatin1String("error"))
        gui::showInformation(replyMessage(reply), this);
    else
        gui::showInformation(QStringLiteral("获取快递网络与站点失败，请稍后重试！"), this);
}

// Filling the emptied combo makes its first entry current, which asks for
// that entry's rates once.
void PriceManage::parseNetSiteList(const QJsonObject& data)
{
    m_netCombo->clear();
    const QJsonArray list = data.value(QStringLiteral("EXPNETLIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject record = value.toObject();
        m_netCombo->addItem(textOf(record, "EXP_NET_NAME") + QStringLiteral("-%1").arg(textOf(record, "SITEDESC")),
                            textOf(record, "EXPCOID") + QStringLiteral("+%1").arg(textOf(record, "EXP_NET_ID")));
    }
    if (m_netCombo->count() > 0)
        m_netCombo->setCurrentIndex(0);
}

void PriceManage::netSelectChanged(int)
{
    const QString entry = m_netCombo->currentData().toString();
    if (entry.isEmpty())
        return;
    m_expCoId = entry.section(QLatin1Char('+'), 0, 0);
    requestPriceList();
}

void PriceManage::recvPriceList(const QByteArray& data, int)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        m_priceTree->setPriceList(replyData(reply).value(QStringLiteral("FREIGHTRATELIST")).toArray(), m_listExpCoId);
        return;
    }
    // A saved rate waits for no list that did not come.
    m_priceTree->dropSavedPrice();
    if (result == QLatin1String("error"))
        gui::showInformation(replyMessage(reply), this);
}

void PriceManage::recvPriceListFailed(int)
{
    m_priceTree->dropSavedPrice();
}

bool PriceManage::refuseWithoutNetwork()
{
    if (m_netCombo->count() > 0)
        return false;
    gui::showInformationMarkup(QStringLiteral("没有设置快递网络，请先去基础设置->常用快递，<br>添加快递网络与站点！"), this);
    return true;
}

void PriceManage::setPriceBtn_clicked()
{
    if (refuseWithoutNetwork())
        return;
    if (!m_priceTree->root())
        return;
    m_checkedCityIds = m_priceTree->tickedRegions();
    if (m_checkedCityIds.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择添加运价的城市！"), this);
        return;
    }
    openEditor(new SetPrice_CBS(m_expCoId, QLatin1String(kProduceId), m_checkedCityIds, this));
}

void PriceManage::openTreeWidgetLink(const QString& link)
{
    qDebug() << "PriceManage::openTreeWidgetLink" << link;
    if (refuseWithoutNetwork())
        return;
    openEditor(new SetPrice_CBS(m_expCoId, QLatin1String(kProduceId), link, this));
}

void PriceManage::openEditor(SetPrice_CBS* editor)
{
    connect(editor, &SetPrice_CBS::notifyUpdatePriceInfo, this, &PriceManage::recvUpdatePriceInfo);
    connect(editor, &SetPrice_CBS::notifyPriceSavedUnread, this, &PriceManage::recvPriceSavedUnread);
    editor->show();
    editor->raise();
}

void PriceManage::recvUpdatePriceInfo(long rowId, QStringList cityIdList, QJsonObject priceInfo)
{
    if (priceInfo.isEmpty())
        return;
    // The network the editor saved for, which a refilled combo may no
    // longer show.
    auto* editor = qobject_cast<SetPrice_CBS*>(sender());
    const zorva_rate_t rate{QString(), textOf(priceInfo, "FIRSTWEIGHT"), textOf(priceInfo, "FIRSTFREIGHT"),
                            continueOfSaved(priceInfo)};
    m_priceTree->setSavedPrice(rowId, cityIdList, rate, editor ? editor->expCoId() : m_expCoId);
    m_priceTree->beginAction();
    requestPriceList();
}

// Saved, but what was stored is not known: the tree is built again from the
// list that holds it.
void PriceManage::recvPriceSavedUnread()
{
    m_priceTree->dropSavedPrice();
    m_priceTree->beginAction();
    requestPriceList();
}

} // namespace gui
} // namespace ZORVA
