#ifndef ZORVA_CONTROL_BASE_EXPLISTDIALOG_H
#define ZORVA_CONTROL_BASE_EXPLISTDIALOG_H

#include "control_base/cbasedialog.h"

#include <QList>
#include <QMap>
#include <QObjectList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

class QPushButton;

namespace Ui {
class explistdialog;
}

namespace ZORVA {
namespace control_base {

// Picks one courier network: ten common ones, and the networks of the local
// table on six letter pages filled when first shown. Networks whose id is in
// the mark map are shown marked and cannot be picked.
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

private:
    bool ConnectSql(const QString& path);
    void InitTabWighet(QString condition, QString key);
    void SetCurPageHighLighted(const QString& key);
    void SetCurPageHighLighted(const QObjectList& objects);

    QMap<QString, QPair<QString, QString>> m_expMap;
    QSqlDatabase m_db;
    bool m_visited[7] = {};
    bool m_built[7] = {};
    QMap<QString, QList<QPushButton*>> m_pageBtns;
    Ui::explistdialog* ui;
    QString m_normalStyle;
    QString m_markedStyle;
};

} // namespace control_base
} // namespace ZORVA

#endif
