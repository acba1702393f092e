#include "storeInfo.h"

#include "HttpBase/replynumber.h"
#include "baseSet/authorWeb.h"
#include "control_base/firstlistpage.h"
#include "control_base/sharedstyle.h"
#include "download/download.h"
#include "download/downloadthreads.h"
#include "public/clock.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QHeaderView>
#include <QMetaObject>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableWidget>

namespace ZORVA {
namespace gui {

namespace {
const QColor kTextColour(85, 85, 85, 255);
const int kSidRole = Qt::UserRole;

// The keys of the marketplace's answer, in the order a piece is matched,
// and the "tao_session" column each fills.
const char* const kFragmentKeys[][2] = {
    {"access_token", "access_token"},       {"token_type", "token_type"},
    {"expires_in", "expires_time"},         {"refresh_token", "refresh_oken"},
    {"re_expires_in", "re_expires_time"},   {"r1_expires_in", "r1_expires_time"},
    {"r2_expires_in", "r2_expires_time"},   {"taobao_user_id", "taobao_user_id"},
    {"taobao_user_nick", "taobao_user_nick"}, {"w1_expires_in", "w1_expires_time"},
    {"w2_expires_in", "w2_expires_time"},
};

} // namespace

StoreInfo::StoreInfo(QWidget* parent)
    : QWidget(parent)
    , m_downloads(new LoadData::DownloadThreads(this))
    , m_table(new QTableWidget(this))
{
    applySharedStyleSheet(this);
    QPushButton* add = FirstListPage::pageButton(this, tr("添加店铺"), "addStoreBtn", {93, 25});
    add->move(10, 10);
    connect(add, &QPushButton::clicked, this, &StoreInfo::addStoreBtn_clicked);
    QPushButton* unbind = FirstListPage::pageButton(this, tr("解除绑定"), "unbindBtn", {95, 25});
    unbind->move(113, 10);
    connect(unbind, &QPushButton::clicked, this, &StoreInfo::unbindBtn_clicked);
    QPushButton* again = FirstListPage::pageButton(this, tr("重新授权"), "reAuthorizationBtn", {95, 25});
    again->move(216, 10);
    connect(again, &QPushButton::clicked, this, &StoreInfo::reAuthorizationBtn_clicked);

    m_table->setObjectName(QStringLiteral("storeTable"));
    FirstListPage::setUpList(m_table, QAbstractItemView::SingleSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setRowCount(5);
    m_table->setGeometry(10, 50, width() - 15, height() - 50);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    FirstListPage::setHeadingRow(m_table, {tr("所属平台"), tr("店铺名称"), tr("卖家昵称"), tr("授权截止时间")},
                                 kTextColour);
    setColumnWidths();
    loadStoreInfo();
    connect(m_table, &QTableWidget::cellClicked, this, &StoreInfo::cellClicked);
}

StoreInfo::~StoreInfo()
{
    qDebug() << "StoreInfo::~StoreInfo";
}

void StoreInfo::setColumnWidths()
{
    m_table->setColumnWidth(0, 25);
    const int n = m_table->columnCount();
    if (n < 2)
        return;
    for (int c = 1; c < n; ++c)
        m_table->setColumnWidth(c, (m_table->width() - 25) / (n - 1));
}

void StoreInfo::resizeEvent(QResizeEvent* event)
{
    m_table->setFixedSize(width() - 15, height() - 55);
    setColumnWidths();
    QWidget::resizeEvent(event);
}

void StoreInfo::loadStoreInfo()
{
    FirstListPage::keepHeadingRowOnly(m_table);
    sql::sqlOperationS* db = sql::sqlOperationS::GetInstance();
    QList<QSqlRecord> shops;
    // Shops that could not be read are told, never listed as none.
    if (db->select(QStringLiteral("shop_info"), QString(), shops) < 0) {
        FirstListPage::tellLater(this, FirstListPage::shopsUnread());
        return;
    }
    for (const QSqlRecord& shop : qAsConst(shops)) {
        if (shop.value(QStringLiteral("is_bind")).toString() == QLatin1String("0"))
            continue;
        const QString nick = shop.value(QStringLiteral("seller_nick")).toString();
        QString end;
        QList<QSqlRecord> tokens;
        // The shop is listed all the same; its end left blank, and why told.
        if (db->select(QStringLiteral("tao_session"), QStringLiteral("taobao_user_nick=?"), {nick}, tokens) < 0)
            FirstListPage::tellLater(this, FirstListPage::shopsUnread());
        if (!tokens.isEmpty()) {
            const QDateTime written = QDateTime::fromString(tokens.first().value(QStringLiteral("token_time")).toString(),
                                                            QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            // Stored from the marketplace's reply: bounded before it becomes whole seconds.
            const double lasting = Client::finiteNumber(tokens.first().value(QStringLiteral("expires_time")).toString());
            const auto seconds = qint64(qBound(-1e12, lasting, 1e12));
            if (written.isValid())
                end = written.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        const int row = m_table->rowCount();
        m_table->setRowCount(row + 1);
        m_table->setItem(row, 0, FirstListPage::checkItem());
        m_table->setItem(row, 1, FirstListPage::textItem(tr("淘宝"), kTextColour));
        QTableWidgetItem* title =
            FirstListPage::textItem(shop.value(QStringLiteral("shop_title")).toString(), kTextColour);
        // Unbinding goes by the shop's id: two shops may share a title.
        title->setData(kSidRole, shop.value(QStringLiteral("sid")).toString());
        m_table->setItem(row, 2, title);
        m_table->setItem(row, 3, FirstListPage::textItem(nick, kTextColour));
        m_table->setItem(row, 4, FirstListPage::textItem(end, kTextColour));
    }
    m_table->viewport()->update();
}

void StoreInfo::openAuthorisation(int type)
{
    auto* window = new web::AuthorWeb(web::AuthorWeb::ModelType(type), nullptr);
    connect(window, &web::AuthorWeb::notifyAuthorInfo, this, &StoreInfo::recvAuthorInfo);
    window->show();
}

void StoreInfo::addStoreBtn_clicked()
{
    openAuthorisation(web::AuthorWeb::AddShop);
}

void StoreInfo::reAuthorizationBtn_clicked()
{
    openAuthorisation(web::AuthorWeb::Reauthorise);
}

void StoreInfo::unbindBtn_clicked()
{
    const QList<int> rows = FirstListPage::checkedRows(m_table);
    if (rows.isEmpty())
        return;
    int written = 0;
    bool failed = false;
    for (int row : rows) {
        const QString sid = m_table->item(row, 2)->data(kSidRole).toString();
        // A shop whose row the statement left as it was is still bound.
        if (sql::sqlOperationS::GetInstance()->holder()->changedRows(sql::sqlGateway::updateStatement(
                QStringLiteral("shop_info"), QStringLiteral("is_bind='0'"), QStringLiteral("sid=?"), {sid}))
            > 0)
            ++written;
        else
            failed = true;
    }
    if (failed)
        FirstListPage::tellLater(this, QStringLiteral("解除绑定保存失败！"));
    // The list shows what the store holds, bound or not.
    loadStoreInfo();
    if (written > 0)
        emit notifyUnbindShop();
}

void StoreInfo::cellClicked(int row, int column)
{
    qDebug() << "StoreInfo::cellClicked" << row << column;
    FirstListPage::cellClicked(m_table, row, column);
}

void StoreInfo::recvAuthorInfo(int type, QString authorInfo)
{
    const int hash = authorInfo.indexOf(QLatin1String("#access_token"));
    if (hash <= 0) {
        qDebug() << "StoreInfo::recvAuthorInfo: no token in the address";
        return;
    }
    const QString fragment = authorInfo.mid(authorInfo.indexOf(QLatin1Char('#')) + 1);

    QHash<QString, QString> values;
    const QStringList pieces = fragment.split(QLatin1Char('&'));
    for (const QString& piece : pieces) {
        for (const auto& key : kFragmentKeys) {
            if (piece.startsWith(QLatin1String(key[0]))) {
                const int eq = piece.indexOf(QLatin1Char('='));
                values.insert(QLatin1String(key[1]), eq < 0 ? piece : piece.mid(eq + 1));
                break;
            }
        }
    }
    const QString userId = values.value(QStringLiteral("taobao_user_id"));
    const QStringList columns{QStringLiteral("taobao_user_id"),  QStringLiteral("taobao_user_nick"),
                              QStringLiteral("access_token"),    QStringLiteral("token_type"),
                              QStringLiteral("token_time"),      QStringLiteral("expires_time"),
                              QStringLiteral("refresh_oken"),    QStringLiteral("re_expires_time"),
                              QStringLiteral("r1_expires_time"), QStringLiteral("r2_expires_time"),
                              QStringLiteral("w1_expires_time"), QStringLiteral("w2_expires_time"),
                              QStringLiteral("parent_taobao_user_id"), QStringLiteral("bas_user_id"),
                              QStringLiteral("last_refresh_time")};
    values.insert(QStringLiteral("token_time"), currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    values.insert(QStringLiteral("last_refresh_time"), QStringLiteral("2000-01-01 00:00:00"));
    QVariantList row;
    for (const QString& column : columns)
        row << values.value(column);
    // The account's old token row goes only when the new one is written.
    sql::sqlOperationS::GetInstance()->holder()->runAll(
        {{QStringLiteral("delete from tao_session where taobao_user_id=?"), {userId}},
         sql::sqlGateway::insertStatement(QStringLiteral("tao_session"), columns, row)});

    if (type != web::AuthorWeb::AddShop) {
        loadStoreInfo();
        return;
    }
    LoadData::DownLoad* downloader = m_downloads->start();
    // Its own copy, before its chain starts: a second addition right after
    // this one does not change which shop this chain asks for.
    downloader->setAuthorisation(fragment);
    connect(downloader, &LoadData::DownLoad::loadTradeInfoFinished, this, &StoreInfo::loadTradeInfoFinished);
    connect(downloader, &LoadData::DownLoad::loadShopInfoFinished, this, &StoreInfo::loadShopInfoFinished);
    connect(downloader, &LoadData::DownLoad::notifyLoadErrorInfo, this, &StoreInfo::recvLoadErrorInfo);
    QMetaObject::invokeMethod(downloader, "downloadStoreInfo", Qt::QueuedConnection);
}

void StoreInfo::recvLoadErrorInfo(QString error)
{
    LoadData::showDownloadError(this, error);
}

void StoreInfo::loadShopInfoFinished()
{
    qDebug() << "StoreInfo::loadShopInfoFinished";
    loadStoreInfo();
}

} // namespace gui
} // namespace ZORVA
