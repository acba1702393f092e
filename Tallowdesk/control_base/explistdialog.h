#ifndef ZORVA_CONTROL_BASE_EXPLISTDIALOG_H
#define ZORVA_CONTROL_BASE_EXPLISTDIALOG_H

#include "control_base/cbasedialog.h"

#include <QList>
#include <QMap>
#include <QObjectList>
#include <QPair>
#include <QString>

class QPushButton;

namespace Ui {
class explistdialog;
}

namespace ZORVA {
namespace control_base {

// Picks one courier network: ten common ones, and the networks of the local
// table on six letter pages filled when first shown. Networks whose id is in
// the mark map are shown marked and cannot be picked. A page whose networks
// could not be read lists none, is read again when shown again, and the
// picker says so once for each showing.
class explistdialog : public gui::CBaseDialog
{
    Q_OBJECT
public:
    explicit explistdialog(QWidget* parent = nullptr);
    ~explistdialog() override;

    void setExpMap(const QMap<QString, QPair<QString, QString>>& expMap);

signals:
    void selectFinished(QString strNetName, QString strNetID);

public slots:
    void BtnClicked();
    void CurrentChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // False, the page left empty and the failure told, when the networks
    // could not be read.
    bool InitTabWighet(int index);
    void tellUnread();
    void SetCurPageHighLighted(const QString& key);
    void SetCurPageHighLighted(const QObjectList& objects);

    QMap<QString, QPair<QString, QString>> m_expMap;
    bool m_visited[7] = {};
    bool m_built[7] = {};
    QMap<QString, QList<QPushButton*>> m_pageBtns;
    Ui::explistdialog* ui;
    QString m_normalStyle;
    QString m_markedStyle;
    bool m_unreadTold = false;  // in this showing
};

} // namespace control_base
} // namespace ZORVA

#endif
