#ifndef ZORVA_PRINT_TEMPLATEEDITOR_H
#define ZORVA_PRINT_TEMPLATEEDITOR_H

#include "pageimages.h"
#include "quirefold_global.h"
#include "titleview.h"

#include <QColor>
#include <QCursor>
#include <QDialog>
#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QDrag;
class QFontComboBox;
class QGraphicsItem;
class QGraphicsLineItem;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPrinter;
class QPushButton;
class QSlider;
class QTextEdit;
class QToolBar;
class QToolButton;
class QUndoStack;
class QUrl;

namespace ZORVA {
namespace Print {

class BarCode;
class CodeImageMaker;
class DiagramScene;
class DrawingRuler;
class EditPreView;
class GraphicsView;
class PagePainter;
struct PrintLogRow;

// What the waybill and the packing-list template editors share: the frameless
// window with its title bar, edge drags and ruler guides, the canvas with view,
// ruler and palette, the "Font" tool bar, the size and offset row, the
// selection read-out, the picture and QR dialogs and the code tools. Each
// editor adds its own rows and arranges the pieces in its layout.
class QUIREFOLD_EXPORT TemplateEditor : public QDialog
{
    Q_OBJECT
public:
    enum ModeType { EditMode = 0, PrintMode = 1, RenderMode = 2, NewMode = 3 };

    ~TemplateEditor() override;

    // Written directly by the windows that run the editor hidden.
    ModeType m_mode;
    QString m_printerName;
    QString m_operatorName;

    QPixmap createCodeImage(QString text, QString kind, double width, double height);
    // The sample waybill number of a courier in "./expNetNumConfig.xml".
    QString readExpNetNumConfig(QString courierId);
    // The editor's own small message box; returns when it is closed.
    void createMessageBox(QString title, QString message);
    void createUndoView();

    // What the editor and a run's report say of a refused size; the print-run
    // window knows a trade passed over for it by this text.
    static QString sizeRefusalText();
    // The question before a template is stored over another of the same name.
    static QString namesakeQuestion();

    // Called by a receiver of the editor's save that did not store the
    // template (the seller said no, or the database refused): the editor
    // stays open with the seller's work in it.
    void saveNotStored() { m_saveNotStored = true; }

    // The page images it writes: in the folder of the window that runs it
    // (setPageFolder), else in one of its own.
    PageFolder& pageFolder() { return m_windowPages ? *m_windowPages : m_pageFolder; }
    // The running window's folder; the window reads its pages there and
    // removes them when it closes.
    void setPageFolder(PageFolder* folder) { m_windowPages = folder; }

signals:
    void imageInserted(QString text, QString kind);
    void notifyLoadModelFinished(qreal maxZ);
    void customItemSelected(QString text);
    // Mode 1: a print's row of the print log could not be written (the cause
    // is in the error log); the print itself stands.
    void printLogNotWritten();

public slots:
    void windowsShowMaximized();
    virtual void saveButtonClicked() = 0;

    virtual void deleteItem();
    void currentFontChanged(const QFont& font);
    void fontSizeChanged(const QString& size);
    void textColorChanged();
    void lineColorChanged();
    virtual void setLineWidth(int width);
    void textButtonTriggered();
    void lineButtonTriggered();
    virtual void pointerActionTriggered(bool on);
    void leftActionTriggered();
    void rightActionTriggered();
    void centerActionTriggered();
    void handleFontChange();
    void itemSelected(QGraphicsItem* item);
    void sceneRectChanged(const QRectF& rect);
    void offSetPosition(QPointF& offset);
    void otherItemInserted(int kind);
    void textItemInserted();
    virtual void tableItemInserted(QString itemName, QString itemID);
    void tempWidthChange(const QString& text);
    void tempHeightChange(const QString& text);
    void printTextWidthChange();
    void printTextHeightChange();
    void upOffsetBtnClicked();
    void downOffsetBtnClicked();
    void leftOffsetBtnClicked();
    void rightOffsetBtnClicked();
    void selectedItemPos(qreal x, qreal y, qreal width, qreal height);
    virtual void itemAboutToShow();
    virtual void itemAboutToHide();
    void itemMoved(QGraphicsItem* item, const QPointF& oldPos);
    void addUndoItem(QGraphicsItem* item, const QPointF& pos);
    void sceneScaleChanged(const QString& scale);

    void printCodeInserted(QString key);
    void dialogHide();
    void imageDialog_Clicked();
    void imagePreviewLabelClick(QString link);
    void qrcodeDialog_Clicked();

protected:
    // lineColor: the line colour before any is chosen (the waybill editor's is unset).
    TemplateEditor(ModeType mode, TitleView::ModelType paletteType, const QString& title, const QColor& lineColor,
                   QWidget* parent);

    // Writes a print's row of the print log; printLogNotWritten when it cannot.
    void writePrintLog(const PrintLogRow& row);
    void addOrderBarcode();
    void addWaybillBarcode();
    // The courier whose sample number a new waybill barcode shows.
    virtual QString barcodeCourierId() const = 0;

    QIcon createColorIcon(QColor color);
    QIcon createColorToolButtonIcon(const QString& imageFile, QColor color);
    QIcon createunderlineButtonIcon(const QString& imageFile, QColor color);
    QMenu* createColorMenu(const char* slot, QColor defaultColor);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // A template value read as text; any other JSON type or a missing key is empty.
    static QString textOf(const QJsonObject& object, const char* key);
    // A template value read as a decimal whole number; 0 for text that is none.
    static int wholeNumberOf(const QJsonObject& object, const char* key, bool* ok = nullptr);
    // A caption with the red star of a required field.
    static QLabel* starLabel(const QString& caption, QWidget* parent);
    // The size and offset fields from a template's "TEMPLATEWIDTH", "TEMPLATEHEIGHT",
    // "LEFTOFFSET" and "UPOFFSET". A side past the bound is refused as a typed one is.
    void readSizeAndOffsets(const QJsonObject& templateObject);
    // True while the template's own size is refused (a side past the bound):
    // a run paints and prints none of its pages.
    bool sizeRefused() const { return m_widthRefused || m_heightRefused; }
    // Tells of a refused size: a message in the editor, once for the sides
    // refused together; a run reports it with each trade it skips.
    void tellSizeRefused();
    // Tells of a picture of the seller's the canvas refused, once while the
    // message stands.
    void tellPictureRefused();
    // The pen width of the selected lines and rectangles; cosmeticRects makes
    // the rectangles' pens cosmetic too.
    void setSelectedLineWidths(int width, bool cosmeticRects);
    // Rubber-band selection with the arrow cursor and the Pointer action on.
    void selectWithPointer();
    // The four frame lines around the template size.
    void placeFrameLines();
    QList<QGraphicsLineItem*> frameLines() const;
    // Scrolls the view to its top-left corner.
    void scrollToOrigin();
    // Size box and scroll bars as construction leaves them; the ruler beside the view.
    void finishConstruction();

    // Takes every item off the canvas but the guide lines, which show again,
    // and frees it unless an undo command still names it; the items of
    // keptOff are only taken off. The frame lines go back on.
    void clearCanvas(const QList<QGraphicsItem*>& keptOff = QList<QGraphicsItem*>());
    // What a page leaves out besides the frame lines.
    virtual QList<QGraphicsItem*> itemsOffThePage() const;
    // The template's page as the canvas holds it, without the frame lines and
    // what itemsOffThePage names.
    PagePainter pagePainter() const;
    // Paints the template with its top-left corner at topLeft, without the
    // frame lines and what itemsOffThePage names.
    void paintPage(QPainter* painter, const QPointF& topLeft);
    // The page as "<trade id>/<page>.png" in the editor's page folder;
    // nothing for a trade id that names no folder.
    void writePageImage(const QString& tradeId, int page);
    // Lays the page out by the template and its offsets and prints one copy;
    // the reason when the printer did not start, else empty.
    QString printOnto(QPrinter& printer);
    // One copy on m_printerName, the default printer when it is empty; the
    // reason when nothing was printed, else empty.
    QString printOnPrinter();
    // A downloaded picture on every picture item of that address still without one.
    void placeDownloadedPicture(const QUrl& address, const QPixmap& picture);
    // Decodes the first row of that name in the table into templateObject;
    // false, leaving it alone, when there is none or the table cannot be
    // read (told).
    bool storedTemplate(const QString& table, const QString& name, QJsonObject& templateObject);
    // The template preview of the written template, kept in m_preview and
    // freed when it closes; nothing for an empty template.
    void openPreview(TitleView::ModelType modelType, const QByteArray& templateJson);

    qreal m_pixelPerCmX;
    qreal m_pixelPerCmY;
    qreal m_templateWidth;
    qreal m_templateHeight;
    // The template's own width or height was past the bound; the size in
    // force stays the last one taken.
    bool m_widthRefused = false;
    bool m_heightRefused = false;
    qreal m_viewScale = 1.0;
    QPointF m_scrollOffset;
    QColor m_textColor;
    QColor m_lineColor;
    QString m_pendingKey;  // the palette's last code key

    QLabel* m_titlePicture;
    QLabel* m_backgroundPicture;
    DrawingRuler* m_ruler;
    QUndoStack* m_undoStack;
    QLabel* m_titleLabel;
    QPushButton* m_minButton;
    QPushButton* m_maxButton;
    QPushButton* m_closeButton;

    QAction* m_undoAction;
    QAction* m_redoAction;
    QAction* m_deleteAction;
    QAction* m_boldAction;
    QAction* m_italicAction;
    QAction* m_underlineAction;
    QAction* m_pointerAction;
    QAction* m_saveAction;
    QAction* m_previewAction;
    QAction* m_leftAction;
    QAction* m_rightAction;
    QAction* m_centerAction;

    QLineEdit* m_nameEdit;
    QHBoxLayout* m_sizeRow;
    QLineEdit* m_templateWidthEdit;
    QLineEdit* m_templateHeightEdit;
    QLineEdit* m_itemWidthEdit;
    QLineEdit* m_itemHeightEdit;
    QLineEdit* m_verticalOffsetEdit;
    QLineEdit* m_horizontalOffsetEdit;

    QToolBar* m_fontToolBar;
    QFontComboBox* m_fontCombo;
    QComboBox* m_fontSizeCombo;
    QToolButton* m_textColorButton;
    QToolButton* m_lineColorButton;
    QAction* m_textColorEntry;
    QAction* m_lineColorEntry;
    QSlider* m_lineWidthSlider;

    DiagramScene* m_scene;
    GraphicsView* m_view;
    TitleView* m_palette;
    QHBoxLayout* m_canvasRow;

    QLabel* m_readout;
    QPushButton* m_saveButton;
    QPushButton* m_previewButton;
    QPushButton* m_cancelButton;
    QHBoxLayout* m_bottomRow;

    // Top-level windows of their own, freed with the editor.
    std::unique_ptr<QDialog> m_imageDialog;
    QTextEdit* m_imageEdit = nullptr;
    std::unique_ptr<QDialog> m_qrDialog;
    QTextEdit* m_qrEdit = nullptr;

    QGraphicsLineItem* m_leftLine;
    QGraphicsLineItem* m_rightLine;
    QGraphicsLineItem* m_topLine;
    QGraphicsLineItem* m_bottomLine;

    BarCode* m_barCode;
    std::unique_ptr<CodeImageMaker> m_codeImages;
    QPointer<EditPreView> m_preview;  // the last one opened, until it closes
    bool m_saveNotStored = false;     // set by saveNotStored() while a save is handed on

private:
    PageFolder m_pageFolder;
    PageFolder* m_windowPages = nullptr;
    void createActions();
    void createTitleBar(const QString& title);
    void createSizeRow();
    void createFontToolBar();
    void createImageDialog();
    void insertFromDialog(QDialog* dialog, QTextEdit* box);
    // A code or picture item of the text and the pending key; then back to selecting.
    void insertCode(const QString& text);
    void prepareGuideDrag(const QPoint& local);
    void placeTitleBar();
    // A side typed, read or set in a size field: taken as the template's side
    // when within the bound; else the field goes back to the text in force.
    void takeTemplateSide(QLineEdit* edit, const QString& text, qreal pixelsPerCm, qreal& side, QString& inForce,
                          bool& refused);

    enum DragZone { NoZone = 0, MoveZone = 1, LeftEdge = 2, RightEdge = 3, TopEdge = 4, BottomEdge = 5 };
    int m_dragZone = NoZone;
    int m_lastGlobalX = 0;
    int m_lastGlobalY = 0;
    QCursor m_savedCursor;
    bool m_ctrlHeld = false;
    QDrag* m_guideDrag = nullptr;
    QString m_widthInForce;   // the size fields' last texts taken
    QString m_heightInForce;
    bool m_sizeMessageDue = false;
    bool m_pictureMessageDue = false;
};

} // namespace Print
} // namespace ZORVA

#endif
