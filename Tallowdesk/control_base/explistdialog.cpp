#include "explistdialog.h"

#include "ui_explistdialog.h"

#include "public/DB/sqloperation.h"

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QMutexLocker>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVBoxLayout>

namespace ZORVA {
namespace control_base {

namespace {

const char kConnectionName[] = "connection1";

// The letter pages by tab index: the key of their buttons and their letters.
struct LetterPage
{
    const char* key;
    const char* letters;
};

const LetterPage kLetterPages[7] = {
    {nullptr, nullptr}, {"A", "ABCD"}, {"E", "EFGH"}, {"I", "IJKL"}, {"M", "MNOP"}, {"Q", "QRSTU"}, {"V", "VWXYZ"},
};

QString lettersOf(const QString& key)
{
    for (const LetterPage& page : kLetterPages) {
        if (page.key && key == QLatin1String(page.key))
            return QLatin1String(page.letters);
    }
    return QString();
}

void markButton(QPushButton* button, const QString& style)
{
    button->setStyleSheet(style);
    button->setEnabled(false);
    button->setCursor(Qt::ArrowCursor);
}

void unmarkButton(QPushButton* button, const QString& style)
{
    button->setEnabled(true);
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace

explistdialog::explistdialog(QWidget* parent)
    : gui::CBaseDialog(parent)
    , ui(new Ui::explistdialog)
{
    ui->setupUi(this);
    setFixedSize(500, 565);
    setWindowTitle(QStringLiteral("设置快递网络"));
    // No fixed tab width: the longer captions would be clipped.
    ui->tabWidget->setStyleSheet(QStringLiteral("QTabBar::tab{min-width: 37px;height:25;}"));
    m_markedStyle = QStringLiteral("QPushButton{border:0px;color:rgb(255,97,6);font:75 14pt \"微软雅黑\";}");
    QFile qss(QStringLiteral(":/images/expselect.qss"));
    if (qss.open(QIODevice::ReadOnly))
        m_normalStyle = QString::fromUtf8(qss.readAll());
    ConnectSql(QStringLiteral("./DB/brova.db"));
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &explistdialog::CurrentChanged);
}

explistdialog::~explistdialog()
{
    delete ui;
    // Unregister the connection only while it is still ours: a later picker
    // may have replaced it.
    if (m_db.isValid()) {
        const bool ours = QSqlDatabase::contains(QLatin1String(kConnectionName))
                          && QSqlDatabase::database(QLatin1String(kConnectionName), false).driver() == m_db.driver();
        {
            QMutexLocker lock(&sql::databaseMutex());
            m_db.close();
        }
        m_db = QSqlDatabase();
        if (ours)
            QSqlDatabase::removeDatabase(QLatin1String(kConnectionName));
    }
}

bool explistdialog::ConnectSql(const QString& path)
{
    const QString name = QLatin1String(kConnectionName);
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    m_db.setDatabaseName(path);
    bool opened = false;
    {
        QMutexLocker lock(&sql::databaseMutex());
        opened = m_db.open();
    }
    if (!opened) {
        qDebug() << "Connect false";
        return false;
    }
    return true;
}

void explistdialog::setExpMap(const QMap<QString, QPair<QString, QString>>& expMap)
{
    ui->tabWidget->setCurrentIndex(0);
    m_expMap = expMap;
    // Pages already filled keep their buttons and are only marked again.
    for (int i = 1; i <= 6; ++i)
        m_visited[i] = false;
    SetCurPageHighLighted(ui->Commwidget->children());
}

void explistdialog::SetCurPageHighLighted(const QObjectList& objects)
{
    for (QObject* object : objects) {
        auto* button = qobject_cast<QPushButton*>(object);
        if (!button)
            continue;
        if (m_expMap.contains(button->accessibleName())) {
            markButton(button, m_markedStyle);
        } else {
            connect(button, &QPushButton::clicked, this, &explistdialog::BtnClicked, Qt::UniqueConnection);
            unmarkButton(button, m_normalStyle);
        }
    }
}

void explistdialog::CurrentChanged(int index)
{
    if (index < 1 || index > 6 || m_visited[index])
        return;
    const QString key = QLatin1String(kLetterPages[index].key);
    if (!m_built[index]) {
        const QString letters = QLatin1String(kLetterPages[index].letters);
        QString condition;
        for (int i = 0; i < letters.size(); ++i) {
            if (i == 0)
                condition += QStringLiteral("where first_letter = ? or ");
            else if (i < letters.size() - 1)
                condition += QStringLiteral("first_letter = ? or ");
            else
                condition += QStringLiteral("first_letter = ?");
        }
        InitTabWighet(condition, key);
        m_built[index] = true;
    }
    SetCurPageHighLighted(key);
    m_visited[index] = true;
}

void explistdialog::InitTabWighet(QString condition, QString key)
{
    // An SQLite connection belongs to the thread that made it.
    if (!m_db.isValid() || !m_db.driver() || m_db.driver()->thread() != QThread::currentThread()) {
        qDebug() << "SQLError" << "connection1 is not usable from this thread";
        return;
    }
    const QString statement = QStringLiteral("select net_id, net_name, first_letter ") + QStringLiteral("from netinfo ")
                              + condition + QStringLiteral(" order by first_letter;");
    struct Row
    {
        QString id;
        QString name;
    };
    QList<Row> rows;
    {
        QMutexLocker lock(&sql::databaseMutex());
        if (!m_db.isOpen())
            m_db.open();
        QSqlQuery query(m_db);
        bool ok = query.prepare(statement);
        if (ok) {
            for (const QChar letter : lettersOf(key))
                query.addBindValue(QString(letter));
            ok = query.exec();
        }
        if (!ok) {
            qDebug() << "SQLError" << query.lastError().text();
            return;
        }
        while (query.next())
            rows.append(Row{query.value(0).toString(), query.value(1).toString()});
    }

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(9);
    QList<QPushButton*> buttons;
    for (int count = 0; count < rows.size(); ++count) {
        auto* button = new QPushButton(rows.at(count).name);
        button->setFixedSize(170, 20);
        button->setToolTip(rows.at(count).name);
        button->setAccessibleName(rows.at(count).id);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        if (!connect(button, &QPushButton::clicked, this, &explistdialog::BtnClicked, Qt::UniqueConnection))
            qDebug() << "Dupliced Connected";
        grid->addWidget(button, count / 3, count % 3);
        buttons.append(button);
    }
    auto* box = new QVBoxLayout;
    box->addLayout(grid);
    box->addStretch();
    ui->tabWidget->currentWidget()->setLayout(box);
    m_pageBtns.insert(key, buttons);
}

void explistdialog::SetCurPageHighLighted(const QString& key)
{
    if (!m_pageBtns.contains(key))
        return;
    // The mark map keeps every id, so a network refused here stays refused on
    // every other page that lists it.
    for (QPushButton* button : m_pageBtns.value(key)) {
        if (m_expMap.contains(button->accessibleName()))
            markButton(button, m_markedStyle);
        else
            unmarkButton(button, m_normalStyle);
    }
}

void explistdialog::BtnClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    emit selectFinished(button->text(), button->accessibleName());
    hide();
}

} // namespace control_base
} // namespace ZORVA
