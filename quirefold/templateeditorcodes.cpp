// The editors' picture and QR dialogs, code items and sample waybill numbers.
#include "templateeditor.h"

#include "codeimagemaker.h"
#include "diagramscene.h"

#include <QBitmap>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ZORVA {
namespace Print {

namespace {
const char kPicturePlaceholder[] = "请在这里输入您想要打印图片的URL地址（强烈建议将图片存储在淘宝图片空间）";
const char kQrPlaceholder[] = "请在这里输入您想在二维码中包含的店铺网址";
const char kDefaultWaybillNumber[] = "888888888888";

// One of the two small dialogs: background picture, title, close button, a
// text box; the caller adds what lies between the box and the buttons.
QDialog* makeEntryDialog(const QString& title, const QString& background, const QSize& size, QTextEdit*& edit,
                         const QSize& editSize, QWidget* between, QObject* receiver, const char* okSlot,
                         const char* closeSlot)
{
    auto* dialog = new QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    dialog->setFixedSize(size);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    dialog->setWindowTitle(title);

    auto* picture = new QLabel(dialog);
    picture->move(0, 0);
    picture->setPixmap(QPixmap(background).scaled(size));
    picture->setStyleSheet(QStringLiteral("background-color:transparent;"));
    auto* titleLabel = new QLabel(title, dialog);
    titleLabel->move(5, 5);
    titleLabel->setFixedSize(200, 20);
    titleLabel->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    titleLabel->setAlignment(Qt::AlignLeft);

    const QPixmap closePicture(QStringLiteral(":/images/btn_close.png"));
    auto* close = new QPushButton(dialog);
    close->setIcon(QIcon(closePicture));
    close->setIconSize(QSize(24, 24));
    close->setFixedSize(closePicture.size());
    close->setMask(closePicture.mask());
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->move(345, 0);
    QObject::connect(close, SIGNAL(clicked()), receiver, closeSlot);

    edit = new QTextEdit(dialog);
    edit->setFixedSize(editSize);
    between->setParent(dialog);

    auto* ok = new QPushButton(QObject::tr("确定"), dialog);
    auto* shut = new QPushButton(QObject::tr("关闭"), dialog);
    for (QPushButton* button : {ok, shut}) {
        button->setFixedSize(55, 25);
        button->setCursor(Qt::PointingHandCursor);
    }
    QObject::connect(ok, SIGNAL(clicked()), receiver, okSlot);
    QObject::connect(shut, SIGNAL(clicked()), receiver, closeSlot);

    auto* layout = new QVBoxLayout(dialog);
    layout->addStretch();
    layout->addWidget(edit);
    layout->addWidget(between);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(shut);
    layout->addLayout(buttons);
    dialog->hide();
    return dialog;
}
} // namespace

void TemplateEditor::createImageDialog()
{
    auto* link = new QLabel(QStringLiteral(
        "<a href =\"path\"><font size=3 color=#ff7f27>* 加载本地资源图片</font></a>"));
    connect(link, &QLabel::linkActivated, this, &TemplateEditor::imagePreviewLabelClick);
    m_imageDialog.reset(makeEntryDialog(tr("自定义打印图片"), QStringLiteral(":/images/dialog.png"), QSize(370, 180),
                                        m_imageEdit, QSize(350, 75), link, this, SLOT(imageDialog_Clicked()),
                                        SLOT(dialogHide())));
    m_imageEdit->setPlaceholderText(tr(kPicturePlaceholder));

    auto* hint = new QLabel(tr("温馨提示：1、二维码中包含的内容不能超过42个字符；2、请不要在这里输入其它二维码的URL地址；"));
    hint->setFixedWidth(350);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("font:12px;color:rgb(255,153,0);"));
    m_qrDialog.reset(makeEntryDialog(tr("自定义打印二维码"), QStringLiteral(":/images/dialog_2.png"), QSize(370, 230),
                                     m_qrEdit, QSize(350, 100), hint, this, SLOT(qrcodeDialog_Clicked()),
                                     SLOT(dialogHide())));
    m_qrEdit->setPlaceholderText(tr(kQrPlaceholder));
}

void TemplateEditor::dialogHide()
{
    m_imageDialog->hide();
    m_qrDialog->hide();
}

void TemplateEditor::imageDialog_Clicked()
{
    insertFromDialog(m_imageDialog.get(), m_imageEdit);
}

void TemplateEditor::qrcodeDialog_Clicked()
{
    insertFromDialog(m_qrDialog.get(), m_qrEdit);
}

void TemplateEditor::insertFromDialog(QDialog* dialog, QTextEdit* box)
{
    dialog->hide();
    const QString text = box->toPlainText();
    if (text.isEmpty())
        return;
    insertCode(text);
}

void TemplateEditor::imagePreviewLabelClick(QString link)
{
    Q_UNUSED(link)
    const QString file =
        QFileDialog::getOpenFileName(this, tr("打开图片"), QString(), QStringLiteral("*.bmp *.jpg *.jpeg *.png"));
    if (!file.isEmpty()) {
        m_imageEdit->setPlainText(file);
        imageDialog_Clicked();
    }
    m_imageDialog->hide();
}

void TemplateEditor::printCodeInserted(QString key)
{
    dialogHide();
    m_pendingKey = key;
    if (key == QLatin1String("PICTURE")) {
        m_imageEdit->clear();
        m_imageEdit->setPlaceholderText(tr(kPicturePlaceholder));
        m_imageDialog->show();
    } else if (key == QLatin1String("QRCODE")) {
        m_qrEdit->clear();
        m_qrEdit->setPlaceholderText(tr(kQrPlaceholder));
        m_qrDialog->show();
    } else if (key == QLatin1String("BARCODE(ORDER)")) {
        addOrderBarcode();
    } else if (key == QLatin1String("BARCODE(WAYBILL)")) {
        addWaybillBarcode();
    }
}

void TemplateEditor::addOrderBarcode()
{
    insertCode(QStringLiteral("192530512848627"));
}

void TemplateEditor::addWaybillBarcode()
{
    insertCode(readExpNetNumConfig(barcodeCourierId()));
}

void TemplateEditor::insertCode(const QString& text)
{
    emit imageInserted(text, m_pendingKey);
    m_scene->setMode(DiagramScene::InsertCode);
    selectWithPointer();
}

QPixmap TemplateEditor::createCodeImage(QString text, QString kind, double width, double height)
{
    return m_codeImages->createCodeImage(text, kind, width, height);
}

QString TemplateEditor::readExpNetNumConfig(QString courierId)
{
    QString result = QString::fromLatin1(kDefaultWaybillNumber);
    QFile file(QDir::currentPath() + QStringLiteral("/expNetNumConfig.xml"));
    qDebug() << "-----start to analysis xml-----";
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Can't find expNetNumConfig file!";
        return result;
    }
    QDomDocument document;
    if (!document.setContent(&file)) {
        qDebug() << "Can't generate xml dom!";
        file.close();
        return result;
    }
    file.close();
    qDebug() << "------xml parse begin---------";
    // The entries hang under the root element, whatever declaration or
    // comment stands before it.
    for (QDomElement entry = document.documentElement().firstChildElement(QStringLiteral("ExpNets"));
         !entry.isNull(); entry = entry.nextSiblingElement(QStringLiteral("ExpNets"))) {
        const QString id = entry.firstChildElement(QStringLiteral("ExpNetID")).text();
        const QString number = entry.firstChildElement(QStringLiteral("Number")).text();
        qDebug() << "netID:" << id;
        qDebug() << "number:" << number;
        if (id == courierId) {
            result = number;
            break;
        }
    }
    qDebug() << "------xml parse end---------";
    return result;
}

} // namespace Print
} // namespace ZORVA
