#include "setprice_cbs.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/MyExpress/expressmessage.h"
#include "control_base/cmessagebox.h"
#include "control_base/ctablewidget.h"
#include "control_base/regiontree.h"
#include "priceManage/priceedits.h"
#include "priceManage/pricetree.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QtMath>

namespace ZORVA {
namespace gui {

namespace {

const char kSaveAction[] = "saveErpFreightrateAction";
const char kReadAction[] = "findByIdErpFreightrateAction";
const int kRowHeight = 35;
const int kSpanningColumns[] = {0, 1, 4};

const char kLinks[] = "<a href ='add'><img src=':/images/additem.png'/></a>     "
                      "<a href ='delete'><img src=':/images/deleteitem.png'/></a>";

// What a cell holds as a number: nothing, or what is no finite number, is 0.
double numberOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && qIsFinite(value) ? value : 0.0;
}

QString editText(const LineEdit* edit)
{
    return edit ? edit->text() : QString();
}

QStringList tableHeaders()
{
    return {QStringLiteral("首重重量(公斤)"), QStringLiteral("首重价格(元)"), QStringLiteral("续重范围(公斤)"),
            QStringLiteral("续重价格(元/公斤)"), QStringLiteral("操作")};
}

} // namespace

SetPrice_CBS::SetPrice_CBS(const QString& expCoId, const QString& produceId, const QStringList& cityIdList,
                           QWidget* parent)
    : CBaseDialog(parent)
    , m_expCoId(expCoId)
    , m_produceId(produceId)
    , m_cityIdList(cityIdList)
{
    buildForm();
    const QString first = m_cityIdList.value(0);
    m_cityLabel->setText(QStringLiteral("目的地 : %1")
                             .arg(first == QLatin1String(RegionTree::kRootId) ? tr("全国") : regionNamePath(first)));
    m_rangeTable->setRowCount(1);
    m_rangeTable->setRowHeight(0, kRowHeight);
    addLastRow(1, QStringLiteral("0.00"), QStringLiteral("0.00"));
    m_rangeTable->setCellWidget(0, 2, newRange(0, tr("以上"), QStringLiteral("0.00"), QString()));
    m_rangeTable->setCellWidget(0, 3, newRange(0, QStringLiteral("/"), QStringLiteral("0.00"), QStringLiteral("0.00")));
}

SetPrice_CBS::SetPrice_CBS(const QString& expCoId, const QString& produceId, const QString& rateLink, QWidget* parent)
    : CBaseDialog(parent)
    , m_expCoId(expCoId)
    , m_produceId(produceId)
    , m_rateLink(rateLink)
{
    buildForm();
    const QString rateKey = PriceTree::linkRateKey(m_rateLink);
    if (rateKey.isEmpty())
        return;
    m_cityId = rateKey.section(QLatin1Char('+'), 0, 0);
    m_cityLabel->setText(QStringLiteral("目的地 : %1").arg(regionNamePath(m_cityId)));
    loadRateRows(rateKey);
}

SetPrice_CBS::~SetPrice_CBS()
{
    delete m_http;
    m_http = nullptr;
}

void SetPrice_CBS::buildForm()
{
    // Closed by "取消", its title bar or a confirmed save: nothing holds it
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(650, 480);
    setWindowTitle(tr("设置运价"));

    m_cityLabel = new QLabel(QStringLiteral("目的地 :"), this);
    m_cityLabel->setObjectName(QStringLiteral("m_cityLabel"));
    m_cityLabel->setFixedSize(300, 27);
    m_cityLabel->setStyleSheet(QStringLiteral("font-size:12px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    m_cityLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_rangeTable = new CTableWidget(false, this);
    m_rangeTable->setObjectName(QStringLiteral("m_rangeTable"));
    m_rangeTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_rangeTable->setFixedSize(width() - 20, height() - 130);
    m_rangeTable->setColumnCount(5);
    m_rangeTable->setHorizontalHeaderLabels(tableHeaders());
    const int widths[] = {100, 100, 150, 150, 100};
    for (int column = 0; column < 5; ++column)
        m_rangeTable->setColumnWidth(column, widths[column]);

    m_saveButton = new QPushButton(QStringLiteral("保存"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton* button : {m_saveButton, cancelButton}) {
        button->setFixedSize(53, 27);
        button->setCursor(Qt::PointingHandCursor);
    }

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_saveButton);
    buttonRow->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cityLabel);
    layout->addWidget(m_rangeTable);
    layout->addStretch();
    layout->addLayout(buttonRow);

    connect(m_saveButton, &QPushButton::clicked, this, &SetPrice_CBS::saveButton_clicked);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    m_http = new Client::CHttpBase(this);
    m_saveGate = new RequestGate(m_http, QLatin1String(kSaveAction), RequestGate::Every, this);
    m_readGate = new RequestGate(m_http, QLatin1String(kReadAction), RequestGate::Every, this);
    connect(m_saveGate, &RequestGate::replied, this, &SetPrice_CBS::recvSaved);
    connect(m_saveGate, &RequestGate::failed, m_saveButton, [this] {
        m_saveButton->setEnabled(true);
        answered();
    });
    connect(m_readGate, &RequestGate::replied, this, &SetPrice_CBS::recvReadBack);
    connect(m_readGate, &RequestGate::failed, this, &SetPrice_CBS::recvReadBackFailed);
}

QString SetPrice_CBS::regionNamePath(const QString& id)
{
    QList<RegionTree::Region> chain;
    bool read = true;
    RegionTree::lineage(id, &chain, &read);
    // The path only titles the editor (the rates go by id): unread, it says so.
    if (!read)
        return QLatin1Char(' ') + RegionTree::readFailure();
    QString path;
    for (const RegionTree::Region& region : qAsConst(chain))
        path += QLatin1Char(' ') + region.name;
    return path;
}

RangeEdit* SetPrice_CBS::newRange(int row, const QString& separator, const QString& left, const QString& right)
{
    auto* range = new RangeEdit(row, separator, left, right, nullptr);
    if (separator != QLatin1String("/"))
        connect(range, &RangeEdit::notifyMaxWeightChanged, this, &SetPrice_CBS::recvMaxWeightChanged);
    return range;
}

RangeEdit* SetPrice_CBS::rangeAt(int row, int column) const
{
    return qobject_cast<RangeEdit*>(m_rangeTable->cellWidget(row, column));
}

// The first weight, its price and the links sit in the last row, their cells
// spanning every row.
void SetPrice_CBS::addLastRow(int rows, const QString& firstWeight, const QString& firstPrice)
{
    m_firstWeightEdit = new LineEdit(firstWeight, nullptr);
    m_firstWeightEdit->setObjectName(QStringLiteral("m_firstWeightEdit"));
    connect(m_firstWeightEdit, &LineEdit::textChanged, this, &SetPrice_CBS::firstWeightChanged);
    m_firstPriceEdit = new LineEdit(firstPrice, nullptr);
    m_firstPriceEdit->setObjectName(QStringLiteral("m_firstPriceEdit"));
    m_linkLabel = new QLabel(QLatin1String(kLinks));
    m_linkLabel->setObjectName(QStringLiteral("m_linkLabel"));
    m_linkLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    connect(m_linkLabel, &QLabel::linkActivated, this, &SetPrice_CBS::linkActivated);
    m_rangeTable->setCellWidget(rows - 1, 0, m_firstWeightEdit);
    m_rangeTable->setCellWidget(rows - 1, 1, m_firstPriceEdit);
    m_rangeTable->setCellWidget(rows - 1, 4, m_linkLabel);
    setSpans();
}

// A span of one cell is no span: it is set only to replace a longer one.
void SetPrice_CBS::setSpans()
{
    const int rows = m_rangeTable->rowCount();
    for (const int column : kSpanningColumns)
        if (rows > 1 || m_rangeTable->rowSpan(0, column) > 1)
            m_rangeTable->setSpan(0, column, rows, 1);
}

void SetPrice_CBS::loadRateRows(const QString& rateKey)
{
    m_rangeTable->clear();
    m_rangeTable->setHorizontalHeaderLabels(tableHeaders());
    const QStringList parts = rateKey.split(QLatin1Char('+'));
    if (parts.size() < 5)
        return;
    const QString firstWeight = parts.at(2).isEmpty() ? QStringLiteral("0.00") : parts.at(2);
    const QString firstPrice = parts.at(3).isEmpty() ? QStringLiteral("0.00") : parts.at(3);
    const QStringList ranges = parts.at(4).split(QLatin1Char(';'));
    const int rows = ranges.size();
    m_rangeTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const QStringList entry = ranges.at(row).split(QLatin1Char(','));
        QString weight = QStringLiteral("0.00");
        QString price = QStringLiteral("0.00/0.00");
        if (entry.size() >= 2) {
            weight = entry.at(0);
            weight.remove(tr("元")).remove(tr("公斤")).remove(tr("以上"));
            price = entry.at(1);
            price.remove(tr("元")).remove(tr("公斤"));
        }
        const QStringList bounds = weight.split(QLatin1Char('-'));
        m_rangeTable->setCellWidget(row, 2,
                                    bounds.size() >= 2 ? newRange(row, QStringLiteral("-"), bounds.at(0), bounds.at(1))
                                                       : newRange(row, tr("以上"), bounds.at(0), QString()));
        const QStringList pair = price.split(QLatin1Char('/'));
        m_rangeTable->setCellWidget(row, 3, newRange(row, QStringLiteral("/"), pair.at(0), pair.value(1)));
        m_rangeTable->setRowHeight(row, kRowHeight);
    }
    addLastRow(rows, firstWeight, firstPrice);
}

void SetPrice_CBS::linkActivated(QString link)
{
    qDebug() << link;
    const int rows = m_rangeTable->rowCount();
    if (rows == 0)
        return;
    if (link == QLatin1String("add")) {
        RangeEdit* open = rangeAt(rows - 1, 2);
        const QString lower = open ? open->leftText() : QString();
        m_rangeTable->insertRow(rows - 1);
        const int row = m_rangeTable->rowCount() - 2;
        setSpans();
        m_rangeTable->setCellWidget(row, 2, newRange(row, QStringLiteral("-"), lower, QStringLiteral("0.00")));
        m_rangeTable->setCellWidget(row, 3, newRange(row, QStringLiteral("/"), QStringLiteral("0.00"), QStringLiteral("0.00")));
        m_rangeTable->setRowHeight(row, kRowHeight);
        return;
    }
    if (rows == 1)
        return;
    m_rangeTable->removeRow(rows - 2);
    setSpans();
    const int last = m_rangeTable->rowCount() - 1;
    RangeEdit* above = last > 0 ? rangeAt(last - 1, 2) : nullptr;
    if (RangeEdit* open = rangeAt(last, 2))
        open->setLeftText(last > 0 ? (above ? above->rightText() : QString()) : editText(m_firstWeightEdit));
}

void SetPrice_CBS::firstWeightChanged(const QString& text)
{
    qDebug() << "SetPrice_CBS::firstWeightChanged" << text;
    if (RangeEdit* range = rangeAt(0, 2))
        range->setLeftText(text);
}

void SetPrice_CBS::recvMaxWeightChanged(int row, const QString& text)
{
    qDebug() << "SetPrice_CBS::recvMaxWeightChanged" << row << text;
    if (RangeEdit* range = rangeAt(row + 1, 2))
        range->setLeftText(text);
}

void SetPrice_CBS::keepUntilAnswered()
{
    // Deleted now, it would take its client and the answers with it.
    if (m_waiting && testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        m_deleteWhenAnswered = true;
    }
}

void SetPrice_CBS::closeEvent(QCloseEvent* event)
{
    keepUntilAnswered();
    CBaseDialog::closeEvent(event);
}

// Esc ends the dialog without a close event.
void SetPrice_CBS::done(int result)
{
    keepUntilAnswered();
    CBaseDialog::done(result);
}

void SetPrice_CBS::answered()
{
    m_waiting = false;
    if (m_deleteWhenAnswered)
        deleteLater();
}

void SetPrice_CBS::resizeEvent(QResizeEvent* event)
{
    if (m_rangeTable)
        m_rangeTable->setFixedSize(event->size().width() - 20, event->size().height() - 130);
    CBaseDialog::resizeEvent(event);
}

// Checks the entries in their order and builds the text of every
// destination; false, with the first failing check's message, when one fails.
bool SetPrice_CBS::buildFreightrateJSON()
{
    const double firstPrice = numberOf(editText(m_firstPriceEdit));
    if (!(firstPrice > 0)) {
        gui::showInformation(QStringLiteral("首重价格应输入大于0的数字！"), this);
        return false;
    }
    const double firstWeight = numberOf(editText(m_firstWeightEdit));
    if (!(firstWeight > 0)) {
        gui::showInformation(QStringLiteral("首重重量应输入大于0的数字！"), this);
        return false;
    }
    const QString rangeMessage = QStringLiteral("续重范围应输入大于0且逐级递增的数字！");
    double expected = firstWeight;
    QJsonArray ranges;
    const int rows = m_rangeTable->rowCount();
    for (int row = 0; row < rows; ++row) {
        const RangeEdit* pricePair = rangeAt(row, 3);
        const double price = numberOf(pricePair ? pricePair->leftText() : QString());
        const double unit = numberOf(pricePair ? pricePair->rightText() : QString());
        if (!(price > 0) || !(unit > 0)) {
            gui::showInformation(QStringLiteral("续重价格应输入大于0的数字！"), this);
            return false;
        }
        QJsonObject range{{QStringLiteral("CONTINUE_WEIGHT"), unit}, {QStringLiteral("CONTINUE_FREIGHT"), price}};
        const RangeEdit* bounds = rangeAt(row, 2);
        const double lower = numberOf(bounds ? bounds->leftText() : QString());
        if (row == rows - 1) {
            if (!(lower > 0) || lower != expected) {
                gui::showInformation(rangeMessage, this);
                return false;
            }
            range.insert(QStringLiteral("WEIGHT_MAX"), QStringLiteral("99999"));
        } else {
            const double upper = numberOf(bounds ? bounds->rightText() : QString());
            if (!(lower > 0) || !(upper > 0) || !(lower < upper) || lower != expected) {
                gui::showInformation(rangeMessage, this);
                return false;
            }
            range.insert(QStringLiteral("WEIGHT_MAX"), upper);
            expected = upper;
        }
        range.insert(QStringLiteral("WEIGHT_MIN"), lower);
        ranges.append(range);
    }

    const QStringList destinations = m_cityIdList.isEmpty() ? QStringList{m_cityId} : m_cityIdList;
    QJsonArray all;
    for (const QString& id : destinations)
        all.append(QJsonObject{{QStringLiteral("CITYID"), id},
                               {QStringLiteral("CONTINUEINTO"), ranges},
                               {QStringLiteral("FIRST_FREIGHT"), firstPrice},
                               {QStringLiteral("FIRST_WEIGHT"), firstWeight}});
    m_freightrateJSON = QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
    return true;
}

void SetPrice_CBS::saveButton_clicked()
{
    // An editor without rows holds no entries: the first check refuses it.
    if (!buildFreightrateJSON())
        return;
    bool ask = m_cityIdList.size() >= 2;
    if (!ask && !m_cityId.isEmpty()) {
        // Sub-regions that could not be read may be there: the question is asked.
        bool read = true;
        ask = !RegionTree::children(m_cityId, &read).isEmpty() || !read;
    }
    if (!ask) {
        sendSave();
        return;
    }
    QPointer<CMessageBox> box =
        new CMessageBox(QStringLiteral("信息提示"), QStringLiteral("保存后，所选目的地的所有运价将全部被修改，你确定要保存吗？"),
                        QStringList{QStringLiteral("确定"), QStringLiteral("取消")}, 0, this);
    connect(box.data(), QOverload<QWidget*, QString>::of(&CMessageBox::buttonClicked), this,
            &SetPrice_CBS::saveBoxBtnClicked);
    box->exec();
    delete box.data();
}

void SetPrice_CBS::saveBoxBtnClicked(QWidget* box, QString text)
{
    if (box)
        box->close();
    if (text == QStringLiteral("确定"))
        sendSave();
}

// "保存" waits for the stored rate or a failure: one press, one save.
void SetPrice_CBS::sendSave()
{
    m_saveButton->setEnabled(false);
    m_waiting = true;
    m_saveGate->post(Client::formBody({{QStringLiteral("freightrateJSON"), m_freightrateJSON},
                                       {QStringLiteral("expCoId"), m_expCoId},
                                       {QStringLiteral("produceId"), m_produceId}}));
}

void SetPrice_CBS::recvSaved(const QByteArray& data, int)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    if (result == QLatin1String("success")) {
        const QString dataId = textOf(replyData(reply), "DATAID");
        if (dataId.isEmpty()) {
            qDebug() << "SetPrice_CBS::recvSaved: saved without an id to read back";
            endUnread();
            return;
        }
        m_readGate->post(Client::formBody({{QStringLiteral("id"), dataId}}));
        return;
    }
    m_saveButton->setEnabled(true);
    QPointer<SetPrice_CBS> self(this);
    if (result == QLatin1String("error"))
        gui::showInformation(replyMessage(reply), this);
    if (self)
        answered();
}

void SetPrice_CBS::recvReadBack(const QByteArray& data, int)
{
    const QJsonObject reply = replyObject(data);
    const QString result = textOf(reply, "RESULT");
    const QJsonObject rate = replyData(reply);
    if (result != QLatin1String("success") || rate.isEmpty()) {
        // The message runs a loop of its own, which may see the dialog go.
        QPointer<SetPrice_CBS> self(this);
        if (result == QLatin1String("error"))
            gui::showInformation(replyMessage(reply), this);
        if (self)
            endUnread();
        return;
    }
    const long rowId = m_cityIdList.isEmpty() ? PriceTree::linkRowId(m_rateLink) : 0;
    emit notifyUpdatePriceInfo(rowId, m_cityIdList, rate);
    m_saveButton->setEnabled(true);
    close();
    answered();
}

void SetPrice_CBS::recvReadBackFailed(int)
{
    endUnread();
}

// The save was stored: the page is told to show what the service holds now.
void SetPrice_CBS::endUnread()
{
    emit notifyPriceSavedUnread();
    m_saveButton->setEnabled(true);
    close();
    answered();
}

} // namespace gui
} // namespace ZORVA
