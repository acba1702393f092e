#include "singlepageframe.h"

#include "control_base/sharedstyle.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace ZORVA {
namespace gui {

SinglePageFrame::SinglePageFrame(const QString& caption, const QString& buttonText, QWidget* page, QWidget* parent)
    : QWidget(parent)
    , m_page(page)
{
    applySharedStyleSheet(this);
    auto* title = new QLabel(caption, this);
    title->setGeometry(10, 5, 300, 20);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));

    m_button = new QPushButton(buttonText, this);
    m_button->setFixedSize(150, 25);
    m_button->setAutoFillBackground(true);
    m_button->setStyleSheet(
        QStringLiteral("background-color:#BCC2B5; border: 2px groove gray;border-radius: 4px; padding: 2px 4px;"));
    m_button->move(10, 40);

    m_separator = new QLabel(this);
    m_separator->setStyleSheet(QStringLiteral("background: transparent;border: 1px solid #dedede;color:#4a91d9;"));
    m_separator->setFixedSize(1, height() - 10);
    m_separator->move(168, 5);

    m_stack = new QStackedWidget(this);
    m_stack->setGeometry(170, 5, width() - 180, height() - 15);
    m_stack->addWidget(m_page);
}

SinglePageFrame::~SinglePageFrame() = default;

void SinglePageFrame::showPage()
{
    m_stack->setCurrentWidget(m_page);
}

void SinglePageFrame::resizeEvent(QResizeEvent* event)
{
    m_separator->setFixedSize(1, height() - 10);
    m_stack->setFixedSize(width() - 180, height() - 15);
    if (QWidget* page = m_stack->currentWidget())
        page->setFixedSize(width() - 180, height() - 15);
    QWidget::resizeEvent(event);
}

} // namespace gui
} // namespace ZORVA
