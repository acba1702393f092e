#ifndef TESTS_ROADTEMPLATES_H
#define TESTS_ROADTEMPLATES_H

// The templates a seller adds before printing on the road through the
// stand-in's trade store: the installation's own samples.
#include "public/DB/sqloperation.h"
#include "testenv.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The sample waybill template of the installation, for one courier.
inline void addTemplate(const QString& company)
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_express.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no sample template");
    QJsonObject model = QJsonDocument::fromJson(file.readAll()).object();
    model.insert(QStringLiteral("TEMPLATENAME"), company + QStringLiteral("(样例)"));
    model.insert(QStringLiteral("EXPNETNAME"), company);
    const QByteArray json = QJsonDocument(model).toJson(QJsonDocument::Compact);
    ZORVA::sql::sqlOperation::GetInstance()->insert(
        QStringLiteral("t_express_template"),
        QStringList{"template_name", "company_name", "express_type", "default_isnot", "jason_info", "template_type"},
        QList<QVariant>{company + QStringLiteral("(样例)"), company, QStringLiteral("在线支付"), QStringLiteral("1"),
                        QString::fromLatin1(json.toBase64()), QStringLiteral("0")});
}

// The installation's base packing-list template, as the only one.
inline void addPackingTemplate()
{
    QFile file(TestKit::TestEnv::distDir() + QStringLiteral("/print_packing.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no base packing-list template");
    const QByteArray json = QJsonDocument::fromJson(file.readAll()).toJson(QJsonDocument::Compact);
    ZORVA::sql::sqlOperation::GetInstance()->insert(
        QStringLiteral("t_pack_template"), QStringList{"template_name", "paper_type", "default_isnot", "jason_info"},
        QList<QVariant>{QStringLiteral("示例发货单"), QStringLiteral("0"), QStringLiteral("1"),
                        QString::fromLatin1(json.toBase64())});
}

#endif
