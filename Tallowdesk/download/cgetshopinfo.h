#ifndef ZORVA_CGETSHOPINFO_H
#define ZORVA_CGETSHOPINFO_H

#include <QJsonArray>
#include <QObject>
#include <QStringList>

namespace ZORVA {
namespace Client {
class CHttpBase;
}

namespace LoadData {

// The company's bound shops, as the web service last listed them; every shop
// choice is filled from here.
class CGetShopInfo : public QObject
{
    Q_OBJECT
public:
    static CGetShopInfo* GetInstance();
    explicit CGetShopInfo(QObject* parent = nullptr);
    ~CGetShopInfo() override;

    void requestShopInfo();
    // Forgets the shops and any reply still on its way: the company changed.
    void clearShops();

    bool isLoaded() const;
    QJsonArray getShopList() const;
    QStringList getShopNames() const;
    QString getShopIdByName(const QString& name) const;

public slots:
    void recvSignReadDatas(QByteArray data, QString strMark);

private slots:
    void recvRequestFailed(QString mark);

private:
    void makeClient();

    bool m_loaded = false;
    QJsonArray m_shopList;
    Client::CHttpBase* m_webClient = nullptr;
};

} // namespace LoadData
} // namespace ZORVA

#endif
