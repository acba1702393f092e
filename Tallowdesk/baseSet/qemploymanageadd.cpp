#include "qemploymanageadd.h"
#include "ui_qemploymanageadd.h"

#include "HttpBase/formbody.h"
#include "HttpBase/httpbase.h"
#include "HttpBase/requestgate.h"
#include "baseSet/photoloader.h"
#include "control_base/clineedit.h"
#include "control_base/cmessagebox.h"
#include "control_base/sharedstyle.h"
#include "picturework.h"
#include "public/config/creadconfig.h"
#include "securerequest.h"

#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ZORVA {
namespace EmployManage_ui {

namespace {
const qint64 kMaxPictureBytes = 102400;
const QSize kPhotoBox(100, 100);

QString chooseWithFileDialog(QWidget* dialog)
{
    // The file dialog's loop may see its parent go: it is held by a guard.
    QPointer<QFileDialog> chooser =
        new QFileDialog(dialog, QStringLiteral("请选择图片"), QStringLiteral("."),
                        QStringLiteral("Image files (*.png *.bmp *.gif *.jpeg *.jpg)"));
    const bool accepted = chooser->exec() == QDialog::Accepted;
    if (!chooser)
        return QString();
    const QString path = accepted ? chooser->selectedFiles().value(0) : QString();
    delete chooser;
    return path;
}

qemploymanageadd::PictureChooser& pictureChooser()
{
    static qemploymanageadd::PictureChooser chooser = &chooseWithFileDialog;
    return chooser;
}

void paintRed(QLabel* label)
{
    QPalette palette = label->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, Qt::red);
        for (QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
            palette.setColor(group, role, Qt::transparent);
    }
    label->setPalette(palette);
}
} // namespace

qemploymanageadd::qemploymanageadd(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui_qemploymanageadd)
{
    ui->setupUi(this);
    gui::applySharedStyleSheet(this);
    setFixedSize(size());
    setAttribute(Qt::WA_DeleteOnClose);
    for (QLabel* star : {ui->label_2, ui->label_9, ui->label_10})
        paintRed(star);

    connect(ui->pushButton_cancle, &QPushButton::clicked, this, &qemploymanageadd::clickcancle);
    connect(ui->pushButton_ok, &QPushButton::clicked, this, &qemploymanageadd::clickOK);
    connect(ui->pushButtonPic, &QPushButton::clicked, this, &qemploymanageadd::clickPicBtn);

    QTableWidget* roles = ui->tableWidget;
    roles->verticalHeader()->hide();
    roles->horizontalHeader()->hide();
    roles->horizontalHeader()->setStretchLastSection(true);
    roles->setShowGrid(true);
    roles->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    roles->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    roles->setFocusPolicy(Qt::NoFocus);
    roles->setMouseTracking(true);
    roles->setSelectionBehavior(QAbstractItemView::SelectRows);
    roles->setSelectionMode(QAbstractItemView::SingleSelection);
    roles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roles->setColumnCount(2);
    roles->setHorizontalHeaderLabels({QString(), QString()});
    roles->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    roles->setColumnWidth(0, 175);
    roles->verticalHeader()->setDefaultSectionSize(30);

    const QString menuStyle =
        QStringLiteral("QMenu{background-color:rgb(255,255,255);color:rgb(0, 0, 0);font:10pt 宋体;}");
    for (QLineEdit* edit : {ui->lineEdit_name, ui->lineEdit_phone, ui->lineEdit_branch})
        edit->setStyleSheet(menuStyle);
    ui->lineEdit_phone->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("10|([0-9]{0,11})")), this));
    ui->lineEdit_name->setMaxLength(20);

    ui->pushButton_ok->setFixedSize(55, 25);
    ui->pushButton_cancle->setFixedSize(55, 25);
    ui->pushButtonPic->setFixedSize(75, 25);
    for (QPushButton* button : {ui->pushButton_ok, ui->pushButton_cancle, ui->pushButtonPic})
        button->setCursor(Qt::PointingHandCursor);
    ui->pushButton_ok->setAutoFillBackground(true);
    ui->pushButtonPic->setAutoFillBackground(true);

    // The photo hint's longest line is as wide as the frame at the form's
    // font: a pixel smaller, it keeps off the frame.
    ui->label_PIC->setStyleSheet(QStringLiteral("font-size:11px;"));

    m_photoLoader = new PhotoLoader(kPhotoBox, this);
    connect(m_photoLoader, &PhotoLoader::loaded, this, &qemploymanageadd::photoLoaded);

    m_client = new Client::CHttpBase(this);
    m_roleGate = new gui::RequestGate(m_client, QStringLiteral("findAllBasRole"), gui::RequestGate::LatestOnly, this);
    m_uploadGate = new gui::RequestGate(m_client, QStringLiteral("FileUpload"), gui::RequestGate::LatestOnly, this);
    m_saveGate = new gui::RequestGate(m_client, QStringLiteral("saveUserInfoBasUser"), gui::RequestGate::LatestOnly, this);
    connect(m_roleGate, &gui::RequestGate::replied, this, &qemploymanageadd::recvRoles);
    connect(m_uploadGate, &gui::RequestGate::replied, this, &qemploymanageadd::recvUploaded);
    connect(m_uploadGate, &gui::RequestGate::failed, this, &qemploymanageadd::recvUploadFailed);
    connect(m_saveGate, &gui::RequestGate::replied, this, &qemploymanageadd::recvSaved);
    connect(m_saveGate, &gui::RequestGate::failed, this, &qemploymanageadd::recvSaveFailed);
    m_roleGate->post(QString());
}

qemploymanageadd::~qemploymanageadd()
{
    delete ui;
}

void qemploymanageadd::setPictureChooserForTesting(PictureChooser chooser)
{
    pictureChooser() = chooser ? std::move(chooser) : PictureChooser(&chooseWithFileDialog);
}

void qemploymanageadd::showMessage(const QString& text, QWidget* parent)
{
    gui::showInformation(text, parent);
}

void qemploymanageadd::updateButtons()
{
    // A save waits for the upload before it, so it never sends the old picture.
    ui->pushButton_ok->setEnabled(!m_saving && !m_uploading);
    ui->pushButtonPic->setEnabled(!m_uploading);
}

void qemploymanageadd::setEmployeeInfo(const QStringList& info)
{
    setWindowTitle(QStringLiteral("修改员工"));
    m_employeeInfo = info;
    // Set before any upload can be: a later role reply leaves it alone.
    m_imagePath = info.value(5);
    loadPhoto(info.value(5));
}

void qemploymanageadd::loadPhoto(const QString& address)
{
    m_photoLoader->load(address);
}

void qemploymanageadd::photoLoaded(const QPixmap& photo)
{
    ui->label_PIC->setPixmap(photo);
    ui->label_PIC->setScaledContents(true);
}

// ---------------------------------------------------------------- roles

void qemploymanageadd::recvRoles(const QByteArray& data)
{
    const QJsonObject reply = gui::replyObject(data);
    if (gui::replySucceeded(reply)) {
        const QJsonObject roleData = gui::replyData(reply);
        const int count = gui::textOf(roleData, "TOTALCOUNT").toInt();
        if (count < 1)
            return;
        const QJsonArray roles = roleData.value(QStringLiteral("ORDERLIST")).toArray();
        // The count is the reply's word: cells are bounded by the list received.
        const int present = qMin(count, roles.size());
        QTableWidget* table = ui->tableWidget;
        table->clearContents();
        table->setRowCount(present / 2 + present % 2);
        m_roleIds.clear();
        for (int i = 0; i < present; ++i) {
            const QJsonObject role = roles.at(i).toObject();
            m_roleIds << gui::textOf(role, "ROLE_ID");
            auto* cell = new QTableWidgetItem(gui::textOf(role, "ROLE_NAME"));
            cell->setCheckState(Qt::Unchecked);
            table->setItem(i / 2, i % 2, cell);
        }
    }
    if (!m_employeeInfo.isEmpty())
        fillEmployeeInfo();
}

void qemploymanageadd::fillEmployeeInfo()
{
    // The fill comes with the roles, maybe late: what the user typed stays.
    const struct
    {
        QLineEdit* edit;
        int position;
    } fields[] = {{ui->lineEdit_name, 1}, {ui->lineEdit_phone, 2}, {ui->lineEdit_branch, 3}};
    for (const auto& field : fields)
        if (!field.edit->isModified())
            field.edit->setText(m_employeeInfo.value(field.position));
    // The photo of that address is on its way since the list was handed over.
    const QStringList roleIds = m_employeeInfo.value(6).split(QLatin1Char(','));
    for (const QString& id : roleIds) {
        if (id.isEmpty())
            break;
        const int index = m_roleIds.indexOf(id);
        if (index < 0)
            break;
        if (QTableWidgetItem* cell = ui->tableWidget->item(index / 2, index % 2))
            cell->setCheckState(Qt::Checked);
    }
}

// ---------------------------------------------------------------- photo

void qemploymanageadd::clickPicBtn()
{
    const QPointer<qemploymanageadd> alive(this);
    const QString path = pictureChooser()(this);
    if (!alive || path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    qDebug() << "picture size:" << file.size();
    if (file.size() > kMaxPictureBytes) {
        showMessage(QStringLiteral("图片过大！"), nullptr);
        return;
    }
    file.close();
    // The employee's old photo, still on its way, must not cover the new one.
    m_photoLoader->cancel();
    // Judged as a downloaded picture is, off the GUI thread; only a picture
    // the decoder takes is uploaded. The button waits meanwhile.
    m_uploading = true;
    updateButtons();
    Print::decodePictureFileLater(
        this, path, [this, path](const Print::DecodedPicture& result) { pictureChecked(path, result.image); },
        [](Print::DecodedPicture& result) {
            if (!result.image.isNull())
                result.image = result.image.scaled(kPhotoBox, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        });
}

void qemploymanageadd::pictureChecked(const QString& path, const QImage& picture)
{
    if (picture.isNull()) {
        m_uploading = false;
        updateButtons();
        showMessage(QStringLiteral("无法使用该图片，请选择不超过6000×6000像素的PNG、JPEG、GIF或BMP图片！"), this);
        return;
    }
    m_photoLoader->cancel();
    m_uploadGate->upload(path);
    ui->label_PIC->setPixmap(QPixmap::fromImage(picture));
}

void qemploymanageadd::recvUploaded(const QByteArray& data)
{
    m_uploading = false;
    updateButtons();
    const QJsonObject reply = gui::replyObject(data);
    const QJsonObject uploadData = gui::replyData(reply);
    if (!gui::replySucceeded(reply)) {
        showMessage(gui::replyMessage(reply), this);
        return;
    }
    if (gui::textOf(uploadData, "SUCCESS") == QLatin1String("true")) {
        m_imagePath = gui::textOf(uploadData, "IMAGEPATH");
        m_uploaded = true;
    }
}

void qemploymanageadd::recvUploadFailed()
{
    m_uploading = false;
    updateButtons();
}

// ---------------------------------------------------------------- save

void qemploymanageadd::clickOK()
{
    const QString name = ui->lineEdit_name->text();
    const QString phone = ui->lineEdit_phone->text();
    if (!gui::CLineEdit::matches(gui::CLineEdit::Mobile, phone)) {
        showMessage(QStringLiteral("输入手机号格式错误，请重新输入！"), nullptr);
        return;
    }
    QStringList ticked;
    for (int i = 0; i < m_roleIds.size(); ++i) {
        const QTableWidgetItem* cell = ui->tableWidget->item(i / 2, i % 2);
        if (cell && cell->checkState() != Qt::Unchecked)
            ticked << m_roleIds.at(i);
    }
    if (name.isEmpty()) {
        showMessage(QStringLiteral("员工姓名不能为空！"), this);
        return;
    }
    if (ticked.isEmpty()) {
        showMessage(QStringLiteral("员工角色不能为空！"), this);
        return;
    }
    const bool changing = !m_employeeInfo.isEmpty();
    const QString imageUrl = changing && !m_uploaded
                                 ? m_imagePath
                                 : config::readConfig::GetInstance()->readConfigWebUrl() + QLatin1Char('/') + m_imagePath;
    Client::FormFields fields{{QStringLiteral("userName"), name},
                              {QStringLiteral("department"), ui->lineEdit_branch->text()},
                              {QStringLiteral("accPhone"), phone},
                              {QStringLiteral("imgUrl"), imageUrl},
                              {QStringLiteral("roleIds"), ticked.join(QLatin1Char(','))}};
    if (changing)
        fields.append({QStringLiteral("userId"), m_employeeInfo.value(0)});
    m_saving = true;
    updateButtons();
    m_saveGate->post(Client::formBody(fields));
}

void qemploymanageadd::recvSaved(const QByteArray& data)
{
    m_saving = false;
    updateButtons();
    const QJsonObject reply = gui::replyObject(data);
    if (!gui::replySucceeded(reply)) {
        showMessage(gui::replyMessage(reply), this);
        return;
    }
    emit closesearch();
    close();
}

void qemploymanageadd::recvSaveFailed()
{
    m_saving = false;
    updateButtons();
}

void qemploymanageadd::clickcancle()
{
    close();
}

// ---------------------------------------------------------------- bytes of a file

bool qemploymanageadd::readFileAsByteList(const QByteArray& filePath, QByteArray& out)
{
    QFile file(QString::fromLocal8Bit(filePath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    for (const char byte : bytes) {
        out += QByteArray::number(static_cast<signed char>(byte));
        out += ',';
    }
    // The last comma goes; nothing that was there before.
    if (!bytes.isEmpty())
        out.chop(1);
    return true;
}

} // namespace EmployManage_ui
} // namespace ZORVA
