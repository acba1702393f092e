// The program's message box: its three forms, the value protocol, links,
// dragging and resizing.
#include "control_base/cmessagebox.h"
#include "finders.h"
#include "modalanswerer.h"
#include "testenv.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using ZORVA::gui::CMessageBox;

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void oneButtonBoxReturnsZero_data();
    void oneButtonBoxReturnsZero();
    void standardButtonsReturnTheirValue_data();
    void standardButtonsReturnTheirValue();
    void standardCaptions_data();
    void standardCaptions();
    void addedButtonsFollowTheStretch();
    void captionButtonsAreReportedAndLeaveTheBoxOpen();
    void linksAreReported_data();
    void linksAreReported();
    void dragStartsOnlyInTheTopStrip_data();
    void dragStartsOnlyInTheTopStrip();
    void resizeCarriesThePictures();
    void messageStaysUnderTheTitle_data();
    void messageStaysUnderTheTitle();
    void informationBox_data();
    void informationBox();
    void informationBoxGoesWithItsParent();
    void screenshot();

private:
    static QList<QPushButton*> rowButtons(CMessageBox& box);
};

QList<QPushButton*> TestMessageBox::rowButtons(CMessageBox& box)
{
    QList<QPushButton*> out;
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (!b->text().isEmpty())
            out << b;
    std::sort(out.begin(), out.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return out;
}

void TestMessageBox::oneButtonBoxReturnsZero_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("确定") << "ok";
    QTest::newRow("close button") << "close";
    QTest::newRow("escape") << "escape";
}

void TestMessageBox::oneButtonBoxReturnsZero()
{
    QFETCH(QString, how);
    CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("保存成功！"), 0, nullptr);
    QCOMPARE(box.size(), QSize(370, 180));
    QCOMPARE(box.windowTitle(), QStringLiteral("信息提示"));
    QTimer::singleShot(0, &box, [&box, how] {
        if (how == "ok") {
            for (QPushButton* b : box.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("确定"))
                    b->click();
        } else if (how == "close") {
            for (QPushButton* b : box.findChildren<QPushButton*>())
                if (b->text().isEmpty())
                    b->click();
        } else {
            QTest::keyClick(&box, Qt::Key_Escape);
        }
    });
    QCOMPARE(box.exec(), 0);
}

void TestMessageBox::standardButtonsReturnTheirValue_data()
{
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("result");
    QTest::newRow("确定") << "确定" << int(QMessageBox::Ok);
    QTest::newRow("取消") << "取消" << int(QMessageBox::Cancel);
    QTest::newRow("escape") << "" << 0;
}

void TestMessageBox::standardButtonsReturnTheirValue()
{
    QFETCH(QString, click);
    QFETCH(int, result);
    CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("确定要删除吗？"), QMessageBox::Ok | QMessageBox::Cancel,
                    0, nullptr);
    box.show();
    const QList<QPushButton*> buttons = rowButtons(box);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("确定"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("取消"));
    QVERIFY(buttons.at(1)->geometry().right() > box.width() - 40);  // right-aligned
    TestKit::ModalAnswerer answerer;
    if (!click.isEmpty())
        answerer.answerNext(click);
    QCOMPARE(box.exec(), result);
    // The box can be shown again: no button stays checked.
    for (QPushButton* b : buttons)
        QVERIFY(!b->isChecked());
}

void TestMessageBox::standardCaptions_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("restore defaults") << int(QMessageBox::RestoreDefaults) << QStringList{"确定"};
    QTest::newRow("abort") << int(QMessageBox::Abort) << QStringList{"关于"};
    QTest::newRow("yes no") << int(QMessageBox::Yes | QMessageBox::No) << QStringList{"是", "否"};
    QTest::newRow("table order") << int(QMessageBox::Ignore | QMessageBox::Save | QMessageBox::Discard)
                                 << QStringList{"保存", "拒绝", "忽略"};
    QTest::newRow("none") << 0 << QStringList{};
}

void TestMessageBox::standardCaptions()
{
    QFETCH(int, flags);
    QFETCH(QStringList, captions);
    CMessageBox box("t", "m", QMessageBox::StandardButtons(flags), 0, nullptr);
    box.show();
    QStringList shown;
    for (QPushButton* b : rowButtons(box))
        shown << b->text();
    QCOMPARE(shown, captions);
}

void TestMessageBox::addedButtonsFollowTheStretch()
{
    CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("店铺仍有订单"), QMessageBox::StandardButtons(), 0,
                    nullptr);
    box.addButton(QStringLiteral("强制解绑"), QMessageBox::Ok);
    box.addButton(QStringLiteral("取消"), QMessageBox::Cancel);
    box.show();
    const QList<QPushButton*> buttons = rowButtons(box);
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("强制解绑"));
    TestKit::ModalAnswerer answerer;
    answerer.answerNext(QStringLiteral("强制解绑"));
    QCOMPARE(box.exec(), int(QMessageBox::Ok));
    answerer.answerNext(QStringLiteral("取消"));
    QCOMPARE(box.exec(), int(QMessageBox::Cancel));
}

void TestMessageBox::captionButtonsAreReportedAndLeaveTheBoxOpen()
{
    CMessageBox box(QStringLiteral("提示"), QStringLiteral("选择"), QStringList{"是", "否"}, 0, nullptr);
    QSignalSpy clicked(&box, SIGNAL(buttonClicked(QWidget*,QString)));
    box.show();
    const QList<QPushButton*> buttons = rowButtons(box);
    QCOMPARE(buttons.size(), 2);
    buttons.at(1)->click();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().at(0).value<QWidget*>(), &box);
    QCOMPARE(clicked.first().at(1).toString(), QStringLiteral("否"));
    QVERIFY(box.isVisible());
}

void TestMessageBox::linksAreReported_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("label") << 0;
    QTest::newRow("browser") << 1;
}

void TestMessageBox::linksAreReported()
{
    QFETCH(int, mode);
    CMessageBox box(QStringLiteral("协议"), QStringLiteral("请阅读<a href=\"http://127.0.0.1/x\">协议</a>"), mode,
                    nullptr);
    box.show();
    QSignalSpy links(&box, &CMessageBox::sendOpenLink);
    if (mode == 0) {
        QLabel* label = nullptr;
        for (QLabel* l : box.findChildren<QLabel*>())
            if (l->text().contains("href"))
                label = l;
        QVERIFY(label && label->isVisible());
        emit label->linkActivated(QStringLiteral("http://127.0.0.1/x"));
    } else {
        QTextBrowser* browser = box.findChild<QTextBrowser*>();
        QVERIFY(browser && browser->isVisible());
        emit browser->anchorClicked(QUrl(QStringLiteral("http://127.0.0.1/x")));
    }
    QCOMPARE(links.count(), 1);
    QCOMPARE(links.first().at(1).toString(), QStringLiteral("http://127.0.0.1/x"));
    QVERIFY(box.isVisible());
}

void TestMessageBox::dragStartsOnlyInTheTopStrip_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("y 29") << QPointF(100, 29) << int(Qt::LeftButton) << true;
    QTest::newRow("y 29.4 rounds to 29") << QPointF(100, 29.4) << int(Qt::LeftButton) << true;
    QTest::newRow("y 29.6 rounds to 30") << QPointF(100, 29.6) << int(Qt::LeftButton) << false;
    QTest::newRow("y 30") << QPointF(100, 30) << int(Qt::LeftButton) << false;
    QTest::newRow("right button") << QPointF(100, 10) << int(Qt::RightButton) << false;
}

void TestMessageBox::dragStartsOnlyInTheTopStrip()
{
    QFETCH(QPointF, press);
    QFETCH(int, button);
    QFETCH(bool, moves);
    CMessageBox box("t", "m", 0, nullptr);
    box.move(200, 200);
    box.show();
    const QPoint start = box.pos();
    const QPointF global = QPointF(box.mapToGlobal(QPoint(0, 0))) + press;
    QMouseEvent down(QEvent::MouseButtonPress, press, global, Qt::MouseButton(button), Qt::MouseButton(button),
                     Qt::NoModifier);
    QApplication::sendEvent(&box, &down);
    QMouseEvent move(QEvent::MouseMove, press + QPointF(40, 25), global + QPointF(40, 25), Qt::NoButton,
                     Qt::MouseButton(button), Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    QMouseEvent up(QEvent::MouseButtonRelease, press + QPointF(40, 25), global + QPointF(40, 25),
                   Qt::MouseButton(button), Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &up);
    QCOMPARE(box.pos(), moves ? start + QPoint(40, 25) : start);
}

void TestMessageBox::resizeCarriesThePictures()
{
    CMessageBox box("t", QStringLiteral("很长的一段说明文字"), 0, nullptr);
    box.setFixedHeight(270);
    box.show();
    QLabel* body = nullptr;
    QLabel* message = nullptr;
    for (QLabel* l : box.findChildren<QLabel*>()) {
        if (l->pos() == QPoint(0, 30))
            body = l;
        if (l->text().contains(QStringLiteral("说明")))
            message = l;
    }
    QVERIFY(body && message);
    QCOMPARE(body->height(), 240);
    QCOMPARE(body->pixmap(Qt::ReturnByValue).height(), 240);
    QCOMPARE(message->height(), 185);
    QCOMPARE(box.findChild<QTextBrowser*>()->height(), 185);
}

void TestMessageBox::messageStaysUnderTheTitle_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("alignment");
    QTest::newRow("as made") << 0 << int(Qt::AlignCenter);
    QTest::newRow("270 pixels") << 270 << int(Qt::AlignCenter);
    QTest::newRow("left, as made") << 0 << int(Qt::AlignLeft);
    QTest::newRow("left, 270 pixels") << 270 << int(Qt::AlignLeft);
}

// Taller or not, the message neither covers the title strip nor the buttons,
// and its first line keeps a gap under the strip.
void TestMessageBox::messageStaysUnderTheTitle()
{
    QFETCH(int, height);
    QFETCH(int, alignment);
    CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("第一行<br>第二行"), QMessageBox::NoButton, 0, nullptr);
    box.setAlignment(Qt::Alignment(alignment));
    box.addButton(QStringLiteral("强制解绑"), 0x400);
    box.addButton(QStringLiteral("取消"), 0x400000);
    if (height)
        box.setFixedHeight(height);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QLabel* message = nullptr;
    for (QLabel* l : box.findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("第一行")))
            message = l;
    QVERIFY(message);
    QVERIFY2(message->y() >= 30, qPrintable(QString::number(message->y())));
    const QImage text = box.grab(message->geometry()).toImage();
    int firstInk = -1;
    for (int y = 0; y < text.height() && firstInk < 0; ++y)
        for (int x = 0; x < text.width(); ++x)
            if (qGray(text.pixel(x, y)) < 150) {
                firstInk = y;
                break;
            }
    QVERIFY(firstInk >= 0);
    QVERIFY2(message->y() + firstInk >= 36, qPrintable(QString::number(message->y() + firstInk)));
    for (QPushButton* button : rowButtons(box)) {
        QVERIFY(button->geometry().top() >= message->geometry().bottom());
        QVERIFY(button->geometry().bottom() < box.height());
    }
}

void TestMessageBox::informationBox_data()
{
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shows");
    QTest::newRow("outside text") << false << "<b>失败</b> & 重试" << "<b>失败</b> & 重试";
    QTest::newRow("plain outside text") << false << "保存成功！" << "保存成功！";
    QTest::newRow("the program's markup") << true << "第一行，<br>第二行" << "第一行，\n第二行";
}

// The one "信息提示" box of the pages: outside text as it stands, the
// program's own markup read as such, freed once answered.
void TestMessageBox::informationBox()
{
    QFETCH(bool, markup);
    QFETCH(QString, message);
    QFETCH(QString, shows);
    QWidget parent;
    TestKit::ModalAnswerer answerer;
    if (markup)
        ZORVA::gui::showInformationMarkup(message, &parent);
    else
        ZORVA::gui::showInformation(message, &parent);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.last().className, QStringLiteral("ZORVA::gui::CMessageBox"));
    QCOMPARE(answerer.last().title, QStringLiteral("信息提示"));
    // What the reader sees: rich text as it renders, plain text as it stands.
    const QString text = answerer.last().text;
    QCOMPARE(Qt::mightBeRichText(text) ? testkit::plainOf(text) : text, shows);
    QVERIFY(parent.findChildren<CMessageBox*>().isEmpty());
}

// A page closed while its box is open takes the box along, and the caller
// comes back from it.
void TestMessageBox::informationBoxGoesWithItsParent()
{
    QPointer<QWidget> parent = new QWidget;
    QTimer::singleShot(0, this, [parent] {
        QVERIFY(parent && !parent->findChildren<CMessageBox*>().isEmpty());
        delete parent.data();
    });
    ZORVA::gui::showInformation(QStringLiteral("保存成功！"), parent);
    QVERIFY(!parent);
}

void TestMessageBox::screenshot()
{
    CMessageBox box(QStringLiteral("信息提示"), QStringLiteral("确定要删除选中的模板吗？"),
                    QMessageBox::Ok | QMessageBox::Cancel, 0, nullptr);
    box.show();
    const QImage image(TestKit::saveScreenshot(&box, QStringLiteral("messagebox")));
    QVERIFY(!image.isNull());
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
