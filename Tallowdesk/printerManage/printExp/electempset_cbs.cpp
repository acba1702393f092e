#include "electempset_cbs.h"

#include "control_base/sharedstyle.h"
#include "public/config/creadconfig.h"
#include "sending/pageparts.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>
#include <QUrlQuery>

namespace ZORVA {
namespace Print {

namespace {

const char kFlowPicture[] = ":/images/elec_back.png";
const char kTitleStyle[] = "background-color: #f8f8f8;border: 1px solid gray;font-size:20px;color:#07a6c3;";
const char kBodyStyle[] = "background-color: #f8f8f8;border: 1px solid gray;font-size:14px;color:#717171;";

QLabel* fixedLabel(const QString& text, const char* style, int height, QPoint at, const char* name, QWidget* parent)
{
    auto* label = gui::named(new QLabel(text, parent), name);
    if (style)
        label->setStyleSheet(QLatin1String(style));
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->move(at);
    return label;
}

} // namespace

ElecTempSet_CBS::ElecTempSet_CBS(QWidget* parent)
    : QWidget(parent)
{
    gui::applySharedStyleSheet(this);

    m_noticeLabel = fixedLabel(
        QStringLiteral("温馨提示：<li>1. 淘宝（菜鸟）已开通电子面单接口，默认使用淘宝（菜鸟）电子面单接口，"
                       "目前支持以下快递公司的电子面单打印</li><li>2. 请牢记你开通电子面单服务商时使用的发货地址</li>"),
        "background-color: #d9edf7;border: 1px solid gray;color:#3a87ad;", 70, QPoint(10, 20), "m_noticeLabel",
        this);
    m_noticeLabel->setTextFormat(Qt::RichText);
    m_firstTitleLabel = fixedLabel(QStringLiteral("<b>1 支持热敏打印（电子面单）的快递公司列表</b>"), kTitleStyle, 40,
                                   QPoint(10, 120), "m_firstTitleLabel", this);
    m_courierLabel = fixedLabel(
        QStringLiteral("　　圆通速递　　顺丰速递 　　中通快递　　优速快递　　韵达快递　　宅急送　　EMS快递　　快捷快递"
                       "<br><br>　　EMS经济　　天天快递　　申通速递　　全峰快递　　百世汇通　　中国邮政"),
        kBodyStyle, 100, QPoint(10, 159), "m_courierLabel", this);
    m_courierLabel->setWordWrap(true);
    m_secondTitleLabel = fixedLabel(QStringLiteral("<b>2 热敏打印操作流程</b>"), kTitleStyle, 40, QPoint(10, 290),
                                    "m_secondTitleLabel", this);

    m_flowLabel = fixedLabel(QString(), kBodyStyle, 116, QPoint(10, 329), "m_flowLabel", this);
    m_flowLabel->setWordWrap(true);
    m_flowLabel->setPixmap(QPixmap(QLatin1String(kFlowPicture)));

    // The address is text from config.ini; QUrl has encoded all but the
    // quote that would end the anchor's attribute.
    const QString address = activationUrl().toString(QUrl::FullyEncoded).replace(QLatin1Char('\''),
                                                                                 QLatin1String("%27"));
    m_linkLabel = fixedLabel(QStringLiteral("<a href = '") + address
                                 + QStringLiteral("'>电子面单开通方式</a>"),
                             nullptr, 30, QPoint(width() - 120, 40), "m_linkLabel", this);
    m_linkLabel->setTextFormat(Qt::RichText);
    m_linkLabel->setFixedSize(120, 30);
    m_linkLabel->setOpenExternalLinks(false);
    connect(m_linkLabel, &QLabel::linkActivated, this, &ElecTempSet_CBS::openElecLink);
}

QUrl ElecTempSet_CBS::activationUrl()
{
    QUrl url(config::readConfig::GetInstance()->readElecServiceHost().trimmed());
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qWarning() << "elecServiceHost is not an https address; the activation link opens nothing";
        return QUrl();
    }
    url.setPath(QStringLiteral("/user/service_frame.htm"));
    url.setQuery(QUrlQuery(QStringLiteral("temp=1&serviceType=28")));
    url.setFragment(QString());
    return url;
}

void ElecTempSet_CBS::openElecLink(const QString& link)
{
    const QUrl url(link, QUrl::TolerantMode);
    if (url.scheme() != QLatin1String("https")) {
        qWarning() << "activation link not opened:" << url.toString();
        return;
    }
    QDesktopServices::openUrl(url);
}

void ElecTempSet_CBS::resizeEvent(QResizeEvent* event)
{
    const int w = event->size().width();
    m_noticeLabel->setFixedWidth(w - 20);
    for (QLabel* label : {m_firstTitleLabel, m_courierLabel, m_secondTitleLabel, m_flowLabel})
        label->setFixedWidth(w - 200);
    // Always from the resource picture, never from the last scaled copy.
    m_flowLabel->setPixmap(QPixmap(QLatin1String(kFlowPicture))
                               .scaled(m_flowLabel->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_linkLabel->move(w - 120, 40);
    QWidget::resizeEvent(event);
}

} // namespace Print
} // namespace ZORVA
