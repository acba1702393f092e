#ifndef ZORVA_CONTROL_BASE_EDTADDRDIALOG_H
#define ZORVA_CONTROL_BASE_EDTADDRDIALOG_H

#include <QDialog>
#include <QMetaType>
#include <QString>

namespace Ui {
class edtaddrdialog;
}

// A receiver address as the trade pages store it.
struct zorva_saveaddr_t
{
    QString state;     // province
    QString city;      // city; the province again for a two-part area
    QString district;  // district or county
    QString reserved;  // always empty
    QString detail;    // street and number, trimmed
};
Q_DECLARE_METATYPE(zorva_saveaddr_t)

namespace ZORVA {
namespace control_base {

// Small frameless dialog that edits a receiver address: an area field and a
// detail line; OK hands the address back split into its parts.
class edtaddrdialog : public QDialog
{
    Q_OBJECT
public:
    explicit edtaddrdialog(QWidget* parent = nullptr);
    ~edtaddrdialog() override;

    void setAddr(const QString& strAddress);

signals:
    void editfinish(const zorva_saveaddr_t& zorva_saveaddr);

private slots:
    void okBtn_clicked();
    void cancelBtn_clicked();

private:
    void clearAddr();
    void parseArea(const QString& area);

    zorva_saveaddr_t m_addr;
    Ui::edtaddrdialog* ui;
};

} // namespace control_base
} // namespace ZORVA

#endif
