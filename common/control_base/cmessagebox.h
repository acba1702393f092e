#ifndef ZORVA_CMESSAGEBOX_H
#define ZORVA_CMESSAGEBOX_H

#include "control_base/titledrag.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace ZORVA {
namespace gui {

// The program's frameless modal message box, drawn from pictures: one "确定"
// button, buttons with the caller's texts (reported by buttonClicked), or
// standard buttons whose value exec() returns.
class CMessageBox : public QDialog
{
    Q_OBJECT
public:
    CMessageBox(const QString& title, const QString& text, int textMode, QWidget* parent);
    CMessageBox(const QString& title, const QString& text, const QStringList& buttonTexts, int textMode,
                QWidget* parent);
    CMessageBox(const QString& title, const QString& text, QMessageBox::StandardButtons buttons, int textMode,
                QWidget* parent);

    void setAlignment(Qt::Alignment alignment);
    QPushButton* addButton(const QString& text, int value);
    void addButton(QAbstractButton* button, int value);
    QPushButton* addButton(QMessageBox::StandardButton button);
    void setText(const QString& title, const QString& text);

    // Outside text (a reply's message, an error) for the message: shown as
    // it stands, never read as markup.
    static QString plainText(const QString& text);

signals:
    void sendOpenLink(QWidget* box, QString link);
    void buttonClicked(QWidget* box, QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void anchorClicked(const QUrl& link);
    void linkActivated(const QString& link);
    void dialogBtnBoxClicked(QAbstractButton* button);
    void buttonClicked();

private:
    void build(const QString& title, const QString& text, int textMode);
    void finishLayout();
    QPushButton* makeValuedButton(const QString& caption, int value);

    QMessageBox::StandardButtons m_standardButtons;
    int m_textMode = 0;
    TitleStripDrag m_drag;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    QLabel* m_titlePicture = nullptr;
    QLabel* m_bodyPicture = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_messageLabel = nullptr;
    QTextBrowser* m_messageBrowser = nullptr;
    QList<QAbstractButton*> m_buttons;
    QList<int> m_buttonValues;
    QHBoxLayout* m_buttonRow = nullptr;
};

// The box titled "信息提示" with one "确定", run modally; outside text is
// shown as it stands. A parent that goes while the box is open takes the box
// with it.
void showInformation(const QString& text, QWidget* parent);
// The same box with a text of the program's own, which may break its lines
// with "<br>".
void showInformationMarkup(const QString& markup, QWidget* parent);
// A box of that form with any title, run modally; false when the parent went
// while it was open, so the caller touches nothing of it.
bool execBox(const QString& title, const QString& markup, QWidget* parent);

} // namespace gui
} // namespace ZORVA

#endif
