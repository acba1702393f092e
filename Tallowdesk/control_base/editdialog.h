#ifndef ZORVA_CONTROL_BASE_EDITDIALOG_H
#define ZORVA_CONTROL_BASE_EDITDIALOG_H

#include <QDialog>
#include <QString>

namespace Ui {
class editdialog;
}

namespace ZORVA {
namespace control_base {

// Small frameless dialog that edits one field of a record in place; the key
// names the field and decides what may be typed.
class editdialog : public QDialog
{
    Q_OBJECT
public:
    explicit editdialog(QWidget* parent = nullptr);
    ~editdialog() override;

    void setKey(const QString& key);
    void setContent(const QString& text);

signals:
    void editfinish(const QString& strContent, QString& strtxt);

public slots:
    void okBtn_clicked();
    void cancelBtn_clicked();

private:
    QString m_key;
    Ui::editdialog* ui;
};

} // namespace control_base
} // namespace ZORVA

#endif
