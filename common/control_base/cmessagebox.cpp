#include "cmessagebox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

namespace {
const char kTitlePicture[] = ":/images/title.png";
const char kBodyPicture[] = ":/images/dbackground.png";
const char kPictureStyle[] = "background-color:transparent;";

struct StandardCaption
{
    QMessageBox::StandardButton flag;
    const char* caption;
};

// Creation order and captions of the standard buttons.
const StandardCaption kStandardCaptions[] = {
    {QMessageBox::Ok, "确定"},          {QMessageBox::Open, "打开"},     {QMessageBox::Save, "保存"},
    {QMessageBox::Cancel, "取消"},      {QMessageBox::Close, "关闭"},    {QMessageBox::Discard, "拒绝"},
    {QMessageBox::Apply, "应用"},       {QMessageBox::Reset, "重置"},    {QMessageBox::RestoreDefaults, "确定"},
    {QMessageBox::Help, "帮助"},        {QMessageBox::SaveAll, "保存所有"}, {QMessageBox::Yes, "是"},
    {QMessageBox::YesToAll, "全部是"},  {QMessageBox::No, "否"},         {QMessageBox::NoToAll, "全部否"},
    {QMessageBox::Abort, "关于"},       {QMessageBox::Retry, "重试"},    {QMessageBox::Ignore, "忽略"},
};
} // namespace

CMessageBox::CMessageBox(const QString& title, const QString& text, int textMode, QWidget* parent)
    : QDialog(parent)
{
    build(title, text, textMode);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setFixedSize(53, 27);
    ok->setCheckable(true);
    ok->setChecked(false);
    ok->setCursor(Qt::PointingHandCursor);
    m_buttons.append(ok);
    m_buttonValues.append(QMessageBox::Ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    m_buttonRow->addWidget(ok);
    finishLayout();
}

CMessageBox::CMessageBox(const QString& title, const QString& text, const QStringList& buttonTexts, int textMode,
                         QWidget* parent)
    : QDialog(parent)
{
    build(title, text, textMode);
    auto* box = new QDialogButtonBox(Qt::Horizontal, this);
    for (const QString& caption : buttonTexts) {
        auto* button = new QPushButton(caption, box);
        button->setCursor(Qt::PointingHandCursor);
        box->addButton(button, QDialogButtonBox::ActionRole);
    }
    connect(box, &QDialogButtonBox::clicked, this, &CMessageBox::dialogBtnBoxClicked);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    m_buttonRow->addWidget(box);
    finishLayout();
}

CMessageBox::CMessageBox(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                         int textMode, QWidget* parent)
    : QDialog(parent)
    , m_standardButtons(buttons)
{
    build(title, text, textMode);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->addStretch();
    for (const auto& sc : kStandardCaptions) {
        if (buttons.testFlag(sc.flag))
            m_buttonRow->addWidget(makeValuedButton(tr(sc.caption), sc.flag));
    }
    finishLayout();
}

void CMessageBox::build(const QString& title, const QString& text, int textMode)
{
    m_textMode = textMode;
    setFixedSize(370, 180);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setWindowIcon(QIcon(QStringLiteral(":/images/ico.ico")));
    setWindowTitle(title);
    setAttribute(Qt::WA_TranslucentBackground);
    setModal(true);
    m_alignment = Qt::AlignCenter;

    const int w = width();
    const int h = height();
    m_titlePicture = new QLabel(this);
    m_titlePicture->setGeometry(0, 0, w, 30);
    m_titlePicture->setPixmap(QPixmap(QString::fromLatin1(kTitlePicture)).scaled(w, 30, Qt::IgnoreAspectRatio));
    m_titlePicture->setStyleSheet(QString::fromLatin1(kPictureStyle));

    m_bodyPicture = new QLabel(this);
    m_bodyPicture->setGeometry(0, 30, w, h - 30);
    m_bodyPicture->setPixmap(QPixmap(QString::fromLatin1(kBodyPicture)).scaled(w, h - 30, Qt::IgnoreAspectRatio));
    m_bodyPicture->setStyleSheet(QString::fromLatin1(kPictureStyle));

    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setFixedSize(w - 25, 20);
    m_titleLabel->move(5, 5);
    m_titleLabel->setStyleSheet(QStringLiteral("font-size:14px;font-family:Microsoft YaHei;color:#5a5b5c;"));
    m_titleLabel->setAlignment(Qt::AlignLeft);

    m_closeButton = new QPushButton(this);
    m_closeButton->setGeometry(w - 25, 0, 24, 24);
    m_closeButton->setStyleSheet(QStringLiteral("background-image: url(:/images/btn_close.png);border: 0px;"));
    m_closeButton->setCursor(Qt::PointingHandCursor);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);

    const QString messageStyle = QStringLiteral("background-color:transparent;font:12px;border: 0px;");
    m_messageLabel = new QLabel(text, this);
    m_messageLabel->setTextFormat(Qt::AutoText);
    m_messageLabel->setFixedSize(w - 20, h - 85);
    m_messageLabel->setStyleSheet(messageStyle);
    m_messageLabel->setAlignment(m_alignment);
    m_messageLabel->setWordWrap(true);
    connect(m_messageLabel, &QLabel::linkActivated, this, &CMessageBox::linkActivated);

    m_messageBrowser = new QTextBrowser(this);
    m_messageBrowser->setText(text);
    m_messageBrowser->setFixedSize(w - 20, h - 85);
    m_messageBrowser->setStyleSheet(messageStyle);
    m_messageBrowser->setAlignment(m_alignment);
    // Links are reported to the owner, which decides whether to open them.
    m_messageBrowser->setOpenLinks(false);
    connect(m_messageBrowser, &QTextBrowser::anchorClicked, this, &CMessageBox::anchorClicked);

    if (m_textMode == 0)
        m_messageBrowser->hide();
    else
        m_messageLabel->hide();
}

void CMessageBox::finishLayout()
{
    // The message starts under the title strip, whatever height the box
    // is given; what the message leaves goes between it and the buttons.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 30, 10, 10);
    layout->setSpacing(0);
    m_buttonRow->setSpacing(30);
    layout->addWidget(m_textMode == 0 ? static_cast<QWidget*>(m_messageLabel) : m_messageBrowser);
    layout->addStretch();
    layout->addLayout(m_buttonRow);
}

QPushButton* CMessageBox::makeValuedButton(const QString& caption, int value)
{
    auto* button = new QPushButton(caption, this);
    button->setCheckable(true);
    button->setChecked(false);
    button->setCursor(Qt::PointingHandCursor);
    m_buttons.append(button);
    m_buttonValues.append(value);
    connect(button, &QPushButton::clicked, this, qOverload<>(&CMessageBox::buttonClicked));
    return button;
}

void CMessageBox::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    m_messageLabel->setAlignment(alignment);
    m_messageBrowser->setAlignment(alignment);
    // A label's message that is not centred starts at the top: a gap keeps
    // its first line off the title strip (the browser has its own margin).
    const int top = (alignment & Qt::AlignVertical_Mask) == Qt::AlignVCenter ? 0 : 8;
    m_messageLabel->setContentsMargins(0, top, 0, 0);
}

QPushButton* CMessageBox::addButton(const QString& text, int value)
{
    QPushButton* button = makeValuedButton(text, value);
    m_buttonRow->addWidget(button);
    return button;
}

void CMessageBox::addButton(QAbstractButton* button, int value)
{
    button->setParent(this);
    button->setCheckable(true);
    button->setChecked(false);
    m_buttons.append(button);
    m_buttonValues.append(value);
    connect(button, &QAbstractButton::clicked, this, qOverload<>(&CMessageBox::buttonClicked));
    m_buttonRow->addWidget(button);
}

QPushButton* CMessageBox::addButton(QMessageBox::StandardButton button)
{
    for (const auto& sc : kStandardCaptions) {
        if (button & sc.flag)
            return addButton(tr(sc.caption), sc.flag);
    }
    return nullptr;
}

void CMessageBox::setText(const QString& title, const QString& text)
{
    m_titleLabel->setText(title);
    if (m_textMode == 0)
        m_messageLabel->setText(text);
    else
        m_messageBrowser->setText(text);
}

QString CMessageBox::plainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

void CMessageBox::anchorClicked(const QUrl& link)
{
    emit sendOpenLink(this, link.toString());
}

void CMessageBox::linkActivated(const QString& link)
{
    emit sendOpenLink(this, link);
}

void CMessageBox::dialogBtnBoxClicked(QAbstractButton* button)
{
    emit buttonClicked(this, button->text());
}

void CMessageBox::buttonClicked()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QAbstractButton* button = m_buttons.at(i);
        if (button->isChecked()) {
            button->setChecked(false);
            done(m_buttonValues.at(i));
            return;
        }
    }
}

void CMessageBox::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QWidget::mousePressEvent(event);
}

void CMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QWidget::mouseMoveEvent(event);
}

void CMessageBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(this);
    QWidget::mouseReleaseEvent(event);
}

void CMessageBox::resizeEvent(QResizeEvent* event)
{
    const int w = width();
    const int h = height();
    m_titlePicture->setPixmap(QPixmap(QString::fromLatin1(kTitlePicture)).scaled(w, 30, Qt::IgnoreAspectRatio));
    m_titlePicture->resize(w, 30);
    m_bodyPicture->setPixmap(QPixmap(QString::fromLatin1(kBodyPicture)).scaled(w, h - 30, Qt::IgnoreAspectRatio));
    m_bodyPicture->resize(w, h - 30);
    m_closeButton->move(w - 30, 2);
    m_titleLabel->setFixedSize(w - 25, 20);
    m_messageLabel->setFixedSize(w - 20, h - 85);
    m_messageBrowser->setFixedSize(w - 20, h - 85);
    QDialog::resizeEvent(event);
}

void showInformation(const QString& text, QWidget* parent)
{
    showInformationMarkup(CMessageBox::plainText(text), parent);
}

void showInformationMarkup(const QString& markup, QWidget* parent)
{
    execBox(QStringLiteral("信息提示"), markup, parent);
}

bool execBox(const QString& title, const QString& markup, QWidget* parent)
{
    const QPointer<QWidget> alive(parent);
    QPointer<CMessageBox> box = new CMessageBox(title, markup, 0, parent);
    box->exec();
    delete box.data();
    return !parent || alive;
}

} // namespace gui
} // namespace ZORVA
