#ifndef ZORVA_PRINT_DIAGRAMSCENE_H
#define ZORVA_PRINT_DIAGRAMSCENE_H

#include "quirefold_global.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QPointF>
#include <QString>

#include <memory>

class QGraphicsLineItem;
class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace Print {

class BarCode;
class CodeImageMaker;
class DiagramPixmapItem;
class DiagramTextItem;

// The canvas of both template editors. It makes items from palette choices,
// presses, drops and keys and hands each new item to its editor through
// addUndoItem; the editor's AddCommand puts it on the canvas.
class QUIREFOLD_EXPORT DiagramScene : public QGraphicsScene
{
    Q_OBJECT
public:
    enum Mode {
        InsertCheckMark,
        InsertLine,
        InsertHSolidLine,
        InsertHDottedLine,
        InsertVSolidLine,
        InsertVDottedLine,
        MoveItem,
        InsertTable,
        InsertCode,
        InsertRect
    };

    explicit DiagramScene(QObject* parent = nullptr);
    ~DiagramScene() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void setFont(const QFont& font);
    void setTextColor(const QColor& color);
    void setLineColor(const QColor& color);
    void setCurrentRectItemWidth(const qreal& width);
    void setCurrentRectItemHeight(const qreal& height);
    bool isItemChange(int type) const;
    void checkItemPosChange();
    QString getTextName() const;

    // Where this scene keeps the pictures it caches, below the working folder.
    QString cacheFolder() const;

public slots:
    void addTextItem(QString desc, QString objectID);
    void otherItemInserted(int type);
    void textItemInserted();
    void imageInserted(QString url, QString ID);
    void customTextChanged(QString itemText);
    void recvLoadModelFinished(qreal zValue);
    void editorLostFocus(DiagramTextItem* item);
    void slot_replyFinished(QNetworkReply* reply);

signals:
    void itemSelected(QGraphicsItem* item);
    void selectedItemPos(qreal x, qreal y, qreal width, qreal height);
    void itemMoved(QGraphicsItem* movedItem, QPointF movedFromPosition);
    void addUndoItem(QGraphicsItem* addItem, QPointF moveInitPosition);
    void TicksItemSignal(DiagramPixmapItem* tickItem, QPointF tickInitPosition);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;

public:
    // One more on the next stacking value, for an item made outside the scene;
    // the next item the scene makes takes the same value.
    qreal raiseNextZ();

private:
    DiagramTextItem* makeTextItem(const QString& objectID);
    QGraphicsLineItem* makeLineItem(const QLineF& line, Qt::PenStyle style, const QString& kind);
    qreal takeZ();
    // Names the picture by its copy in the cache folder; false when no copy
    // can be written and its source would not be found again.
    bool cachePicture(DiagramPixmapItem* item, const QPixmap& pixmap, const QString& fileName);
    bool resizePictures(int key);
    bool moveSelection(int key);

    int m_paletteKind = 0;
    bool m_controlHeld = false;
    bool m_insertedOnce = false;
    Mode m_mode = MoveItem;
    QFont m_font;
    QGraphicsLineItem* m_line = nullptr;  // the free line being drawn
    QColor m_textColor = Qt::black;
    QColor m_lineColor = Qt::black;
    QPointF m_nextTextPos;
    qreal m_lineWidth = 1.0;
    qreal m_nextZ = 1.0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QNetworkAccessManager* m_manager;
    BarCode* m_barCode;
    std::unique_ptr<CodeImageMaker> m_codeImages;
    QString m_cacheStamp;
    bool m_pressed = false;
    bool m_moving = false;
    QString m_textName;
};

} // namespace Print
} // namespace ZORVA

#endif
