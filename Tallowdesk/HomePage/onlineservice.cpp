#include "onlineservice.h"

#include "control_base/sharedstyle.h"
#include "control_base/webaddress.h"

#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace ZORVA {
namespace HomePage {

namespace {
// The maker's microblog account and hotline.
const char kMicroblogAccount[] = "5612389470";
const char kHotline[] = "400-826-9155";

QLabel* whiteLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    return label;
}
} // namespace

OnLineService::OnLineService(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);
    setAttribute(Qt::WA_TranslucentBackground);

    // Behind the content area, so its border frames it.
    m_frame = new QWidget(this);
    m_frame->setStyleSheet(QStringLiteral("background-color:rgb(7, 156, 179);border: 1px solid #b5b5b5;"));

    m_content = new QWidget;
    m_content->setFixedSize(120, 250);
    m_content->setAutoFillBackground(true);
    m_content->setStyleSheet(QStringLiteral("background-color: rgb(7, 156, 179);"));

    auto* messenger = new QLabel(QStringLiteral("<a href ='qq'><img src=':/images/ask_qq.png'/></a>"), m_content);
    messenger->setFixedSize(100, 46);
    connect(messenger, &QLabel::linkActivated, this, &OnLineService::qq_clicked);
    auto* microblog =
        new QLabel(QStringLiteral("<a href ='weibo'><img src=':/images/ask_weibo.png'/></a>"), m_content);
    microblog->setFixedSize(100, 46);
    connect(microblog, &QLabel::linkActivated, this, &OnLineService::Microblog_clicked);

    QLabel* hotline = whiteLabel(
        QStringLiteral("<p align=\"center\"><span style=\" font-size:10pt; font-weight:600; color:#219995;\">"
                       "%1<br/> %2</span></p>")
            .arg(QStringLiteral("客服电话"), QLatin1String(kHotline)),
        m_content);
    hotline->setWordWrap(true);
    hotline->setFixedHeight(80);
    QLabel* hours = whiteLabel(
        QStringLiteral("<p align=\"center\"><span style=\" font-size:8pt;color:#219995;\">%1</span></p>")
            .arg(QStringLiteral("周一到周六9-18点")),
        m_content);
    hours->setFixedHeight(30);

    auto* messengerRow = new QHBoxLayout;
    messengerRow->addWidget(messenger);
    auto* microblogRow = new QHBoxLayout;
    microblogRow->addWidget(microblog);
    auto* contact = new QVBoxLayout;
    contact->setContentsMargins(0, 0, 0, 0);
    contact->setSpacing(0);
    contact->addWidget(hotline);
    contact->addWidget(hours);

    // The gaps give way where the area's fixed height runs short.
    const auto gap = [](int height) { return new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Preferred); };
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(1, 6, 1, 1);
    content->setSpacing(0);
    content->addItem(gap(10));
    content->addLayout(messengerRow);
    content->addItem(gap(10));
    content->addLayout(microblogRow);
    content->addItem(gap(50));
    content->addLayout(contact);

    m_tabButton = new QPushButton(QStringLiteral("在\r\n线\r\n客\r\n服"), this);
    m_tabButton->setFixedSize(22, 81);
    m_tabButton->setAutoFillBackground(true);
    m_tabButton->setCursor(Qt::PointingHandCursor);
    m_tabButton->setStyleSheet(
        QStringLiteral("background-color:rgb(7, 156, 179);font:13px;color:rgb(255,255,255);border: 0px;"));
    connect(m_tabButton, &QPushButton::clicked, this, &OnLineService::detailBtn_clicked);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addWidget(m_tabButton);
    row->addWidget(m_content);

    m_content->hide();
    m_frame->hide();
    setFixedSize(m_content->size() + QSize(30, 10));
}

QUrl OnLineService::microblogUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("weibo.com"));
    url.setPath(QLatin1Char('/') + QLatin1String(kMicroblogAccount) + QStringLiteral("/profile"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("rightmod"), QStringLiteral("1"));
    query.addQueryItem(QStringLiteral("wvr"), QStringLiteral("6"));
    query.addQueryItem(QStringLiteral("mod"), QStringLiteral("personnumber"));
    url.setQuery(query);
    return url;
}

void OnLineService::qq_clicked()
{
    // The messenger's address is no web address, and only web addresses go
    // to the desktop's opener: on this platform the link leads nowhere.
    qDebug() << "OnLineService: the messenger link is not offered on this platform";
}

void OnLineService::Microblog_clicked()
{
    const QUrl url = microblogUrl();
    if (webview::isWebAddress(url))
        QDesktopServices::openUrl(url);
}

void OnLineService::detailBtn_clicked()
{
    qDebug() << "OnLineService::detailBtn_clicked" << m_content->pos() << m_content->size();
    if (m_unfolded) {
        m_content->hide();
        m_frame->hide();
        m_unfolded = false;
        setFixedWidth(32);
    } else {
        m_content->show();
        m_unfolded = true;
        layout()->activate();
        m_frame->setGeometry(m_content->geometry());
        m_frame->show();
        setFixedSize(m_content->size() + QSize(30, 10));
    }
    emit notifyWinSizeChange(width(), height());
}

void OnLineService::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_frame->setGeometry(m_content->geometry());
}

} // namespace HomePage
} // namespace ZORVA
