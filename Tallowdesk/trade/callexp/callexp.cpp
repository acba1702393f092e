#include "callexp.h"
#include "ui_callexp.h"

#include "HttpBase/formbody.h"
#include "HttpBase/networkcookie.h"
#include "HttpBase/securepost.h"
#include "control_base/sharedstyle.h"

#include <QDebug>
#include <QHeaderView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace ZORVA {
namespace callexp_ui {

callexp::callexp(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_callexp)
{
    ui->setupUi(this);
    m_table = ui->tableWidget;
    gui::applySharedStyleSheet(this);

    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setShowGrid(true);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setMouseTracking(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_headers << QStringLiteral("目的地") << QStringLiteral("倒计时") << QStringLiteral("包裹数量")
              << QStringLiteral("包裹均重(kg)") << QStringLiteral("每单运价(元)") << QStringLiteral("总价(元)")
              << QString();
    m_table->setColumnCount(m_headers.size());
    m_table->setHorizontalHeaderLabels(m_headers);

    // Its own manager, freed with the widget.
    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &callexp::slot_replyFinished);
}

callexp::~callexp()
{
    delete ui;
}

void callexp::startRequest(QUrl url, QString content, QString mark)
{
    Cookie::CookieHolder::GetInstance()->copyInto(m_manager->cookieJar(), url);
    Client::postForm(m_manager, url, content, mark);
}

void callexp::slot_replyFinished(QNetworkReply* reply)
{
    qDebug() << "slot_replyFinished::";
    qDebug() << Client::maskSecretText(reply->readAll());
    qDebug() << reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toString();
    reply->deleteLater();
}

void callexp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = m_table->columnCount();
    if (columns < 1)
        return;
    const int width = m_table->width() / columns;
    for (int column = 0; column < columns; ++column)
        m_table->setColumnWidth(column, width);
}

} // namespace callexp_ui
} // namespace ZORVA
