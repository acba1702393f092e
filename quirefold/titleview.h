#ifndef ZORVA_PRINT_TITLEVIEW_H
#define ZORVA_PRINT_TITLEVIEW_H

#include "quirefold_global.h"

#include <QList>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

class QDrag;
class QLabel;
class QPushButton;
class QToolBox;

namespace ZORVA {
namespace Print {

// The custom-text box of the field palette: hands its text on when it loses the focus.
class QUIREFOLD_EXPORT TextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);

signals:
    void addCustomText(QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The field palette "打印项目": pages of print field labels, code and drawing
// buttons and the custom-text box. It only emits signals.
class QUIREFOLD_EXPORT TitleView : public QWidget
{
    Q_OBJECT
public:
    enum ModelType { PaperWaybill = 0, PackingList = 1, ElectronicWaybill = 2 };

    TitleView(ModelType modelType, QWidget* parent = nullptr);
    ~TitleView() override;

signals:
    void addChild(QString desc, QString objectID);
    void otherItemInserted(int type);
    void textItemInserted();
    void printCodeInserted(QString codeName);
    void tableItemInserted(QString itemName, QString itemID);
    void customTextChanged(QString itemText);

public slots:
    void customItemSelected(QString itemText);

private slots:
    void currentChanged(int index);
    void printCodeBtnBoxClicked();
    void packFormBtnBoxClicked();
    void othersBtnBoxClicked();
    void customTextChanged();
    void addCustomText(QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createCustomPrint();
    void createPackForm();
    void createrecipientsInfo();
    void createShipperInfo();
    void createExchangeInfo();
    void createGoodsInfo();
    void createPrintInfo();
    void createOthersInfo();

    void addLabels(QWidget* page, const QStringList& captions, const QStringList& keys, bool elide,
                   bool closeLast);
    void addButtons(QWidget* page, QList<QPushButton*>& buttons, const QStringList& captions,
                    const QStringList& keys, const char* slot);
    QLabel* labelAt(const QPoint& pos) const;
    void fitToolBox();

    ModelType m_modelType;
    QToolBox* m_toolBox;
    QLabel* m_header = nullptr;
    QWidget* m_customPage;
    QWidget* m_packFormPage;
    QWidget* m_recipientsPage;
    QWidget* m_shipperPage;
    QWidget* m_exchangePage;
    QWidget* m_goodsPage;
    QWidget* m_printPage;
    QWidget* m_othersPage;

    QStringList m_packFormCaptions, m_packFormKeys;
    QStringList m_recipientsCaptions, m_recipientsKeys;
    QStringList m_shipperCaptions, m_shipperKeys;
    QStringList m_exchangeCaptions, m_exchangeKeys;
    QStringList m_goodsCaptions, m_goodsKeys;
    QStringList m_printCaptions, m_printKeys;
    QStringList m_printCodeCaptions, m_printCodeKeys;
    QStringList m_othersCaptions, m_othersKeys;

    QList<QPushButton*> m_packFormButtons;
    QList<QPushButton*> m_printButtons;
    QList<QPushButton*> m_othersButtons;

    TextEdit* m_textEdit = nullptr;
    QLabel* m_dragLabel = nullptr;
    QLabel* m_dragChild = nullptr;
    QDrag* m_drag = nullptr;
};

} // namespace Print
} // namespace ZORVA

#endif
