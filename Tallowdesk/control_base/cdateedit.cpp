#include "cdateedit.h"

#include "control_base/ccalendarwidget.h"

#include <QCursor>
#include <QDebug>
#include <QIcon>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>

namespace ZORVA {
namespace gui {

namespace {

// Four-digit years 0001-9999, each month's length, 29 February in leap years.
const char kYearFirst[] =
    "(([0-9]{3}[1-9]|[0-9]{2}[1-9][0-9]{1}|[0-9]{1}[1-9][0-9]{2}|[1-9][0-9]{3})-(((0[13578]|1[02])-(0[1-9]|[12]["
    "0-9]|3[01]))|((0[469]|11)-(0[1-9]|[12][0-9]|30))|(02-(0[1-9]|[1][0-9]|2[0-8]))))|((([0-9]{2})(0[48]|[2468]["
    "048]|[13579][26])|((0[48]|[2468][048]|[3579][26])00))-02-29)";
const char kDayFirst[] =
    "(((0[1-9]|[12][0-9]|3[01])/((0[13578]|1[02]))|((0[1-9]|[12][0-9]|30)/(0[469]|11))|(0[1-9]|[1][0-9]|2[0-8])/"
    "(02))/([0-9]{3}[1-9]|[0-9]{2}[1-9][0-9]{1}|[0-9]{1}[1-9][0-9]{2}|[1-9][0-9]{3}))|(29/02/(([0-9]{2})(0[48]|["
    "2468][048]|[13579][26])|((0[48]|[2468][048]|[3579][26])00)))";

QRegExp patternFor(const QString& format)
{
    const bool yearFirst = format.toUpper() == QLatin1String("YYYY-MM-DD");
    return QRegExp(QLatin1String(yearFirst ? kYearFirst : kDayFirst), Qt::CaseSensitive);
}

// Moves the calendar to the text's date; text that is no date of the format
// leaves it where it was.
void followText(CCalendarWidget* popup, const QString& text, const QString& format)
{
    if (patternFor(format).exactMatch(text))
        popup->setSelectedDate(QDate::fromString(text, format));
}

} // namespace

CDateEdit::CDateEdit(QWidget* parent)
    : CPopupLineEdit(parent)
    , m_dateFormat(QStringLiteral("yyyy-MM-dd"))
{
    m_validator = new QRegExpValidator(QRegExp(QLatin1String(kYearFirst), Qt::CaseSensitive), this);
    setValidator(m_validator);

    m_iconButton = new QPushButton(this);
    m_iconButton->setFlat(true);
    m_iconButton->setIcon(QIcon(QStringLiteral(":/images/calendar_icon.png")));
    m_iconButton->setCursor(Qt::PointingHandCursor);
    const int side = height() - 2;
    m_iconButton->setFixedSize(side, side);
    m_iconButton->move(width() - m_iconButton->width() - 2, 1);

    m_calendarPopup = new CCalendarWidget(this);

    connect(m_calendarPopup, &CCalendarWidget::activated, this, &CDateEdit::recvActivated);
    connect(m_calendarPopup, &CCalendarWidget::clicked, this, &CDateEdit::recvClicked);
    connect(this, &QLineEdit::textChanged, this, &CDateEdit::recvTextChanged);
    connect(this, &QLineEdit::returnPressed, this, &CDateEdit::recvReturnPressed);
    connect(this, &QLineEdit::selectionChanged, this, &CDateEdit::recvSelectionChanged);
    connect(m_iconButton, &QPushButton::clicked, this, &CDateEdit::iconButton_clicked);

    setContextMenuPolicy(Qt::NoContextMenu);
}

void CDateEdit::setDateFormat(const QString& format)
{
    const QString upper = format.toUpper();
    const char* pattern = nullptr;
    if (upper == QLatin1String("YYYY-MM-DD"))
        pattern = kYearFirst;
    else if (upper == QLatin1String("DD/MM/YYYY"))
        pattern = kDayFirst;
    else
        return;
    QRegExpValidator* old = m_validator;
    m_validator = new QRegExpValidator(QRegExp(QLatin1String(pattern), Qt::CaseSensitive), this);
    setValidator(m_validator);
    delete old;
    m_dateFormat = format;
}

QDate CDateEdit::selectedDate() const
{
    return m_calendarPopup->selectedDate();
}

void CDateEdit::setDate(QDate date)
{
    m_calendarPopup->setSelectedDate(date);
    setText(m_calendarPopup->selectedDate().toString(m_dateFormat));
}

QString CDateEdit::dateFormat() const
{
    return m_dateFormat;
}

void CDateEdit::recvTextChanged(const QString& text)
{
    qDebug() << "CDateEdit::recvTextChanged" << text;
    followText(m_calendarPopup, text, m_dateFormat);
}

void CDateEdit::recvReturnPressed()
{
    qDebug() << "CDateEdit::recvReturnPressed";
}

void CDateEdit::recvSelectionChanged()
{
    qDebug() << "CDateEdit::recvSelectionChanged";
}

void CDateEdit::recvActivated(const QDate& date)
{
    qDebug() << "CDateEdit::recvActivated" << date;
    setText(date.toString(m_dateFormat));
    m_calendarPopup->hide();
}

void CDateEdit::recvClicked(const QDate& date)
{
    qDebug() << "CDateEdit::recvClicked" << date;
    setText(date.toString(m_dateFormat));
    m_calendarPopup->hide();
}

void CDateEdit::iconButton_clicked()
{
    if (m_calendarPopup->isVisible())
        m_calendarPopup->hide();
    else
        openPopup();
}

void CDateEdit::openPopup()
{
    followText(m_calendarPopup, text(), m_dateFormat);
    m_calendarPopup->move(QCursor::pos() + QPoint(-110, 15));
    m_calendarPopup->show();
    m_calendarPopup->raise();
}

void CDateEdit::resizeEvent(QResizeEvent* event)
{
    const int side = height() - 2;
    m_iconButton->setFixedSize(side, side);
    m_iconButton->move(width() - m_iconButton->width() - 1, 1);
    setTextMargins(0, 0, m_iconButton->width() + 1, 0);
    QLineEdit::resizeEvent(event);
}

} // namespace gui
} // namespace ZORVA
