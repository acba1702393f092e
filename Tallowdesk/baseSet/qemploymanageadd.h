#ifndef ZORVA_QEMPLOYMANAGEADD_H
#define ZORVA_QEMPLOYMANAGEADD_H

#include "control_base/cbasedialog.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>

class Ui_qemploymanageadd;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace gui {
class RequestGate;
}

namespace EmployManage_ui {

class PhotoLoader;

// The dialog in which an employee is added or changed: name, mobile number,
// department, roles and an uploaded photo. A closed dialog deletes itself.
class qemploymanageadd : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit qemploymanageadd(QWidget* parent = nullptr);
    ~qemploymanageadd() override;

    // Makes it a change dialog with the employee's "USER_ID", "USER_NAME",
    // "ACC_PHONE", "DEPARTMENT", "ROLE_NAME", "IMG_URL" and "ROLE_ID".
    void setEmployeeInfo(const QStringList& info);

    // The file's bytes as signed decimals joined by ",", appended to out;
    // false, and out as it was, when the file cannot be read.
    static bool readFileAsByteList(const QByteArray& filePath, QByteArray& out);

    // Where the picture to upload is chosen: Qt's file dialog, or in tests a
    // function that gives a path (an empty one for a cancelled choice).
    using PictureChooser = std::function<QString(QWidget* dialog)>;
    static void setPictureChooserForTesting(PictureChooser chooser);

signals:
    void closesearch();

public slots:
    void clickcancle();
    void clickOK();
    void clickPicBtn();

private slots:
    void recvRoles(const QByteArray& data);
    void recvUploaded(const QByteArray& data);
    void recvUploadFailed();
    void recvSaved(const QByteArray& data);
    void recvSaveFailed();
    void photoLoaded(const QPixmap& photo);

private:
    void fillEmployeeInfo();
    // A picked picture once decoded: uploaded and shown, or refused.
    void pictureChecked(const QString& path, const QImage& picture);
    void loadPhoto(const QString& address);
    void showMessage(const QString& text, QWidget* parent);
    void updateButtons();

    Ui_qemploymanageadd* ui = nullptr;
    Client::CHttpBase* m_client = nullptr;
    QStringList m_roleIds;
    QString m_imagePath;
    QStringList m_employeeInfo;
    // A picture uploaded here: its path goes behind the base address. The
    // address a change starts from is already whole.
    bool m_uploaded = false;
    bool m_saving = false;
    bool m_uploading = false;

    gui::RequestGate* m_roleGate = nullptr;
    gui::RequestGate* m_uploadGate = nullptr;
    gui::RequestGate* m_saveGate = nullptr;
    PhotoLoader* m_photoLoader = nullptr;
};

} // namespace EmployManage_ui
} // namespace ZORVA

#endif
