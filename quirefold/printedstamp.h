#ifndef PRINTEDSTAMP_H
#define PRINTEDSTAMP_H

#include <QGraphicsItem>

// The red round stamp laid over a sheet of the run that is printed: drawn,
// not a picture, so its word is the page's language.
class PrintedStamp : public QGraphicsItem
{
public:
    explicit PrintedStamp(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

#endif
