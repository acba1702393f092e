#include "cdateedit.h"

#include "control_base/ccalendarwidget.h"
#include "public/clock.h"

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

// The range of a calendar left at Qt's default.
const QDate kFirstCalendarDay = QDate::fromJulianDay(1);
const QDate kLastCalendarDay(9999, 12, 31);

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

    // Today, by the program's clock, until a date is typed or picked.
    m_calendarDate = currentDateTime().date();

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

CCalendarWidget* CDateEdit::calendarPopup()
{
    if (!m_calendarPopup) {
        m_calendarPopup = new CCalendarWidget(this);
        m_calendarPopup->setSelectedDate(m_calendarDate);
        connect(m_calendarPopup, &CCalendarWidget::activated, this, &CDateEdit::recvActivated);
        connect(m_calendarPopup, &CCalendarWidget::clicked, this, &CDateEdit::recvClicked);
    }
    return m_calendarPopup;
}

void CDateEdit::selectDate(QDate date)
{
    if (m_calendarPopup) {
        m_calendarPopup->setSelectedDate(date);
        return;
    }
    // The calendar refuses an invalid date and keeps to its range.
    if (date.isValid())
        m_calendarDate = qBound(kFirstCalendarDay, date, kLastCalendarDay);
}

QDate CDateEdit::selectedDate() const
{
    return m_calendarPopup ? m_calendarPopup->selectedDate() : m_calendarDate;
}

void CDateEdit::setDate(QDate date)
{
    selectDate(date);
    setText(selectedDate().toString(m_dateFormat));
}

QString CDateEdit::dateFormat() const
{
    return m_dateFormat;
}

void CDateEdit::recvTextChanged(const QString& text)
{
    qDebug() << "CDateEdit::recvTextChanged" << text;
    // Text that is no date of the format leaves the calendar where it was.
    if (patternFor(m_dateFormat).exactMatch(text))
        selectDate(QDate::fromString(text, m_dateFormat));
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
    calendarPopup()->hide();
}

void CDateEdit::recvClicked(const QDate& date)
{
    qDebug() << "CDateEdit::recvClicked" << date;
    setText(date.toString(m_dateFormat));
    calendarPopup()->hide();
}

void CDateEdit::iconButton_clicked()
{
    if (m_calendarPopup && m_calendarPopup->isVisible())
        m_calendarPopup->hide();
    else
        openPopup();
}

void CDateEdit::openPopup()
{
    CCalendarWidget* popup = calendarPopup();
    if (patternFor(m_dateFormat).exactMatch(text()))
        popup->setSelectedDate(QDate::fromString(text(), m_dateFormat));
    popup->move(QCursor::pos() + QPoint(-110, 15));
    popup->show();
    popup->raise();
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
