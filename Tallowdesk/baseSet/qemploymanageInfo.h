#ifndef ZORVA_QEMPLOYMANAGEINFO_H
#define ZORVA_QEMPLOYMANAGEINFO_H

#include <QPixmap>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace ZORVA {
namespace EmployManage_ui {

class PhotoLoader;

// The folding panel of the employees page: the clicked employee's photo,
// name, mobile number, department and role, and his menu rights, which the
// page fills.
class EmployManageInfo : public QWidget
{
    Q_OBJECT
public:
    explicit EmployManageInfo(QWidget* parent = nullptr);

    // Photo address, name, mobile number, department and role. The texts
    // show at once; the photo when it has come, blank until then.
    void showEmployeeInfo(const QStringList& info);
    void loadPhoto(const QString& address);

    QTreeWidget* m_tree = nullptr;
    bool m_isExpanded = false;

signals:
    void notifyWinSizeChange();

public slots:
    void detailBtn_clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void photoLoaded(const QPixmap& photo);

private:
    QTableWidget* m_infoTable = nullptr;
    QLabel* m_background = nullptr;
    QPushButton* m_detailBtn = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    PhotoLoader* m_photoLoader = nullptr;
};

} // namespace EmployManage_ui
} // namespace ZORVA

#endif
