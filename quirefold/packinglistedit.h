#ifndef ZORVA_PRINT_PACKINGLISTEDIT_H
#define ZORVA_PRINT_PACKINGLISTEDIT_H

#include "quirefold_global.h"
#include "templateeditor.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

class QComboBox;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QPrinter;

namespace ZORVA {
namespace Print {

class DiagramProxy;
struct DecodedPicture;
class TableWidget;

// The packing-list template editor "新建装箱单模板": the shared editor window
// with a paper type and a goods table instead of the waybill's courier and
// background rows. Hidden (modes 1 and 2) it fills the template with one
// trade after another and writes its pages as images or prints them.
class QUIREFOLD_EXPORT PackingListEdit : public TemplateEditor
{
    Q_OBJECT
public:
    PackingListEdit(ModeType mode, QWidget* parent = nullptr);
    ~PackingListEdit() override;

    // The goods table and its canvas item; null while there is none.
    TableWidget* tableWidget = nullptr;
    DiagramProxy* tableProxy = nullptr;
    // Captions and print field keys of the goods columns, in column order.
    QStringList tableCaptions;
    QStringList tableKeys;
    // True while the editor holds a template that was never stored.
    bool isNewTemplate = false;

    QByteArray encJsonObject();
    void decJsonObject(QJsonObject& templateObject);
    // The template (empty for a new one) and the trades to fill it with.
    void loadJsonObject(QJsonObject& templateObject, QJsonArray& trades);
    // Mode 0 the same as loadJsonObject with no trades.
    void loadModelInfo(QJsonObject& templateObject);
    void decJsonObjectData(QJsonObject& trade);
    void loadModelFinished();
    // Splits the filled canvas into pages by the goods rows and writes or prints each.
    void createPrintImage();
    QString currentTradeId() const { return m_tradeId; }
    QComboBox* paperTypeCombo() const { return m_paperTypeCombo; }

    // How long a picture download may take before the attempt counts as
    // failed; the transfer time-out of every request unless set.
    void setDownloadTimeout(int msecs) { m_downloadTimeout = msecs; }

signals:
    void loadJsonObjectFinished(QString& tradeId);
    void notifySaveModel(QString json);
    // Mode 1: each trade's print, false with the reason when the printer did not start.
    void printFinished(QString tradeId, bool printed, QString reason);

public slots:
    void deleteItem() override;
    void paperTypeChanged(int index);
    void setLineWidth(int width) override;
    void pointerActionTriggered(bool on) override;
    void printActionTriggered();
    void previewActionTriggered();
    void saveToImage(int page);
    void saveToPrintRecord(int pages);
    void loadActionTriggered();
    void printPreView(QPrinter* printer);
    void saveButtonClicked() override;
    void saveBoxBtnClicked(QWidget* box, QString text);
    void tableItemInserted(QString caption, QString key) override;
    void slot_replyFinished(QNetworkReply* reply);
    void tableWidgetResized(int logicalIndex, int oldSize, int newSize);
    void tableWidgetMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex);
    void itemAboutToShow() override;
    void itemAboutToHide() override;

protected:
    QString barcodeCourierId() const override;

private:
    // One goods column as a template read finds it, by "INDEX".
    struct ColumnSlot
    {
        QString title;
        QString key;
        int width = 0;
    };
    static const int kColumnSlots = 8;

    void createTable();
    // Takes the goods table off the canvas and frees it.
    void removeTable();
    void readTableColumn(const QJsonObject& entry);
    // Gives the table the columns of the filled slots, in slot order.
    void buildTableColumns();
    void addRunColumns();
    void fillTable(const QJsonObject& trade);
    void fillCurrentTrade();
    // Saves, stores or hands on the template and closes the editor.
    void saveTemplate();
    // Starts one attempt of a picture download; false for an address that is not fetched.
    bool requestPicture(const QUrl& url, const QString& kind, int attempt, QLabel* label);
    // A goods picture saved from a download, decoded off the GUI thread; the
    // address is fetched when the file holds no picture.
    void goodsFileDecode(const QString& file, const QUrl& address, QLabel* label);
    // A downloaded picture once decoded off the GUI thread, for the run it was asked for.
    void pictureDecoded(const QNetworkRequest& request, const QPointer<QLabel>& label, const DecodedPicture& decoded);
    void pictureFinished();
    // The end of one trade's pages: its signal or its print-log row.
    void finishTrade(int pages);

    QComboBox* m_paperTypeCombo = nullptr;
    QLabel* m_hintLabel = nullptr;
    QString m_identifier;
    QString m_timeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QString m_unknownPaperType;  // a "PAGERTYPE" read that names no paper type
    QString m_courierId;  // the filled trade's "EXPNETID"
    QJsonObject m_templateObject;
    QJsonArray m_trades;
    QString m_tradeId = QStringLiteral("0");
    double m_totalAmount = 0;
    double m_totalCount = 0;
    int m_tradeIndex = 0;
    int m_pendingDownloads = 0;
    int m_downloadTimeout = 0;  // 0: the transfer time-out of every request
    int m_run = 0;        // a new load drops the steps and downloads of the last one
    int m_readDepth = 0;  // a base template read while a template is read nests
    QString m_printError;

    ColumnSlot m_columnSlots[kColumnSlots];
    qreal m_tableMinX = 0;
    qreal m_tableY = 0;
    qreal m_tableZ = 0;
    qreal m_nextZ = 0;

    QNetworkAccessManager* m_downloadManager = nullptr;
    QHash<QNetworkReply*, QPointer<QLabel>> m_pictureLabels;
    // The canvas pictures fetched for m_picturesTemplate, by address; a null
    // picture where none came. Kept while that template runs.
    QJsonObject m_picturesTemplate;
    QHash<QUrl, QPixmap> m_canvasPictures;
    QSet<QUrl> m_canvasFetches;  // addresses being fetched for this load
};

} // namespace Print
} // namespace ZORVA

#endif
