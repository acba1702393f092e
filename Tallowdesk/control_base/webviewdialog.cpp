#include "webviewdialog.h"
#include "ui_webviewdialog.h"

#include <QWebPage>
#include <QWebView>

webViewDialog::webViewDialog(QWidget* parent, QString url)
    : QDialog(parent)
    , ui(new Ui::webViewDialog)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    ui->m_webView->load(QUrl(url, QUrl::TolerantMode));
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
    ui->m_webView->load(url);
}
