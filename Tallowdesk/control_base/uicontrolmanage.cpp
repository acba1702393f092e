#include "uicontrolmanage.h"

#include "cbuttonbase.h"

#include <QColor>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QPalette>
#include <QSignalMapper>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace control_base_ui {

namespace {
const int kColumnWidth = 115;
const int kItemHeight = 28;
} // namespace

UiControlManage::UiControlManage(QList<QWidget*> pages, QStringList captions, int topIndex, QWidget* parent,
                                 QList<int> positions)
    : UiControlManage(std::move(captions), topIndex, parent, std::move(positions))
{
    addPages(pages);
}

UiControlManage::UiControlManage(QStringList captions, int topIndex, QWidget* parent, QList<int> positions)
    : QWidget(parent)
    , m_topIndex(topIndex)
    , m_positions(std::move(positions))
{
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    m_mapper = new QSignalMapper(this);

    for (int i = 0; i < captions.size(); ++i) {
        const QString& caption = captions.at(i);
        if (caption == tr("选快递")) {
            auto* group = new QWidget;
            group->setFixedSize(kColumnWidth, 110);

            m_groupHeader = new CButtonBase(QStringLiteral("  ") + caption, 1);
            m_groupHeader->setLayoutDirection(Qt::RightToLeft);
            m_groupHeader->setIcon(QIcon(QStringLiteral(":/down_arrow")));
            m_groupHeader->setCheckable(true);
            m_groupHeader->setFixedSize(kColumnWidth, kItemHeight);
            m_groupHeader->setButtonStyle(0);

            auto* online = new CButtonBase(QStringLiteral("    在线支付选快递"), 0);
            auto* cash = new CButtonBase(QStringLiteral("    货到付款选快递"), 0);
            for (CButtonBase* item : {online, cash}) {
                item->setFixedSize(kColumnWidth, kItemHeight);
                item->setButtonStyle(0);
            }

            auto* groupLayout = new QVBoxLayout(group);
            groupLayout->setSpacing(0);
            groupLayout->addWidget(online);
            groupLayout->addSpacing(0);
            groupLayout->addWidget(cash);
            groupLayout->addStretch();
            groupLayout->setContentsMargins(0, 0, 0, 0);
            group->setAutoFillBackground(true);
            QPalette pal = group->palette();
            pal.setColor(QPalette::Window, QColor(QStringLiteral("#FFFFFFFF")));
            group->setPalette(pal);

            m_groupFirst = m_itemButtons.size();
            m_itemButtons << online << cash;

            connect(m_groupHeader, &QPushButton::toggled, group, &QWidget::setVisible);
            columnLayout->addWidget(m_groupHeader);
            columnLayout->addWidget(group);
            columnLayout->addStretch(10);

            connect(online, &QPushButton::clicked, m_mapper, QOverload<>::of(&QSignalMapper::map));
            connect(cash, &QPushButton::clicked, m_mapper, QOverload<>::of(&QSignalMapper::map));
            m_mapper->setMapping(online, QString::number(i));
            m_mapper->setMapping(cash, QString::number(i + 1));
            group->hide();
        } else {
            auto* item = new CButtonBase(QStringLiteral("  ") + caption, 0);
            item->setFixedSize(kColumnWidth, kItemHeight);
            item->setButtonStyle(0);
            m_itemButtons << item;
            columnLayout->addWidget(item);
            connect(item, &QPushButton::clicked, m_mapper, QOverload<>::of(&QSignalMapper::map));
            m_mapper->setMapping(item, QString::number(i));
        }
    }
    connect(m_mapper, &QSignalMapper::mappedString, this, &UiControlManage::turnPage);

    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addStretch(10);
    column->setFixedWidth(kColumnWidth);

    // The splitter, its sheet and the frame's layout come first and the pages
    // last: a page moved into a new parent, or under a new style sheet, after
    // it was polished is polished again, widget by widget.
    m_stack = new QStackedWidget;
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: #CDC9C9  }"));
    splitter->addWidget(column);
    splitter->addWidget(m_stack);
    splitter->setHandleWidth(2);
    splitter->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget* UiControlManage::pageParent() const
{
    return m_stack;
}

void UiControlManage::addPages(const QList<QWidget*>& pages)
{
    if (m_positions.size() != pages.size()) {
        m_positions.clear();
        for (int k = 0; k < pages.size(); ++k)
            m_positions << k;
    }
    for (QWidget* page : pages)
        m_stack->addWidget(page);

    if (!m_itemButtons.isEmpty()) {
        if (auto* first = qobject_cast<QPushButton*>(m_mapper->mapping(QStringLiteral("0"))))
            first->click();
    }
}

UiControlManage::~UiControlManage() = default;

int UiControlManage::pageIndexOf(int position) const
{
    return m_positions.indexOf(position);
}

void UiControlManage::turnPage(QString position)
{
    const int p = position.toInt();
    for (int i = 0; i < m_itemButtons.size(); ++i) {
        if (i != p)
            m_itemButtons.at(i)->setChecked(false);
    }
    m_stack->setCurrentIndex(p);
}

void UiControlManage::recvChangePage(int index)
{
    qDebug() << "UiControlManage::recvChangePage" << index;
    if (((index >> 8) & 0xF) != m_topIndex)
        return;

    // The number names a page, not a place in this user's column.
    const int page = pageIndexOf((index >> 4) & 0xF);
    if (page < 0) {
        qDebug() << "UiControlManage::recvChangePage: no such page for this user";
        return;
    }
    auto* button = qobject_cast<QPushButton*>(m_mapper->mapping(QString::number(page)));

    if (m_groupHeader) {
        const bool inGroup = m_groupFirst >= 0 && (page == m_groupFirst || page == m_groupFirst + 1);
        if (inGroup != m_groupHeader->isChecked())
            m_groupHeader->click();
    }
    if (button && !button->isChecked()) {
        qDebug() << button->text();
        button->click();
    }
    const int tab = index & 0xF;
    if (tab != 15)
        emit notifyChangeTabIndex(tab);
}

} // namespace control_base_ui
} // namespace ZORVA
