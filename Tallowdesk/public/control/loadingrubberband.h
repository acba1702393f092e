#ifndef LOADINGRUBBERBAND_H
#define LOADINGRUBBERBAND_H

#include <QRect>
#include <QRubberBand>
#include <QSize>

class QMovie;
class QTimeLine;

// A busy overlay over its parent: started, it waits one second, then covers
// the parent with a pale half-transparent fill and an animation in the
// middle until stopped. It follows the parent's size and keeps pointer
// events from the widgets beneath.
class LoadingRubberBand : public QRubberBand
{
    Q_OBJECT
public:
    // The parent is the widget to cover; it must not be null.
    explicit LoadingRubberBand(QWidget* parent);
    ~LoadingRubberBand() override;

    bool isRunning() const;

    QMovie* movie() const { return m_movie; }
    QTimeLine* timeLine() const { return m_timeLine; }

public slots:
    void start();
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void MovieUpdated(QRect rect);
    void MovieResized(QSize size);
    void StartMovie(int start);

private:
    // Where the current frame stands: centred in the contents rectangle.
    QRect frameRect() const;

    QMovie* m_movie;
    QTimeLine* m_timeLine;
};

#endif
