#ifndef ZORVA_COMPANYINFO_H
#define ZORVA_COMPANYINFO_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

class QTableWidget;
class Ui_companyinfo;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}

namespace companyinfo_ui {

// The company page: name, contact, phone, warehouse dispatch address and the
// bound shops; the contact and the address open their dialogs.
class companyinfo : public QWidget
{
    Q_OBJECT
public:
    explicit companyinfo(QWidget* parent = nullptr);
    ~companyinfo() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void ShowEvent();
    void initializationPage();
    void recvRefreshPage();
    void QLableBtn2_clicked();
    void RSetName(QString name);
    void QLableBtn4_clicked();
    void RSetPlace(QString areaId, QString detailAddress);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void recvCompany(const QByteArray& data);
    void recvContactChanged(const QByteArray& data);
    void recvAddressChanged(const QByteArray& data);

private:
    void fillHeaderRow();
    void showMessage(const QString& text);
    void showContact();

    Ui_companyinfo* ui;
    QTableWidget* m_table = nullptr;
    Client::CHttpBase* m_client = nullptr;
    QStringList m_headerLabels;
    QString m_contactName;  // empty while the company has none
    QString m_areaText;
    QString m_detailAddress;
    QString m_areaId;
    QString m_sentContactName;  // the change on its way

    gui::RequestGate* m_companyGate = nullptr;
    gui::RequestGate* m_contactGate = nullptr;
    gui::RequestGate* m_addressGate = nullptr;
};

} // namespace companyinfo_ui
} // namespace ZORVA

#endif
