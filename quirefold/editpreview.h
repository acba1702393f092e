#ifndef ZORVA_PRINT_EDITPREVIEW_H
#define ZORVA_PRINT_EDITPREVIEW_H

#include "quirefold_global.h"
#include "titleview.h"

#include <QDialog>
#include <QJsonObject>

class QVBoxLayout;

namespace ZORVA {
namespace Print {

class ExpressListEdit;

// The template preview: the template filled with the sample trades of
// "tradelist.config", one page image per trade as its hidden editor writes it.
// A small window for now; the print run adds its print button.
class QUIREFOLD_EXPORT EditPreView : public QDialog
{
    Q_OBJECT
public:
    enum PrintType { PrintAtOnce = 0, AskForPrinter = 1 };
    using ModelType = TitleView::ModelType;

    EditPreView(PrintType printType, ModelType modelType, QWidget* parent = nullptr);

    void loadJsonObject(QJsonObject& templateObject);

    PrintType printType() const { return m_printType; }
    ModelType modelType() const { return m_modelType; }
    int pageCount() const { return m_pageCount; }

private:
    void showPage(QString& tradeId);

    PrintType m_printType;
    ModelType m_modelType;
    QJsonObject m_templateObject;
    ExpressListEdit* m_expressEdit;
    QVBoxLayout* m_pages;
    int m_pageCount = 0;
};

} // namespace Print
} // namespace ZORVA

#endif
