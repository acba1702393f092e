#ifndef ZORVA_BASESET_SETEXPRESSAREA_H
#define ZORVA_BASESET_SETEXPRESSAREA_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace baseSet {

class ExpAreaTree;

// "快递分区设置": the destination tree with the default and backup courier of
// each area as the web service's area rules give them; a courier link opens
// the dialog for that one area, "设置快递" the dialog for every checked area,
// and the rules are asked for again after a dialog has saved.
class SetExpressArea : public QWidget
{
    Q_OBJECT
public:
    explicit SetExpressArea(QWidget* parent);

    void getExpAreaRules();

    // The tool row's room: the separator and the tree take the page's size at
    // each resize, so they give no minimum.
    QSize minimumSizeHint() const override;

private slots:
    void setBachExpBtn_clicked();
    void openTreeWidgetLink(const QString& link);
    void recvSignReadDatas(const QByteArray& data, const QString& strMark);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void parseExpAreaRules(const QJsonObject& data);

    QHBoxLayout* m_toolRow;
    QLabel* m_lineLabel;
    QTreeWidget* m_treeWidget;
    QLineEdit* m_searchEdit;
    QListWidget* m_searchList;
    QPushButton* m_batchButton;
    QPushButton* m_searchButton;
    ExpAreaTree* m_areaTree;
    QString m_baseUrl;
    Client::CHttpBase* m_http;
    bool m_treeBuilt = false;  // this page's tree, built at its first show
};

} // namespace baseSet
} // namespace ZORVA

#endif
