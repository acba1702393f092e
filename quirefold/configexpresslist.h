#ifndef ZORVA_PRINT_CONFIGEXPRESSLIST_H
#define ZORVA_PRINT_CONFIGEXPRESSLIST_H

#include "quirefold_global.h"

#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkCookie>
#include <QPoint>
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

// The waybill template list "设置快递面单模板": the templates of
// "t_express_template", one default per courier company, with preview,
// edit, delete and new templates made from public courier templates.
class QUIREFOLD_EXPORT ConfigExpressList : public QDialog
{
    Q_OBJECT
public:
    ConfigExpressList(QJsonArray& couriers, QWidget* parent = nullptr);
    ~ConfigExpressList() override;

    // The print library's session cookies become exactly these, so its
    // editors' background uploads carry the user's session.
    void setNetCookie(QList<QNetworkCookie> cookies);

    void setDefaultTemplate(int row);
    void previewTemplate(int row);
    void editTemplate(int row);

signals:
    void notifyUpdateExpressInfo(QJsonArray& jaExpressList);
    void notifySaveTemplate(QString data, int type);

public slots:
    void recvUpdateExpressInfo(QJsonArray& jaExpressList);

private slots:
    void savePrintTemplate(QString data, int type);
    void createNewTemplate(QStringList& templateList);
    void createButtonClicked();
    void deleteButtonClicked();
    void cellClicked(int row, int column);
    void openLink(QString link);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static QStringList headers();
    // The template JSON made from a public template that holds only its items.
    static QString publicTemplateJson(const QSqlRecord& row, const QString& name);
    void fillTable();
    // The waybill-type text of a payment mark; empty outside the list.
    QString expressType(int mark) const;
    void setRowTexts(int row, const QString& company, const QString& type);
    // Stores one template JSON; false when the database refused it.
    bool storeTemplate(const QString& data, int type);

    gui::CTableWidget* m_table;
    QStringList m_expressTypes;
    QJsonArray m_expressNetList;
    QList<QWidget*> m_openWindows;
    ExpressListEdit* m_editEditor = nullptr;
    CreateExpressList* m_templatePicker = nullptr;
    bool m_isDragging = false;
    QPoint m_lastDragPos;
};

// What the two template lists and the public-template picker share.
namespace TemplateLists {

// The rich text of a row's link label: "默认模板" in place of the first link
// for the default template.
QString linkText(int row, bool isDefault);
// Whether a label shows the default text.
bool showsDefault(const QLabel* label);
// The link label of a row, placed as the cell widget of the last column.
QLabel* addLinkLabel(QTableWidget* table, int row, bool isDefault);
// Gives a row's label the text it shows, renumbered to its row.
void renumberLink(QTableWidget* table, int row);
// Row and action of a link "<row>+<action>".
void splitLink(const QString& link, int* row, int* action);
// A text item in the lists' grey; an empty cell gets a new item.
void setGreyText(QTableWidget* table, int row, int column, const QString& text);
void addCheckItem(QTableWidget* table, int row);

// Size, title, icon and flags of a frameless window.
void setWindowBasics(QDialog* window, const QString& title, const QSize& size);
// The frame: title and body pictures, the style sheet, the title text, and
// the minimise (returned) and close buttons.
QWidget* buildFrame(QDialog* window, const QString& title, Qt::TransformationMode scaling);
QPushButton* addButton(QDialog* window, const QString& text, const QRect& geometry);
// A list window of the desktop's size less 300 with its frame and its table.
gui::CTableWidget* buildListWindow(QDialog* window, const QString& title, const QStringList& headers);
// No rows, the header box unticked, the headers set again.
void resetTable(gui::CTableWidget* table, const QStringList& headers);

// The modal "信息提示" box with one button.
void showMessage(QWidget* parent, const QString& text);
// The stored row of a template name; "模板不存在！" when there is none.
bool findStored(QWidget* parent, const QString& dbTable, const QString& name, QSqlRecord* record);
// Deletes the ticked rows from the table and the database and renumbers the
// rows that moved up; the number deleted, or -1 when the database refused.
int deleteTicked(gui::CTableWidget* table, int nameColumn, const QString& dbTable);
void closeVisible(const QList<QWidget*>& windows);

// A drag by the top 30 pixels of a frameless window.
void dragPress(QWidget* window, QMouseEvent* event, bool* dragging, QPoint* lastPos);
void dragMove(QWidget* window, QMouseEvent* event, bool dragging, QPoint* lastPos);
void dragRelease(QWidget* window, bool* dragging);

// "<home>/AppData/Roaming/Zorva", or the working folder without a home.
QString roamingFolder();
// The file of a relative path below the roaming folder; empty for a path
// that would leave it.
QString roamingFile(const QString& relative);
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
