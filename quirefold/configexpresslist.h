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
// Action and row of a link "<row>+<action>".
void splitLink(const QString& link, int* row, int* action);
// A text item in the lists' grey.
void setGreyText(QTableWidget* table, int row, int column, const QString& text);

// The frame of the frameless windows: title and body pictures, the style
// sheet, the title text, and the minimise (returned) and close buttons.
QWidget* buildFrame(QDialog* window, const QString& title, Qt::TransformationMode scaling);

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

} // namespace TemplateLists

} // namespace Print
} // namespace ZORVA

#endif
