// The older controls: the frameless dialog, the title strip and panel, the
// picture button, the loading overlay and the transparent text browser.
#include "control_base/ctextbrowser.h"
#include "control_base/cwidgetbase.h"
#include "printerManage/PrintPa/printpack.h"
#include "public/control/basedialog.h"
#include "public/control/loadingrubberband.h"
#include "public/control/pushbutton.h"
#include "public/db/sqloperationS.h"

#include "finders.h"
#include "mouse.h"
#include "testenv.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimeLine>
#include <QVBoxLayout>
#include <QtTest>

using ZORVA::control::BaseDialog;
using ZORVA::gui::CTextBrowser;
using testkit::sendMouse;

namespace {

const QColor kBand(30, 166, 130);

QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor& a, const QColor& b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& colour)
{
    return colour.name();
}

// One edge-rule row: a point of a 600 x 400 window and what it gives.
void edgeRows()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("cursor");
    QTest::newRow("left edge") << QPoint(0, 200) << 2 << int(Qt::SizeHorCursor);
    QTest::newRow("left band, inner pixel") << QPoint(2, 200) << 2 << int(Qt::SizeHorCursor);
    QTest::newRow("just inside the left band") << QPoint(3, 200) << 8 << int(Qt::ArrowCursor);
    QTest::newRow("right edge") << QPoint(599, 200) << 3 << int(Qt::SizeHorCursor);
    QTest::newRow("right band, inner pixel") << QPoint(597, 200) << 3 << int(Qt::SizeHorCursor);
    QTest::newRow("just inside the right band") << QPoint(596, 200) << 8 << int(Qt::ArrowCursor);
    QTest::newRow("top") << QPoint(300, 0) << 0 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(300, 398) << 1 << int(Qt::SizeVerCursor);
    QTest::newRow("top-left, not left or top") << QPoint(2, 2) << 4 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << QPoint(599, 399) << 6 << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-left") << QPoint(1, 398) << 5 << int(Qt::SizeBDiagCursor);
    QTest::newRow("top-right") << QPoint(598, 1) << 7 << int(Qt::SizeBDiagCursor);
    QTest::newRow("middle") << QPoint(300, 200) << 8 << int(Qt::ArrowCursor);
}

// A drag with the left button from a point of a window by a travel.
void leftDrag(QWidget* window, const QPoint& from, const QPoint& travel)
{
    const QPoint global = window->mapToGlobal(from);
    // The pointer arrives first, with no button held.
    sendMouse(window, QEvent::MouseMove, from, global, Qt::NoButton, Qt::NoButton);
    sendMouse(window, QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton);
    const QPoint end = global + travel;
    sendMouse(window, QEvent::MouseMove, window->mapFromGlobal(end), end, Qt::NoButton, Qt::LeftButton);
    sendMouse(window, QEvent::MouseButtonRelease, window->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton);
}

// A picture of four vertical bands of the given colours.
QImage bands(int width, int height, const QList<QColor>& colours)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    const int band = width / 4;
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(i * band, 0, i == 3 ? width - 3 * band : band, height), colours.at(i));
    return image;
}

// A widget that records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        QWidget::mousePressEvent(event);
    }
};

// Counts the palette changes of a widget.
class PaletteCounter : public QObject
{
public:
    int changes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            ++changes;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestClassicControls : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    // older dialog
    void dialogBuild();
    void dialogPaint();
    void dialogEdges_data();
    void dialogEdges();
    void dialogDrag_data();
    void dialogDrag();
    void dialogTracking();
    void dialogPressesThatDoNothing();
    void dialogButtons();

    // title strip and panel
    void panelBuild();
    void panelEdges_data();
    void panelEdges();
    void panelMovesAndResizes();
    void panelInsideAParent();
    void panelRightPressCloses_data();
    void panelRightPressCloses();
    void panelMiddlePressGoesNowhere();
    void panelBackground();
    void panelBrushOnResizeOnly();

    // picture button
    void buttonPictures();
    void buttonStripFrames_data();
    void buttonStripFrames();
    void buttonStretchedPicture();
    void buttonClicks_data();
    void buttonClicks();
    void buttonTextAndKeys();

    // loading overlay
    void overlayBuild();
    void overlayWaitsOneSecond();
    void overlayRealWait();
    void overlayStopWithinTheSecond();
    void overlayAnimationBySize_data();
    void overlayAnimationBySize();
    void overlayFollowsAndCovers();
    void overlayStopAlwaysHides();
    void overlayFreesItsMovie();
    void overlayPaint();

    // text browser
    void browserLinks();
    void browserTransparent();

    void screenshots();

private:
    template <typename T>
    T* keep(T* widget)
    {
        m_widgets << widget;
        return widget;
    }
    QList<QPointer<QWidget>> m_widgets;
    QTemporaryDir m_pictures;
};

void TestClassicControls::cleanup()
{
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        delete widget.data();
    m_widgets.clear();
}

// ---------------------------------------------------------------- older dialog

void TestClassicControls::dialogBuild()
{
    auto* dialog = keep(new BaseDialog);
    QVERIFY(dialog->isVisible());
    const Qt::WindowFlags flags = dialog->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QCOMPARE(dialog->styleSheet(), QStringLiteral("background-color: #FFFFFF"));
    QCOMPARE(dialog->edgeCode(), 8);
    QVERIFY(!dialog->testAttribute(Qt::WA_MouseTracking));
    QWidget* content = dialog->GetContentWidget();
    QCOMPARE(content->parentWidget(), dialog);
    QCOMPARE(content->styleSheet(), QStringLiteral("background: transparent;"));
    QCOMPARE(dialog->layout()->contentsMargins(), QMargins(2, 30, 2, 2));
    auto* close = testkit::child<QPushButton>(dialog, "closeButton");
    auto* minimise = testkit::child<QPushButton>(dialog, "minButton");
    QCOMPARE(close->size(), QSize(24, 24));
    QCOMPARE(minimise->size(), QSize(24, 24));
    QCOMPARE(close->cursor().shape(), Qt::PointingHandCursor);
    dialog->SetGeometry(40, 50, 400, 300);
    QCOMPARE(dialog->geometry(), QRect(40, 50, 400, 300));
    grabbed(dialog);
    QCOMPARE(close->pos(), QPoint(375, 5));
    QCOMPARE(minimise->pos(), QPoint(346, 5));
    dialog->SetWindowModal();
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    dialog->MoveToCenter();
    const QWidget* desktop = QApplication::desktop();
    QCOMPARE(dialog->pos(), QPoint((desktop->width() - 400) / 2, (desktop->height() - 300) / 2));
}

void TestClassicControls::dialogPaint()
{
    auto* dialog = keep(new BaseDialog);
    dialog->resize(300, 200);
    QImage image = grabbed(dialog);
    QCOMPARE(describe(image.pixelColor(0, 0)), describe(kBand));
    QCOMPARE(describe(image.pixelColor(150, 29)), describe(kBand));
    QCOMPARE(describe(image.pixelColor(0, 150)), describe(kBand));
    QCOMPARE(describe(image.pixelColor(299, 150)), describe(kBand));
    QCOMPARE(describe(image.pixelColor(150, 199)), describe(kBand));
    QCOMPARE(describe(image.pixelColor(150, 120)), describe(Qt::white));
    auto whiteInBand = [](const QImage& picture) {
        int count = 0;
        for (int x = 10; x < 120; ++x)
            for (int y = 10; y < 28; ++y)
                count += picture.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
        return count;
    };
    QCOMPARE(whiteInBand(image), 0);
    // Title and picture show at the next paint.
    dialog->SetTitle(QStringLiteral("旧对话框标题"));
    const QString picture = m_pictures.filePath("ground.png");
    QImage ground(10, 10, QImage::Format_RGB32);
    ground.fill(QColor(200, 30, 40));
    QVERIFY(ground.save(picture));
    dialog->SetBackgroundImage(picture);
    image = grabbed(dialog);
    QVERIFY(whiteInBand(image) > 20);
    QCOMPARE(describe(image.pixelColor(150, 120)), describe(QColor(200, 30, 40)));
    QCOMPARE(describe(image.pixelColor(1, 32)), describe(QColor(200, 30, 40)));
    QCOMPARE(describe(image.pixelColor(150, 31)), describe(Qt::white));
    // A picture that does not load draws nothing.
    dialog->SetBackgroundImage(m_pictures.filePath("missing.png"));
    QCOMPARE(describe(grabbed(dialog).pixelColor(150, 120)), describe(Qt::white));
}

void TestClassicControls::dialogEdges_data()
{
    edgeRows();
}

void TestClassicControls::dialogEdges()
{
    QFETCH(QPoint, at);
    QFETCH(int, code);
    QFETCH(int, cursor);
    auto* dialog = keep(new BaseDialog);
    dialog->setGeometry(100, 80, 600, 400);
    dialog->DetectEdge(dialog->mapToGlobal(at));
    QCOMPARE(dialog->edgeCode(), code);
    QCOMPARE(int(dialog->cursor().shape()), cursor);
}

void TestClassicControls::dialogDrag_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("travel");
    QTest::addColumn<QRect>("geometry");  // from (100, 80, 300, 200), minimum 200 x 100

    QTest::newRow("right edge") << QPoint(299, 100) << QPoint(50, 0) << QRect(100, 80, 349, 200);
    QTest::newRow("bottom edge") << QPoint(150, 199) << QPoint(0, 30) << QRect(100, 80, 300, 229);
    QTest::newRow("left edge") << QPoint(0, 100) << QPoint(50, 0) << QRect(150, 80, 250, 200);
    QTest::newRow("left edge stops at the minimum") << QPoint(0, 100) << QPoint(150, 0) << QRect(100, 80, 300, 200);
    QTest::newRow("top edge stops at the minimum") << QPoint(150, 0) << QPoint(0, 120) << QRect(100, 80, 300, 200);
    QTest::newRow("top-left") << QPoint(1, 1) << QPoint(20, 10) << QRect(121, 91, 279, 189);
    QTest::newRow("bottom-left follows past the minimum")
        << QPoint(0, 199) << QPoint(150, 0) << QRect(250, 80, 200, 199);
    QTest::newRow("top-right follows past the minimum") << QPoint(299, 0) << QPoint(0, 150) << QRect(100, 230, 299, 100);
    QTest::newRow("off the edges nothing moves") << QPoint(150, 100) << QPoint(40, 40) << QRect(100, 80, 300, 200);
}

void TestClassicControls::dialogDrag()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, travel);
    QFETCH(QRect, geometry);
    auto* dialog = keep(new BaseDialog);
    dialog->setMinimumSize(200, 100);
    dialog->setGeometry(100, 80, 300, 200);
    // The pointer's moves reach the dialog with no button held.
    dialog->SetMouseTracking(true);
    leftDrag(dialog, from, travel);
    QCOMPARE(dialog->geometry(), geometry);
    // The arrow is back after an edge drag.
    QCOMPARE(dialog->cursor().shape(), Qt::ArrowCursor);
}

void TestClassicControls::dialogTracking()
{
    auto* dialog = keep(new BaseDialog);
    dialog->setGeometry(100, 80, 300, 200);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Without tracking the pointer's moves do not reach the dialog.
    QTest::mouseMove(dialog, QPoint(299, 100));
    QCOMPARE(dialog->edgeCode(), 8);
    dialog->SetMouseTracking(true);
    QTest::mouseMove(dialog, QPoint(150, 100));
    QTest::mouseMove(dialog, QPoint(299, 100));
    QCOMPARE(dialog->edgeCode(), 3);
    QCOMPARE(dialog->cursor().shape(), Qt::SizeHorCursor);
    dialog->SetMouseTracking(false);
    QVERIFY(!dialog->testAttribute(Qt::WA_MouseTracking));
}

void TestClassicControls::dialogPressesThatDoNothing()
{
    auto* dialog = keep(new BaseDialog);
    dialog->setGeometry(100, 80, 300, 200);
    // A right drag on an edge neither resizes nor closes.
    const QPoint edge(299, 100);
    sendMouse(dialog, QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    sendMouse(dialog, QEvent::MouseButtonPress, edge, Qt::RightButton, Qt::RightButton);
    sendMouse(dialog, QEvent::MouseMove, edge + QPoint(40, 0), Qt::NoButton, Qt::RightButton);
    sendMouse(dialog, QEvent::MouseButtonRelease, edge + QPoint(40, 0), Qt::RightButton, Qt::NoButton);
    QCOMPARE(dialog->geometry(), QRect(100, 80, 300, 200));
    QVERIFY(dialog->isVisible());
    // A left press off the edges records where the dialog was taken, but
    // nothing lets the drag move it.
    testkit::drag(dialog, QPoint(150, 100), QPoint(30, 30));
    QCOMPARE(dialog->pos(), QPoint(100, 80));
}

void TestClassicControls::dialogButtons()
{
    auto* dialog = keep(new BaseDialog);
    dialog->resize(300, 200);
    QPointer<BaseDialog> alive(dialog);
    QSignalSpy finished(dialog, &QDialog::finished);
    testkit::child<QPushButton>(dialog, "closeButton")->click();
    QVERIFY(!dialog->isVisible());
    QVERIFY(alive);
    QCOMPARE(finished.count(), 1);
    dialog->show();
    testkit::child<QPushButton>(dialog, "minButton")->click();
    QTRY_VERIFY(dialog->windowState() & Qt::WindowMinimized);
    // After the dialog grows, its buttons follow the right edge at the next paint.
    dialog->showNormal();
    dialog->resize(400, 200);
    grabbed(dialog);
    QCOMPARE(testkit::child<QPushButton>(dialog, "closeButton")->pos(), QPoint(375, 5));
    QCOMPARE(testkit::child<QPushButton>(dialog, "minButton")->pos(), QPoint(346, 5));
}

// ---------------------------------------------------------------- title strip and panel

void TestClassicControls::panelBuild()
{
    auto* panel = keep(new CWidgetBase);
    QVERIFY(!panel->isVisible());
    QVERIFY(panel->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(panel->autoFillBackground());
    QVERIFY(panel->testAttribute(Qt::WA_MouseTracking));
    QCOMPARE(panel->edgeCode(), 8);
    auto* strip = panel->findChild<CTitleWgt*>();
    QVERIFY(strip);
    QCOMPARE(strip->minimumHeight(), 20);
    QCOMPARE(strip->maximumHeight(), 20);
    QCOMPARE(strip->findChild<QLabel*>()->text(), QStringLiteral("标题"));
    QStringList captions;
    for (QPushButton* button : strip->findChildren<QPushButton*>())
        captions << button->text();
    QCOMPARE(captions, (QStringList{"-", "+", "x"}));
    panel->resize(400, 300);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QCOMPARE(strip->width(), 400 - panel->layout()->contentsMargins().left() - panel->layout()->contentsMargins().right());
    QCOMPARE(strip->y(), panel->layout()->contentsMargins().top());
}

void TestClassicControls::panelEdges_data()
{
    edgeRows();
}

void TestClassicControls::panelEdges()
{
    QFETCH(QPoint, at);
    QFETCH(int, code);
    QFETCH(int, cursor);
    auto* panel = keep(new CWidgetBase);
    panel->setGeometry(100, 80, 600, 400);
    panel->show();
    QCOMPARE(panel->size(), QSize(600, 400));
    // A plain move, no button held, right after construction.
    sendMouse(panel, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QCOMPARE(panel->edgeCode(), code);
    QCOMPARE(int(panel->cursor().shape()), cursor);
    sendMouse(panel, QEvent::MouseMove, QPoint(300, 200), Qt::NoButton, Qt::NoButton);
    QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
    panel->DetectEdge(panel->mapToGlobal(at));
    QCOMPARE(panel->edgeCode(), code);
}

void TestClassicControls::panelMovesAndResizes()
{
    auto* panel = keep(new CWidgetBase);
    panel->setMinimumSize(400, 100);
    panel->setGeometry(100, 80, 600, 200);
    panel->show();
    QCOMPARE(panel->size(), QSize(600, 200));
    // A drag off the edges moves the panel by the pointer's travel.
    leftDrag(panel, QPoint(300, 100), QPoint(30, 40));
    QCOMPARE(panel->geometry(), QRect(130, 120, 600, 200));
    leftDrag(panel, QPoint(599, 100), QPoint(50, 0));
    QCOMPARE(panel->geometry(), QRect(130, 120, 649, 200));
    // The left edge stops at the minimum; the bottom-left corner goes on.
    leftDrag(panel, QPoint(0, 100), QPoint(250, 0));
    QCOMPARE(panel->geometry(), QRect(130, 120, 649, 200));
    leftDrag(panel, QPoint(0, 199), QPoint(250, 0));
    QCOMPARE(panel->geometry().left(), 380);
    QCOMPARE(panel->cursor().shape(), Qt::ArrowCursor);
}

void TestClassicControls::panelInsideAParent()
{
    auto* parent = keep(new QWidget);
    parent->setGeometry(200, 150, 800, 600);
    auto* panel = new CWidgetBase(parent);
    panel->setGeometry(50, 60, 300, 200);
    parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(parent));
    // Resized in its parent's coordinates.
    leftDrag(panel, QPoint(299, 100), QPoint(40, 0));
    QCOMPARE(panel->geometry(), QRect(50, 60, 339, 200));
    leftDrag(panel, QPoint(0, 100), QPoint(20, 0));
    QCOMPARE(panel->geometry(), QRect(70, 60, 319, 200));
    leftDrag(panel, QPoint(150, 100), QPoint(-10, 15));
    QCOMPARE(panel->geometry(), QRect(60, 75, 319, 200));
}

void TestClassicControls::panelRightPressCloses_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("panel") << "panel";
    QTest::newRow("strip") << "strip";
    QTest::newRow("caption") << "caption";
    QTest::newRow("strip button") << "button";
}

void TestClassicControls::panelRightPressCloses()
{
    QFETCH(QString, target);
    auto* panel = keep(new CWidgetBase);
    panel->resize(300, 200);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    auto* strip = panel->findChild<CTitleWgt*>();
    QWidget* widget = target == "panel"     ? static_cast<QWidget*>(panel)
                      : target == "strip"   ? static_cast<QWidget*>(strip)
                      : target == "caption" ? static_cast<QWidget*>(strip->findChild<QLabel*>())
                                            : static_cast<QWidget*>(strip->findChildren<QPushButton*>().last());
    QPointer<CWidgetBase> alive(panel);
    sendMouse(widget, QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton, Qt::RightButton);
    QVERIFY(!panel->isVisible());
    QVERIFY(alive);
}

void TestClassicControls::panelMiddlePressGoesNowhere()
{
    auto* parent = keep(new PressRecorder);
    parent->resize(500, 400);
    auto* panel = new CWidgetBase(parent);
    panel->setGeometry(10, 10, 300, 200);
    parent->show();
    sendMouse(panel, QEvent::MouseButtonPress, QPoint(150, 100), Qt::MiddleButton, Qt::MiddleButton);
    QCOMPARE(parent->presses, 0);
    QVERIFY(panel->isVisible());
    // The strip's buttons are connected to nothing.
    const QRect before = panel->geometry();
    for (QPushButton* button : panel->findChildren<QPushButton*>())
        button->click();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->geometry(), before);
}

void TestClassicControls::panelBackground()
{
    const QImage picture(":/images/widget.png");
    QCOMPARE(picture.size(), QSize(900, 830));
    auto* panel = keep(new CWidgetBase);
    panel->resize(450, 415);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QImage image = grabbed(panel);
    const QImage scaled = picture.scaled(450, 415, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    for (const QPoint& at : {QPoint(5, 2), QPoint(440, 405), QPoint(225, 300), QPoint(449, 200)})
        QVERIFY2(near(image.pixelColor(at), scaled.pixelColor(at)), qPrintable(describe(image.pixelColor(at))));
    // Distorted to the panel's proportions: the picture's 40-pixel band is
    // under 10 pixels high on a panel 200 pixels high.
    panel->resize(900, 200);
    image = grabbed(panel);
    QVERIFY(near(image.pixelColor(450, 3), QColor("#1ea682")));
    QVERIFY(!near(image.pixelColor(450, 12), QColor("#1ea682"), 20));
}

void TestClassicControls::panelBrushOnResizeOnly()
{
    auto* panel = keep(new CWidgetBase);
    panel->resize(600, 400);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QCOMPARE(panel->size(), QSize(600, 400));
    PaletteCounter counter;
    panel->installEventFilter(&counter);
    for (int i = 0; i < 3; ++i)
        panel->repaint();
    grabbed(panel);
    QCOMPARE(counter.changes, 0);
    panel->resize(640, 400);
    grabbed(panel);
    QCOMPARE(counter.changes, 1);
    panel->removeEventFilter(&counter);
}

// ---------------------------------------------------------------- picture button

void TestClassicControls::buttonPictures()
{
    auto* button = keep(new PushButton);
    QCOMPARE(button->state(), 0);
    button->setPicName(":/close");
    QCOMPARE(button->pictureOf(0), QStringLiteral(":/close"));
    QCOMPARE(button->pictureOf(1), QStringLiteral(":/close_hover"));
    QCOMPARE(button->pictureOf(2), QStringLiteral(":/close_pressed"));
    // A picture that does not load: no size.
    button->setPicName(":/no/such/picture");
    QCOMPARE(button->size(), QSize(0, 0));
    button->setPicName(":/images/pb_close");
    QCOMPARE(button->size(), QSize(24, 24));
    QCOMPARE(button->pictureOf(1), QStringLiteral(":/images/pb_close_hover"));
    // The suffix follows the whole name, an extension included.
    button->setPicName("a.png");
    QCOMPARE(button->pictureOf(2), QStringLiteral("a.png_pressed"));
}

void TestClassicControls::buttonStripFrames_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("100 wide") << 100;
    QTest::newRow("101 wide") << 101;
}

void TestClassicControls::buttonStripFrames()
{
    QFETCH(int, width);
    // Each state's picture has frames of its own colours.
    const QString base = m_pictures.filePath(QStringLiteral("strip_PI_Max_%1").arg(width));
    const QList<QList<QColor>> colours{
        {Qt::red, Qt::green, Qt::blue, Qt::yellow},
        {Qt::cyan, Qt::magenta, Qt::darkRed, Qt::darkGreen},
        {Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::gray}};
    QVERIFY(bands(width, 20, colours.at(0)).save(base, "PNG"));
    QVERIFY(bands(width, 20, colours.at(1)).save(base + "_hover", "PNG"));
    QVERIFY(bands(width, 20, colours.at(2)).save(base + "_pressed", "PNG"));
    auto* button = keep(new PushButton);
    button->setPicName(base);
    QCOMPARE(button->size(), QSize(width, 20));
    button->show();
    grabbed(button);
    QCOMPARE(button->size(), QSize(25, 20));
    auto shows = [&](const QColor& colour) {
        const QImage image = grabbed(button);
        return image.size() == QSize(25, 20) && image.pixelColor(0, 0) == colour && image.pixelColor(24, 19) == colour;
    };
    QVERIFY(shows(colours[0][0]));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    QCOMPARE(button->state(), 1);
    QVERIFY(shows(colours[1][1]));
    sendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(button->state(), 2);
    QVERIFY(shows(colours[2][2]));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QCOMPARE(button->state(), 0);
    QVERIFY(shows(colours[0][0]));
}

void TestClassicControls::buttonStretchedPicture()
{
    // "pi_max" in lower case is no strip: the whole picture, stretched.
    const QString base = m_pictures.filePath("lower_pi_max");
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QVERIFY(bands(100, 20, colours).save(base, "PNG"));
    auto* button = keep(new PushButton);
    button->setPicName(base);
    button->show();
    QImage image = grabbed(button);
    QCOMPARE(button->size(), QSize(100, 20));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(image.pixelColor(90, 10), QColor(Qt::yellow));
    // A state without its picture shows nothing of the normal one.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    image = grabbed(button);
    QVERIFY(image.pixelColor(10, 10) != QColor(Qt::red));
    QVERIFY(image.pixelColor(90, 10) != QColor(Qt::yellow));
}

void TestClassicControls::buttonClicks_data()
{
    // Steps: L/R press ("pL", "pR"), release inside or outside ("rLin", "rLout", "rRin").
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("state");
    QTest::newRow("press and release inside") << QStringList{"pL", "rLin"} << 1 << 1;
    QTest::newRow("released outside") << QStringList{"pL", "rLout"} << 0 << 2;
    QTest::newRow("outside, then inside") << QStringList{"pL", "rLout", "pL", "rLin"} << 1 << 1;
    QTest::newRow("a release alone") << QStringList{"rLin"} << 0 << 0;
    QTest::newRow("second release of one press") << QStringList{"pL", "rLin", "rLin"} << 1 << 1;
    QTest::newRow("right button") << QStringList{"pR", "rRin"} << 0 << 0;
    QTest::newRow("right release after a left press released outside")
        << QStringList{"pL", "rLout", "pR", "rRin"} << 1 << 1;
}

void TestClassicControls::buttonClicks()
{
    QFETCH(QStringList, steps);
    QFETCH(int, clicks);
    QFETCH(int, state);
    auto* button = keep(new PushButton);
    button->setPicName(":/images/pb_close");
    button->show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QSignalSpy pressed(button, &QAbstractButton::pressed);
    for (const QString& step : qAsConst(steps)) {
        const Qt::MouseButton which = step.contains('L') ? Qt::LeftButton : Qt::RightButton;
        const QPoint at = step.endsWith("out") ? QPoint(30, 5) : QPoint(5, 5);
        if (step.startsWith('p'))
            sendMouse(button, QEvent::MouseButtonPress, at, which, which);
        else
            sendMouse(button, QEvent::MouseButtonRelease, at, which, Qt::NoButton);
    }
    QCOMPARE(clicked.count(), clicks);
    for (const QList<QVariant>& arguments : qAsConst(clicked))
        QCOMPARE(arguments.first().toBool(), false);
    QCOMPARE(button->state(), state);
    QCOMPARE(pressed.count(), 0);
    QVERIFY(!button->isDown());
}

void TestClassicControls::buttonTextAndKeys()
{
    auto* button = keep(new PushButton);
    button->setButtonText(QString::fromUtf8("确定\0多余", 13));
    QCOMPARE(button->text(), QStringLiteral("确定"));
    button->setPicName(":/images/pb_close");
    button->show();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
}

// ---------------------------------------------------------------- loading overlay

void TestClassicControls::overlayBuild()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    auto* band = new LoadingRubberBand(page);
    page->show();
    QVERIFY(!band->isVisible());
    QCOMPARE(band->size(), QSize(400, 300));
    QCOMPARE(band->shape(), QRubberBand::Rectangle);
    QVERIFY(!band->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(band->timeLine()->duration(), 1000);
    QCOMPARE(band->timeLine()->startFrame(), 0);
    QCOMPARE(band->timeLine()->endFrame(), 1);
    QCOMPARE(band->movie()->fileName(), QStringLiteral(":/refresh_01"));
    QVERIFY(!band->isRunning());
    QCOMPARE(QImageReader(":/refresh_01").size(), QSize(64, 64));
    QCOMPARE(QImageReader(":/refresh_02").size(), QSize(96, 96));
    QVERIFY(QMovie(":/refresh_02").frameCount() > 1);
}

void TestClassicControls::overlayWaitsOneSecond()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    auto* band = new LoadingRubberBand(page);
    page->show();
    band->start();
    QVERIFY(band->isRunning());
    QVERIFY(!band->isVisible());
    // The clock of the wait, driven by hand.
    band->timeLine()->setCurrentTime(999);
    QVERIFY(!band->isVisible());
    QVERIFY(band->isRunning());
    band->timeLine()->setCurrentTime(1000);
    QVERIFY(band->isVisible());
    QCOMPARE(band->movie()->state(), QMovie::Running);
    QVERIFY(band->isRunning());
    band->stop();
    QVERIFY(!band->isVisible());
    QVERIFY(!band->isRunning());
    // A new start waits the whole second again.
    band->start();
    QVERIFY(!band->isVisible());
    QCOMPARE(band->timeLine()->currentTime(), 0);
    band->stop();
}

void TestClassicControls::overlayRealWait()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    auto* band = new LoadingRubberBand(page);
    page->show();
    band->start();
    QTRY_VERIFY_WITH_TIMEOUT(band->isVisible(), TestKit::kConditionWaitMs);
    // It showed only once the whole second had run.
    QCOMPARE(band->timeLine()->currentTime(), 1000);
    QTRY_VERIFY(band->movie()->currentFrameNumber() > 0);
    band->stop();
    QVERIFY(!band->isVisible());
}

void TestClassicControls::overlayStopWithinTheSecond()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    auto* band = new LoadingRubberBand(page);
    page->show();
    band->start();
    band->timeLine()->setCurrentTime(500);
    band->stop();
    QVERIFY(!band->isVisible());
    QVERIFY(!band->isRunning());
    // The wait is over: nothing can show the band later.
    QCOMPARE(band->timeLine()->state(), QTimeLine::NotRunning);
    QCOMPARE(band->movie()->state(), QMovie::NotRunning);
}

void TestClassicControls::overlayAnimationBySize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("animation");
    QTest::newRow("500 x 600") << QSize(500, 600) << ":/refresh_01";
    QTest::newRow("501 x 501") << QSize(501, 501) << ":/refresh_02";
    QTest::newRow("600 x 500") << QSize(600, 500) << ":/refresh_01";
    QTest::newRow("200 x 100") << QSize(200, 100) << ":/refresh_01";
}

void TestClassicControls::overlayAnimationBySize()
{
    QFETCH(QSize, size);
    QFETCH(QString, animation);
    auto* page = keep(new QWidget);
    page->resize(size);
    auto* band = new LoadingRubberBand(page);
    page->show();
    band->start();
    band->timeLine()->setCurrentTime(1000);
    QCOMPARE(band->movie()->fileName(), animation);
    QVERIFY(band->movie()->isValid());
    band->stop();
    // Chosen anew at each start, from the size then.
    page->resize(size.width() > 500 && size.height() > 500 ? QSize(300, 300) : QSize(700, 700));
    band->start();
    band->timeLine()->setCurrentTime(1000);
    QVERIFY(band->movie()->fileName() != animation);
    band->stop();
}

void TestClassicControls::overlayFollowsAndCovers()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    auto* below = new QPushButton(QStringLiteral("下面的按钮"), page);
    below->setGeometry(150, 130, 100, 40);
    auto* band = new LoadingRubberBand(page);
    band->move(0, 0);
    page->show();
    QCOMPARE(page->childAt(200, 150), below);
    band->start();
    band->timeLine()->setCurrentTime(1000);
    // Pointer events stop at the overlay.
    QCOMPARE(page->childAt(200, 150), band);
    page->resize(640, 480);
    QCOMPARE(band->geometry(), QRect(0, 0, 640, 480));
    band->stop();
    QCOMPARE(page->childAt(200, 150), below);
}

void TestClassicControls::overlayStopAlwaysHides()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    auto* band = new LoadingRubberBand(page);
    page->show();
    band->start();
    band->timeLine()->setCurrentTime(1000);
    QVERIFY(band->isVisible());
    // The animation ended by itself (or never ran): stop still hides the band.
    band->movie()->stop();
    band->stop();
    QVERIFY(!band->isVisible());
    QVERIFY(!band->isRunning());
}

void TestClassicControls::overlayFreesItsMovie()
{
    auto* page = keep(new QWidget);
    auto* band = new LoadingRubberBand(page);
    QPointer<QMovie> movie(band->movie());
    QVERIFY(movie);
    delete band;
    QVERIFY(movie.isNull());
}

void TestClassicControls::overlayPaint()
{
    auto* page = keep(new QWidget);
    page->resize(400, 300);
    page->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    page->setPalette(red);
    auto* band = new LoadingRubberBand(page);
    page->show();
    band->start();
    band->timeLine()->setCurrentTime(1000);
    const QImage image = grabbed(page);
    // The pale fill at half strength over the page.
    const QColor corner = image.pixelColor(5, 5);
    QVERIFY2(near(corner, QColor(250, 126, 127), 4), qPrintable(describe(corner)));
    // The animation's first frame in the middle: its lit dot at the top of
    // the ring, the clear ground between the dots.
    const QPoint topDot(200, 150 - 24);
    QVERIFY2(near(image.pixelColor(topDot), QColor("#1ea682"), 4), qPrintable(describe(image.pixelColor(topDot))));
    QVERIFY(near(image.pixelColor(200, 150), QColor(250, 126, 127), 4));
    band->stop();
}

// ---------------------------------------------------------------- text browser

void TestClassicControls::browserLinks()
{
    auto* browser = keep(new CTextBrowser);
    QVERIFY(!browser->openLinks());
    QCOMPARE(browser->frameShape(), QFrame::NoFrame);
    QCOMPARE(browser->styleSheet(), QStringLiteral("QTextBrowser{background:transparent;border: 0px;}"));
    browser->resize(300, 100);
    browser->setHtml(QStringLiteral("<p><a href=\"detail\">查看详情</a> 之后的文字很长很长</p>"));
    browser->show();
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    const QString before = browser->toHtml();
    QSignalSpy links(browser, &CTextBrowser::linkActivated);
    QTextCursor cursor(browser->document());
    cursor.setPosition(1);
    const QPoint onLink = browser->cursorRect(cursor).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().first().toString(), QStringLiteral("detail"));
    QCOMPARE(browser->toHtml(), before);
    QVERIFY(browser->source().isEmpty());
    // Outside any link: nothing.
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(280, 80));
    QCOMPARE(links.count(), 1);
}

void TestClassicControls::browserTransparent()
{
    auto* surface = keep(new QWidget);
    surface->resize(300, 200);
    surface->setAutoFillBackground(true);
    QPalette red;
    red.setColor(QPalette::Window, QColor(255, 0, 0));
    surface->setPalette(red);
    auto* browser = new CTextBrowser(surface);
    browser->setGeometry(20, 20, 260, 160);
    browser->setHtml(QStringLiteral("<a href=\"x\">链接</a>"));
    surface->show();
    QVERIFY(QTest::qWaitForWindowExposed(surface));
    const QImage image = grabbed(surface);
    // The surface shows through, edge to edge: no frame, no ground.
    for (const QPoint& at : {QPoint(20, 20), QPoint(279, 179), QPoint(150, 150), QPoint(21, 100)})
        QCOMPARE(describe(image.pixelColor(at)), describe(QColor(255, 0, 0)));
}

// ---------------------------------------------------------------- screenshots

void TestClassicControls::screenshots()
{
    auto* dialog = keep(new BaseDialog);
    dialog->resize(420, 260);
    dialog->SetTitle(QStringLiteral("旧版对话框"));
    auto* layout = new QVBoxLayout(dialog->GetContentWidget());
    layout->addWidget(new QLabel(QStringLiteral("内容区域：调用方在这里放自己的控件。")));
    auto* browser = new CTextBrowser;
    browser->setHtml(QStringLiteral("<p>透明文字浏览：<a href=\"help\">查看帮助</a></p>"));
    layout->addWidget(browser);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(QFile::exists(TestKit::saveScreenshot(dialog, "classic-dialog")));

    auto* panel = keep(new CWidgetBase);
    panel->resize(450, 300);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QVERIFY(QFile::exists(TestKit::saveScreenshot(panel, "classic-panel")));

    // The strip button in its three states, side by side.
    auto* strip = keep(new QWidget);
    auto* row = new QHBoxLayout(strip);
    QList<PushButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* button = new PushButton(strip);
        button->setPicName(":/images/PI_Max");
        row->addWidget(button);
        buttons << button;
    }
    strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(strip));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(buttons.at(1), &enter);
    QApplication::sendEvent(buttons.at(2), &enter);
    sendMouse(buttons.at(2), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    grabbed(strip);
    QCOMPARE(buttons.at(0)->size(), QSize(28, 24));
    QVERIFY(QFile::exists(TestKit::saveScreenshot(strip, "classic-button-states")));

    // The overlay over a page.
    TestKit::TestEnv env;
    for (int n = 0; n < 6; ++n) {
        const QString tid = QString::number(39120045110 + n);
        QVERIFY(ZORVA::sql::sqlOperationS::GetInstance()->insert(
                    "trade_info", QStringList{"tid", "title", "express_net", "trade_type", "package_status"},
                    QVariantList{tid, n % 2 ? "小鱼的店" : "大象店", n % 3 ? "中通快递" : "圆通速递",
                                 n == 2 ? "cod" : "fixed", n < 2 ? "1" : "0"})
                >= 0);
    }
    auto* page = keep(new ZORVA::printpack_ui::PrintPack);
    page->resize(800, 500);
    auto* band = new LoadingRubberBand(page);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    band->start();
    band->timeLine()->setCurrentTime(1000);
    QTRY_VERIFY(band->movie()->currentFrameNumber() > 2);
    QVERIFY(QFile::exists(TestKit::saveScreenshot(page, "classic-overlay")));
    band->stop();
}

QTEST_MAIN(TestClassicControls)
#include "tst_classiccontrols.moc"
