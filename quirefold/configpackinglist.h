#ifndef ZORVA_PRINT_CONFIGPACKINGLIST_H
#define ZORVA_PRINT_CONFIGPACKINGLIST_H

#include "configexpresslist.h"
#include "quirefold_global.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace Print {

class PackingListEdit;

// The packing-list template list "设置装箱单模板": the templates of
// "t_pack_template" with their paper type and one default among them all.
class QUIREFOLD_EXPORT ConfigPackingList : public TemplateListWindow
{
    Q_OBJECT
public:
    explicit ConfigPackingList(QWidget* parent = nullptr);
    ~ConfigPackingList() override;

    void setDefaultTemplate(int row) override;
    void previewTemplate(int row) override;
    void editTemplate(int row) override;

public slots:
    void createButtonClicked() override;
    void savePrintTemplate(QString data);

private:
    void showRecord(int row, const QSqlRecord& record) override;
    // The paper name of a paper type; empty outside the list.
    QString paperName(int paperType) const;
    // A new editor of the list's, in mode 0, whose saves come to the list:
    // over the stored row it was opened on, or as a new template.
    PackingListEdit* openEditor(const QSqlRecord* stored);
    // Stores one template JSON (see TemplateListWindow::storeTemplate).
    bool storePackingTemplate(const QString& data, const ReadTemplate* read, QWidget* askOver);

    QStringList m_paperTypes;
    PackingListEdit* m_editEditor = nullptr;
    QPointer<PackingListEdit> m_newEditor;
};

} // namespace Print
} // namespace ZORVA

#endif
