#ifndef ZORVA_GUI_SETPRICE_CBS_H
#define ZORVA_GUI_SETPRICE_CBS_H

#include "control_base/cbasedialog.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {

class CTableWidget;
class LineEdit;
class RangeEdit;
class RequestGate;

// "设置运价": the first weight and its price, then the continued-weight
// ranges, each with a price per weight unit, the last one open upwards. New
// rates for the destinations checked on the page, or the rate of one tree
// row from its link. "保存" checks the entries, asks before it overwrites
// several destinations or a region with sub-regions, saves, reads the stored
// rate back and reports it; the dialog closes then and is deleted. Closed
// while its save or read-back is on its way, it hides and lives until the
// last answer, so a stored rate still reaches the page.
class SetPrice_CBS : public CBaseDialog
{
    Q_OBJECT
public:
    SetPrice_CBS(const QString& expCoId, const QString& produceId, const QStringList& cityIdList, QWidget* parent);
    SetPrice_CBS(const QString& expCoId, const QString& produceId, const QString& rateLink, QWidget* parent);
    ~SetPrice_CBS() override;

    // The network and site the rates are saved for.
    const QString& expCoId() const { return m_expCoId; }
    // The text "freightrateJSON" carries, as the last press of "保存" that
    // passed the checks built it.
    const QString& freightrateJSON() const { return m_freightrateJSON; }

    // "目的地 :" names the region and its ancestors, topmost first, each after
    // a space, as far as the region table links them.
    static QString regionNamePath(const QString& id);

signals:
    // The stored rate; pParent is the id of the row whose link opened the
    // dialog, 0 for new rates.
    void notifyUpdatePriceInfo(long pParent, QStringList cityIdList, QJsonObject priceInfo);
    // Saved, but the stored rate could not be read back.
    void notifyPriceSavedUnread();

private slots:
    void saveButton_clicked();
    void recvSaved(const QByteArray& data, int serial);
    void recvReadBack(const QByteArray& data, int serial);
    void recvReadBackFailed(int serial);
    void linkActivated(QString link);
    void saveBoxBtnClicked(QWidget* box, QString text);
    void recvMaxWeightChanged(int row, const QString& text);
    void firstWeightChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void buildForm();
    void loadRateRows(const QString& rateKey);
    void setSpans();
    void addLastRow(int rows, const QString& firstWeight, const QString& firstPrice);
    RangeEdit* rangeAt(int row, int column) const;
    RangeEdit* newRange(int row, const QString& separator, const QString& left, const QString& right);
    bool buildFreightrateJSON();
    void sendSave();
    void endUnread();
    // Closed while waiting: hidden, not deleted, until the answers are in.
    void keepUntilAnswered();
    // The save and its read-back are over.
    void answered();

    QString m_expCoId;
    QString m_produceId;
    QString m_rateLink;
    QString m_cityId;
    QString m_freightrateJSON;
    QStringList m_cityIdList;
    LineEdit* m_firstWeightEdit = nullptr;
    LineEdit* m_firstPriceEdit = nullptr;
    QLabel* m_linkLabel = nullptr;
    QLabel* m_cityLabel = nullptr;
    CTableWidget* m_rangeTable = nullptr;
    QPushButton* m_saveButton = nullptr;
    Client::CHttpBase* m_http = nullptr;
    RequestGate* m_saveGate = nullptr;
    RequestGate* m_readGate = nullptr;
    bool m_waiting = false;           // a save or its read-back is on its way
    bool m_deleteWhenAnswered = false;
};

} // namespace gui
} // namespace ZORVA

#endif
