#ifndef ZORVA_PHOTOLOADER_H
#define ZORVA_PHOTOLOADER_H

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

namespace ZORVA {
namespace EmployManage_ui {

// Fetches an employee's photo without waiting for it: a GET of its own,
// without the login's cookies, on the project's TLS rules and transfer
// time-out. Only addresses on the web service's base are fetched, and no
// more bytes than a template's picture may bring. The picture is decoded off
// the GUI thread, and one larger than the photo's box comes shrunk to it. A
// newer load, or cancel(), drops the answer of the one before.
class PhotoLoader : public QObject
{
    Q_OBJECT
public:
    PhotoLoader(const QSize& box, QObject* parent = nullptr);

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
    QSize m_box;
    // Its decode's answer counts only while it is the latest load.
    int m_load = 0;
};

} // namespace EmployManage_ui
} // namespace ZORVA

#endif
