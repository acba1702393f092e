#ifndef ZORVA_PRINT_TEMPLATEITEMS_H
#define ZORVA_PRINT_TEMPLATEITEMS_H

#include "quirefold_global.h"
#include "templateunit.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

class QGraphicsItem;
class QGraphicsScene;
class QString;
class QTableWidget;

namespace ZORVA {
namespace Print {

class CodeImageMaker;
class DiagramPixmapItem;
class DiagramScene;

// Canvas items to the "ITEMS" of a print template. Frame lines, guide lines
// and the background picture are not written.
class QUIREFOLD_EXPORT ItemWriter
{
public:
    // One item's object; an empty object for an item that is not written.
    static QJsonObject encItem(const QGraphicsItem* item);
    // Every written item, topmost first.
    static QJsonArray encItems(const QGraphicsScene* scene);
    // One "TableItem" entry per column of the goods table that item carries, in column order.
    static QJsonArray encTable(const QGraphicsItem* item, const QTableWidget* table);
};

// The "ITEMS" of a print template back onto the canvas, each value read as
// the format's reading rules say.
class QUIREFOLD_EXPORT ItemReader
{
public:
    // The largest page's side in template pixels. A template's numbers are
    // outside input: a number that is not finite reads as 0; a position
    // ("X", "Y", "X1", "Y1") lies within this far either way of the origin;
    // a text width, a rectangle's sides, a pen width and a font size are at
    // most this. Picture sides keep their own bound (kMaxPictureSide).
    static constexpr qreal kPageSide = kMaxTemplateSideMm / 10 * kTemplatePixelsPerCm;

    // mode is the editor's: in print mode (1) "Arial" is drawn as "Arial Unicode MS".
    ItemReader(DiagramScene* scene, const CodeImageMaker* codeImages, int mode);

    // Makes the item of one entry; false for an entry of a kind it does not know.
    bool readItem(const QJsonObject& entry);
    void readItems(const QJsonArray& items);

    // One above the highest stacking value read so far (0 before any item).
    qreal maxZ() const { return m_maxZ; }
    // Picture items whose picture loads from no file: their address is data 0.
    QList<DiagramPixmapItem*> downloads() const { return m_downloads; }

    // The file a picture path names, inside the working folder ("./" and a
    // leading "." stand for it); empty when it would lie outside.
    static QString pictureFile(const QString& source);

    // A number of an entry: one that is not finite ("inf", "nan", "1e999") reads as 0.
    static qreal finiteOf(const QJsonObject& entry, const char* key);
    // A position: within a page's side either way of the origin, so an item
    // may still hang off the page's left or top edge as one placed there does.
    static qreal positionOf(const QJsonObject& entry, const char* key);

private:
    void readText(const QJsonObject& entry);
    void readLine(const QJsonObject& entry);
    void readRect(const QJsonObject& entry);
    void readPixmap(const QJsonObject& entry);
    void raise(qreal z);

    DiagramScene* m_scene;
    const CodeImageMaker* m_codeImages;
    int m_mode;
    qreal m_maxZ = 0;
    QList<DiagramPixmapItem*> m_downloads;
};

} // namespace Print
} // namespace ZORVA

#endif
