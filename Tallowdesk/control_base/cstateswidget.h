#ifndef CSTATESWIDGET_H
#define CSTATESWIDGET_H

#include <QWidget>

class QLabel;

// A status strip of three labels with fixed texts.
class CStatesWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CStatesWidget(QWidget* parent);
    ~CStatesWidget() override;

private:
    QLabel* m_leftLabel;
    QLabel* m_middleLabel;
    QLabel* m_rightLabel;
};

#endif
