#include "qemploymanageInfo.h"

#include "baseSet/photoloader.h"
#include "control_base/sharedstyle.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace EmployManage_ui {

namespace {
const char kFoldedStyle[] =
    "background-image: url(:/images/leftdetailbtn.png);font:13px;color:rgb(255,255,255);border: 0px;";
const char kUnfoldedStyle[] =
    "background-image: url(:/images/rightdetailbtn.png);font:13px;color:rgb(255,255,255);border: 0px;";
const int kPhotoSize = 100;
} // namespace

EmployManageInfo::EmployManageInfo(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("m_background"));
    m_background->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255);border: 1px solid #b5b5b5;"));
    m_background->resize(qMax(0, width() - 35), height());
    m_background->move(35, 10);

    m_detailBtn = new QPushButton(this);
    m_detailBtn->setObjectName(QStringLiteral("m_detailBtn"));
    m_detailBtn->setFixedSize(22, 81);
    m_detailBtn->setAutoFillBackground(true);
    m_detailBtn->setCursor(Qt::PointingHandCursor);
    m_detailBtn->setStyleSheet(QLatin1String(kFoldedStyle));
    m_detailBtn->move(10, 0);
    connect(m_detailBtn, &QPushButton::clicked, this, &EmployManageInfo::detailBtn_clicked);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    m_tabWidget->setFixedWidth(520);
    m_tabWidget->setFixedHeight(qMax(0, height() - 20));
    m_tabWidget->move(35, 10);

    auto* basics = new QWidget;
    m_infoTable = new QTableWidget(basics);
    m_infoTable->setObjectName(QStringLiteral("m_infoTable"));
    m_infoTable->move(10, 3);
    m_infoTable->horizontalHeader()->hide();
    m_infoTable->verticalHeader()->hide();
    m_infoTable->setRowCount(5);
    m_infoTable->setColumnCount(2);
    m_infoTable->setFixedSize(m_tabWidget->width() - 23, 200);
    m_infoTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infoTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infoTable->setColumnWidth(0, 150);
    m_infoTable->setColumnWidth(1, m_tabWidget->width() - 175);
    m_infoTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList captions{QStringLiteral("头像"), QStringLiteral("员工姓名"), QStringLiteral("手机号"),
                               QStringLiteral("归属部门"), QStringLiteral("员工角色")};
    for (int row = 0; row < captions.size(); ++row) {
        auto* caption = new QTableWidgetItem(captions.at(row));
        caption->setForeground(QColor(85, 85, 85));
        caption->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_infoTable->setItem(row, 0, caption);
        m_infoTable->setRowHeight(row, row == 0 ? kPhotoSize : 25);
    }
    m_tabWidget->addTab(basics, QStringLiteral("基本信息"));

    auto* rights = new QWidget;
    m_tree = new QTreeWidget(rights);
    m_tree->setObjectName(QStringLiteral("m_tree"));
    m_tree->setHeaderLabels({QString()});
    m_tree->header()->hide();
    auto* rightsLayout = new QVBoxLayout(rights);
    rightsLayout->addWidget(m_tree);
    m_tabWidget->addTab(rights, QStringLiteral("权限信息"));

    m_tabWidget->hide();
    setFixedWidth(30);

    m_photoLoader = new PhotoLoader(QSize(kPhotoSize, kPhotoSize), this);
    connect(m_photoLoader, &PhotoLoader::loaded, this, &EmployManageInfo::photoLoaded);
}

void EmployManageInfo::showEmployeeInfo(const QStringList& info)
{
    if (info.size() > 4)
        loadPhoto(info.at(0));
    for (int row = 1; row <= 4; ++row)
        m_infoTable->setItem(row, 1, new QTableWidgetItem(info.value(row)));
}

void EmployManageInfo::loadPhoto(const QString& address)
{
    // The photo of the employee shown before goes at once.
    photoLoaded(QPixmap());
    m_photoLoader->load(address);
}

void EmployManageInfo::photoLoaded(const QPixmap& photo)
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("photo"));
    label->setFixedSize(kPhotoSize, kPhotoSize);
    label->setScaledContents(true);
    label->setPixmap(photo);
    m_infoTable->setCellWidget(0, 1, label);
}

void EmployManageInfo::detailBtn_clicked()
{
    if (m_isExpanded) {
        m_tabWidget->hide();
        setFixedSize(30, 81);
        m_detailBtn->move(10, 0);
        m_isExpanded = false;
        m_detailBtn->setStyleSheet(QLatin1String(kFoldedStyle));
    } else {
        m_tabWidget->show();
        setFixedSize(560, 570);
        m_detailBtn->move(10, 200);
        m_isExpanded = true;
        m_detailBtn->setStyleSheet(QLatin1String(kUnfoldedStyle));
    }
    emit notifyWinSizeChange();
}

void EmployManageInfo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int innerHeight = qMax(0, height() - 20);
    m_background->setFixedSize(width() <= 34 ? 0 : width() - 35, innerHeight);
    m_tabWidget->setFixedHeight(innerHeight);
}

} // namespace EmployManage_ui
} // namespace ZORVA
