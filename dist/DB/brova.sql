-- The region database "DB/brova.db" as it comes with the installation: the
-- tables; regions.sql and netinfo.sql fill the first two.
PRAGMA encoding = 'UTF-8';
BEGIN;

-- Regions: provinces (lev 2, two-digit id, p_id -1), cities (lev 3) and
-- counties (lev 4). The districts of the four municipalities hang directly
-- under the province. f_order holds the pinyin initials for quick search.
CREATE TABLE t_address (
    id TEXT PRIMARY KEY, p_id TEXT, name TEXT, lev TEXT, f_order TEXT, p_shortName TEXT
);
CREATE INDEX t_address_pid ON t_address (p_id);

-- Courier networks, placed on the letter pages of the courier picker.
CREATE TABLE netinfo (
    net_id TEXT, net_name TEXT, first_letter TEXT
);

-- Tables of the first-generation pages.
CREATE TABLE shop_info (
    sid TEXT, cid TEXT, shop_modified TEXT, shop_created TEXT, shop_bulletin TEXT, shop_desc TEXT,
    seller_nick TEXT, shop_pic_path TEXT, shop_title TEXT, is_bind TEXT
);

CREATE TABLE tao_session (
    taobao_user_id TEXT, taobao_user_nick TEXT, access_token TEXT, token_type TEXT, token_time TEXT,
    expires_time TEXT, refresh_oken TEXT, re_expires_time TEXT, r1_expires_time TEXT,
    r2_expires_time TEXT, w1_expires_time TEXT, w2_expires_time TEXT, parent_taobao_user_id TEXT,
    bas_user_id TEXT, last_refresh_time TEXT
);

CREATE TABLE trade (
    tid TEXT, status TEXT, title TEXT, seller_nick TEXT, payment TEXT, seller_rate TEXT, post_fee TEXT,
    consign_time TEXT, type TEXT, discount_fee TEXT, has_post_fee TEXT, total_fee TEXT, created TEXT,
    pay_time TEXT, modified TEXT, end_time TEXT, seller_flag TEXT, buyer_nick TEXT, buyer_area TEXT,
    buyer_email TEXT, has_buyer_message TEXT, shipping_type TEXT, express_agency_fee TEXT,
    adjust_fee TEXT, cod_fee TEXT, shop_id TEXT, num TEXT, has_seller_memo TEXT, payment_type TEXT,
    lc_code TEXT, payment_status TEXT, trade_status TEXT, express_status TEXT, is_force_wlb TEXT,
    is_brand_sale TEXT, is_shoppingMark TEXT, num_iid TEXT
);

CREATE TABLE trade_info (
    tid TEXT, sid TEXT, seller_nick TEXT, buyer_nick TEXT, title TEXT, trade_type TEXT,
    trade_created_time TEXT, trade_status TEXT, payment TEXT, post_fee TEXT, total_fee TEXT,
    pay_time TEXT, trade_modified TEXT, consign_time TEXT, buyer_memo TEXT, seller_memo TEXT,
    alipay_no TEXT, alipay_id TEXT, buyer_message TEXT, pic_path TEXT, num_iid TEXT, num TEXT,
    price TEXT, buyer_alipay_no TEXT, receiver_name TEXT, receiver_state TEXT, receiver_city TEXT,
    receiver_district TEXT, receiver_address TEXT, receiver_zip TEXT, receiver_mobile TEXT,
    receiver_phone TEXT, seller_alipay_no TEXT, seller_mobile TEXT, seller_phone TEXT,
    seller_name TEXT, seller_email TEXT, cod_fee TEXT, cod_status TEXT, trade_memo TEXT,
    buyer_email TEXT, buyer_area TEXT, is_brand_sale TEXT, mark_desc TEXT, has_yfx TEXT,
    yfx_fee TEXT, yfx_id TEXT, yfx_type TEXT, eticket_ext TEXT, send_time TEXT,
    express_net TEXT, express_num TEXT,
    -- print states of the waybill and the packing list: "0" not printed
    express_status TEXT DEFAULT '0', package_status TEXT DEFAULT '0'
);

CREATE TABLE orders (
    oid TEXT, tid TEXT, pic_path TEXT, seller_nick TEXT, buyer_nick TEXT, refund_status TEXT,
    outer_iid TEXT, status TEXT, title TEXT, price TEXT, num_iid TEXT, sku_id TEXT, num TEXT,
    total_fee TEXT, outer_sku_id TEXT, payment TEXT, discount_fee TEXT, sku_properties_name TEXT,
    adjust_fee TEXT, end_time TEXT, consign_time TEXT, store_code TEXT, buyer_rate TEXT,
    seller_rate TEXT, cid TEXT
);

CREATE TABLE shop_item (
    shop_id TEXT, num_iid TEXT, item_short_title TEXT, delivery_char TEXT, outer_id TEXT, title TEXT,
    price TEXT, modified TEXT, detail_url TEXT, pic_url TEXT, valid_thru TEXT, post_fee TEXT,
    express_fee TEXT, ems_fee TEXT, created TEXT, postage_id TEXT, product_id TEXT,
    cod_postage_id TEXT, props_name TEXT, property_alias TEXT, features TEXT, props TEXT,
    wap_desc TEXT, wap_detail_url TEXT, platform_id TEXT, created_time TEXT, created_user TEXT,
    modified_time TEXT, modified_user TEXT, delete_flag TEXT, item_size TEXT, item_weight TEXT
);

CREATE TABLE address_result (
    shop_name TEXT, contact_id TEXT, contact_name TEXT, province TEXT, city TEXT, country TEXT,
    addr TEXT, zip_code TEXT, phone TEXT, mobile_phone TEXT, seller_company TEXT, memo TEXT,
    area_id TEXT, send_def TEXT, get_def TEXT, cancel_def TEXT, modify_date TEXT, id TEXT
);

-- The keys the first-generation writers keep one row for, and the columns
-- their readers look rows up by.
CREATE INDEX shop_info_sid ON shop_info (sid);
CREATE INDEX shop_info_title ON shop_info (shop_title);
CREATE INDEX tao_session_user ON tao_session (taobao_user_id);
CREATE INDEX tao_session_nick ON tao_session (taobao_user_nick);
CREATE INDEX trade_tid ON trade (tid);
CREATE INDEX trade_info_tid ON trade_info (tid);
CREATE INDEX orders_oid ON orders (oid);
CREATE INDEX shop_item_num_iid ON shop_item (num_iid);

COMMIT;
