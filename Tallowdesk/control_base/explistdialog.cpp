#include "explistdialog.h"

#include "ui_explistdialog.h"

#include "control_base/cmessagebox.h"
#include "public/db/sqloperationS.h"

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace ZORVA {
namespace control_base {

namespace {

// The letter pages by tab index: the key of their buttons and their letters.
struct LetterPage
{
    const char* key;
    const char* letters;
};

const LetterPage kLetterPages[7] = {
    {nullptr, nullptr}, {"A", "ABCD"}, {"E", "EFGH"}, {"I", "IJKL"}, {"M", "MNOP"}, {"Q", "QRSTU"}, {"V", "VWXYZ"},
};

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
    connect(ui->tabWidget, &QTabWidget::currentChanged, this, &explistdialog::CurrentChanged);
}

explistdialog::~explistdialog()
{
    delete ui;
}

void explistdialog::showEvent(QShowEvent* event)
{
    gui::CBaseDialog::showEvent(event);
    // A showing of the window system's (the window restored) is no new showing.
    if (event->spontaneous())
        return;
    m_unreadTold = false;
    // The page in view, when its networks went unread before, is read again.
    CurrentChanged(ui->tabWidget->currentIndex());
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
    if (!m_built[index]) {
        // A page left empty by a failed read stays unbuilt: shown again, it reads again.
        m_built[index] = InitTabWighet(index);
        if (!m_built[index])
            return;
    }
    SetCurPageHighLighted(QLatin1String(kLetterPages[index].key));
    m_visited[index] = true;
}

bool explistdialog::InitTabWighet(int index)
{
    const QString letters = QLatin1String(kLetterPages[index].letters);
    QStringList marks;
    QVariantList values;
    for (const QChar letter : letters) {
        marks << QStringLiteral("?");
        values << QString(letter);
    }
    bool read = true;
    QList<QSqlRecord> rows = sql::sqlOperationS::GetInstance()->records(
        QStringLiteral("netinfo"), QStringLiteral("first_letter in (%1)").arg(marks.join(QLatin1Char(','))), values,
        &read);
    // Unread, at once or past some rows: no network of the page is listed.
    if (!read) {
        tellUnread();
        return false;
    }
    // By letter, the networks of one letter in the table's order.
    const auto letterOf = [](const QSqlRecord& row) { return row.value(QStringLiteral("first_letter")).toString(); };
    std::stable_sort(rows.begin(), rows.end(),
                     [&letterOf](const QSqlRecord& a, const QSqlRecord& b) { return letterOf(a) < letterOf(b); });

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(9);
    QList<QPushButton*> buttons;
    for (int count = 0; count < rows.size(); ++count) {
        const QString name = rows.at(count).value(QStringLiteral("net_name")).toString();
        auto* button = new QPushButton(name);
        button->setFixedSize(170, 20);
        // A name from the table is shown as it stands, never read as markup.
        button->setToolTip(gui::CMessageBox::plainText(name));
        button->setAccessibleName(rows.at(count).value(QStringLiteral("net_id")).toString());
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
    ui->tabWidget->widget(index)->setLayout(box);
    m_pageBtns.insert(QLatin1String(kLetterPages[index].key), buttons);
    return true;
}

void explistdialog::tellUnread()
{
    // Once for each showing, over the picker once it is up.
    if (m_unreadTold)
        return;
    m_unreadTold = true;
    QTimer::singleShot(0, this, [this] { gui::showInformation(QStringLiteral("快递网络读取失败！"), this); });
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
