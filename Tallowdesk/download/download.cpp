#include "download.h"

#include "download/gatewayreply.h"
#include "download/restcall.h"
#include "HttpBase/formbody.h"
#include "control_base/firstlistpage.h"
#include "HttpBase/securepost.h"
#include "public/config/creadconfig.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlRecord>
#include <QThread>

namespace ZORVA {
namespace LoadData {

namespace {

const char kAllShops[] = "全部";

const char kShopFields[] = "sid,cid,title,nick,desc,bulletin,pic_path,created,modified";
const char kTradeFields[] =
    "sid,seller_nick,buyer_nick,title,type,created,tid,seller_rate,seller_can_rate,buyer_rate,can_rate,status,payment,"
    "discount_fee,adjust_fee,post_fee,total_fee,pay_time,end_time,modified,consign_time,buyer_obtain_point_fee,"
    "point_fee,real_point_fee,received_payment,pic_path,num_iid,num,price,cod_fee,cod_status,shipping_type,"
    "receiver_name,receiver_state,receiver_city,receiver_district,receiver_address,receiver_zip,receiver_mobile,"
    "receiver_phone,seller_flag,alipay_id,alipay_no,is_lgtype,is_force_wlb,is_brand_sale,buyer_area,"
    "has_buyer_message,credit_card_fee,lg_aging_type,lg_aging,step_trade_status,step_paid_fee,mark_desc,has_yfx,"
    "yfx_fee,yfx_id,yfx_type,trade_source,send_time,is_daixiao,is_wt,is_part_consign,zero_purchase,orders.title,"
    "orders.pic_path,orders.price,orders.num,orders.num_iid,orders.sku_id,orders.refund_status,orders.status,"
    "orders.oid,orders.total_fee,orders.payment,orders.discount_fee,orders.adjust_fee,orders.sku_properties_name,"
    "orders.item_meal_name,orders.buyer_rate,orders.seller_rate,orders.outer_iid,orders.outer_sku_id,"
    "orders.refund_id,orders.seller_type,orders.end_time,orders.order_from,orders.consign_time,"
    "orders.shipping_type,orders.is_daixiao";
const char kFullTradeFields[] =
    "sid,seller_nick,buyer_nick,title,type,created,tid,seller_rate,buyer_flag,buyer_rate,status,payment,adjust_fee,"
    "post_fee,total_fee,pay_time,end_time,modified,consign_time,buyer_obtain_point_fee,point_fee,real_point_fee,"
    "received_payment,commission_fee,buyer_memo,seller_memo,alipay_no,alipay_id,buyer_message,pic_path,num_iid,num,"
    "price,buyer_alipay_no,receiver_name,receiver_state,receiver_city,receiver_district,receiver_address,"
    "receiver_zip,receiver_mobile,receiver_phone,seller_flag,seller_alipay_no,seller_mobile,seller_phone,"
    "seller_name,seller_email,available_confirm_fee,has_post_fee,timeout_action_time,snapshot_url,cod_fee,"
    "cod_status,shipping_type,trade_memo,is_3D,buyer_email,buyer_area,trade_from,is_lgtype,is_force_wlb,"
    "is_brand_sale,buyer_cod_fee,discount_fee,seller_cod_fee,express_agency_fee,invoice_name,service_orders,"
    "credit_cardfee,step_trade_status,step_paid_fee,mark_desc,has_yfx,yfx_fee,yfx_id,yfx_type,trade_source,"
    "eticket_ext,send_time,is_daixiao,is_part_consign,arrive_interval,arrive_cut_time,consign_interval,"
    "zero_purchase,alipay_point,pcc_af,orders.title,orders.pic_path,orders.price,orders.num,orders.num_iid,"
    "orders.sku_id,orders.refund_status,orders.status,orders.oid,orders.total_fee,orders.payment,"
    "orders.discount_fee,orders.adjust_fee,orders.snapshot_url,orders.timeout_action_time,"
    "orders.sku_properties_name,orders.item_meal_name,orders.item_meal_id,orders.buyer_rate,orders.seller_rate,"
    "orders.outer_iid,orders.outer_sku_id,orders.refund_id,orders.seller_type,orders.is_oversold,orders.end_time,"
    "orders.order_from,orders.consign_time,orders.shipping_type,orders.cid,orders.logistics_company,"
    "orders.invoice_no,orders.is_daixiao,promotion_details,invoice_name,orders.is_www,orders.store_code,"
    "service_tags";
const char kItemFields[] =
    "cid,seller_cids,props,input_pids,input_str,pic_url,num,list_time,delist_time,stuff_status,location,"
    "has_discount,freight_payer,has_invoice,has_warranty,has_showcase,modified,increment,approve_status,postage_id,"
    "product_id,item_imgs,prop_imgs,is_virtual,is_taobao,is_ex,is_timing,videos,is_3D,score,ne_station,econd_kill,"
    "violation,is_prepay,ww_status,wap_desc,ap_detail_url,cod_postage_id,sell_promise,period_sold_quantity,"
    "detail_url,num_iid,title,nick,type,desc,skus,props_name,created,promoted_service,is_lightning_consignment,"
    "is_fenxiao,auction_point,property_alias,template_id,after_sale_id,is_xinpin,sub_stock,"
    "inner_shop_auction_template_id,outer_shop_auction_template_id,food_security,features,locality_life,"
    "desc_module_info,item_weight,item_size,with_hold_quantity,change_prop,delivery_time,paimai_info,sell_point,"
    "valid_thru,outer_id,auto_fill,desc_modules,custom_made_type_id,wireless_desc,is_offline,barcode,is_cspu,"
    "newprepay,sub_title,video_id,mpic_video,sold_quantity,second_result,qualification,shop_type,open_iid,price,"
    "post_fee,express_fee,ems_fee,global_stock_type,global_stock_country,modified_time,short_title";

enum class Form { Text, Whole, Integer, Flag, Given };

// One column of a local table, the reply member it takes and the member's form.
struct Column
{
    const char* name;
    const char* member;
    Form form;
};

QString valueOf(const QJsonObject& object, const Column& column)
{
    const QString member = QLatin1String(column.member);
    switch (column.form) {
    case Form::Text: return textForm(object, member);
    case Form::Whole: return wholeForm(object, member);
    case Form::Integer: return integerForm(object, member);
    case Form::Flag: return flagForm(object, member);
    case Form::Given: break;
    }
    return QString();
}

template<size_t N>
QStringList columnNames(const Column (&columns)[N])
{
    QStringList names;
    for (const Column& column : columns)
        names << QLatin1String(column.name);
    return names;
}

// "a=?,b=?" over the columns, leaving out those named.
QString assignments(const QStringList& columns, const QStringList& leftOut)
{
    QStringList parts;
    for (const QString& column : columns)
        if (!leftOut.contains(column))
            parts << column + QStringLiteral("=?");
    return parts.join(QLatin1Char(','));
}

const Column kShopColumns[] = {
    {"sid", "sid", Form::Whole},
    {"cid", "cid", Form::Whole},
    {"shop_modified", "modified", Form::Text},
    {"shop_created", "created", Form::Text},
    {"shop_bulletin", "bulletin", Form::Text},
    {"shop_desc", "desc", Form::Text},
    {"seller_nick", "nick", Form::Text},
    {"shop_pic_path", "pic_path", Form::Text},
    {"shop_title", "title", Form::Text},
    {"is_bind", "", Form::Given},
};

const Column kTradeColumns[] = {
    {"tid", "tid", Form::Whole},
    {"status", "status", Form::Text},
    {"title", "title", Form::Text},
    {"seller_nick", "seller_nick", Form::Text},
    {"payment", "payment", Form::Text},
    {"seller_rate", "seller_rate", Form::Flag},
    {"post_fee", "post_fee", Form::Text},
    {"consign_time", "consign_time", Form::Text},
    {"type", "type", Form::Text},
    {"discount_fee", "discount_fee", Form::Text},
    {"has_post_fee", "has_post_fee", Form::Text},
    {"total_fee", "total_fee", Form::Text},
    {"created", "created", Form::Text},
    {"pay_time", "pay_time", Form::Text},
    {"modified", "modified", Form::Text},
    {"end_time", "end_time", Form::Text},
    {"seller_flag", "seller_flag", Form::Integer},
    {"buyer_nick", "buyer_nick", Form::Text},
    {"buyer_area", "buyer_area", Form::Text},
    {"buyer_email", "buyer_email", Form::Text},
    {"has_buyer_message", "has_buyer_message", Form::Flag},
    {"shipping_type", "shipping_type", Form::Text},
    {"express_agency_fee", "express_agency_fee", Form::Text},
    {"adjust_fee", "adjust_fee", Form::Text},
    {"cod_fee", "cod_fee", Form::Text},
    {"shop_id", "", Form::Given},
    {"num", "num", Form::Text},
    {"has_seller_memo", "has_seller_memo", Form::Flag},
    {"payment_type", "", Form::Given},
    {"lc_code", "lc_code", Form::Text},
    {"payment_status", "payment_status", Form::Text},
    {"trade_status", "status", Form::Text},
    {"express_status", "express_status", Form::Text},
    {"is_force_wlb", "is_force_wlb", Form::Flag},
    {"is_brand_sale", "is_brand_sale", Form::Flag},
    {"is_shoppingMark", "", Form::Given},
    {"num_iid", "num_iid", Form::Whole},
};

const Column kFullTradeColumns[] = {
    {"tid", "tid", Form::Whole},
    {"sid", "sid", Form::Whole},
    {"seller_nick", "seller_nick", Form::Text},
    {"buyer_nick", "buyer_nick", Form::Text},
    {"title", "title", Form::Text},
    {"trade_type", "type", Form::Text},
    {"trade_created_time", "created", Form::Text},
    {"trade_status", "status", Form::Text},
    {"payment", "payment", Form::Text},
    {"post_fee", "post_fee", Form::Text},
    {"total_fee", "total_fee", Form::Text},
    {"pay_time", "pay_time", Form::Text},
    {"trade_modified", "modified", Form::Text},
    {"consign_time", "consign_time", Form::Text},
    {"buyer_memo", "buyer_memo", Form::Text},
    {"seller_memo", "seller_memo", Form::Text},
    {"alipay_no", "alipay_no", Form::Text},
    {"alipay_id", "alipay_id", Form::Whole},
    {"buyer_message", "buyer_message", Form::Text},
    {"pic_path", "pic_path", Form::Text},
    {"num_iid", "num_iid", Form::Whole},
    {"num", "num", Form::Whole},
    {"price", "price", Form::Text},
    {"buyer_alipay_no", "buyer_alipay_no", Form::Text},
    {"receiver_name", "receiver_name", Form::Text},
    {"receiver_state", "receiver_state", Form::Text},
    {"receiver_city", "receiver_city", Form::Text},
    {"receiver_district", "receiver_district", Form::Text},
    {"receiver_address", "receiver_address", Form::Text},
    {"receiver_zip", "receiver_zip", Form::Text},
    {"receiver_mobile", "receiver_mobile", Form::Text},
    {"receiver_phone", "receiver_phone", Form::Text},
    {"seller_alipay_no", "seller_alipay_no", Form::Text},
    {"seller_mobile", "seller_mobile", Form::Text},
    {"seller_phone", "seller_phone", Form::Text},
    {"seller_name", "seller_name", Form::Text},
    {"seller_email", "seller_email", Form::Text},
    {"cod_fee", "cod_fee", Form::Text},
    {"cod_status", "cod_status", Form::Text},
    {"trade_memo", "trade_memo", Form::Text},
    {"buyer_email", "buyer_email", Form::Text},
    {"buyer_area", "buyer_area", Form::Text},
    {"is_brand_sale", "is_brand_sale", Form::Flag},
    {"mark_desc", "mark_desc", Form::Text},
    {"has_yfx", "has_yfx", Form::Flag},
    {"yfx_fee", "yfx_fee", Form::Text},
    {"yfx_id", "yfx_id", Form::Text},
    {"yfx_type", "yfx_type", Form::Text},
    {"eticket_ext", "eticket_ext", Form::Text},
    {"send_time", "send_time", Form::Text},
};

// "trade" marks a member of the trade that holds the order.
const Column kOrderColumns[] = {
    {"oid", "oid", Form::Whole},
    {"tid", "", Form::Given},
    {"pic_path", "pic_path", Form::Text},
    {"seller_nick", "", Form::Given},
    {"buyer_nick", "", Form::Given},
    {"refund_status", "refund_status", Form::Text},
    {"outer_iid", "outer_iid", Form::Text},
    {"status", "status", Form::Text},
    {"title", "title", Form::Text},
    {"price", "price", Form::Text},
    {"num_iid", "num_iid", Form::Whole},
    {"sku_id", "sku_id", Form::Integer},
    {"num", "num", Form::Integer},
    {"total_fee", "total_fee", Form::Text},
    {"outer_sku_id", "outer_sku_id", Form::Text},
    {"payment", "payment", Form::Text},
    {"discount_fee", "discount_fee", Form::Text},
    {"sku_properties_name", "sku_properties_name", Form::Text},
    {"adjust_fee", "adjust_fee", Form::Text},
    {"end_time", "end_time", Form::Text},
    {"consign_time", "consign_time", Form::Text},
    {"store_code", "store_code", Form::Text},
    {"buyer_rate", "buyer_rate", Form::Flag},
    {"seller_rate", "seller_rate", Form::Flag},
    {"cid", "cid", Form::Whole},
};

const Column kItemColumns[] = {
    {"shop_id", "", Form::Given},
    {"num_iid", "num_iid", Form::Whole},
    {"item_short_title", "short_title", Form::Text},
    {"delivery_char", "delivery_char", Form::Text},
    {"outer_id", "outer_id", Form::Text},
    {"title", "title", Form::Text},
    {"price", "price", Form::Text},
    {"modified", "modified", Form::Text},
    {"detail_url", "detail_url", Form::Text},
    {"pic_url", "pic_url", Form::Text},
    {"valid_thru", "valid_thru", Form::Whole},
    {"post_fee", "post_fee", Form::Text},
    {"express_fee", "express_fee", Form::Text},
    {"ems_fee", "ems_fee", Form::Text},
    {"created", "created", Form::Text},
    {"postage_id", "postage_id", Form::Whole},
    {"product_id", "product_id", Form::Whole},
    {"cod_postage_id", "cod_postage_id", Form::Text},
    {"props_name", "props_name", Form::Text},
    {"property_alias", "property_alias", Form::Text},
    {"features", "features", Form::Text},
    {"props", "props", Form::Text},
    {"wap_desc", "wap_desc", Form::Text},
    {"wap_detail_url", "wap_detail_url", Form::Text},
    {"platform_id", "platform_id", Form::Text},
    {"created_time", "created_time", Form::Text},
    {"created_user", "created_user", Form::Text},
    {"modified_time", "modified_time", Form::Text},
    {"modified_user", "modified_user", Form::Text},
    {"delete_flag", "delete_flag", Form::Text},
    {"item_size", "item_size", Form::Text},
    {"item_weight", "item_weight", Form::Text},
};

// The values of one row in column order; given columns from the map.
template<size_t N>
QVariantList rowValues(const Column (&columns)[N], const QJsonObject& object, const QHash<QString, QString>& given)
{
    QVariantList values;
    values.reserve(int(N));
    for (const Column& column : columns)
        values << (column.form == Form::Given ? given.value(QLatin1String(column.name)) : valueOf(object, column));
    return values;
}

// The values without the columns left out, for an update.
template<size_t N>
QVariantList valuesWithout(const Column (&columns)[N], const QVariantList& values, const QStringList& leftOut)
{
    QVariantList out;
    for (size_t i = 0; i < N; ++i)
        if (!leftOut.contains(QLatin1String(columns[i].name)))
            out << values.at(int(i));
    return out;
}

sql::sqlDatabaseHolder* brova()
{
    return sql::sqlOperationS::GetInstance()->holder();
}

QJsonObject member(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toObject();
}

} // namespace

DownLoad::DownLoad(QThread* thread, QObject* parent)
    : QObject(parent)
    , m_tradeRequestTime(QStringLiteral("2000-01-01 00:00:00"))
    , m_manager(new QNetworkAccessManager(this))
{
    connect(m_manager, &QNetworkAccessManager::finished, this, &DownLoad::slot_replyFinished);
    if (thread)
        moveToThread(thread);
}

DownLoad::~DownLoad()
{
    qDebug() << "DownLoad::~DownLoad";
}

void DownLoad::startRequest(QUrl url, QString content)
{
    Client::postForm(m_manager, url, content);
}

void DownLoad::request(const QString& method, const QList<QPair<QString, QString>>& own, QString* stampOut)
{
    const QString stamp = restTimestamp();
    if (stampOut)
        *stampOut = stamp;
    const QUrl gateway = QUrl(config::readConfig::GetInstance()->readApiUrl(), QUrl::TolerantMode);
    postSignedCall(m_manager, gateway, method, m_token, stamp, own);
}

void DownLoad::setAuthorisation(const QString& info)
{
    const QStringList parts = info.split(QLatin1Char('&'));
    for (const QString& part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        const QString value = eq < 0 ? part : part.mid(eq + 1);
        if (part.contains(QLatin1String("access_token")))
            m_token = value;
        else if (part.contains(QLatin1String("taobao_user_nick")))
            m_nick = value;
    }
}

void DownLoad::downloadStoreInfo()
{
    if (m_token.isEmpty() || m_nick.isEmpty()) {
        endChain();
        return;
    }
    request(QStringLiteral("taobao.shop.get"),
            {{QStringLiteral("fields"), QLatin1String(kShopFields)}, {QStringLiteral("nick"), m_nick}},
            &m_shopRequestTime);
}

void DownLoad::downloadTradeInfo()
{
    if (m_token.isEmpty()) {
        endChain();
        return;
    }
    request(QStringLiteral("taobao.trades.sold.get"), {{QStringLiteral("fields"), QLatin1String(kTradeFields)}},
            &m_tradeRequestTime);
}

void DownLoad::downloadTradeFullInfo(QString tid)
{
    if (m_token.isEmpty()) {
        endChain();
        return;
    }
    request(QStringLiteral("taobao.trade.fullinfo.get"),
            {{QStringLiteral("fields"), QLatin1String(kFullTradeFields)}, {QStringLiteral("tid"), tid}}, nullptr);
}

void DownLoad::downloadShopItemInfo(QString numIid)
{
    if (m_token.isEmpty()) {
        endChain();
        return;
    }
    request(QStringLiteral("taobao.item.get"),
            {{QStringLiteral("fields"), QLatin1String(kItemFields)}, {QStringLiteral("num_iid"), numIid}}, nullptr);
}

void DownLoad::SyncTradeInfo(QString nick)
{
    qDebug() << "DownLoad::SyncTradeInfo:" << nick;
    QList<QSqlRecord> rows;
    const int found = nick == QString::fromUtf8(kAllShops)
                          ? sql::sqlOperationS::GetInstance()->select(QStringLiteral("tao_session"), QString(), rows)
                          : sql::sqlOperationS::GetInstance()->select(QStringLiteral("tao_session"),
                                                                      QStringLiteral("taobao_user_nick=?"), {nick}, rows);
    m_shopTokens.clear();
    // Authorisations that could not be read are told, not taken for no shop to sync.
    if (found < 0) {
        emit notifyLoadErrorInfo(gui::FirstListPage::shopsUnread());
        endChain();
        return;
    }
    for (const QSqlRecord& row : qAsConst(rows))
        m_shopTokens << row.value(QStringLiteral("access_token")).toString();
    if (m_shopTokens.isEmpty()) {
        endChain();
        return;
    }
    m_shopPos = 0;
    m_token = m_shopTokens.first();
    downloadTradeInfo();
}

void DownLoad::nextShop()
{
    ++m_shopPos;
    if (m_shopPos < m_shopTokens.size()) {
        m_token = m_shopTokens.at(m_shopPos);
        downloadTradeInfo();
    } else {
        endChain();
    }
}

void DownLoad::endChain()
{
    if (m_ended)
        return;
    m_ended = true;
    emit chainFinished();
}

void DownLoad::slot_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        // A dropped connection, a refused certificate or a silent gateway:
        // said, and the next shop goes on.
        const QString text = Client::transferFailureText(reply);
        qWarning() << "DownLoad: request failed:" << text;
        emit notifyLoadErrorInfo(text);
        nextShop();
        return;
    }
    const QByteArray body = reply->readAll();
    qDebug() << "slot_replyFinished::" << Client::maskSecretText(body).left(300);
    // Routed by the reply's own key: a buyer's message that quotes another
    // key changes nothing.
    const QJsonObject root = gatewayObject(body);
    if (root.contains(QLatin1String("shop_get_response"))) {
        saveShopInfo(body);
        downloadTradeInfo();
    } else if (root.contains(QLatin1String("trades_sold_get_response"))) {
        saveTradeInfo(body);
        if (!m_tradeIds.isEmpty()) {
            m_listPos = 0;
            downloadTradeFullInfo(m_tradeIds.first());
        } else {
            // Nothing new in this shop: its trade phase is over all the same.
            emit loadTradeInfoFinished();
            nextShop();
        }
    } else if (root.contains(QLatin1String("trade_fullinfo_get_response"))) {
        saveTradeFullInfo(body);
        ++m_listPos;
        if (m_listPos < m_tradeIds.size()) {
            downloadTradeFullInfo(m_tradeIds.at(m_listPos));
        } else {
            emit loadTradeInfoFinished();
            if (!m_itemIds.isEmpty()) {
                m_listPos = 0;
                downloadShopItemInfo(m_itemIds.first());
            } else {
                nextShop();
            }
        }
    } else if (root.contains(QLatin1String("item_get_response"))) {
        saveShopItemInfo(body);
        ++m_listPos;
        if (m_listPos < m_itemIds.size())
            downloadShopItemInfo(m_itemIds.at(m_listPos));
        else
            nextShop();
    } else if (root.contains(QLatin1String("error_response"))) {
        ++m_shopPos;
        if (m_shopPos < m_shopTokens.size()) {
            m_token = m_shopTokens.at(m_shopPos);
            downloadTradeInfo();
        } else {
            emit notifyLoadErrorInfo(gatewayError(member(root, "error_response"), QStringLiteral("sub_msg")));
            endChain();
        }
    } else {
        endChain();
    }
}

void DownLoad::saveShopInfo(QByteArray data)
{
    const QJsonObject shop = member(member(gatewayObject(data), "shop_get_response"), "shop");
    const QString sid = idForm(shop, QStringLiteral("sid"));
    if (!sid.isEmpty()) {
        m_shopId = sid;
        m_shopCid = wholeForm(shop, QStringLiteral("cid"));
        const QVariantList values = rowValues(kShopColumns, shop, {{QStringLiteral("is_bind"), QStringLiteral("1")}});
        const QStringList columns = columnNames(kShopColumns);
        qDebug() << "DownLoad::saveShopInfo" << sid;
        brova()->runInTransaction([&](sql::StatementRunner& db) {
            return db.write({QStringLiteral("delete from shop_info where sid=?"), {sid}}) >= 0
                   && db.write(sql::sqlGateway::insertStatement(QStringLiteral("shop_info"), columns, values)) >= 0;
        });
    }
    emit loadShopInfoFinished();
}

void DownLoad::saveTradeInfo(QByteArray data)
{
    m_tradeIds.clear();
    m_itemIds.clear();
    const QJsonArray trades =
        member(member(gatewayObject(data), "trades_sold_get_response"), "trades").value(QLatin1String("trade")).toArray();
    const QStringList columns = columnNames(kTradeColumns);
    const QStringList keptOnUpdate{QStringLiteral("tid"), QStringLiteral("is_shoppingMark")};
    const QString update =
        QStringLiteral("update trade set ") + assignments(columns, keptOnUpdate) + QStringLiteral(" where tid=?");
    // Each trade's look-up and its write see no other statement between
    // them; a few trades share a transaction, so the database mutex is let go
    // often and the GUI thread's statements wait for one batch at most, not
    // for the whole list.
    QStringList listed;
    const auto saveOne = [&](sql::StatementRunner& db, const QJsonObject& trade, QStringList& touched) {
        const QString tid = idForm(trade, QStringLiteral("tid"));
        if (tid.isEmpty()) {
            qDebug() << "DownLoad::saveTradeInfo: a trade without id is passed over";
            return true;
        }
        const QString modified = textForm(trade, QStringLiteral("modified"));
        const bool cod = textForm(trade, QStringLiteral("type")) == QLatin1String("cod");
        const QVariantList values =
            rowValues(kTradeColumns, trade,
                      {{QStringLiteral("shop_id"), m_shopId},
                       {QStringLiteral("payment_type"), cod ? QStringLiteral("0") : QStringLiteral("1")},
                       {QStringLiteral("is_shoppingMark"), QStringLiteral("-1")}});
        QList<QSqlRecord> rows;
        if (db.run({QStringLiteral("select modified from trade where tid=?"), {tid}}, rows) < 0)
            return false;
        if (!rows.isEmpty() && rows.first().value(0).toString().compare(modified, Qt::CaseInsensitive) == 0)
            return true;
        touched << tid;
        if (rows.isEmpty())
            return db.write(sql::sqlGateway::insertStatement(QStringLiteral("trade"), columns, values)) >= 0;
        QVariantList bound = valuesWithout(kTradeColumns, values, keptOnUpdate);
        bound << tid;
        return db.write({update, bound}) >= 0;
    };
    const int kBatch = 16;
    for (int first = 0; first < trades.size(); first += kBatch) {
        // The mutex is not handed over by itself: a thread that takes it
        // back at once would keep the GUI thread out for the whole list.
        if (first > 0)
            QThread::msleep(1);
        const int end = qMin(first + kBatch, int(trades.size()));
        QStringList touched;
        const int saved = brova()->runInTransaction([&](sql::StatementRunner& db) {
            touched.clear();
            for (int i = first; i < end; ++i)
                if (!saveOne(db, trades.at(i).toObject(), touched))
                    return false;
            return true;
        });
        if (saved == 0) {
            listed << touched;
            continue;
        }
        // A trade the database refused costs only itself: the batch again,
        // one trade per transaction.
        for (int i = first; i < end; ++i) {
            touched.clear();
            brova()->runInTransaction(
                [&](sql::StatementRunner& db) { return saveOne(db, trades.at(i).toObject(), touched); });
            listed << touched;
        }
    }
    // What changed is fetched in full even when the list could not be kept.
    m_tradeIds = listed;
}

bool DownLoad::storeOrders(sql::StatementRunner& runner, const QJsonObject& trade, QStringList& itemIds)
{
    const QJsonArray orders = member(trade, "orders").value(QLatin1String("order")).toArray();
    const QStringList columns = columnNames(kOrderColumns);
    const QHash<QString, QString> fromTrade{{QStringLiteral("tid"), wholeForm(trade, QStringLiteral("tid"))},
                                            {QStringLiteral("seller_nick"), textForm(trade, QStringLiteral("seller_nick"))},
                                            {QStringLiteral("buyer_nick"), textForm(trade, QStringLiteral("buyer_nick"))}};
    for (const QJsonValue& element : orders) {
        const QJsonObject order = element.toObject();
        const QString oid = idForm(order, QStringLiteral("oid"));
        if (oid.isEmpty()) {
            qDebug() << "DownLoad::saveOrderInfo: an order without id is passed over";
            continue;
        }
        const QString item = idForm(order, QStringLiteral("num_iid"));
        qDebug() << "DownLoad::saveOrderInfo:" << item;
        if (!item.isEmpty())
            itemIds << item;
        if (runner.write({QStringLiteral("delete from orders where oid=?"), {oid}}) < 0
            || runner.write(sql::sqlGateway::insertStatement(QStringLiteral("orders"), columns,
                                                             rowValues(kOrderColumns, order, fromTrade)))
                   < 0)
            return false;
    }
    return true;
}

void DownLoad::saveOrderInfo(QJsonObject trade)
{
    QStringList items;
    if (brova()->runInTransaction([&](sql::StatementRunner& db) { return storeOrders(db, trade, items); }) == 0)
        m_itemIds += items;
}

void DownLoad::saveTradeFullInfo(QByteArray data)
{
    const QJsonObject trade = member(member(gatewayObject(data), "trade_fullinfo_get_response"), "trade");
    const QString tid = idForm(trade, QStringLiteral("tid"));
    if (tid.isEmpty()) {
        qDebug() << "DownLoad::saveTradeFullInfo: a trade without id is passed over";
        return;
    }
    const QString modified = textForm(trade, QStringLiteral("modified"));
    const QStringList columns = columnNames(kFullTradeColumns);
    const QVariantList values = rowValues(kFullTradeColumns, trade, {});
    QStringList items;
    const int result = brova()->runInTransaction([&](sql::StatementRunner& db) {
        items.clear();
        QList<QSqlRecord> rows;
        if (db.run({QStringLiteral("select trade_modified from trade_info where tid=?"), {tid}}, rows) < 0)
            return false;
        if (!rows.isEmpty() && rows.first().value(0).toString().compare(modified, Qt::CaseInsensitive) == 0)
            return true;
        // The orders go first, on both paths, and stand or fall with the trade.
        if (!storeOrders(db, trade, items))
            return false;
        if (rows.isEmpty())
            return db.write(sql::sqlGateway::insertStatement(QStringLiteral("trade_info"), columns, values)) >= 0;
        const QStringList keptOnUpdate{QStringLiteral("tid")};
        QVariantList bound = valuesWithout(kFullTradeColumns, values, keptOnUpdate);
        bound << tid;
        return db.write({QStringLiteral("update trade_info set ") + assignments(columns, keptOnUpdate)
                             + QStringLiteral(" where tid=?"),
                         bound})
               >= 0;
    });
    if (result < 0)
        qWarning() << "DownLoad::saveTradeFullInfo: trade not stored" << tid;
    else
        m_itemIds += items;
}

void DownLoad::saveShopItemInfo(QByteArray data)
{
    const QJsonObject item = member(member(gatewayObject(data), "item_get_response"), "item");
    const QString numIid = idForm(item, QStringLiteral("num_iid"));
    if (numIid.isEmpty())
        return;
    const QStringList columns = columnNames(kItemColumns);
    const QVariantList values = rowValues(kItemColumns, item, {{QStringLiteral("shop_id"), m_shopId}});
    brova()->runInTransaction([&](sql::StatementRunner& db) {
        return db.write({QStringLiteral("delete from shop_item where num_iid=?"), {numIid}}) >= 0
               && db.write(sql::sqlGateway::insertStatement(QStringLiteral("shop_item"), columns, values)) >= 0;
    });
}

} // namespace LoadData
} // namespace ZORVA
