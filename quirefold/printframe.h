#ifndef ZORVA_PRINT_PRINTFRAME_H
#define ZORVA_PRINT_PRINTFRAME_H

#include "templateeditor.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QMouseEvent;
class QPushButton;
class QWidget;

namespace ZORVA {
namespace Print {

class ExpressListEdit;
class PackingListEdit;

// What the print-run window and the two previews share: their frameless
// frame, the page display, the page-image folders and window dragging.
namespace PrintFrame {

struct Frame
{
    QLabel* titleLabel = nullptr;
    QPushButton* minimiseButton = nullptr;
    QPushButton* closeButton = nullptr;
    QLabel* strip = nullptr;  // the title strip's picture
    QLabel* body = nullptr;   // the body's picture
};

// Fixed to the virtual desktop less 300 each way, frameless, translucent.
// Starts decoding the frame pictures for that size (finishFrame takes them)
// and, in a fresh process, filling the font database, on worker threads.
void setupWindow(QDialog* window);
// Title strip and body labels, the style sheet, the title label and the
// minimise and close buttons (their right edges closeRight pixels from the
// window's). The two pictures are put in by finishFrame, which the window
// calls once it has built its own controls: they decode meanwhile.
Frame buildFrame(QDialog* window, const QString& title, int closeRight);
// Puts the title strip and body pictures, scaled to the window, in the
// frame's labels. They are decoded once per process for a window size and
// kept, so a second window takes them as they are.
void finishFrame(const Frame& frame);
QPushButton* makeButton(QWidget* parent, const QRect& geometry, const QString& style);
// The page display's view settings.
void setupView(QGraphicsView* view);

// A template's background picture in the template folder; empty for an
// empty name or one that would leave the folder.
QString backgroundFile(const QString& imageName);

// The waybill template's background picture on the item: hidden for no
// name, kept as it was when the picture does not load. It is decoded off
// the GUI thread and shown if the item is still on its scene and no other
// name was asked for meanwhile.
void showBackground(QGraphicsPixmapItem* item, const QString& imageName);

// Runs the family's hidden editor (the waybill one for a waybill) in the
// mode on the template and trades.
void runEditor(bool waybill, ExpressListEdit* waybills, PackingListEdit* packing, TemplateEditor::ModeType mode,
               QJsonObject& templateObject, QJsonArray& trades);
// Has the window tell the seller, once for all its prints and in a turn of
// its own (never inside the editor's print), that a print-log row could not
// be written: a run of many labels says it once. The prints stand.
void tellPrintLogFailure(QWidget* window, TemplateEditor* editor, const std::function<void()>& tell);
// The sample trades of "tradelist.config"; false when it cannot be read.
bool readSampleTrades(QJsonArray& trades);
// Ends the family's hidden editor's run: a step or download still to come
// neither prints nor renders.
void stopEditor(bool waybill, ExpressListEdit* waybills, PackingListEdit* packing);
// The family's sample template ("print_express.json" or "print_packing.json")
// and the sample trades; false, and nothing changed, when either cannot be read.
bool readSamples(bool waybill, QJsonObject& templateObject, QJsonArray& trades);

// Removes a folder below "<roaming folder>/~temp" with all it holds, then its
// parents while they are empty, "~temp" the last; any other path is refused.
bool deleteDirectory(const QString& path);
// Lays a trade's page images "0.png", "1.png"... of its folder (a
// PageFolder's pagesOf) from top (the top of the scene by default) down,
// framed in red, over the background (z 1); the scene rectangle fits them,
// and from a lower top the pages above them too. With removeFiles each image
// file goes once shown. The number laid.
int addPages(QGraphicsScene* scene, const QString& folder, bool removeFiles, qreal top = 0);
// Where a preview lays its next trade: below every page laid so far, apart
// from them, so each trade has pages of its own.
qreal belowPages(const QGraphicsScene* scene);
// The item for the background picture under a trade laid from top: the
// first one at the top of the scene, a new one lower down.
QGraphicsPixmapItem* backgroundAt(QGraphicsScene* scene, QGraphicsPixmapItem* first, qreal top);

// Dragging by the top 30 pixels.
void pressDrag(QWidget* window, QMouseEvent* event, bool& dragging, QPoint& last);
void moveDrag(QWidget* window, QMouseEvent* event, bool dragging, QPoint& last);
void releaseDrag(QWidget* window, bool& dragging);

// The small dialog of the print-run window's message and exit question:
// 370 × 180, dialog picture, title, text and the buttons in a row.
// The close button in its corner is returned in closeButton.
QDialog* makeMessageDialog(QWidget* parent, const QString& title, const QString& text,
                           const QStringList& buttonCaptions, QList<QPushButton*>& buttons,
                           QPushButton*& closeButton);

} // namespace PrintFrame
} // namespace Print
} // namespace ZORVA

#endif
