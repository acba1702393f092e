#ifndef ZORVA_PRINT_CREATEEXPRESSLIST_H
#define ZORVA_PRINT_CREATEEXPRESSLIST_H

#include "quirefold_global.h"

#include <QDialog>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace ZORVA {
namespace Print {

class ExpressListEdit;

// The public-template picker "新建模板": the public courier templates of
// "t_template", searched by name and previewed when ticked; "添加" hands the
// ticked names on.
class QUIREFOLD_EXPORT CreateExpressList : public QDialog
{
    Q_OBJECT
public:
    explicit CreateExpressList(QWidget* parent = nullptr);
    ~CreateExpressList() override;

    void previewTemplate(int row);

    // The customer-service link: the account and "sigT" from config.ini.
    static QUrl serviceUrl();

signals:
    void addExpressTemplate(QStringList& expressList);

public slots:
    void searchButtonClicked();
    void cellClicked(int row, int column);
    void addButtonClicked();
    void addBoxBtnClicked(QWidget* box, QString name);
    void loadJsonObjectFinished(QString& tradeID);
    void openLink(QString url);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The preview of a row as a tick shows it: rendered for type "1", else the background picture.
    void showPreview(int row);
    void showName(int row);
    void showPicture(const QPixmap& picture);
    void addAndClose();

    QTableWidget* m_table;
    QStringList m_templateNames;
    QStringList m_imagePaths;
    QStringList m_checkedNames;
    QLineEdit* m_searchEdit;
    QLabel* m_nameLabel;
    QLabel* m_previewLabel;
    QLabel* m_frameLabel;
    ExpressListEdit* m_previewEditor;
    bool m_listUnread = false;  // the public templates could not be read
    int m_previewTurn = 0;  // each preview asked for; a late picture of an earlier one is dropped
    bool m_isDragging = false;
    QPoint m_lastDragPos;
};

} // namespace Print
} // namespace ZORVA

#endif
