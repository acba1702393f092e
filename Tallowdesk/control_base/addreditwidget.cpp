#include "addreditwidget.h"

#include "control_base/cmessagebox.h"
#include "control_base/regiontree.h"
#include "control_base/sharedstyle.h"


#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {

// The two styles differ in one blank; the marker finds a highlighted button.
const char kProvinceStyle[] =
    "QPushButton{background: transparent;color:#717171;font-family:Microsoft YaHei;border: 0px;}"
    "QPushButton:hover{background-color: #f1f1f1;color:#ff9000;font-family:Microsoft YaHei;border: 0px;}";
const char kNormalStyle[] =
    "QPushButton{background:transparent;color:#717171;font-family:Microsoft YaHei;border: 0px;}"
    "QPushButton:hover{background-color: #f1f1f1;color:#ff9000;font-family:Microsoft YaHei;border: 0px;}";
const char kHighlightStyle[] =
    "QPushButton{background:transparent;color:#ff9000;font-family:Microsoft YaHei;border: 0px;}"
    "QPushButton:hover{background-color: #f1f1f1;color:#ff9000;font-family:Microsoft YaHei;border: 0px;}";
const char kHighlightMarker[] = "background:transparent;color:#ff9000;";
const char kGroupLabelStyle[] = "font-weight:bold;color:rgb(7,156,171);";
const char kSeparatorStyle[] = "background: transparent;border: 1px solid #717171;";

const int kCityTab = 1;
const int kCountyTab = 2;

struct Province
{
    const char* name;
    const char* id;
};

// One group of the province page: one row, or two for "H-K" and "L-S".
struct ProvinceGroup
{
    const char* label;
    QList<QList<Province>> rows;
};

const QList<ProvinceGroup>& provinceGroups()
{
    static const QList<ProvinceGroup> groups{
        {"直辖市", {{{"北京", "11"}, {"重庆", "50"}, {"上海", "31"}, {"天津", "12"}}}},
        {"A-G", {{{"安徽", "34"}, {"福建", "35"}, {"广东", "44"}, {"广西", "45"}, {"贵州", "52"}, {"甘肃", "62"}}}},
        {"H-K",
         {{{"海南", "46"}, {"河北", "13"}, {"河南", "41"}, {"黑龙江", "23"}, {"湖北", "42"}, {"湖南", "43"}},
          {{"吉林", "22"}, {"江苏", "32"}, {"江西", "36"}}}},
        {"L-S",
         {{{"辽宁", "21"}, {"内蒙古", "15"}, {"宁夏", "64"}, {"青海", "63"}, {"山东", "37"}, {"山西", "14"}},
          {{"陕西", "61"}, {"四川", "51"}}}},
        {"T-Z", {{{"西藏", "54"}, {"新疆", "65"}, {"云南", "53"}, {"浙江", "33"}}}},
        {"港澳台", {{{"香港", "81"}, {"澳门", "82"}, {"台湾", "71"}}}},
    };
    return groups;
}

bool isMunicipality(const QString& id)
{
    for (const char* municipality : {"11", "50", "31", "12"}) {
        if (id == QLatin1String(municipality))
            return true;
    }
    return false;
}

QLabel* groupLabel(const char* text, bool twoRows)
{
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setFixedSize(40, twoRows ? 54 : 27);
    label->setAlignment(twoRows ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kGroupLabelStyle));
    return label;
}

QLabel* separator(int width)
{
    auto* line = new QLabel;
    line->setStyleSheet(QLatin1String(kSeparatorStyle));
    line->setFixedSize(width, 1);
    return line;
}

// Empties a page: its buttons leave the grid and are deleted.
void clearButtons(QList<QPushButton*>& buttons, QGridLayout* grid)
{
    for (QPushButton* button : qAsConst(buttons)) {
        if (grid)
            grid->removeWidget(button);
        delete button;
    }
    buttons.clear();
}

// A page for the city or county buttons; its rows stay at the top however
// few there are.
void addButtonPage(QTabWidget* tabs, const QString& title)
{
    auto* page = new QWidget;
    page->setWindowTitle(title);
    auto* grid = new QGridLayout(page);
    grid->setAlignment(Qt::AlignTop);
    tabs->addTab(page, title);
}

QGridLayout* gridOf(QTabWidget* tabs, int index)
{
    QWidget* page = tabs->widget(index);
    return page ? qobject_cast<QGridLayout*>(page->layout()) : nullptr;
}

// Fills a page with one button per region row, four to a row.
void fillButtons(QTabWidget* tabs, int index, const QList<RegionTree::Region>& regions,
                 QList<QPushButton*>& buttons)
{
    QGridLayout* grid = gridOf(tabs, index);
    QWidget* page = tabs->widget(index);
    for (int i = 0; i < regions.size(); ++i) {
        const QString name = regions.at(i).name;
        auto* button = new QPushButton(name, page);
        button->setAccessibleName(regions.at(i).id);
        button->setToolTip(name);
        button->setCheckable(true);
        button->setFlat(true);
        button->setFixedHeight(27);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QLatin1String(kNormalStyle));
        buttons.append(button);
        if (grid)
            grid->addWidget(button, i / 4, i % 4);
    }
}

// The button just clicked is the checked one: it becomes the only
// highlighted button of its level and is returned unchecked.
QPushButton* takeClicked(const QList<QPushButton*>& buttons)
{
    QPushButton* clicked = nullptr;
    for (QPushButton* button : buttons) {
        if (!button->isChecked() && button->styleSheet().contains(QLatin1String(kHighlightMarker))) {
            button->setStyleSheet(QLatin1String(kNormalStyle));
            continue;
        }
        if (button->isChecked()) {
            button->setStyleSheet(QLatin1String(kHighlightStyle));
            button->setChecked(false);
            clicked = button;
        }
    }
    return clicked;
}

} // namespace

AddrEditWidget::AddrEditWidget(int depth, QWidget* parent)
    : CBaseDialog(parent)
    , m_depth(depth)
{
    setWindowTitle(tr("选择城市"));
    // Dialog and pop-up bits together make a tool window: it stays open when
    // the user clicks elsewhere.
    setWindowFlags(windowFlags() | Qt::Popup);
    setFixedSize(m_depth > 3 ? 430 : 372, 351);
    setModal(false);
    gui::applySharedStyleSheet(this);

    m_tabWidget = new QTabWidget(this);
    m_tabWidget->setFixedSize(width() - 2, height() - 31);
    m_tabWidget->move(1, 30);

    auto* provincePage = new QWidget;
    provincePage->setWindowTitle(QStringLiteral("省份"));
    m_tabWidget->addTab(provincePage, provincePage->windowTitle());
    initProvinceTab();

    addButtonPage(m_tabWidget, QStringLiteral("城市"));
    if (m_depth > 3)
        addButtonPage(m_tabWidget, QStringLiteral("区县"));

    setModal(true);
    m_tabWidget->setCurrentIndex(0);
}

void AddrEditWidget::initProvinceTab()
{
    QWidget* page = m_tabWidget->widget(0);
    auto* pageLayout = new QVBoxLayout(page);
    const int separatorWidth = width() - 5;

    auto addButtons = [this](QHBoxLayout* row, const QList<Province>& provinces) {
        for (const Province& province : provinces) {
            auto* button = new QPushButton(QString::fromUtf8(province.name));
            button->setAccessibleName(QLatin1String(province.id));
            button->setCheckable(true);
            button->setFlat(true);
            button->setFixedSize(40, 27);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QLatin1String(kProvinceStyle));
            m_provinceBtns.append(button);
            connect(button, &QPushButton::clicked, this, &AddrEditWidget::provinceBtn_clicked);
            row->addWidget(button);
        }
    };

    const QList<ProvinceGroup>& groups = provinceGroups();
    for (int g = 0; g < groups.size(); ++g) {
        const ProvinceGroup& group = groups.at(g);
        if (g > 0)
            pageLayout->addWidget(separator(separatorWidth));
        auto* groupRow = new QHBoxLayout;
        if (group.rows.size() == 1) {
            groupRow->addWidget(groupLabel(group.label, false));
            addButtons(groupRow, group.rows.first());
            groupRow->addStretch();
        } else {
            groupRow->addWidget(groupLabel(group.label, true));
            auto* rowsBox = new QVBoxLayout;
            for (const QList<Province>& provinces : group.rows) {
                auto* row = new QHBoxLayout;
                addButtons(row, provinces);
                row->addStretch();
                rowsBox->addLayout(row);
            }
            rowsBox->addStretch();
            groupRow->addLayout(rowsBox);
            groupRow->addStretch();
        }
        pageLayout->addLayout(groupRow);
    }
    pageLayout->addStretch();
}

void AddrEditWidget::provinceBtn_clicked()
{
    QPushButton* button = takeClicked(m_provinceBtns);
    if (!button)
        return;
    m_provinceName = button->text();
    m_areaText = m_provinceName;
    m_areaIds = button->accessibleName();
    emit notifySelectAreInfo(m_areaText, m_areaIds);
    showCities(button->accessibleName());
}

void AddrEditWidget::showCities(QString provinceId)
{
    clearButtons(m_cityBtns, gridOf(m_tabWidget, kCityTab));
    // A new province must not be joined with the city and counties of the
    // one picked before.
    clearButtons(m_countyBtns, gridOf(m_tabWidget, kCountyTab));
    m_cityName.clear();

    if (isMunicipality(provinceId)) {
        if (m_depth < 4) {
            emit notifySelectFinished(m_areaText, m_areaIds);
            close();
        } else {
            m_cityName.clear();
            showCounties(provinceId);
        }
        return;
    }

    // Unread, the picker says so and stays where it is.
    bool read = true;
    const QList<RegionTree::Region> rows = RegionTree::children(provinceId, &read);
    if (!read) {
        showInformation(RegionTree::readFailure(), this);
        return;
    }
    fillButtons(m_tabWidget, kCityTab, rows, m_cityBtns);
    for (QPushButton* button : qAsConst(m_cityBtns))
        connect(button, &QPushButton::clicked, this, &AddrEditWidget::cityBtn_clicked);
    m_tabWidget->setCurrentIndex(kCityTab);
}

void AddrEditWidget::cityBtn_clicked()
{
    QPushButton* button = takeClicked(m_cityBtns);
    if (!button)
        return;
    m_areaText = m_provinceName + QStringLiteral("-%1").arg(button->text());
    m_areaIds = button->accessibleName();
    emit notifySelectAreInfo(m_areaText, m_areaIds);
    if (m_depth > 3) {
        m_cityName = button->text();
        showCounties(button->accessibleName());
    } else {
        emit notifySelectFinished(m_areaText, m_areaIds);
        close();
    }
}

void AddrEditWidget::showCounties(QString parentId)
{
    clearButtons(m_countyBtns, gridOf(m_tabWidget, kCountyTab));
    // Unread counties do not make the city the chosen area.
    bool read = true;
    const QList<RegionTree::Region> rows = RegionTree::children(parentId, &read);
    if (!read) {
        showInformation(RegionTree::readFailure(), this);
        return;
    }
    if (rows.isEmpty()) {
        emit notifySelectFinished(m_areaText, m_areaIds);
        close();
        return;
    }
    fillButtons(m_tabWidget, kCountyTab, rows, m_countyBtns);
    for (QPushButton* button : qAsConst(m_countyBtns))
        connect(button, &QPushButton::clicked, this, &AddrEditWidget::countryBtn_clicked);
    m_tabWidget->setCurrentIndex(kCountyTab);
}

void AddrEditWidget::countryBtn_clicked()
{
    QPushButton* button = takeClicked(m_countyBtns);
    if (!button)
        return;
    if (m_cityName.isEmpty())
        m_areaText = m_provinceName + QStringLiteral("-%1").arg(button->text());
    else
        m_areaText = m_provinceName + QStringLiteral("-%1-%2").arg(m_cityName, button->text());
    m_areaIds = button->accessibleName();
    emit notifySelectAreInfo(m_areaText, m_areaIds);
    emit notifySelectFinished(m_areaText, m_areaIds);
    close();
}

} // namespace gui
} // namespace ZORVA
