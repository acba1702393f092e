#ifndef ZORVA_PRINT_CONFIGEXPRESSLIST_H
#define ZORVA_PRINT_CONFIGEXPRESSLIST_H

#include "quirefold_global.h"
#include "titleview.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkCookie>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QSqlRecord;
class QMouseEvent;
class QTableWidget;

namespace ZORVA {
namespace gui {
class CTableWidget;
}
namespace Print {

class CreateExpressList;
class ExpressListEdit;

// What both template lists are: a frameless window with the table of the
// templates stored in one database table, each row's links, the deletion
// of ticked rows and the windows the list opened.
class QUIREFOLD_EXPORT TemplateListWindow : public QDialog
{
    Q_OBJECT
public:
    ~TemplateListWindow() override;

    virtual void setDefaultTemplate(int row) = 0;
    virtual void previewTemplate(int row) = 0;
    virtual void editTemplate(int row) = 0;

public slots:
    virtual void createButtonClicked() = 0;
    void deleteButtonClicked();
    void cellClicked(int row, int column);
    void openLink(QString link);

protected:
    // nameColumn: the table column of the template name, the key of every statement.
    TemplateListWindow(const QString& title, const QStringList& headers, const QString& dbTable, int nameColumn,
                       QWidget* parent);

    // Every stored template again, in the database's order.
    void fillTable();
    // The texts of one table row from its stored record.
    virtual void showRecord(int row, const QSqlRecord& record) = 0;
    // A new last row with its box and the plain links; its index.
    int appendRow();
    // The first row showing that name, or -1.
    int findRow(const QString& name) const;
    // The stored record of a row's template; "模板不存在！" when it has gone.
    bool storedTemplate(int row, QSqlRecord* record);
    // The print preview of a row's template with the sample trades.
    void openPreview(int row, TitleView::ModelType type);
    // The row shows the default text; any other row showing it whose text in
    // groupColumn equals the row's (every row for -1) shows the plain links.
    void showDefault(int row, int groupColumn);
    // True when a write stored; else the failure is told and the table read again.
    bool written(int result, const QString& failure);
    // A window the list opened: kept, and placed at (100, 100).
    void keepWindow(QWidget* window);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    gui::CTableWidget* m_table;
    QList<QPointer<QWidget>> m_openWindows;  // a window freed on closing drops out
    bool m_isDragging = false;
    QPoint m_lastDragPos;

private:
    void addRowWidgets(int row, bool isDefault);

    QStringList m_headers;
    QString m_dbTable;
    int m_nameColumn;
};

// The waybill template list "设置快递面单模板": the templates of
// "t_express_template", one default per courier company, with preview,
// edit, delete and new templates made from public courier templates.
class QUIREFOLD_EXPORT ConfigExpressList : public TemplateListWindow
{
    Q_OBJECT
public:
    ConfigExpressList(QJsonArray& couriers, QWidget* parent = nullptr);
    ~ConfigExpressList() override;

    // The print library's session cookies become exactly these, so its
    // editors' background uploads carry the user's session.
    void setNetCookie(QList<QNetworkCookie> cookies);

    void setDefaultTemplate(int row) override;
    void previewTemplate(int row) override;
    void editTemplate(int row) override;

signals:
    void notifyUpdateExpressInfo(QJsonArray& jaExpressList);
    void notifySaveTemplate(QString data, int type);

public slots:
    void recvUpdateExpressInfo(QJsonArray& jaExpressList);

private slots:
    void savePrintTemplate(QString data, int type);
    void createNewTemplate(QStringList& templateList);
    void createButtonClicked() override;

private:
    // The template JSON made from a public template that holds only its items.
    static QString publicTemplateJson(const QSqlRecord& row, const QString& name);
    void showRecord(int row, const QSqlRecord& record) override;
    // The waybill-type text of a payment mark; empty outside the list.
    QString expressType(int mark) const;
    void setRowTexts(int row, const QString& company, const QString& type);
    // Stores one template JSON; false when the database refused it.
    bool storeTemplate(const QString& data, int type);

    QStringList m_expressTypes;
    QJsonArray m_expressNetList;
    ExpressListEdit* m_editEditor = nullptr;
    CreateExpressList* m_templatePicker = nullptr;
};

// What the template lists and the public-template picker share.
namespace TemplateLists {

// A text item in the lists' grey; an empty cell gets a new item.
void setGreyText(QTableWidget* table, int row, int column, const QString& text);
// Size, title, icon and flags of a frameless window.
void setWindowBasics(QDialog* window, const QString& title, const QSize& size);
// The frame: title and body pictures, the style sheet, the title text, and
// the minimise (returned) and close buttons.
QWidget* buildFrame(QDialog* window, const QString& title, Qt::TransformationMode scaling);
QPushButton* addButton(QDialog* window, const QString& text, const QRect& geometry);

// A drag by the top 30 pixels of a frameless window.
void dragPress(QWidget* window, QMouseEvent* event, bool* dragging, QPoint* lastPos);
void dragMove(QWidget* window, QMouseEvent* event, bool dragging, QPoint* lastPos);
void dragRelease(QWidget* window, bool* dragging);

// The JSON object of Base64 text; empty when it does not parse.
QJsonObject decodeTemplate(const QString& base64);
// The sample trades of "tradelist.config"; false when the file does not open.
bool readSampleTrades(QJsonArray* trades);
// The name a public template is stored under: its inner "TEMPLATENAME" for
// a template taken whole (type "1"), else its own name.
QString storedTemplateName(const QString& publicName);

} // namespace TemplateLists

} // namespace Print
} // namespace ZORVA

#endif
