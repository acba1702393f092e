#include "captionpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ZORVA {
namespace gui {

CaptionPage::CaptionPage(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
{
    m_caption->setObjectName(QStringLiteral("pageCaption"));
    // Plain text: a caption never becomes markup.
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setStyleSheet(QStringLiteral("color: #888888; font-size: 18px;"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
}

QString CaptionPage::caption() const
{
    return m_caption->text();
}

} // namespace gui
} // namespace ZORVA
