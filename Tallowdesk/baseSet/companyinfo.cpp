#include "companyinfo.h"
#include "ui_companyinfo.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/companyinfopeoplename.h"
#include "baseSet/companyinfosetplace.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"

#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QJsonArray>
#include <QJsonObject>

namespace ZORVA {
namespace companyinfo_ui {

namespace {
const char kNoContact[] = "未设置";
} // namespace

companyinfo::companyinfo(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_companyinfo)
    , m_headerLabels{QStringLiteral("店铺名称"), QStringLiteral("所属平台"), QStringLiteral("旺旺ID")}
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);

    QFont titleFont = ui->label_BaseInfo->font();
    titleFont.setPointSize(12);
    for (QLabel* title : {ui->label_BaseInfo, ui->label_11}) {
        title->setFixedSize(250, 30);
        title->setFont(titleFont);
    }
    for (QLabel* caption : {ui->label_2, ui->label_3, ui->label_4, ui->label_5})
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The company's texts come from outside: they are shown as they stand.
    for (QLabel* value : {static_cast<QLabel*>(ui->label_companyname), static_cast<QLabel*>(ui->label_people),
                          static_cast<QLabel*>(ui->label_phone), static_cast<QLabel*>(ui->label_place)}) {
        value->setTextFormat(Qt::PlainText);
        value->clear();
    }
    ui->label_place->setWordWrap(true);
    ui->label_place->setFixedWidth(800);
    ui->label_place->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(ui->label_people, &qlableclick::clicked, this, &companyinfo::QLableBtn2_clicked);
    connect(ui->label_place, &qlableclick::clicked, this, &companyinfo::QLableBtn4_clicked);

    m_table = ui->tableWidget;
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setMouseTracking(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setColumnCount(m_headerLabels.size());
    m_table->setHorizontalHeaderLabels(m_headerLabels);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(30);
    fillHeaderRow();

    installEventFilter(this);

    m_client = new Client::CHttpBase(this);
    m_companyGate =
        new gui::RequestGate(m_client, QStringLiteral("getCompInfoBasCompInfoAction"), gui::RequestGate::LatestOnly, this);
    m_contactGate = new gui::RequestGate(m_client, QStringLiteral("updateCompInfoUserNameBasCompInfoAction"),
                                         gui::RequestGate::LatestOnly, this);
    m_addressGate = new gui::RequestGate(m_client, QStringLiteral("updateCompInfoBasCompInfoAction"),
                                         gui::RequestGate::LatestOnly, this);
    connect(m_companyGate, &gui::RequestGate::replied, this, &companyinfo::recvCompany);
    connect(m_contactGate, &gui::RequestGate::replied, this, &companyinfo::recvContactChanged);
    connect(m_addressGate, &gui::RequestGate::replied, this, &companyinfo::recvAddressChanged);
}

companyinfo::~companyinfo()
{
    delete ui;
}

void companyinfo::showMessage(const QString& text)
{
    gui::showInformation(text, nullptr);
}

void companyinfo::fillHeaderRow()
{
    m_table->clearContents();
    m_table->setRowCount(1);
    for (int column = 0; column < m_headerLabels.size(); ++column) {
        auto* item = new QTableWidgetItem(m_headerLabels.at(column));
        item->setForeground(QColor(85, 85, 85, 255));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setItem(0, column, item);
    }
}

bool companyinfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Show) {
            ShowEvent();
            return true;
        }
        if (event->type() == QEvent::WindowActivate)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- company data

void companyinfo::ShowEvent()
{
    m_companyGate->post(QString());
}

void companyinfo::initializationPage()
{
    ShowEvent();
}

void companyinfo::recvRefreshPage()
{
    ShowEvent();
}

void companyinfo::showContact()
{
    ui->label_people->setText(m_contactName.isEmpty() ? QString::fromUtf8(kNoContact) : m_contactName);
}

void companyinfo::recvCompany(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply)) {
        showMessage(gui::replyMessage(reply));
        return;
    }
    const QJsonObject company = gui::replyData(reply);
    const QJsonArray shops = company.value(QStringLiteral("SHOPLIST")).toArray();
    fillHeaderRow();
    m_table->setRowCount(shops.size() + 1);

    ui->label_companyname->setText(gui::textOf(company, "COMP_NAME"));
    m_contactName = gui::textOf(company, "USER_NAME");
    showContact();
    ui->label_phone->setText(gui::textOf(company, "USER_PHONE"));

    QString address = gui::textOf(company, "PROVINCE_NAME");
    for (const char* key : {"CITY_NAME", "COUNTY_NAME"}) {
        const QString part = gui::textOf(company, key);
        if (!part.isEmpty())
            address += QLatin1Char('-') + part;
    }
    m_areaId = gui::textOf(company, "COUNTRY_ID");
    m_areaText = address;
    const QString detail = gui::textOf(company, "ADDRESS");
    if (!detail.isEmpty()) {
        address += QLatin1Char(',') + detail;
        m_detailAddress = detail;
    }
    ui->label_place->setText(address.isEmpty() ? QStringLiteral("点击填写") : address);
    ui->label_13->setText(QString::number(shops.size()));

    for (int i = 0; i < shops.size(); ++i) {
        const QJsonObject shop = shops.at(i).toObject();
        m_table->setItem(i + 1, 0, new QTableWidgetItem(gui::textOf(shop, "SHOPNAME")));
        m_table->setItem(i + 1, 1,
                         new QTableWidgetItem(QIcon(QStringLiteral(":/images/ico_taobao.png")), QStringLiteral("淘宝平台")));
        m_table->setItem(i + 1, 2, new QTableWidgetItem(gui::textOf(shop, "SELLERNICK")));
    }
}

// ---------------------------------------------------------------- contact

void companyinfo::QLableBtn2_clicked()
{
    auto* dialog = new companyinfopeoplename_ui::companyinfopeoplename(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // An unset contact opens an empty field: "未设置" is no name.
    dialog->setContactName(m_contactName);
    connect(dialog, &companyinfopeoplename_ui::companyinfopeoplename::RSetName, this, &companyinfo::RSetName);
    dialog->show();
}

void companyinfo::RSetName(QString name)
{
    m_sentContactName = name;
    m_contactGate->post(Client::formBody({{QStringLiteral("contacts"), name}}));
}

void companyinfo::recvContactChanged(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply)) {
        showMessage(gui::replyMessage(reply));
        return;
    }
    m_contactName = m_sentContactName;
    showContact();
}

// ---------------------------------------------------------------- address

void companyinfo::QLableBtn4_clicked()
{
    auto* dialog = new companyinfosetplace_ui::companyinfosetplace(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setPlace(m_areaText, m_detailAddress, m_areaId);
    connect(dialog, &companyinfosetplace_ui::companyinfosetplace::RSetPlace, this, &companyinfo::RSetPlace);
    dialog->show();
}

void companyinfo::RSetPlace(QString areaId, QString detailAddress)
{
    m_addressGate->post(
        Client::formBody({{QStringLiteral("addressId"), areaId}, {QStringLiteral("detailAddress"), detailAddress}}));
}

void companyinfo::recvAddressChanged(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (gui::replySucceeded(reply))
        ShowEvent();
    else
        showMessage(gui::replyMessage(reply));
}

void companyinfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = m_table->columnCount();
    if (columns > 0)
        for (int column = 0; column < columns; ++column)
            m_table->setColumnWidth(column, m_table->width() / columns);
}

} // namespace companyinfo_ui
} // namespace ZORVA
