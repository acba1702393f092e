#ifndef ZORVA_GUI_CAPTIONPAGE_H
#define ZORVA_GUI_CAPTIONPAGE_H

#include <QString>
#include <QWidget>

class QLabel;

namespace ZORVA {
namespace gui {

// A page that shows its navigation caption and nothing else: the face of the
// pages that have no work of their own yet.
class CaptionPage : public QWidget
{
    Q_OBJECT
public:
    explicit CaptionPage(const QString& caption, QWidget* parent = nullptr);

    QString caption() const;

private:
    QLabel* m_caption;
};

} // namespace gui
} // namespace ZORVA

#endif
