#ifndef ZORVA_PRINT_QUIREFOLD_H
#define ZORVA_PRINT_QUIREFOLD_H

#include "pageimages.h"
#include "quirefold_global.h"
#include "titleview.h"

#include <QDialog>
#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

class QComboBox;
class QGraphicsItem;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;

namespace ZORVA {
namespace Print {

class ExpressListEdit;
class PackingListEdit;
class TemplateEditor;

// The print-run window "打印任务监控" / "打印装箱单": a hidden editor renders
// every trade of a batch to page images, which the window shows sheet by
// sheet; after the hand-shake with its creator it prints the batch one trade
// per tick, watching the printer, and reports each trade's state.
//
// With Qt::WA_DeleteOnClose, as the printing pages set it, the window is freed
// once it has closed: at once when nothing is in flight, else after the report
// of the trade its editor already printed has gone out.
class QUIREFOLD_EXPORT QuireFold : public QDialog
{
    Q_OBJECT
public:
    using ModelType = TitleView::ModelType;

    // Looks up the courier's templates (waybills) or the packing-list
    // templates, renders with the chosen one and shows itself when one was found.
    QuireFold(QString& courier, QString& payText, QJsonArray& trades, ModelType type, QWidget* parent = nullptr);
    // Renders with the given template; stays hidden.
    QuireFold(QJsonObject& templateObject, QJsonArray& trades, ModelType type, QWidget* parent = nullptr);
    // Renders the sample files; stays hidden.
    QuireFold(ModelType type, QWidget* parent = nullptr);
    ~QuireFold() override;

    // Written by the creator right after construction; goes into the print log.
    QString m_operatorName;
    // The printer of the run: set at its start, kept until the window closes.
    QString m_printerName;

    void createPrintImage(QJsonObject& templateObject);
    void createPrintImage();
    // Removes the window's page images and forgets the printer.
    void clearPrinterInfo();
    // The window's page images, in a folder of its own; its editor writes there.
    PageFolder& pageFolder() { return m_pageFolder; }
    // The creator's answer to checkPrinterState: false when the printer is in use.
    void startPrint(bool start);
    // The ids of the trades the window holds, the rendered ones first, then
    // those still being rendered; printed: how many went to the printer.
    QStringList getTradeIDList(int& printed);

    // The templates could not be read (at once or part-way): a window that
    // closed at once for it has its creator tell the seller "模板读取失败！".
    bool templatesUnread() const { return m_templatesUnread; }

    // The print timer's interval (5000 ms unless set).
    void setTickInterval(int msecs);
    int tickInterval() const { return m_tickInterval; }
    // While a question of the program's about ending the runs stands, the
    // run hands nothing to the printer, as while its own close asks; let go,
    // it goes on unless paused.
    void holdRun(bool held);

signals:
    void notifyPrintState(QWidget* object, QString id, int state, int type);
    void notifyWindowClose(QWidget* object);
    void checkPrinterState(QWidget* object, QString printerName);

public slots:
    void applyButtonClicked();
    void tipComboHighlighted(const QString& text);
    void loadJsonObjectFinished(QString& tradeID);
    void printPageLabelClick(QString url);
    void prePageLabelClick(QString url);
    void nextPageLabelClick(QString url);
    void goButtonClicked();
    void startButtonClicked();
    void pauseStateLabelClick(QString url);
    void stopStateLabelClick(QString url);
    void printTimerOut();
    void dialogClose();
    void dialogOKBtnClicked();
    // A hidden editor's report on the trade a tick handed it.
    void printFinished(QString tradeId, bool printed, QString reason);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildWindow();
    // Makes the family's hidden editor; a render step asked for before starts on it.
    void makeEditor();
    // Has the editor made in a later turn, once.
    void askForEditor();
    // The family's hidden editor, or null before it is made.
    TemplateEditor* editor() const;
    // Fills the template list; the decoded default template, or empty.
    QJsonObject fillTemplateList(const QString& courier);
    void setFamilyCaptions();
    void renderStep();
    // m_awaitedIds, worked out first if a render step left it to be.
    const QSet<QString>& awaitedIds();
    void showSheet(int sheet);
    void setPageLabel(int form);
    void updateProgressLabel();
    void updateStartButton();
    void placePrintedMark(int sheet);
    int checkPrinter(QString printerName);
    // The window's printer object, made when first needed.
    QPrinter* runPrinter();
    void createMessageBox(QString title, QString text);
    void openExitDialog();
    // Every trade of the run has come back from the printer (printed or
    // passed over): nothing is left to print.
    bool everyTradeHandedOver() const;
    void completeRun();
    bool deleteDirectory(const QString& path);
    bool isWaybill() const;
    // The batch's trade records, owner-only, below "~temp" while the window
    // lives; written on a worker thread, waited for when it is to go.
    void writeBatchFile();
    void removeBatchFile();

    int m_printedCount = 0;
    int m_tradeCount = 0;
    bool m_isPrinting = false;
    bool m_isPaused = false;
    bool m_isDragging = false;
    QPoint m_lastDragPos;
    ModelType m_modelType;
    QJsonObject m_templateJson;
    QJsonArray m_tradeArray;
    QStringList m_tradeIdList;
    QSet<QString> m_awaitedIds;  // the batch's trades the editor will render and has not reported
    bool m_awaitedStale = false;  // m_awaitedIds is still to be worked out from the batch
    QString m_inFlightId;       // handed to the editor, its report not yet in
    bool m_runClosed = false;   // closed with a trade in flight: only its report is still sent
    bool m_editorHolds = false; // the trade in flight has not left the editor yet
    bool m_renderPending = false;  // a render step waits for the editor to be made
    bool m_editorWaived = false;    // not made, as nothing was to render; a render step asks again
    bool m_freeAfterReport = false;  // closed to be freed: goes once the report is out
    QString m_batchFile;
    QFuture<QString> m_batchWrite;  // the batch file being written
    bool m_batchWriting = false;
    bool m_boxOpen = false;     // a printer message of a tick is open
    bool m_held = false;        // a question about ending the runs stands (holdRun)
    bool m_sizeRefusalTold = false;  // this run's template size refusal was shown
    bool m_templatesUnread = false;  // the last template read failed
    int m_tickInterval = 5000;

    ExpressListEdit* m_expressEdit = nullptr;
    PackingListEdit* m_packingEdit = nullptr;
    QPrinter* m_printer = nullptr;
    QTimer* m_printTimer = nullptr;
    QTimer* m_editorTimer = nullptr;  // the editor's turn, once asked for
    QDialog* m_exitDialog = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
    QGraphicsPixmapItem* m_backgroundItem = nullptr;
    PageFolder m_pageFolder;  // its editor's pages
    QGraphicsItem* m_printedMark = nullptr;

    QLabel* m_templateLabel = nullptr;
    QComboBox* m_templateCombo = nullptr;
    QPushButton* m_applyButton = nullptr;
    QLabel* m_tipLabel = nullptr;
    QLabel* m_printerLabel = nullptr;
    QComboBox* m_printerCombo = nullptr;
    QPushButton* m_startButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_pauseLabel = nullptr;
    QLabel* m_stopLabel = nullptr;
    QLabel* m_previewLabel = nullptr;
    QLabel* m_previewFrame = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLineEdit* m_pageEdit = nullptr;
    QLabel* m_pageUnitLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    int m_tipTurn = 0;  // each template tip asked for; a late picture of an earlier one is dropped
};

} // namespace Print
} // namespace ZORVA

#endif
