#ifndef TESTKIT_URLCATCHER_H
#define TESTKIT_URLCATCHER_H

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace TestKit {

// Takes every address the desktop's opener is asked to open for its schemes,
// for as long as it lives, so no test reaches a real browser or file viewer.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes, QObject* parent = nullptr);
    ~UrlCatcher() override;

    QList<QUrl> opened;

public slots:
    void open(const QUrl& url);

private:
    QStringList m_schemes;
};

} // namespace TestKit

#endif
