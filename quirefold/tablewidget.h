#ifndef ZORVA_PRINT_TABLEWIDGET_H
#define ZORVA_PRINT_TABLEWIDGET_H

#include "quirefold_global.h"

#include <QTableWidget>

namespace ZORVA {
namespace Print {

// The goods table as it prints: black grid and header borders on a
// transparent ground, no scroll bars, selection, editing or focus frame.
// Each column's header item holds the caption as its text and the print
// field key under role 1.
class QUIREFOLD_EXPORT TableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit TableWidget(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace Print
} // namespace ZORVA

#endif
