#include "centerwidgetbase.h"
#include "ui_centerwidgetbase.h"

#include "HttpBase/formbody.h"
#include "public/clock.h"

#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>

namespace ZORVA {
namespace gui {

namespace {

const QString kAll = QStringLiteral("全部");
const QString kResetDate = QStringLiteral("2000-01-01");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const char* const kPageButtonStyle = "background-image: url(:/images/page_btn.png);border: 0px;";

// The value of a combo box filter, by words in its object name. Returns false
// when the value is to stay as it was.
bool comboValue(const QComboBox* combo, const QString& name, QString* value)
{
    const QString text = combo->currentText();
    if (text == kAll) {
        value->clear();
        return true;
    }
    for (const char* word : {"shopName", "expNamecom", "dealStatuscom"}) {
        if (name.contains(QLatin1String(word))) {
            *value = combo->currentData(Qt::UserRole).toString();
            return true;
        }
    }
    if (name.contains(QLatin1String("Logistics"))) {
        static const QMap<QString, QString> kinds{
            {QStringLiteral("全部"), QString()},
            {QStringLiteral("快递"), QStringLiteral("express")},
            {QStringLiteral("卖家包邮"), QStringLiteral("free")},
            {QStringLiteral("平邮"), QStringLiteral("post")},
            {QStringLiteral("EMS"), QStringLiteral("ems")},
            {QStringLiteral("次日必达"), QStringLiteral("25")},
            {QStringLiteral("预约配送"), QStringLiteral("26")},
        };
        const auto it = kinds.constFind(text);
        if (it == kinds.constEnd())
            return false;
        *value = it.value();
        return true;
    }
    for (const char* word : {"SMSType", "SMSSendState"}) {
        if (name.contains(QLatin1String(word))) {
            *value = combo->currentData(Qt::UserRole).toString();
            return true;
        }
    }
    *value = text;
    return true;
}

} // namespace

CenterWidgetBase::CenterWidgetBase(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_CenterWidgetBase)
{
    ui->setupUi(this);

    ui->firstPage_Btn->setText(QStringLiteral("%1  ").arg(QChar(0x300A)));
    ui->previPage_Btn->setText(QStringLiteral("%1  ").arg(QChar(0x3008)));
    ui->m_nextBtn->setText(QStringLiteral("  %1").arg(QChar(0x3009)));
    ui->endPage_Btn->setText(QStringLiteral("  %1").arg(QChar(0x300B)));

    ui->page_lineEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), ui->page_lineEdit));

    connect(ui->m_nextBtn, &QPushButton::clicked, this, &CenterWidgetBase::nextStepSlot);
    connect(ui->endPage_Btn, &QPushButton::clicked, this, &CenterWidgetBase::endPageSlot);
    connect(ui->previPage_Btn, &QPushButton::clicked, this, &CenterWidgetBase::previPageSlot);
    connect(ui->firstPage_Btn, &QPushButton::clicked, this, &CenterWidgetBase::firstPageSlot);
    connect(ui->count_comboBox, &QComboBox::currentTextChanged, this, &CenterWidgetBase::pageNumComboChanged);

    for (QPushButton* button : {ui->m_nextBtn, ui->endPage_Btn, ui->previPage_Btn, ui->firstPage_Btn}) {
        button->setFlat(true);
        button->setFixedSize(24, 24);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(kPageButtonStyle));
    }

    m_resetPaging = 0;
    m_rebuildQuery = true;
}

CenterWidgetBase::~CenterWidgetBase()
{
    delete ui;
}

QWidget* CenterWidgetBase::pagingWidget() const
{
    return ui->widget;
}

void CenterWidgetBase::setMoreButton(QPushButton* button, QWidget* panel)
{
    button->setCheckable(true);
    button->setAutoDefault(false);
    m_moreButton = button;
    m_morePanel = panel;

    button->setText(QStringLiteral("更多 ﹀"));
    button->setFixedSize(43, 27);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("background: transparent;color:#079cab;font-family:Microsoft YaHei;border: 0px;"));

    connect(button, &QPushButton::toggled, panel, &QWidget::setVisible);
    connect(button, &QPushButton::clicked, this, &CenterWidgetBase::changeBtnText);
    panel->hide();
}

void CenterWidgetBase::changeBtnText()
{
    if (!m_moreButton || !m_morePanel)
        return;
    m_moreButton->setText(m_morePanel->isHidden() ? QStringLiteral("更多 ﹀") : QStringLiteral("收起 ︿"));
}

void CenterWidgetBase::setResetPaging(int value)
{
    m_resetPaging = value;
    if (m_totalPage == QLatin1String("1"))
        ui->page_lineEdit->setText(QStringLiteral("1"));
}

void CenterWidgetBase::rewriteField(const QString& key, const QString& value)
{
    // Only a whole field counts, so a key that merely ends in the name is left
    // alone. Without such a field there is nothing to rewrite.
    QStringList fields = m_lastQuery.split(QLatin1Char('&'));
    const QString prefix = key + QLatin1Char('=');
    const auto first = std::find_if(fields.cbegin(), fields.cend(),
                                    [&](const QString& field) { return field.startsWith(prefix); });
    if (first == fields.cend())
        return;
    const QString old = *first;
    for (QString& field : fields) {
        if (field == old)
            field = prefix + value;
    }
    m_lastQuery = fields.join(QLatin1Char('&'));
}

void CenterWidgetBase::setPageInQuery(int page)
{
    rewriteField(QStringLiteral("page"), QString::number(page));
}

void CenterWidgetBase::toFirstPage()
{
    ui->page_lineEdit->setText(QStringLiteral("1"));
    setPageInQuery(1);
}

void CenterWidgetBase::updatePageInfo()
{
    ui->label->setText(QStringLiteral("共") + m_totalPage + QStringLiteral("页"));
    const int page = ui->page_lineEdit->text().toInt();
    const int total = m_totalCount.toInt();
    const int size = ui->count_comboBox->currentText().toInt();
    if (total == 0) {
        ui->label_2->setText(QStringLiteral("无数据显示"));
        return;
    }
    // The page may be the reply's last one, however far: counted in 64 bits.
    ui->label_2->setText(QStringLiteral("%1-%2   共%3条")
                             .arg(std::min(qint64(page - 1) * size + 1, qint64(total)))
                             .arg(std::min(qint64(page) * size, qint64(total)))
                             .arg(total));
}

void CenterWidgetBase::resetFilterControls()
{
    for (auto it = m_filterWidgets.cbegin(); it != m_filterWidgets.cend(); ++it) {
        QWidget* widget = it.key();
        const QString name = widget->objectName();
        if (name.endsWith(QLatin1String("comboBox"))) {
            if (auto* combo = qobject_cast<QComboBox*>(widget))
                combo->setCurrentIndex(0);
        } else if (name.endsWith(QLatin1String("lineEdit"))) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->clear();
        } else if (name.endsWith(QLatin1String("dateTimeEdit"))) {
            if (auto* edit = qobject_cast<QDateTimeEdit*>(widget)) {
                edit->setDisplayFormat(kDateFormat);
                edit->setDate(QDate(2000, 1, 1));
            }
        }
    }
    // The caller sends the one query of this action; the size slot must not
    // send another. A page that repeats its last query asks for what the bar
    // shows.
    {
        const QSignalBlocker blocker(ui->count_comboBox);
        ui->count_comboBox->setCurrentIndex(0);
    }
    ui->page_lineEdit->setText(QStringLiteral("1"));
    setPageInQuery(1);
    rewriteField(QStringLiteral("rows"), ui->count_comboBox->currentText());
}

QString CenterWidgetBase::buildQueryString()
{
    for (auto it = m_filterWidgets.cbegin(); it != m_filterWidgets.cend(); ++it) {
        const auto param = m_queryParams.find(it.value());
        if (param == m_queryParams.end())
            continue;
        QWidget* widget = it.key();
        const QString name = widget->objectName();
        if (name.endsWith(QLatin1String("comboBox"))) {
            const auto* combo = qobject_cast<QComboBox*>(widget);
            QString value;
            if (combo && comboValue(combo, name, &value))
                param.value() = value;
        } else if (name.endsWith(QLatin1String("lineEdit"))) {
            const auto* edit = qobject_cast<QLineEdit*>(widget);
            if (!edit)
                continue;
            if (name.contains(QLatin1String("ReceiveCity")))
                param.value() = edit->accessibleName();  // the area field keeps the area id there
            else if (name.contains(QLatin1String("EndTime")))
                param.value() = edit->text().isEmpty() ? currentDateTime().date().toString(kDateFormat) : edit->text();
            else
                param.value() = edit->text();
        } else if (name.endsWith(QLatin1String("dateTimeEdit"))) {
            const auto* edit = qobject_cast<QDateTimeEdit*>(widget);
            if (!edit)
                continue;
            const QString date = edit->dateTime().toString(kDateFormat);
            param.value() = date == kResetDate ? QString() : date;
        }
    }

    if (m_resetPaging == 1) {
        m_resetPaging = 0;
        // Built for a query the page is sending: no second one from the slot.
        const QSignalBlocker blocker(ui->count_comboBox);
        ui->count_comboBox->setCurrentIndex(0);
        ui->page_lineEdit->setText(QStringLiteral("1"));
    }
    m_queryParams.insert(QStringLiteral("rows"), ui->count_comboBox->currentText());
    m_queryParams.insert(QStringLiteral("page"), ui->page_lineEdit->text());

    Client::FormFields fields;
    fields.reserve(m_queryParams.size());
    for (auto it = m_queryParams.cbegin(); it != m_queryParams.cend(); ++it)
        fields.append({it.key(), it.value()});
    // Every field ends with "&" so that pages can append their own directly.
    return Client::formBody(fields) + QLatin1Char('&');
}

void CenterWidgetBase::nextStepSlot()
{
    const int next = ui->page_lineEdit->text().toInt() + 1;
    if (next > m_totalPage.toInt())
        return;
    ui->page_lineEdit->setText(QString::number(next));
    setPageInQuery(next);
    queryList();
}

void CenterWidgetBase::previPageSlot()
{
    // Never steps below the first page, whatever the field holds.
    const int page = ui->page_lineEdit->text().toInt();
    if (page <= 1)
        return;
    ui->page_lineEdit->setText(QString::number(page - 1));
    setPageInQuery(page - 1);
    queryList();
}

void CenterWidgetBase::firstPageSlot()
{
    ui->page_lineEdit->setText(QStringLiteral("1"));
    setPageInQuery(1);
    queryList();
}

void CenterWidgetBase::endPageSlot()
{
    // With no pages at all the last page is still page 1.
    const int last = m_totalPage.toInt();
    if (last < 1) {
        ui->page_lineEdit->setText(QStringLiteral("1"));
        setPageInQuery(1);
    } else {
        ui->page_lineEdit->setText(m_totalPage);
        setPageInQuery(last);
    }
    queryList();
}

void CenterWidgetBase::pageNumComboChanged(const QString& size)
{
    ui->page_lineEdit->setText(QStringLiteral("1"));
    setPageInQuery(1);
    rewriteField(QStringLiteral("rows"), size);
    queryList();
}

void CenterWidgetBase::afterShowQuery()
{
}

void CenterWidgetBase::showEvent(QShowEvent* event)
{
    // The page chosen starts afresh; the window restored by the window
    // system shows it as the user left it.
    if (!event->spontaneous()) {
        resetFilterControls();
        queryList();
        afterShowQuery();
    }
    QWidget::showEvent(event);
}

} // namespace gui
} // namespace ZORVA
