#include "floatingwidgetbase.h"

#include "control_base/sharedstyle.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ZORVA {
namespace gui {

namespace {
const char* const kClosedStyle =
    "background-image: url(:/images/leftdetailbtn.png);font:13px;color:rgb(255,255,255);border: 0px;";
const char* const kOpenStyle =
    "background-image: url(:/images/rightdetailbtn.png);font:13px;color:rgb(255,255,255);border: 0px;";
// Closed the panel is the button plus 9 pixels across and 10 down; open it
// is the detail plus 30 across and 10 down. These margins make both fit.
const QMargins kMargins(4, 5, 4, 5);
} // namespace

FloatingWidgetBase::FloatingWidgetBase(QWidget* detail, QWidget* parent)
    : QWidget(parent)
{
    setUp(detail);
}

FloatingWidgetBase::FloatingWidgetBase(DetailLater, QWidget* parent)
    : QWidget(parent)
{
}

void FloatingWidgetBase::setUp(QWidget* detail)
{
    m_detail = detail;
    gui::applySharedStyleSheet(this);

    m_backdrop = new QLabel(this);
    m_backdrop->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);border: 1px solid #b5b5b5;"));
    m_backdrop->resize(m_detail->size());

    m_toggleButton = new QPushButton(this);
    m_toggleButton->setFixedSize(22, 81);
    m_toggleButton->setAutoFillBackground(true);
    m_toggleButton->setCursor(Qt::PointingHandCursor);
    m_toggleButton->setStyleSheet(QLatin1String(kClosedStyle));
    connect(m_toggleButton, &QPushButton::clicked, this, &FloatingWidgetBase::detailBtn_clicked);

    // On top of the backdrop and the button, as a child added last would be.
    if (m_detail->parentWidget() != this)
        m_detail->setParent(this);
    else
        m_detail->raise();

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(kMargins);
    layout->addStretch();
    layout->addWidget(m_toggleButton);
    layout->addWidget(m_detail);

    m_open = false;
    m_detail->hide();
    m_backdrop->move(m_detail->pos());
    m_backdrop->hide();
    setFixedSize(31, m_toggleButton->height() + 10);
}

int FloatingWidgetBase::verticalCentreOffset() const
{
    return (m_detail->height() - height() + 10) / 2;
}

void FloatingWidgetBase::detailBtn_clicked()
{
    if (m_open) {
        m_open = false;
        m_detail->hide();
        m_backdrop->hide();
        setFixedSize(31, m_toggleButton->height() + 10);
        m_toggleButton->setStyleSheet(QLatin1String(kClosedStyle));
    } else {
        m_open = true;
        m_detail->show();
        setFixedSize(m_detail->width() + 30, m_detail->height() + 10);
        m_toggleButton->setStyleSheet(QLatin1String(kOpenStyle));
        m_backdrop->resize(m_detail->size());
        m_backdrop->move(m_detail->pos());
        m_backdrop->show();
    }
    emit notifyWinSizeChange(width(), height());
}

void FloatingWidgetBase::resizeEvent(QResizeEvent* event)
{
    m_backdrop->resize(m_detail->size());
    m_backdrop->move(m_detail->pos());
    QWidget::resizeEvent(event);
}

} // namespace gui
} // namespace ZORVA
