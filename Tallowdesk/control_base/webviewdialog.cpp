#include "webviewdialog.h"
#include "ui_webviewdialog.h"

#include "control_base/webaddress.h"

#include <QDebug>
#include <QWebPage>
#include <QWebView>

using ZORVA::webview::isWebAddress;

webViewDialog::webViewDialog(QWidget* parent, QString url)
    : QDialog(parent)
    , ui(new Ui::webViewDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    const QUrl address(url, QUrl::TolerantMode);
    if (isWebAddress(address))
        ui->m_webView->load(address);
    else
        qWarning() << "web view address refused:" << address.toString();
    connect(ui->m_webView, &QWebView::loadFinished, this, &webViewDialog::loadWebFinished);
    ui->m_webView->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(ui->m_webView->page(), &QWebPage::linkClicked, this, &webViewDialog::openUrlSlot);
}

webViewDialog::~webViewDialog()
{
    // The view stops a running load when it goes, after this part of the
    // dialog is gone: its signals must not reach these slots then.
    ui->m_webView->page()->disconnect(this);
    ui->m_webView->disconnect(this);
    delete ui;
}

void webViewDialog::loadWebFinished(bool ok)
{
    if (ok)
        ui->m_webView->show();
}

void webViewDialog::openUrlSlot(QUrl url)
{
    if (!isWebAddress(url)) {
        qWarning() << "web view link refused:" << url.toString();
        return;
    }
    ui->m_webView->load(url);
}
