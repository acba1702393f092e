#include "addShopAddress.h"

#include "addresscall.h"
#include "addressresult.h"
#include "control_base/cmessagebox.h"
#include "control_base/firstlistpage.h"
#include "control_base/regiontree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {
const QString kChoose = QStringLiteral("请选择");
const char kAdd[] = "taobao.logistics.address.add";
const char kModify[] = "taobao.logistics.address.modify";

bool storedFlag(const QString& text)
{
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}
} // namespace

AddShopAddress::AddShopAddress(const QString& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    build();
}

AddShopAddress::AddShopAddress(const QString& contactId, const QString& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_contactId(contactId)
    , m_editing(true)
{
    build();
}

AddShopAddress::~AddShopAddress()
{
    // The dialog may go under the box of a reply it handles, while the
    // manager still delivers that reply: the manager goes once it is done.
    if (m_networkManager) {
        m_networkManager->disconnect(this);
        m_networkManager->setParent(nullptr);
        m_networkManager->deleteLater();
    }
}

void AddShopAddress::build()
{
    QFile style(QStringLiteral(":/images/style.qss"));
    if (style.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(style.readAll()));
    const QString title = m_editing ? QStringLiteral("编辑店铺地址") : QStringLiteral("添加店铺地址");
    setFixedSize(310, 420);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_TranslucentBackground);

    auto picture = [this](const QString& path, int y, int h) {
        auto* label = new QLabel(this);
        label->setGeometry(0, y, width(), h);
        label->setFixedSize(width(), h);
        label->setPixmap(QPixmap(path).scaled(width(), h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        label->setStyleSheet(QStringLiteral("background-color:transparent;"));
    };
    picture(QStringLiteral(":/images/title.png"), 0, 30);
    picture(QStringLiteral(":/images/background.png"), 30, height() - 30);
    auto* titleText = new QLabel(title, this);
    titleText->setGeometry(10, 5, 309, 24);
    titleText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleText->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    auto* closeBtn = new QPushButton(this);
    closeBtn->setObjectName(QStringLiteral("closeBtn"));
    closeBtn->setGeometry(width() - 30, 5, 24, 24);
    closeBtn->setCursor(Qt::PointingHandCursor);
    closeBtn->setStyleSheet(QStringLiteral("background-image: url(:/images/btn_close.png);border: 0px;"));
    connect(closeBtn, &QPushButton::clicked, this, &QWidget::close);

    auto lineEdit = [this](const char* name, const QString& placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedWidth(200);
        edit->setPlaceholderText(placeholder);
        return edit;
    };
    auto textEdit = [this](const char* name, const QString& placeholder) {
        auto* edit = new QTextEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedSize(200, 45);
        edit->setAcceptRichText(false);
        edit->setPlaceholderText(placeholder);
        return edit;
    };
    auto combo = [this](const char* name) {
        auto* list = new QComboBox(this);
        list->setObjectName(QLatin1String(name));
        list->setFixedWidth(62);
        list->addItem(kChoose);
        return list;
    };
    m_company = lineEdit("companyEdit", QStringLiteral("公司名称长能不能超过20个字节"));
    m_contact = lineEdit("contactEdit", QStringLiteral("长度不可超过20个字节"));
    m_province = combo("provinceCombo");
    m_city = combo("cityCombo");
    m_district = combo("countryCombo");
    fillRegions(m_province, QString());
    connect(m_province, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { provinceComboChanged(m_province->itemText(index)); });
    connect(m_city, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { cityComboChanged(m_city->itemText(index)); });
    connect(m_district, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { countryComboChanged(m_district->itemText(index)); });
    m_addr = textEdit("addrEdit", QStringLiteral("不需要重复填写省/市/区"));
    m_zip = lineEdit("zipEdit", QString());
    m_phone = lineEdit("phoneEdit", QStringLiteral("电话号码和手机必需有一个"));
    m_mobile = lineEdit("mobileEdit", QStringLiteral("手机号码不能超过20位"));
    m_memo = textEdit("memoEdit", QStringLiteral("备注不能超过256个字节"));
    m_getDef = new QCheckBox(QStringLiteral("默认取货地址"), this);
    m_getDef->setObjectName(QStringLiteral("getDefCheck"));
    m_cancelDef = new QCheckBox(QStringLiteral("默认退货地址"), this);
    m_cancelDef->setObjectName(QStringLiteral("cancelDefCheck"));

    const QString star = QStringLiteral("<font color=#ff0000>*</font> ");
    auto* main = new QVBoxLayout(this);
    main->addSpacing(30);
    auto row = [this, main](const QString& caption, const QList<QWidget*>& controls, int lead, int gap) {
        auto* line = new QHBoxLayout;
        if (lead)
            line->addSpacing(lead);
        line->addWidget(new QLabel(caption, this));
        if (gap)
            line->addSpacing(gap);
        for (QWidget* control : controls)
            line->addWidget(control);
        line->addStretch();
        main->addLayout(line);
    };
    row(QStringLiteral("公司名称："), {m_company}, 9, 0);
    row(star + QStringLiteral("联系人："), {m_contact}, 0, 12);
    row(star + QStringLiteral("联系地址："), {m_province, m_city, m_district}, 0, 0);
    row(star + QStringLiteral("详细地址："), {m_addr}, 0, 0);
    row(QStringLiteral("邮政编码："), {m_zip}, 9, 0);
    row(star + QStringLiteral("电话号码："), {m_phone}, 0, 0);
    row(star + QStringLiteral("手机号码："), {m_mobile}, 0, 0);
    row(QStringLiteral("备注："), {m_memo}, 9, 24);
    main->addWidget(m_getDef);
    main->addWidget(m_cancelDef);
    m_confirmBtn = new QPushButton(m_editing ? QStringLiteral("确定") : QStringLiteral("添加"), this);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    auto* cancelBtn = new QPushButton(QStringLiteral("取消"), this);
    cancelBtn->setObjectName(QStringLiteral("cancelBtn"));
    for (QPushButton* b : {m_confirmBtn, cancelBtn}) {
        b->setFixedSize(53, 27);
        b->setAutoFillBackground(true);
        b->setCursor(Qt::PointingHandCursor);
    }
    connect(m_confirmBtn, &QPushButton::clicked, this,
            m_editing ? &AddShopAddress::okBtn_clicked : &AddShopAddress::addBtn_clicked);
    connect(cancelBtn, &QPushButton::clicked, this, &AddShopAddress::cancelBtn_clicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirmBtn);
    buttons->addSpacing(5);
    buttons->addWidget(cancelBtn);
    main->addLayout(buttons);
    main->addStretch();
    closeBtn->raise();

    if (m_editing)
        loadStoredAddress();
    m_networkManager = new QNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &AddShopAddress::slot_replyFinished);
}

void AddShopAddress::loadStoredAddress()
{
    QSqlRecord row;
    if (!baseSet::AddressResultTable::address(m_contactId, row))
        return;
    auto text = [&row](const char* column) { return row.value(QLatin1String(column)).toString(); };
    m_company->setText(text("seller_company"));
    m_contact->setText(text("contact_name"));
    m_phone->setText(text("phone"));
    m_mobile->setText(text("mobile_phone"));
    m_addr->setPlainText(text("addr"));
    m_zip->setText(text("zip_code"));
    m_memo->setPlainText(text("memo"));
    // Each set fills the next list through the connected change slots; a
    // name no entry has leaves its list at "请选择".
    m_province->setCurrentText(text("province"));
    m_city->setCurrentText(text("city"));
    m_district->setCurrentText(text("country"));
    m_getDef->setChecked(storedFlag(text("get_def")));
    m_cancelDef->setChecked(storedFlag(text("cancel_def")));
}

void AddShopAddress::fillRegions(QComboBox* list, const QString& parentId)
{
    bool read = true;
    const QList<RegionTree::Region> regions =
        parentId.isEmpty() ? RegionTree::provinces(&read) : RegionTree::children(parentId, &read);
    if (!read) {
        FirstListPage::tellLater(this, RegionTree::readFailure());
        return;
    }
    for (const RegionTree::Region& region : regions)
        list->addItem(region.name, region.id);
}

void AddShopAddress::nextRegions(QComboBox* changed, QComboBox* next, const QString& text)
{
    next->clear();
    next->addItem(kChoose);
    if (text == kChoose)
        return;
    fillRegions(next, changed->currentData().toString());
}

void AddShopAddress::provinceComboChanged(const QString& text)
{
    nextRegions(m_province, m_city, text);
}

void AddShopAddress::cityComboChanged(const QString& text)
{
    nextRegions(m_city, m_district, text);
}

void AddShopAddress::countryComboChanged(const QString& text)
{
    qDebug() << "AddShopAddress::countryComboChanged" << text;
}

QString AddShopAddress::firstFailedCheck() const
{
    if (m_company->text().size() > 20)
        return QStringLiteral("公司名称长能不能超过20字节!");
    if (m_contact->text().size() > 20)
        return QStringLiteral("联系人姓名长度不可超过20个字节!");
    if (m_phone->text().isEmpty() && m_mobile->text().isEmpty())
        return QStringLiteral("电话号码和手机号码必需有一个!");
    if (m_mobile->text().size() > 20)
        return QStringLiteral("手机号码不能超过20位!");
    if (m_addr->toPlainText().isEmpty())
        return QStringLiteral("详细地址不能为空!");
    if (m_zip->text().isEmpty())
        return QStringLiteral("邮政编码不能为空!");
    if (m_memo->toPlainText().size() > 256)
        return QStringLiteral("备注不能超过256字节!");
    if (m_province->currentText() == kChoose || m_city->currentText() == kChoose)
        return QStringLiteral("必须选择省市区!");
    return QString();
}

void AddShopAddress::addBtn_clicked()
{
    confirm(QLatin1String(kAdd));
}

void AddShopAddress::okBtn_clicked()
{
    confirm(QLatin1String(kModify));
}

void AddShopAddress::confirm(const QString& method)
{
    const QString failed = firstFailedCheck();
    if (!failed.isEmpty()) {
        FirstListPage::showBox(this, QStringLiteral("信息提示"), failed);
        return;
    }
    startRequest(method);
}

void AddShopAddress::startRequest(const QString& method)
{
    Client::FormFields own;
    auto always = [&own](const char* name, const QString& value) { own.append({QLatin1String(name), value}); };
    auto ifGiven = [&own](const char* name, const QString& value) {
        if (!value.isEmpty())
            own.append({QLatin1String(name), value});
    };
    const QString yes = QStringLiteral("true");
    const QString no = QStringLiteral("false");
    always("addr", m_addr->toPlainText());
    always("cancel_def", m_cancelDef->isChecked() ? yes : no);
    always("city", m_city->currentText());
    if (m_editing)
        always("contact_id", m_contactId);
    always("contact_name", m_contact->text());
    if (m_district->currentIndex() > 0)
        always("country", m_district->currentText());
    always("get_def", m_getDef->isChecked() ? yes : no);
    ifGiven("memo", m_memo->toPlainText());
    ifGiven("mobile_phone", m_mobile->text());
    ifGiven("phone", m_phone->text());
    always("province", m_province->currentText());
    ifGiven("seller_company", m_company->text());
    ifGiven("zip_code", m_zip->text());
    // One confirmation adds once: the button waits for the answer.
    m_confirmBtn->setEnabled(false);
    m_waiting = true;
    baseSet::postAddressCall(m_networkManager, method, m_session, own);
}

void AddShopAddress::slot_replyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    const baseSet::AddressAnswer answer = baseSet::readAddressAnswer(
        reply, {QStringLiteral("logistics_address_add_response"), QStringLiteral("logistics_address_modify_response")});
    m_confirmBtn->setEnabled(true);
    m_waiting = false;
    const QPointer<AddShopAddress> alive(this);
    switch (answer.kind) {
    case baseSet::AddressAnswer::Success: {
        const QPointer<AddShopAddress> self(this);
        emit notifyAddAdressFinished();
        if (self)
            close();
        break;
    }
    case baseSet::AddressAnswer::Refused:
    case baseSet::AddressAnswer::Failed: {
        FirstListPage::showBox(this, QStringLiteral("信息提示"), CMessageBox::plainText(answer.text));
        break;
    }
    case baseSet::AddressAnswer::Unknown:
        break;
    }
    if (alive && m_closed)
        deleteLater();
}

void AddShopAddress::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    m_closed = true;
    if (!m_waiting)
        deleteLater();
}

void AddShopAddress::cancelBtn_clicked()
{
    close();
}

void AddShopAddress::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QWidget::mousePressEvent(event);
}

void AddShopAddress::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QWidget::mouseMoveEvent(event);
}

void AddShopAddress::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag.release(this))
        QGuiApplication::restoreOverrideCursor();
    QWidget::mouseReleaseEvent(event);
}

void AddShopAddress::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

} // namespace gui
} // namespace ZORVA
