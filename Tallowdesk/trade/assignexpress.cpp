#include "assignexpress.h"

#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "control_base/sharedstyle.h"
#include "public/config/creadconfig.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ZORVA {

SpecifyExpress::SpecifyExpress(const QStringList& tids, QWidget* parent)
    : QWidget(parent)
    , m_searchEdit(new QLineEdit(this))
    , m_expressTable(new QTableWidget(this))
    , m_tids(tids)
{
    gui::applySharedStyleSheet(this);
    setFixedSize(371, 518);
    setWindowTitle(QStringLiteral("指定快递"));

    // The list lives on the maker's cloud host, not below the configured
    // web-service address.
    m_gate = new gui::RequestGate(new Client::CHttpBase(this), QStringLiteral("getNetInfoAllSetExpress"),
                                  gui::RequestGate::LatestOnly, this);
    m_gate->setBase(config::readConfig::GetInstance()->readNetInfoUrl());
    connect(m_gate, &gui::RequestGate::replied, this, [this](const QByteArray& data) { getExpressList(data); });
    m_gate->post(QString());

    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    auto* search = new QPushButton(tr("搜索"), this);
    search->setObjectName(QStringLiteral("searchBtn"));
    search->setFixedSize(95, 25);
    search->setAutoFillBackground(true);
    search->setCursor(Qt::PointingHandCursor);
    connect(search, &QPushButton::clicked, this, &SpecifyExpress::searchBtn_clicked);

    m_expressTable->setObjectName(QStringLiteral("expressTable"));
    m_expressTable->verticalHeader()->setVisible(false);
    m_expressTable->horizontalHeader()->setStretchLastSection(true);
    m_expressTable->setShowGrid(true);
    m_expressTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_expressTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_expressTable->setFocusPolicy(Qt::NoFocus);
    m_expressTable->setMouseTracking(true);
    m_expressTable->setColumnCount(2);
    m_expressTable->setHorizontalHeaderLabels({tr("选择"), tr("快递公司")});
    m_expressTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_expressTable->horizontalHeader()->setStretchLastSection(true);
    m_expressTable->verticalHeader()->setDefaultSectionSize(20);
    m_expressTable->setColumnWidth(0, 40);

    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(QStringLiteral("okBtn"));
    ok->setFixedSize(93, 27);
    connect(ok, &QPushButton::clicked, this, &SpecifyExpress::okBtn_clicked);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchEdit);
    searchRow->addWidget(search);
    searchRow->addStretch();
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(ok);
    okRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addSpacing(10);
    layout->addWidget(m_expressTable);
    layout->addLayout(okRow);
}

SpecifyExpress::~SpecifyExpress()
{
    qDebug() << "SpecifyExpress::~SpecifyExpress";
}

void SpecifyExpress::getExpressList(const QByteArray& expsArray)
{
    const QJsonObject reply = gui::replyObject(expsArray);
    if (gui::textOf(reply, "RESULT") == QLatin1String("success")) {
        const QJsonArray list = gui::replyData(reply).value(QLatin1String("LISTNET")).toArray();
        for (const QJsonValue& entry : list) {
            const QJsonObject net = entry.toObject();
            m_netNames.insert(gui::textOf(net, "NET_ID"), gui::textOf(net, "NET_NAME"));
        }
    }
    fillExpressTable();
}

void SpecifyExpress::fillExpressTable()
{
    m_expressTable->clearContents();
    m_expressTable->setRowCount(m_netNames.size());
    int row = 0;
    for (auto it = m_netNames.constBegin(); it != m_netNames.constEnd(); ++it, ++row) {
        // All buttons share the viewport, so at most one is on.
        auto* radio = new QRadioButton(m_expressTable->viewport());
        radio->setStyleSheet(QStringLiteral("margin-left:12px"));
        m_expressTable->setCellWidget(row, 0, radio);
        m_expressTable->setItem(row, 1, new QTableWidgetItem(it.value()));
    }
}

void SpecifyExpress::searchBtn_clicked()
{
    const QString text = m_searchEdit->text();
    for (int row = 0; row < m_expressTable->rowCount(); ++row) {
        const QTableWidgetItem* name = m_expressTable->item(row, 1);
        m_expressTable->setRowHidden(row, !(name && name->text().contains(text, Qt::CaseInsensitive)));
    }
}

void SpecifyExpress::okBtn_clicked()
{
    const QStringList ids = m_netNames.keys();
    for (int row = 0; row < m_expressTable->rowCount() && row < ids.size(); ++row) {
        const auto* radio = qobject_cast<QRadioButton*>(m_expressTable->cellWidget(row, 0));
        if (radio && radio->isChecked()) {
            m_netId = ids.at(row);
            break;
        }
    }
    if (m_netId.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("信息提示"), QStringLiteral("请选择快递"), QMessageBox::Ok);
        return;
    }
    const QString name = m_netNames.value(m_netId);
    for (const QString& tid : qAsConst(m_tids)) {
        if (sql::sqlOperationS::GetInstance()->update(QStringLiteral("trade_info"),
                                                      QStringLiteral("express_net=?,express_num=?"),
                                                      QStringLiteral("tid=?"), {name, m_netId, tid})
            < 0) {
            QMessageBox::information(this, QStringLiteral("信息提示"), QStringLiteral("指定快递失败：数据库保存失败"),
                                     QMessageBox::Ok);
            return;
        }
    }
    close();
}

} // namespace ZORVA
