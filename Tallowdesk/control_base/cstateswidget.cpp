#include "cstateswidget.h"

#include <QHBoxLayout>
#include <QLabel>

CStatesWidget::CStatesWidget(QWidget* parent)
    : QWidget(parent)
    , m_leftLabel(new QLabel(QStringLiteral("Hello!")))
    , m_middleLabel(new QLabel(QStringLiteral("Connect ok!")))
    , m_rightLabel(new QLabel(QStringLiteral("you address")))
{
    setAutoFillBackground(true);
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(QStringLiteral("#FF2A979A")));
    setPalette(green);

    auto* row = new QHBoxLayout(this);
    row->addWidget(m_leftLabel);
    row->addStretch();
    row->addWidget(m_middleLabel);
    row->addStretch();
    row->addWidget(m_rightLabel);
}

CStatesWidget::~CStatesWidget() = default;
