#ifndef ZORVA_HOMEPAGE_ONLINESERVICE_H
#define ZORVA_HOMEPAGE_ONLINESERVICE_H

#include <QUrl>
#include <QWidget>

class QPushButton;

namespace ZORVA {
namespace HomePage {

// The folding customer-service panel at the home page's top right: a tab
// button, and when unfolded the messenger and microblog links, the hotline
// and the service hours. Each fold reports the panel's new size.
class OnLineService : public QWidget
{
    Q_OBJECT
public:
    explicit OnLineService(QWidget* parent = nullptr);

    bool isUnfolded() const { return m_unfolded; }

    // The microblog link, a fixed text of the deployment.
    static QUrl microblogUrl();

signals:
    void notifyWinSizeChange(int width, int height);

public slots:
    void qq_clicked();
    void Microblog_clicked();
    void detailBtn_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_unfolded = false;
    QWidget* m_frame;
    QPushButton* m_tabButton;
    QWidget* m_content;
};

} // namespace HomePage
} // namespace ZORVA

#endif
