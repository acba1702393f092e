#ifndef ZORVA_ROLEINFOTREE_H
#define ZORVA_ROLEINFOTREE_H

#include <QString>
#include <QWidget>

class QTreeWidget;
class Ui_roleinfotree;

namespace ZORVA {
namespace rolemanget_ui {

// The roles page's side panel: the name and the menu rights of the role in
// focus. The page fills the tree.
class roleinfotree : public QWidget
{
    Q_OBJECT
public:
    explicit roleinfotree(QWidget* parent = nullptr);
    ~roleinfotree() override;

    void setRoleName(const QString& name);

    QTreeWidget* m_tree = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui_roleinfotree* ui = nullptr;
};

} // namespace rolemanget_ui
} // namespace ZORVA

#endif
