#ifndef ZORVA_PRINT_CONFIGPACKINGLIST_H
#define ZORVA_PRINT_CONFIGPACKINGLIST_H

#include "quirefold_global.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace gui {
class CTableWidget;
}
namespace Print {

class PackingListEdit;

// The packing-list template list "设置装箱单模板": the templates of
// "t_pack_template" with their paper type and one default among them all.
class QUIREFOLD_EXPORT ConfigPackingList : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigPackingList(QWidget* parent = nullptr);
    ~ConfigPackingList() override;

    void setDefaultTemplate(int row);
    void previewTemplate(int row);
    void editTemplate(int row);

public slots:
    void createButtonClicked();
    void deleteButtonClicked();
    void cellClicked(int row, int column);
    void openLink(QString link);
    void savePrintTemplate(QString data);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fillTable();
    // The paper name of a paper type; empty outside the list.
    QString paperName(int paperType) const;
    void openEditor(PackingListEdit* editor);

    gui::CTableWidget* m_table;
    QStringList m_paperTypes;
    QList<QWidget*> m_openWindows;
    PackingListEdit* m_editEditor = nullptr;
    PackingListEdit* m_newEditor = nullptr;
    bool m_isDragging = false;
    QPoint m_lastDragPos;
};

} // namespace Print
} // namespace ZORVA

#endif
