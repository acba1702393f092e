#include "ccalendarwidget.h"

#include "public/clock.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLayoutItem>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

namespace ZORVA {
namespace gui {

namespace {

const char kCaptionFormat[] = "yyyy年MM月";

QPushButton* stepButton(QWidget* parent, const char* picture, int width)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(width, 14);
    button->setStyleSheet(QStringLiteral("QPushButton{background-image: url(:/images/%1.png);font:13px;"
                                         "color:rgb(255,255,255);border: 0px;}")
                              .arg(QLatin1String(picture)));
    return button;
}

void stepTo(QCalendarWidget* calendar, QLabel* caption, const QDate& date)
{
    calendar->setSelectedDate(date);
    caption->setText(calendar->selectedDate().toString(QString::fromUtf8(kCaptionFormat)));
    calendar->setFocus();
}

} // namespace

CCalendarWidget::CCalendarWidget(QWidget* parent)
    : CBaseDialog(parent)
{
    setFixedSize(290, 220);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_MouseTracking);
    setModal(true);
    setWindowTitle(QStringLiteral("选择日期"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setFixedSize(width() - 2, height() - 31);
    m_calendar->move(1, 30);
    // Seven rows (the weekday names and six weeks) must fit the 134 pixels
    // left between the bar and the today strip, or the view scrolls.
    if (auto* view = m_calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")))
        view->verticalHeader()->setMinimumSectionSize(0);

    // Our own blue bar takes the place of the calendar's navigation bar.
    auto* calendarLayout = qobject_cast<QBoxLayout*>(m_calendar->layout());
    if (calendarLayout && calendarLayout->count() > 0 && calendarLayout->itemAt(0)->widget())
        calendarLayout->itemAt(0)->widget()->hide();

    m_navBar = new QWidget(m_calendar);
    m_navBar->setStyleSheet(QStringLiteral("QWidget{background-color:#3399ff}"));
    m_navBar->setFixedSize(m_calendar->width(), 30);

    QPushButton* yearGo = stepButton(m_navBar, "year_go_icon", 15);
    QPushButton* monthGo = stepButton(m_navBar, "month_go_icon", 8);
    QPushButton* monthBack = stepButton(m_navBar, "month_back_icon", 8);
    QPushButton* yearBack = stepButton(m_navBar, "year_back_icon", 15);

    m_monthLabel = new QLabel(m_navBar);
    m_monthLabel->setFixedSize(120, 14);
    m_monthLabel->setAlignment(Qt::AlignCenter);
    m_monthLabel->setStyleSheet(QStringLiteral("QLabel{color: #ffffff;}"));

    auto* barLayout = new QHBoxLayout(m_navBar);
    barLayout->addWidget(yearGo);
    barLayout->addSpacing(10);
    barLayout->addWidget(monthGo);
    barLayout->addStretch();
    barLayout->addWidget(m_monthLabel);
    barLayout->addStretch();
    barLayout->addWidget(monthBack);
    barLayout->addSpacing(10);
    barLayout->addWidget(yearBack);

    connect(yearGo, &QPushButton::clicked, this, &CCalendarWidget::yearGoBtn_clicked);
    connect(monthGo, &QPushButton::clicked, this, &CCalendarWidget::monthGoBtn_clicked);
    connect(monthBack, &QPushButton::clicked, this, &CCalendarWidget::monthBackBtn_clicked);
    connect(yearBack, &QPushButton::clicked, this, &CCalendarWidget::yearBackBtn_clicked);

    if (calendarLayout)
        calendarLayout->insertWidget(0, m_navBar);

    m_monthLabel->setText(m_calendar->selectedDate().toString(QString::fromUtf8(kCaptionFormat)));

    m_todayLabel = new QLabel(m_calendar);
    m_todayLabel->setFixedSize(m_calendar->width(), 25);
    m_todayLabel->setStyleSheet(QStringLiteral("QLabel{color: #3399ff;background-color:#f6f6f6;border-width:1px;"
                                               "border-style:solid none none none;border-color:#f0f0f0;}"));
    m_todayLabel->setText(QStringLiteral("  今日：%1").arg(ZORVA::currentDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))));
    if (calendarLayout)
        calendarLayout->addWidget(m_todayLabel);

    connect(m_calendar, &QCalendarWidget::activated, this, &CCalendarWidget::activated);
    connect(m_calendar, &QCalendarWidget::clicked, this, &CCalendarWidget::clicked);
}

void CCalendarWidget::setSelectedDate(const QDate& date)
{
    m_calendar->setSelectedDate(date);
    m_monthLabel->setText(m_calendar->selectedDate().toString(QString::fromUtf8(kCaptionFormat)));
}

QDate CCalendarWidget::selectedDate() const
{
    return m_calendar->selectedDate();
}

void CCalendarWidget::recvActivated(const QDate& date)
{
    m_monthLabel->setText(date.toString(QString::fromUtf8(kCaptionFormat)));
    emit activated(date);
}

void CCalendarWidget::recvClicked(const QDate& date)
{
    m_monthLabel->setText(date.toString(QString::fromUtf8(kCaptionFormat)));
    emit clicked(date);
}

void CCalendarWidget::yearGoBtn_clicked()
{
    stepTo(m_calendar, m_monthLabel, m_calendar->selectedDate().addYears(-1));
}

void CCalendarWidget::monthGoBtn_clicked()
{
    stepTo(m_calendar, m_monthLabel, m_calendar->selectedDate().addMonths(-1));
}

void CCalendarWidget::monthBackBtn_clicked()
{
    stepTo(m_calendar, m_monthLabel, m_calendar->selectedDate().addMonths(1));
}

void CCalendarWidget::yearBackBtn_clicked()
{
    stepTo(m_calendar, m_monthLabel, m_calendar->selectedDate().addYears(1));
}

void CCalendarWidget::showEvent(QShowEvent* event)
{
    m_calendar->setFocus();
    CBaseDialog::showEvent(event);
}

} // namespace gui
} // namespace ZORVA
