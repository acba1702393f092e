#ifndef ZORVA_TRADE_UNPAIDTRAD_DETAIL_H
#define ZORVA_TRADE_UNPAIDTRAD_DETAIL_H

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDialog;
class QLabel;
class QLineEdit;
class Ui_unpaidTrad_Detail;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class AddrEditWidget;
class CAddressEdit;
class CLineEdit;
}

namespace trade {

// Detail of one unpaid trade in three tabs (trade, payment and receiver; the
// goods; the operation log). The page sends the queries and hands the
// replies over. The panel also carries in-place edits of the receiver and
// the seller memo, entered only through buyerMemoInfo.
class unpaidTrad_Detail : public QWidget
{
    Q_OBJECT
public:
    explicit unpaidTrad_Detail(QWidget* parent = nullptr);
    ~unpaidTrad_Detail() override;

    void readDetailInfo(const QJsonObject& data);
    void readOperateLog(const QJsonArray& logs);
    QDialog* memoBox() const;
    QDialog* addressBox() const;

signals:
    void signaMainQuery();

public slots:
    void buyerMemoInfo(QString link);
    void boxOkBtn_1_clicked();
    void boxOkBtn_2_clicked();
    void boxCancelBtn_1_clicked();
    void httpUpdataInfo(QByteArray reply);
    void groupBoxEditSelect();
    void recvSelectAreInfo(QString text, QString ids);

private slots:
    void recvRequestFailed(QString mark);

private:
    void saveMemo(const QMap<QString, QString>& edited);
    void initMemoBox();
    void initAddressBox();
    void elideLabel(QLabel* label);
    void showMessage(const QString& text, QWidget* parent);

    Ui_unpaidTrad_Detail* ui = nullptr;
    QDialog* m_memoBox = nullptr;
    QDialog* m_addrBox = nullptr;
    gui::CLineEdit* m_memoEdit = nullptr;
    gui::CAddressEdit* m_areaEdit = nullptr;
    QLineEdit* m_addrEdit = nullptr;
    QPointer<gui::AddrEditWidget> m_areaPicker;
    QString m_tradeId;
    Client::CHttpBase* m_client = nullptr;

    // The last order shown: an edit request repeats it with the edited
    // values, so no field goes out empty or taken from a label's text.
    QJsonObject m_record;
    // The edit on its way and the trade it belongs to; a second edit waits
    // for its answer, so none is built from the record as it was before.
    QMap<QString, QString> m_pendingEdit;
    QString m_pendingId;
    bool m_savePending = false;
};

} // namespace trade
} // namespace ZORVA

#endif
