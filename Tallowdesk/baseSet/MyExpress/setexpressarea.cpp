#include "setexpressarea.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/batchareasetexpdlg.h"
#include "baseSet/MyExpress/expareatree.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "baseSet/MyExpress/singleareasetexpdlg.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "public/config/creadconfig.h"

#include <QShowEvent>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace ZORVA {
namespace baseSet {

namespace {
const char kRulesMark[] = "getExpAreaRulesSetExpress.aspx";
}

SetExpressArea::SetExpressArea(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);

    m_lineLabel = new QLabel(this);
    m_lineLabel->setObjectName(QStringLiteral("m_lineLabel"));
    m_lineLabel->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #dedede;color:#4a91d9;"));
    m_lineLabel->setFixedSize(qMax(0, width() - 20), 1);

    m_batchButton = new QPushButton(QStringLiteral("设置快递"), this);
    m_batchButton->setObjectName(QStringLiteral("setBachExpBtn"));
    m_batchButton->setFixedSize(93, 27);
    m_batchButton->setCursor(Qt::PointingHandCursor);
    connect(m_batchButton, &QPushButton::clicked, this, &SetExpressArea::setBachExpBtn_clicked);

    m_searchEdit = new QLineEdit(this);
    m_searchEdit->setObjectName(QStringLiteral("m_searchEdit"));
    m_searchEdit->setFixedWidth(200);

    m_searchButton = new QPushButton(QStringLiteral("搜索"), this);
    m_searchButton->setObjectName(QStringLiteral("searchBtn"));
    m_searchButton->setFixedSize(55, 25);
    m_searchButton->setCursor(Qt::PointingHandCursor);

    m_treeWidget = new QTreeWidget(this);
    m_treeWidget->setObjectName(QStringLiteral("m_treeWidget"));
    m_treeWidget->setStyleSheet(QLatin1String(gui::kRegionTreeStyle));
    m_treeWidget->setColumnCount(3);
    m_treeWidget->setHeaderLabels({QStringLiteral("目的地"), QStringLiteral("默认快递"), QStringLiteral("备选快递")});
    m_treeWidget->setSortingEnabled(false);

    // Floats over the tree under the search edit; resizeEvent places it.
    m_searchList = new QListWidget(this);
    m_searchList->setObjectName(QStringLiteral("m_searchList"));
    m_searchList->hide();

    m_areaTree = new ExpAreaTree(m_treeWidget, this);
    m_areaTree->setSearchWidgets(m_searchEdit, m_searchList, m_searchButton);
    connect(m_areaTree, &gui::RegionTree::linkActivated, this, &SetExpressArea::openTreeWidgetLink);

    m_toolRow = new QHBoxLayout;
    m_toolRow->addWidget(m_batchButton);
    m_toolRow->addStretch();
    m_toolRow->addWidget(m_searchEdit);
    m_toolRow->addWidget(m_searchButton);
    m_toolRow->addSpacing(10);
    // The separator and the tree are sized at each resize: neither the
    // layout nor the page's minimum size hint takes a minimum from them, or
    // the page, and the tab around it, could never be made smaller.
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(m_toolRow);
    layout->addWidget(m_lineLabel);
    layout->addWidget(m_treeWidget);
    layout->setContentsMargins(0, 0, 0, 0);

    m_baseUrl = config::readConfig::GetInstance()->readConfigWebUrl();
    m_http = new Client::CHttpBase(this);
    connect(m_http, &Client::CHttpBase::signReadDatas, this, &SetExpressArea::recvSignReadDatas);
}

QSize SetExpressArea::minimumSizeHint() const
{
    // The tree starts 90 pixels down the page.
    return QSize(m_toolRow->minimumSize().width(), 90);
}

void SetExpressArea::resizeEvent(QResizeEvent*)
{
    m_areaTree->fitToPage(this, m_lineLabel);
}

void SetExpressArea::showEvent(QShowEvent* event)
{
    // Built at the first show only (or until its regions are read): a later
    // showing keeps the checks and the expansion and asks for the rules again.
    m_areaTree->beginAction();
    if (!m_treeBuilt)
        m_treeBuilt = m_areaTree->initTree();
    // A show from the window system (the window restored) is no choosing of the page.
    if (!event->spontaneous())
        getExpAreaRules();
    QWidget::showEvent(event);
}

void SetExpressArea::getExpAreaRules()
{
    m_http->startRequest(QUrl(m_baseUrl + QStringLiteral("/getExpAreaRulesSetExpress.aspx")), QString(),
                         QLatin1String(kRulesMark));
}

void SetExpressArea::recvSignReadDatas(const QByteArray& data, const QString& strMark)
{
    qDebug() << strMark << data;
    const QJsonObject reply = gui::replyObject(data);
    const QString result = gui::textOf(reply, "RESULT");
    qDebug() << result;
    if (result != QLatin1String("success")) {
        gui::showInformation(QStringLiteral("连接失败:%1").arg(gui::textOf(gui::replyData(reply), "MSG")), this);
        return;
    }
    if (strMark == QLatin1String(kRulesMark))
        parseExpAreaRules(gui::replyData(reply));
}

void SetExpressArea::parseExpAreaRules(const QJsonObject& data)
{
    QMap<QString, zorva_exparea_t> rules;
    const QJsonArray list = data.value(QStringLiteral("LIST")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject entry = value.toObject();
        zorva_exparea_t rule;
        rule.addressId = gui::textOf(entry, "ADDRESS_ID");
        rule.firstExpId = gui::textOf(entry, "FIRST_EXP_ID");
        rule.firstExpName = gui::textOf(entry, "FIRST_EXP_NAME");
        rule.secondExpId = gui::textOf(entry, "SECOND_EXP_ID");
        rule.secondExpName = gui::textOf(entry, "SECOND_EXP_NAME");
        rules.insert(rule.addressId, rule);
    }
    m_areaTree->setRules(rules);
    m_areaTree->updateTreeExp();
}

void SetExpressArea::openTreeWidgetLink(const QString& link)
{
    qDebug() << "SetExpressArea::openTreeWidgetLink" << link;
    // Column digit, area name, area id: ids hold no "+", names may.
    const QString column = link.section(QLatin1Char('+'), 0, 0);
    const int nameStart = link.indexOf(QLatin1Char('+')) + 1;
    const int idStart = link.lastIndexOf(QLatin1Char('+')) + 1;
    const QString name = nameStart > 0 && idStart > nameStart ? link.mid(nameStart, idStart - 1 - nameStart) : QString();
    const QString id = idStart > nameStart ? link.mid(idStart) : QString();
    const QString caption = column == QLatin1String("1") ? QStringLiteral("默认快递(%1)").arg(name)
                                                         : QStringLiteral("备选快递(%1)").arg(name);

    QPointer<SingleAreaSetExpDlg> dialog = new SingleAreaSetExpDlg(this, caption);
    dialog->setAddressIds(id + QLatin1Char(',') + ExpAreaTree::getAreaLevel(id));
    const int result = dialog->exec();
    // The page, and the dialog with it, may have gone meanwhile.
    if (!dialog)
        return;
    delete dialog.data();
    if (result == QDialog::Accepted)
        getExpAreaRules();
}

void SetExpressArea::setBachExpBtn_clicked()
{
    if (!m_areaTree->root())
        return;
    const QStringList ids = m_areaTree->tickedRegions();
    if (ids.isEmpty()) {
        gui::showInformation(QStringLiteral("请选择设置快递分区的城市！"), nullptr);
        return;
    }
    QStringList areas;
    for (const QString& id : qAsConst(ids))
        areas << id + QLatin1Char(',') + ExpAreaTree::getAreaLevel(id);

    QPointer<BatchAreaSetExpDlg> dialog = new BatchAreaSetExpDlg(this, areas.join(QLatin1Char(';')));
    const int result = dialog->exec();
    if (!dialog)
        return;
    delete dialog.data();
    if (result == QDialog::Accepted)
        getExpAreaRules();
}

} // namespace baseSet
} // namespace ZORVA
