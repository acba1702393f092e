#include "TitleWidget.h"
#include "ui_TitleWidget.h"

#include "HttpBase/httpbase.h"

#include <QMouseEvent>
#include <QResizeEvent>

CTitleWidget::CTitleWidget(const QStringList& pictures, const QStringList& captions,
                           const QString& phone, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CTitleWidget)
    , m_phone(phone)
{
    Q_UNUSED(pictures);
    Q_UNUSED(captions);
    ui->setupUi(this);
}

CTitleWidget::~CTitleWidget()
{
    delete ui;
}

void CTitleWidget::setBackgroundWidth(int) {}
void CTitleWidget::setMaxButtonPicture(const QString&) {}
void CTitleWidget::setSignOutWait(int) {}
int CTitleWidget::signOutWait() const { return 0; }
QString CTitleWidget::getVersionNum() { return QString(); }
void CTitleWidget::linkClicked() {}
void CTitleWidget::syncLinkActivated(const QString&) {}
void CTitleWidget::logOffBtn_clicked() { emit logOff(); }
void CTitleWidget::switchCompBtn_clicked() { emit switchCompany(); }
void CTitleWidget::changePwordBtn_clicked() {}
void CTitleWidget::help_clicked() {}
void CTitleWidget::about_clicked() {}
void CTitleWidget::recvSignReadDatas(const QByteArray&, const QString&) {}
void CTitleWidget::syncTimeout() {}
void CTitleWidget::recvSyncFinished(QString, int) {}
void CTitleWidget::slotQuestionnaire(const QString&) {}
void CTitleWidget::slotRecommApp(const QString&) {}
void CTitleWidget::signCloseWin(bool) { emit closeWin(); }
void CTitleWidget::turnPage(QString index) { emit turnPage(index.toInt()); }
void CTitleWidget::signMaxWin(bool) { emit MaxWin(); }
void CTitleWidget::recvPageChanged(int) {}
void CTitleWidget::slotReadNumber(QByteArray) {}
void CTitleWidget::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }
void CTitleWidget::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
void CTitleWidget::recvRequestFailed(QString) {}
void CTitleWidget::signOutWaitOver() {}
void CTitleWidget::startShopSync(const QJsonArray&) {}
void CTitleWidget::showSyncSummary() {}
void CTitleWidget::closeMenu() {}
void CTitleWidget::setAccountText(QChar) {}
void CTitleWidget::setSyncLabelOpen() {}
void CTitleWidget::sendCloseWin() {}
