#ifndef ZORVA_WIDGET_H
#define ZORVA_WIDGET_H

#include "login/menurights.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>

#include <functional>

class CStatesWidget;
class CTitleWidget;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QStackedWidget;
class QTimer;

namespace ZORVA {
namespace control_base_ui {
class UiControlManage;
}
namespace Print {
class ConfigExpressList;
class ConfigPackingList;
class ExpressListEdit;
class PackingListEdit;
class PrintPreView;
class QuireFold;
}
namespace Server {
class HttpServer;
}
namespace Update {
class UpdatePubTempThread;
}

namespace gui {

class SessionWindows;

namespace Ui {
class Widget;
}

// The main window: the title bar over a stack of ten top pages, the home page
// and nine navigation frames built from the user's right codes once the shop
// list has arrived. Frameless: it draws its border, is dragged by its top
// strip and resized from its edges.
class Widget : public QWidget
{
    Q_OBJECT
public:
    enum ResizeEdge { Top, Bottom, Left, Right, TopLeft, BottomLeft, BottomRight, TopRight, None };

    explicit Widget(QString phone, QWidget* parent = nullptr);
    ~Widget() override;

    void setRightMap(const MenuRightsMap* rights);

    // Starts the local print service on 127.0.0.1 (port 0 picks a free one)
    // and answers its requests; the port it listens on, 0 when it cannot.
    // Nothing in the program calls it.
    quint16 startPrintServer(quint16 port);

    // The resize band under a global point, for a window whose top-left and
    // bottom-right pixels lie at tl and br.
    static ResizeEdge findEdge(const QPoint& g, const QPoint& tl, const QPoint& br);
    static Qt::CursorShape edgeCursor(ResizeEdge edge);
    // The window rectangle after dragging the edge to the global point g.
    static QRect resizedRect(ResizeEdge edge, const QRect& rect, const QPoint& g, const QSize& minimum);

    // The main window of the session under way: made, and not yet left for
    // a log off or another company; null when there is none.
    static Widget* sessionWindow();
    // A main window's close road is under way: the road ends the process.
    static bool ending();

    // Tests keep their process: closeWindow() ends it through this.
    static void setProcessExitForTesting(std::function<void(int)> exit);  // empty restores
    // Tests shorten the loading dialog's closing waits through this.
    static void setLoadingDelayForTesting(std::function<void(unsigned int)> delay);  // empty restores

signals:
    void notifyUpdateExpressInfo(QJsonArray& jaExpressList);
    void logOff();
    void notifyPasswordModified(QString password);
    void switchCompany();
    void notifyRefreshPage();
    void notifyInitPage();
    void notifyPageChanged(int index);
    void notifySubPageChanged(int index);

public slots:
    void reLoginFinished();
    // The close button's road, for every other way the program is ended
    // while the window stands (the window system's close, the desktop
    // session's end, a signal, the loading box's close): the session ends at
    // once, what printed is reported, the sign-out goes, the process ends.
    void endProgram();

private slots:
    void recvChangePage(int index);
    void recvRefreshPage();
    void slotPrintInfo(QUuid& id, QByteArray str);
    void checkPrinterState(QWidget* object, QString printerName);
    void sendCheckPrintState(QWidget* object, QString tradeID, int state, int type);
    void sendSavePrintTemplate(QString data);
    void sendPrintWindowClose(QWidget* object);
    void sendProcessResults(QUuid& id, QString results, QByteArray data);
    void saveExpressInfo(QJsonArray jaExpressList);
    void slot_replyFinished(QNetworkReply* reply);
    void printExpressBtnClicked();
    void printPackingBtnBtnClicked();
    void progressTimeout();
    void turnPage(int current_page);
    void slotMaxWin();
    void closeWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // From the close road's start to the process's end the window says it
    // is ending, and nothing in it answers.
    void showEnding();
    void initMainFram();
    // "退出登录" or "切换公司": a run under way asks first, as closing its
    // window does, and no run prints while it asks; going on ends every run
    // and starts no print from then; once their reports are answered the
    // session's windows close and the signal is given.
    void leave(void (Widget::*signal)());
    // Whether the page a page number names exists for this user.
    bool hasPage(int index) const;

    // The print service's handlers, one per request type; each answers once.
    void recvQuireFold(QUuid& id, QJsonObject& data, QString& returnParam);
    // The print service's windows still open are at their bound: the
    // request is answered "ERROR" and opens nothing.
    bool serviceWindowsFull(QUuid& id);
    void keepServiceWindow(QWidget* window);
    void recvPrintPreView(QUuid& id, QJsonObject data);
    void recvCheckPrintState(QUuid& id, QJsonArray list);
    void recvExpressListEdit(QUuid& id, QJsonObject data);
    void recvPackingListEdit(QUuid& id, QJsonObject data);
    void recvConfigExpressList(QUuid& id);
    void recvConfigPackingList(QUuid& id);
    // A report to the web service: GET of "Path/url"/"Path/postdata" with the
    // JSON as "postparam" (and the window's "returnparam").
    void sendReport(const QJsonObject& report, const QString& returnParam = QString());

    Ui::Widget* ui;
    QJsonArray m_expressNetList;
    QStringList m_expNameList;
    QStringList m_expIdList;
    QNetworkAccessManager* m_networkManager = nullptr;
    QPointer<Update::UpdatePubTempThread> m_refresh;  // the template refresh while it runs
    QRect m_restoreGeometry;
    QStringList m_captions;
    CTitleWidget* m_titleWidget = nullptr;
    QStackedWidget* m_stack = nullptr;
    CStatesWidget* m_statesWidget = nullptr;
    QTimer* m_startTimer = nullptr;
    bool m_buttonDown = false;
    bool m_dragAllowed = false;
    int m_dragX = 0;
    int m_dragY = 0;
    ResizeEdge m_edge = None;
    QString m_phone;
    bool m_maximized = true;
    const MenuRightsMap* m_rights = nullptr;
    QList<control_base_ui::UiControlManage*> m_frames;  // top pages 1 to 9, once built

    // The local print service. Its windows have no parent and are never
    // freed here: print-run windows and editors hide when closed, previews
    // free themselves.
    Server::HttpServer* m_printServer = nullptr;
    QList<QPointer<Print::QuireFold>> m_quireFoldList;  // opened by "PRINT", in order
    QHash<QObject*, QString> m_returnParams;             // each listed window's "returnparam=..."
    QPointer<Print::QuireFold> m_quireFold;
    QPointer<Print::PrintPreView> m_printPreView;
    QPointer<Print::ExpressListEdit> m_expressListEdit;
    QPointer<Print::PackingListEdit> m_packingListEdit;
    QPointer<Print::ConfigExpressList> m_configExpressList;
    QPointer<Print::ConfigPackingList> m_configPackingList;
    QList<QPointer<QWidget>> m_serviceWindows;  // run windows, previews and editors it opened
    QHash<QNetworkReply*, int> m_reportHolds;    // each report on its way: its hold in the print runs
    SessionWindows* m_sessionWindows = nullptr;  // closed before the session is let go
    bool m_leaving = false;                      // left for a log off or another company
    bool m_closing = false;                      // the close button's sign-out over: the process ends
    QLabel* m_endingWord = nullptr;              // over the window once its close road has begun
    QByteArray m_strContent;
    QByteArray m_strCallBack;
};

} // namespace gui
} // namespace ZORVA

#endif
