#ifndef ZORVA_PRINT_EXPRESSLISTEDIT_H
#define ZORVA_PRINT_EXPRESSLISTEDIT_H

#include "quirefold_global.h"
#include "templateeditor.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QImage;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPrinter;
class QPushButton;
class QUrl;

namespace ZORVA {
namespace Print {

class DiagramPixmapItem;
class EditPreView;
class ItemReader;
class PageImageQueue;

// The waybill template editor "编辑模版": the shared editor window with the
// courier, payment-type and background-picture rows. It writes and reads the
// print template, uploads a scanned waybill as the template's background and
// keeps the downloaded picture in the template folder.
class QUIREFOLD_EXPORT ExpressListEdit : public TemplateEditor
{
    Q_OBJECT
public:
    enum TemplateType { UserTemplate = 0, PublicTemplate = 1 };

    ExpressListEdit(ModeType mode, TemplateType templateType, QWidget* parent = nullptr);
    ~ExpressListEdit() override;

    // Handed back with every save; the template list may write it again.
    TemplateType m_templateType;

    QByteArray encJsonObject();
    void decJsonObject(QJsonObject& templateObject);
    // A courier-network list (when not empty) and a template (when not empty), for editing.
    void loadModelInfo(QJsonArray& couriers, QJsonObject& templateObject);
    bool ReadStream(QString fileName, QString& bytes);

    // A hidden run: the template filled with one trade after another, each
    // written as a page image (mode 2) or printed and logged (mode 1).
    void loadJsonObject(QJsonObject& templateObject, QJsonArray& trades);
    void decJsonObjectData(QJsonObject& trade);
    void loadModelFinished();
    void saveToImage();
    void saveToPrintRecord();
    QString currentTradeId() const { return m_tradeId; }

    // How long a picture download may take before it counts as finished
    // without a picture; the transfer time-out of every request unless set.
    void setDownloadTimeout(int msecs) { m_downloadTimeout = msecs; }

signals:
    void loadJsonObjectFinished(QString& tradeId);
    // Mode 1: each trade's print, false with the reason when the printer did not start.
    void printFinished(QString tradeId, bool printed, QString reason);
    void notifySaveModel(QString json, int templateType);

public slots:
    void saveButtonClicked() override;
    void recvUpdateExpressInfo(QJsonArray& couriers);
    void expComcurrentTextChanged(const QString& text);
    void expressImageBtnClicked();
    void uploadImageBtnClicked();
    void post_replyFinished(QNetworkReply* reply);
    void slot_replyFinished(QNetworkReply* reply);
    void printActionTriggered();
    void printPreView(QPrinter* printer);
    void loadActionTriggered();
    void previewActionTriggered();

protected:
    QString barcodeCourierId() const override;
    QList<QGraphicsItem*> itemsOffThePage() const override;

private:
    void fillCouriers(const QJsonArray& couriers);
    // Starts a download of the kind "PixmapItem" or "ExpressImage"; false for an address that is not fetched.
    bool requestDownload(const QUrl& url, const QString& kind, bool resizeTemplate);
    // The background picture's file in the template folder; empty for no name or a refused one.
    QString backgroundFile() const;
    // Shows the picture, scaled to the template unless it has that size.
    void showBackground(const QPixmap& picture);
    // The template's size from a scanned picture of that size and resolution.
    void resizeToPicture(const QSize& size, int dotsPerMetreX, int dotsPerMetreY);
    // A picture of the run still on its way: a download, or the canvas's decode.
    bool picturesPending() const;
    // A run waiting for its pictures goes on once the last is in.
    void pictureSettled();
    void showUploadMessage(const QString& text);
    // Reads the items from next on in slices from the event loop, then ends the template's read.
    void readItemsLater(const std::shared_ptr<ItemReader>& reader, const QJsonArray& items, int next);
    // Fetches the pictures the items name, shows the background and starts a run's trades.
    void templateRead(const ItemReader& reader);
    // Fills the trade at the current index, or ends the bare template.
    void fillCurrentTrade();
    // The run's next trade in a slice of its own, once a page may be handed
    // to the page writers.
    void nextTradeLater();
    void pageWritten(const QString& tradeId);

    QStringList m_courierNames;
    QStringList m_courierIds;
    QString m_currentCourier;  // the courier box's text as it last reported it
    QComboBox* m_expressCombo;
    QComboBox* m_typeCombo;
    QLineEdit* m_backgroundEdit;
    QPushButton* m_uploadButton;

    QString m_identifier;
    QString m_dateFormat;
    QString m_imageName;
    QString m_imagePath;
    QPixmap m_backgroundPixmap;
    DiagramPixmapItem* m_backgroundItem;

    QJsonObject m_templateObject;
    QJsonArray m_trades;
    QString m_tradeId = QStringLiteral("0");
    QString m_templateCourier;  // the template's "EXPNETNAME"
    QString m_unknownCodMark;   // a "CODMARK" read that names no payment type
    QString m_printError;       // why the last print did not start
    int m_tradeIndex = 0;
    int m_run = 0;              // a new run drops the steps of the last one
    int m_pendingDownloads = 0;
    bool m_waitingForPictures = false;  // a run's page waits for its pictures
    int m_backgroundTurn = 0;           // a later background drops an earlier one
    int m_downloadTimeout = 0;  // 0: the transfer time-out of every request
    QNetworkAccessManager* m_downloadManager;
    QNetworkAccessManager* m_uploadManager;
    PageImageQueue* m_pageImages;
    bool m_waitingForPages = false;  // the next trade waits for a page to be written
};

} // namespace Print
} // namespace ZORVA

#endif
