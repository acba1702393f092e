#ifndef ZORVA_BASESET_ADDSHOPADDRESS_H
#define ZORVA_BASESET_ADDSHOPADDRESS_H

#include "control_base/titledrag.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QTextEdit;

namespace ZORVA {
namespace gui {

// Adds a sender address to a shop's address book at the marketplace, or
// changes one of its addresses; closes itself on the marketplace's yes.
class AddShopAddress : public QWidget
{
    Q_OBJECT
public:
    AddShopAddress(const QString& session, QWidget* parent);
    AddShopAddress(const QString& contactId, const QString& session, QWidget* parent);
    ~AddShopAddress() override;

signals:
    void notifyAddAdressFinished();

public slots:
    void addBtn_clicked();
    void okBtn_clicked();
    void cancelBtn_clicked();
    void slot_replyFinished(QNetworkReply* reply);
    void provinceComboChanged(const QString& text);
    void cityComboChanged(const QString& text);
    void countryComboChanged(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A closed dialog goes, once the answer to its request has been handled.
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void loadStoredAddress();
    // The regions below the parent, the provinces for none; unread, the list
    // keeps only its hint and the dialog says why.
    void fillRegions(QComboBox* list, const QString& parentId);
    void nextRegions(QComboBox* changed, QComboBox* next, const QString& text);
    void confirm(const QString& method);
    QString firstFailedCheck() const;
    void startRequest(const QString& method);

    QString m_session;
    QString m_contactId;
    bool m_editing = false;
    bool m_waiting = false;  // a request is out
    bool m_closed = false;
    TitleStripDrag m_drag;
    QNetworkAccessManager* m_networkManager = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_contact = nullptr;
    QComboBox* m_province = nullptr;
    QComboBox* m_city = nullptr;
    QComboBox* m_district = nullptr;
    QTextEdit* m_addr = nullptr;
    QLineEdit* m_zip = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_mobile = nullptr;
    QTextEdit* m_memo = nullptr;
    QCheckBox* m_getDef = nullptr;
    QCheckBox* m_cancelDef = nullptr;
    QPushButton* m_confirmBtn = nullptr;
};

} // namespace gui
} // namespace ZORVA

#endif
