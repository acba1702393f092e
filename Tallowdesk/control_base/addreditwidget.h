#ifndef ZORVA_GUI_ADDREDITWIDGET_H
#define ZORVA_GUI_ADDREDITWIDGET_H

#include "control_base/cbasedialog.h"

#include <QList>
#include <QString>

class QPushButton;
class QTabWidget;

namespace ZORVA {
namespace gui {

// Pop-up that picks a destination area: province, then city, then (at depth
// 4) county, read from the region table. Reports each level as it is picked
// and the last one as the final area, then closes.
class AddrEditWidget : public CBaseDialog
{
    Q_OBJECT
public:
    AddrEditWidget(int depth, QWidget* parent = nullptr);

signals:
    void notifySelectAreInfo(QString name, QString ID);
    void notifySelectFinished(QString name, QString ID);

private slots:
    void provinceBtn_clicked();
    void cityBtn_clicked();
    void countryBtn_clicked();

private:
    void initProvinceTab();
    void showCities(QString provinceId);
    void showCounties(QString parentId);

    int m_depth;
    QString m_areaText;
    QString m_areaIds;
    QString m_provinceName;
    QString m_cityName;
    QTabWidget* m_tabWidget = nullptr;
    QList<QPushButton*> m_provinceBtns;
    QList<QPushButton*> m_cityBtns;
    QList<QPushButton*> m_countyBtns;
};

} // namespace gui
} // namespace ZORVA

#endif
