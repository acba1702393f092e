#ifndef ZORVA_CALLEXP_UI_CALLEXP_H
#define ZORVA_CALLEXP_UI_CALLEXP_H

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QTableWidget;
class Ui_callexp;

namespace ZORVA {
namespace callexp_ui {

// The call-a-courier table: per destination a countdown, the parcels, their
// average weight, the freight per order and the total price. It posts
// through a network manager of its own.
class callexp : public QWidget
{
    Q_OBJECT
public:
    explicit callexp(QWidget* parent = nullptr);
    ~callexp() override;

    // Posts the form text (built with the shared form-body helper) to url,
    // with the session's cookies, under the project's TLS rules.
    void startRequest(QUrl url, QString content, QString mark);

public slots:
    void slot_replyFinished(QNetworkReply* reply);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* m_table = nullptr;
    Ui_callexp* ui = nullptr;
    QStringList m_headers;
    QNetworkAccessManager* m_manager = nullptr;
};

} // namespace callexp_ui
} // namespace ZORVA

#endif
