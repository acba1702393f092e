#ifndef WEBVIEWDIALOG_H
#define WEBVIEWDIALOG_H

#include <QDialog>
#include <QString>
#include <QUrl>

namespace Ui {
class webViewDialog;
}

// A plain window with one web view; a clicked web (http, https) link opens in
// place, any other is refused.
class webViewDialog : public QDialog
{
    Q_OBJECT
public:
    webViewDialog(QWidget* parent, QString url);
    ~webViewDialog() override;

private slots:
    void loadWebFinished(bool ok);
    void openUrlSlot(QUrl url);

private:
    Ui::webViewDialog* ui;
};

#endif
