#ifndef ZORVA_TRADE_EXHANGEMATERIAL_H
#define ZORVA_TRADE_EXHANGEMATERIAL_H

#include "control_base/cbasedialog.h"
#include "trade/materialrecord.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Ui_exhangematerial;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}

namespace trade {

// "更换包材": gives one packing material, picked from the company's list
// filtered by name and category, to the trades its owner names.
class exhangematerial : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit exhangematerial(QWidget* parent = nullptr);
    ~exhangematerial() override;

    // Prepares one use for the trades (ids joined with ","): filters back to
    // their defaults and the list asked for again.
    void queryMaterials(const QString& tradeIds);

signals:
    void finished();
    void finishedInDetail(const zorva_materiallist_t& mater);

private slots:
    void resetBtn_clicked();
    void queryBtn_clicked();
    void saveBtn_clicked();
    void cancelBtn_clicked();
    void ParseJSONofList(QByteArray data);
    void ParseJSONofSuccess(QByteArray data);
    void saveFailed();

private:
    void clearFilters();
    void queryMaterialList(const QString& name, const QString& sort);
    void initTables(int rows);
    void fillRow(const zorva_materiallist_t& material, int row);
    void saveMaterial(const QString& materialId, const QString& tradeIds);
    void postList(const QString& content);

    QString m_tradeIds;
    QVector<zorva_materiallist_t> m_materials;
    zorva_materiallist_t m_material;
    Client::CHttpBase* m_queryClient = nullptr;
    Client::CHttpBase* m_saveClient = nullptr;
    Ui_exhangematerial* ui = nullptr;
    // Replies count only for the latest list query and for the current use.
    gui::RequestGate* m_listGate = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
};

} // namespace trade
} // namespace ZORVA

#endif
