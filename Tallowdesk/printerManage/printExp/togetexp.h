#ifndef ZORVA_PRINTEXP_TOGETEXP_H
#define ZORVA_PRINTEXP_TOGETEXP_H

#include "control_base/cbasedialog.h"

#include <QByteArray>

class Ui_togetexp;

namespace ZORVA {
namespace Client {
class CHttpBase;
}
namespace printExp {

class toaddnotice;

// "通知取件记录": the day's pick-up notices, and the way to send a new one.
class togetexp : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit togetexp(QWidget* parent = nullptr);
    ~togetexp() override;

    // Asks for the day's notices; the table fills when the reply arrives.
    void RequestRecord();

    // The dialog's width until the notices need more.
    static constexpr int kWidth = 520;

public slots:
    void NewBtn_clicked();
    void SuccNotice();
    void ParseJSONofRecord(const QByteArray& reply);

private:
    Ui_togetexp* ui;
    Client::CHttpBase* m_http = nullptr;
    toaddnotice* m_addNotice = nullptr;
};

} // namespace printExp
} // namespace ZORVA

#endif
