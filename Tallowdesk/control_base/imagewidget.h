#ifndef IMAGEWIDGET_H
#define IMAGEWIDGET_H

#include <QImage>
#include <QWidget>

// A strip whose background is the picture ":/title" stretched to its size.
class imageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit imageWidget(QWidget* parent);
    ~imageWidget() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setPictureBrush();

    QImage m_picture;
};

#endif
