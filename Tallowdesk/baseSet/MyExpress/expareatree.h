#ifndef ZORVA_BASESET_EXPAREATREE_H
#define ZORVA_BASESET_EXPAREATREE_H

#include "control_base/regiontree.h"

#include <QMap>
#include <QString>

// One area rule of "getExpAreaRulesSetExpress": the default (first) and the
// backup (second) courier of a destination area.
struct zorva_exparea_t
{
    QString addressId;       // "ADDRESS_ID"
    QString firstExpName;    // "FIRST_EXP_NAME"
    QString firstExpId;      // "FIRST_EXP_ID"
    QString secondExpName;   // "SECOND_EXP_NAME"
    QString secondExpId;     // "SECOND_EXP_ID"
};

namespace ZORVA {
namespace baseSet {

// The region tree of the courier-by-area page: columns "默认快递" and
// "备选快递" hold a link per row, showing the area's courier from the rules,
// else what the parent row shows, else a prompt. A link's target is the
// column digit, the area name and the area id joined by "+".
class ExpAreaTree : public gui::RegionTree
{
    Q_OBJECT
public:
    ExpAreaTree(QTreeWidget* tree, QObject* parent);

    // The rules by address id; shown with updateTreeExp.
    void setRules(const QMap<QString, zorva_exparea_t>& rules) { m_rules = rules; }
    const QMap<QString, zorva_exparea_t>& rules() const { return m_rules; }

    void updateTreeExp();
    void updateChildExp(QTreeWidgetItem* item);
    void setItemExpText(QTreeWidgetItem* item, const QString& first, const QString& second);
    bool getItemExpText(QTreeWidgetItem* item, QString& first, QString& second) const;

    // "2" for a 2-character id (a province, and "10"), "3" for 4 (a city),
    // "4" for 6 (a district); empty for any other length.
    static QString getAreaLevel(const QString& id);

    // The link target of a row's column (1 or 2).
    static QString areaLink(int column, const QString& name, const QString& id);

protected:
    void decorateRow(QTreeWidgetItem* row, const Region& region) override;
    void rowExpanded(QTreeWidgetItem* row) override;

private:
    void ruleNames(const zorva_exparea_t& rule, QString& first, QString& second) const;

    QMap<QString, zorva_exparea_t> m_rules;
};

} // namespace baseSet
} // namespace ZORVA

#endif
