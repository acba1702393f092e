#ifndef ZORVA_PHOTOLOADER_H
#define ZORVA_PHOTOLOADER_H

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace EmployManage_ui {

// Fetches an employee's photo without waiting for it: a GET of its own,
// without the login's cookies, on the project's TLS rules and transfer
// time-out. Only addresses on the web service's base are fetched, and no
// more bytes than a template's picture may bring. A newer load, or cancel(),
// drops the answer of the one before.
class PhotoLoader : public QObject
{
    Q_OBJECT
public:
    explicit PhotoLoader(QObject* parent = nullptr);

    void load(const QString& address);
    void cancel();
    bool isLoading() const { return !m_reply.isNull(); }

signals:
    // The picture, or a null one when the address is refused, the transfer
    // fails or the bytes are no picture.
    void loaded(const QPixmap& photo);

private slots:
    void replyFinished();

private:
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
};

} // namespace EmployManage_ui
} // namespace ZORVA

#endif
