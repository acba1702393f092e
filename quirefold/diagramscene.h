#ifndef ZORVA_PRINT_DIAGRAMSCENE_H
#define ZORVA_PRINT_DIAGRAMSCENE_H

#include "quirefold_global.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QPointF>
#include <QSet>
#include <QSize>
#include <QString>

#include <functional>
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
struct DecodedPicture;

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

    // Pictures are decoded, and copied, off the GUI thread: how many of this
    // scene's are still under way. pictureSettled tells each one's end.
    int pendingPictures() const { return m_pendingPictures; }
    // A template's picture file for its item: decoded, and scaled to size
    // when size is not empty, off the GUI thread; set on the item only if
    // the item is still on the scene by then.
    void loadPictureFile(DiagramPixmapItem* item, const QString& file, const QSize& size);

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
    // A picture the seller picked (a file, dropped bytes) was refused: past
    // the bounds or of a format not taken. Nothing was put on the canvas.
    void pictureRefused(const QString& source);
    // One picture's work ended, whether its picture was placed or dropped.
    void pictureSettled();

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
    // A file name in the cache folder that neither a file there nor a copy
    // under way holds; freed again by releaseName once its copy is done.
    QString reserveName(const QString& fileName);
    void releaseName(const QString& name);
    // What a picture's work does after the decode, on the picture thread:
    // writes the copy named name when name is not empty, and readies the
    // picture for the screen. A copy the template read would refuse is not
    // kept; for the seller's own picture (refuseLargeCopy) that refuses it.
    std::function<void(DecodedPicture&)> copyStep(const QString& name, bool refuseLargeCopy) const;
    // Names the picture by its copy (a path from the work) in the cache
    // folder; false when there is none and its source would not be found again.
    bool keepPicture(DiagramPixmapItem* item, const QString& copy);
    // The seller's picture put on the canvas at at (centred on it when
    // centred) once decoded and copied off the GUI thread: the dropped bytes
    // when there are some, else the file source names. Its copy keeps the
    // source's file name.
    void insertPictureLater(const QString& source, const QByteArray& bytes, const QPointF& at, bool centred);
    // Starts a picture's work under the scene's count; done runs only while
    // the scene lives.
    std::function<void(const DecodedPicture&)> settling(std::function<void(const DecodedPicture&)> done);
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
    QSet<QString> m_reservedNames;  // copies under way in the cache folder
    int m_pendingPictures = 0;
    quint64 m_pictureTokens = 0;    // marks items waiting for a picture file
    bool m_pressed = false;
    bool m_moving = false;
    QString m_textName;
};

} // namespace Print
} // namespace ZORVA

#endif
