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
#include <QVariantList>

class QImage;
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
    // What an editor read of a stored row: the row's identity and the texts a
    // later save must find unchanged.
    struct ReadTemplate
    {
        qint64 rowId = 0;
        QString name;
        QString json;
    };
    // One template to store: its name and the other columns a save writes.
    // groupColumn, one of columns: the table keeps one default per value of
    // it (one for the whole table when empty); a row moved to another value
    // of it loses its default mark.
    struct TemplateWrite
    {
        QString name;
        QStringList columns;
        QVariantList values;
        QString groupColumn;
    };

    // nameColumn: the table column of the template name.
    TemplateListWindow(const QString& title, const QStringList& headers, const QString& dbTable, int nameColumn,
                       QWidget* parent);

    // Every stored template again, in the database's order; a store that
    // cannot be read leaves the table empty and is told.
    void fillTable();
    // The same, untold: false when the store could not be read.
    bool readTable();
    // The texts of one table row from its stored record.
    virtual void showRecord(int row, const QSqlRecord& record) = 0;
    // The stored record of a row's template, found by the row's identity and
    // still under the name shown; "模板不存在！" when it has gone, the read
    // failure when the store cannot be read.
    bool storedTemplate(int row, QSqlRecord* record);
    // A row's identity in the database table; 0 when none.
    qint64 rowIdOf(int row) const;
    static ReadTemplate readTemplate(const QSqlRecord& record);
    // Stores a template and shows the table as stored. With read (an edit),
    // over that row: asked first when the row changed since it was read, and
    // when another row holds the name ("确定" stores over that row and the
    // read one goes, its default mark to the row kept). Without read (a new
    // template, whose namesake question its window asked), over the first
    // row of that name, else as a new row. A group (see TemplateWrite) whose
    // default the save took away gets its first row as the default.
    // False when nothing was stored: the seller said no, the database
    // refused (told), or the list went while a question was open.
    bool storeTemplate(const TemplateWrite& write, const ReadTemplate* read, QWidget* askOver);
    // Makes a row the default of its group, one default per value of
    // groupColumn (of the whole table when empty), in one statement by the
    // row's identity while it still holds the name shown; "模板不存在！" when
    // it has gone. groupTableColumn: the table column showing the group.
    void markDefault(int row, const QString& groupColumn, int groupTableColumn);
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
    // Takes in the public templates of those names, one after another, then
    // names those left out for want of their picture.
    void createTemplates(QStringList names, QStringList withoutPicture);
    // One public template stored; picture: its picture as decoded, for its size.
    void createTemplate(const QSqlRecord& row, const QString& name, const QImage& picture,
                        QStringList& withoutPicture);
    // The template JSON made from a public template that holds only its
    // items; empty when the picture that gives its size is missing or refused.
    static QString publicTemplateJson(const QSqlRecord& row, const QString& name, const QImage& picture);
    void showRecord(int row, const QSqlRecord& record) override;
    // The waybill-type text of a payment mark; empty outside the list.
    QString expressType(int mark) const;
    // Stores one template JSON (see TemplateListWindow::storeTemplate).
    bool storeExpressTemplate(const QString& data, int type, const ReadTemplate* read, QWidget* askOver);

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

// What a list, page or editor says when the templates cannot be read (a
// store that fails is never shown as one without templates).
QUIREFOLD_EXPORT QString readFailure();
// The JSON object of Base64 text; empty when it does not parse.
QJsonObject decodeTemplate(const QString& base64);
// The sample trades of "tradelist.config"; false when the file does not open.
bool readSampleTrades(QJsonArray* trades);
// The name a public template is stored under: its inner "TEMPLATENAME" for
// a template taken whole (type "1"), else its own name; read set false (never
// true) when the public template could not be read.
QString storedTemplateName(const QString& publicName, bool* read);

} // namespace TemplateLists

} // namespace Print
} // namespace ZORVA

#endif
