// The editors' formatting tools: actions, the "Font" tool bar, the size and
// offset row, the selection read-out and the undo commands.
#include "templateeditor.h"

#include "commands.h"
#include "control_base/cmessagebox.h"
#include "diagramscene.h"
#include "diagramtextitem.h"
#include "drawingruler.h"
#include "graphicsview.h"
#include "templateunit.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDebug>
#include <QFontComboBox>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>

namespace ZORVA {
namespace Print {

namespace {
const char kSizePattern[] = "^(-?[0]|-?[1-9][0-9]{0,5})(?:\\.\\d{1,4})?$|(^\\t?$)";

QAction* makeAction(QObject* parent, const QString& icon, const QString& text)
{
    return new QAction(QIcon(icon), text, parent);
}

QList<DiagramTextItem*> selectedTextItems(const QGraphicsScene* scene)
{
    QList<DiagramTextItem*> texts;
    const QList<QGraphicsItem*> selected = scene->selectedItems();
    for (QGraphicsItem* item : selected) {
        if (auto* text = dynamic_cast<DiagramTextItem*>(item))
            texts << text;
    }
    return texts;
}

void alignSelected(const QGraphicsScene* scene, Qt::Alignment alignment)
{
    for (DiagramTextItem* text : selectedTextItems(scene)) {
        QTextOption option = text->document()->defaultTextOption();
        option.setAlignment(alignment);
        text->document()->setDefaultTextOption(option);
    }
}

// The colour of a colour-menu entry; "others" asks for one. False when that question is cancelled.
bool colorOf(const QAction* entry, QWidget* parent, QColor& color)
{
    if (entry->data().toString() == QObject::tr("others")) {
        color = QColorDialog::getColor(Qt::black, parent, QObject::tr("颜色选择"));
        return color.isValid();
    }
    color = qvariant_cast<QColor>(entry->data());
    return true;
}

// A whole number of a field, 0 for any other text.
int wholeOf(const QLineEdit* edit)
{
    return edit->text().toInt();
}
} // namespace

void TemplateEditor::createActions()
{
    m_undoAction = m_undoStack->createUndoAction(this, tr("&撤销"));
    m_undoAction->setIcon(QIcon(QStringLiteral(":/images/revocation_icon.png")));
    m_undoAction->setShortcuts(QKeySequence::Undo);
    m_redoAction = m_undoStack->createRedoAction(this, tr("&返回"));
    m_redoAction->setIcon(QIcon(QStringLiteral(":/images/back_icon.png")));
    m_redoAction->setShortcuts(QKeySequence::Redo);

    m_deleteAction = makeAction(this, QStringLiteral(":/images/delete_icon.png"), tr("&删除"));
    m_deleteAction->setShortcut(tr("Delete"));
    m_deleteAction->setStatusTip(tr("Delete item from diagram"));
    connect(m_deleteAction, &QAction::triggered, this, &TemplateEditor::deleteItem);

    m_boldAction = makeAction(this, QStringLiteral(":/images/bold.png"), tr("加粗"));
    m_boldAction->setShortcut(tr("Ctrl+B"));
    m_italicAction = makeAction(this, QStringLiteral(":/images/italic.png"), tr("倾斜"));
    m_italicAction->setShortcut(tr("Ctrl+I"));
    m_underlineAction = new QAction(createunderlineButtonIcon(QStringLiteral(":/images/underline.png"), Qt::black),
                                    tr("下划线"), this);
    m_underlineAction->setShortcut(tr("Ctrl+U"));
    for (QAction* action : {m_boldAction, m_italicAction, m_underlineAction}) {
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, &TemplateEditor::handleFontChange);
    }

    m_pointerAction = makeAction(this, QStringLiteral(":/images/arrows_icon.png"), tr("鼠标"));
    m_pointerAction->setCheckable(true);
    m_pointerAction->setChecked(true);
    connect(m_pointerAction, &QAction::toggled, this, &TemplateEditor::pointerActionTriggered);

    m_saveAction = makeAction(this, QStringLiteral(":/images/save_icon.png"), tr("保存"));
    m_saveAction->setShortcut(tr("Ctrl+P"));
    connect(m_saveAction, &QAction::triggered, this, &TemplateEditor::saveButtonClicked);
    m_previewAction = makeAction(this, QStringLiteral(":/images/preview_icon.png"), tr("预览"));

    m_leftAction = makeAction(this, QStringLiteral(":/images/font_left.png"), tr("左对齐"));
    connect(m_leftAction, &QAction::triggered, this, &TemplateEditor::leftActionTriggered);
    m_rightAction = makeAction(this, QStringLiteral(":/images/font_right.png"), tr("右对齐"));
    connect(m_rightAction, &QAction::triggered, this, &TemplateEditor::rightActionTriggered);
    m_centerAction = makeAction(this, QStringLiteral(":/images/font_center.png"), tr("居中"));
    connect(m_centerAction, &QAction::triggered, this, &TemplateEditor::centerActionTriggered);
}

void TemplateEditor::createSizeRow()
{
    const QRegularExpression pattern(QString::fromLatin1(kSizePattern));
    auto sizeEdit = [this, &pattern](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(50);
        edit->setValidator(new QRegularExpressionValidator(pattern, edit));
        return edit;
    };
    auto times = [this] {
        auto* label = new QLabel(this);
        label->setPixmap(QPixmap(QStringLiteral(":/images/multiple_btn.png")));
        return label;
    };
    auto offsetButton = [this](const QSize& size, const char* picture) {
        auto* button = new QPushButton(this);
        button->setFixedSize(size);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("background-image: url(:/images/%1);border: 0px;")
                                  .arg(QString::fromLatin1(picture)));
        return button;
    };
    auto offsetEdit = [this](const char* name) {
        auto* edit = new QLineEdit(QStringLiteral("0"), this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(30);
        edit->setAlignment(Qt::AlignCenter);
        return edit;
    };

    m_templateWidthEdit = sizeEdit("templateWidthEdit");
    m_templateHeightEdit = sizeEdit("templateHeightEdit");
    m_itemWidthEdit = sizeEdit("itemWidthEdit");
    m_itemHeightEdit = sizeEdit("itemHeightEdit");
    QPushButton* up = offsetButton(QSize(20, 24), "upoff.png");
    m_verticalOffsetEdit = offsetEdit("verticalOffsetEdit");
    QPushButton* down = offsetButton(QSize(20, 24), "downoff.png");
    QPushButton* left = offsetButton(QSize(24, 24), "leftoff.png");
    m_horizontalOffsetEdit = offsetEdit("horizontalOffsetEdit");
    QPushButton* right = offsetButton(QSize(24, 24), "rightoff.png");
    connect(up, &QPushButton::clicked, this, &TemplateEditor::upOffsetBtnClicked);
    connect(down, &QPushButton::clicked, this, &TemplateEditor::downOffsetBtnClicked);
    connect(left, &QPushButton::clicked, this, &TemplateEditor::leftOffsetBtnClicked);
    connect(right, &QPushButton::clicked, this, &TemplateEditor::rightOffsetBtnClicked);

    m_sizeRow = new QHBoxLayout;
    m_sizeRow->addSpacing(20);
    m_sizeRow->addWidget(new QLabel(tr("模板宽高："), this));
    m_sizeRow->addWidget(m_templateWidthEdit);
    m_sizeRow->addWidget(times());
    m_sizeRow->addWidget(m_templateHeightEdit);
    m_sizeRow->addSpacing(48);
    m_sizeRow->addWidget(new QLabel(tr("打印项宽高："), this));
    m_sizeRow->addWidget(m_itemWidthEdit);
    m_sizeRow->addWidget(times());
    m_sizeRow->addWidget(m_itemHeightEdit);
    m_sizeRow->addSpacing(43);
    m_sizeRow->addWidget(new QLabel(tr("打印内容整体偏移："), this));
    m_sizeRow->addWidget(up);
    m_sizeRow->addWidget(m_verticalOffsetEdit);
    m_sizeRow->addWidget(down);
    m_sizeRow->addSpacing(5);
    m_sizeRow->addWidget(left);
    m_sizeRow->addWidget(m_horizontalOffsetEdit);
    m_sizeRow->addWidget(right);
    m_sizeRow->addSpacing(5);
    m_sizeRow->addWidget(new QLabel(tr("单位：mm"), this));
    m_sizeRow->addStretch();
}

void TemplateEditor::createFontToolBar()
{
    m_fontCombo = new QFontComboBox(this);
    m_fontCombo->setCurrentFont(QFont(QStringLiteral("宋体")));
    connect(m_fontCombo, &QFontComboBox::currentFontChanged, this, &TemplateEditor::currentFontChanged);

    m_fontSizeCombo = new QComboBox(this);
    m_fontSizeCombo->setEditable(true);
    m_fontSizeCombo->setFixedWidth(50);
    for (int size = 2; size < 50; ++size)
        m_fontSizeCombo->addItem(QString::number(size));
    m_fontSizeCombo->setValidator(new QIntValidator(2, 64, m_fontSizeCombo));
    connect(m_fontSizeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { fontSizeChanged(m_fontSizeCombo->itemText(index)); });

    m_textColorButton = new QToolButton(this);
    m_textColorButton->setToolTip(tr("字体颜色"));
    m_textColorButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_textColorButton->setMenu(createColorMenu(SLOT(textColorChanged()), Qt::black));
    m_textColorEntry = m_textColorButton->menu()->defaultAction();
    m_textColorButton->setIcon(createColorToolButtonIcon(QStringLiteral(":/images/textpointer.png"), Qt::black));
    m_textColorButton->setAutoFillBackground(true);
    connect(m_textColorButton, &QToolButton::clicked, this, &TemplateEditor::textButtonTriggered);

    m_lineColorButton = new QToolButton(this);
    m_lineColorButton->setToolTip(tr("画线颜色"));
    m_lineColorButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_lineColorButton->setMenu(createColorMenu(SLOT(lineColorChanged()), Qt::black));
    m_lineColorEntry = m_lineColorButton->menu()->defaultAction();
    m_lineColorButton->setIcon(createColorToolButtonIcon(QStringLiteral(":/images/linecolor.png"), Qt::black));
    connect(m_lineColorButton, &QToolButton::clicked, this, &TemplateEditor::lineButtonTriggered);

    m_lineWidthSlider = new QSlider(Qt::Horizontal, this);
    m_lineWidthSlider->setToolTip(tr("线宽"));
    m_lineWidthSlider->setRange(0, 100);
    m_lineWidthSlider->setValue(0);
    m_lineWidthSlider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_lineWidthSlider, &QSlider::valueChanged, this, &TemplateEditor::setLineWidth);

    m_fontToolBar = new QToolBar(tr("Font"), this);
    m_fontToolBar->addWidget(m_fontCombo);
    m_fontToolBar->addWidget(m_fontSizeCombo);
    m_fontToolBar->addAction(m_boldAction);
    m_fontToolBar->addAction(m_italicAction);
    m_fontToolBar->addAction(m_underlineAction);
    m_fontToolBar->addWidget(m_textColorButton);
    m_fontToolBar->addSeparator();
    m_fontToolBar->addAction(m_leftAction);
    m_fontToolBar->addAction(m_centerAction);
    m_fontToolBar->addAction(m_rightAction);
    m_fontToolBar->addSeparator();
    m_fontToolBar->addWidget(m_lineColorButton);
    m_fontToolBar->addSeparator();
    m_fontToolBar->addWidget(m_lineWidthSlider);
    m_fontToolBar->addSeparator();
    for (QAction* action : {m_pointerAction, m_deleteAction, m_saveAction, m_previewAction, m_undoAction, m_redoAction})
        m_fontToolBar->addAction(action);
}

QIcon TemplateEditor::createColorIcon(QColor color)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.fillRect(QRect(0, 0, 20, 20), color);
    painter.end();
    return QIcon(picture);
}

QIcon TemplateEditor::createColorToolButtonIcon(const QString& imageFile, QColor color)
{
    QPixmap picture(50, 80);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 60, 50, 80), color);
    painter.drawPixmap(QRect(4, 0, 42, 43), QPixmap(imageFile), QRect(0, 0, 42, 43));
    painter.end();
    return QIcon(picture);
}

QIcon TemplateEditor::createunderlineButtonIcon(const QString& imageFile, QColor color)
{
    QPixmap picture(12, 15);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(0, 13, 12, 15), color);
    painter.drawPixmap(QRect(0, 0, 11, 13), QPixmap(imageFile), QRect(0, 0, 11, 13));
    painter.end();
    return QIcon(picture);
}

QMenu* TemplateEditor::createColorMenu(const char* slot, QColor defaultColor)
{
    const QList<QPair<QString, QColor>> colors = {{tr("black"), Qt::black},
                                                  {tr("white"), Qt::white},
                                                  {tr("red"), Qt::red},
                                                  {tr("blue"), Qt::blue},
                                                  {tr("yellow"), Qt::yellow}};
    auto* menu = new QMenu(this);
    for (const auto& entry : colors) {
        QAction* action = new QAction(entry.first, this);
        action->setData(entry.second);
        action->setIcon(createColorIcon(entry.second));
        connect(action, SIGNAL(triggered()), this, slot);
        menu->addAction(action);
        if (entry.second == defaultColor)
            menu->setDefaultAction(action);
    }
    QAction* others = new QAction(tr("others"), this);
    others->setData(tr("others"));
    connect(others, SIGNAL(triggered()), this, slot);
    menu->addAction(others);
    return menu;
}

void TemplateEditor::createUndoView()
{
    auto* undoView = new QUndoView(m_undoStack);
    undoView->setWindowTitle(tr("Command List"));
    undoView->setAttribute(Qt::WA_QuitOnClose, false);
    undoView->show();
}

void TemplateEditor::currentFontChanged(const QFont& font)
{
    Q_UNUSED(font)
    handleFontChange();
}

void TemplateEditor::fontSizeChanged(const QString& size)
{
    Q_UNUSED(size)
    handleFontChange();
}

void TemplateEditor::handleFontChange()
{
    QFont font = m_fontCombo->currentFont();
    const int size = m_fontSizeCombo->currentText().toInt();
    if (size > 0)
        font.setPixelSize(size);
    font.setWeight(m_boldAction->isChecked() ? 75 : 50);
    font.setItalic(m_italicAction->isChecked());
    font.setUnderline(m_underlineAction->isChecked());
    for (DiagramTextItem* text : selectedTextItems(m_scene))
        text->setFont(font);
}

void TemplateEditor::itemSelected(QGraphicsItem* item)
{
    auto* text = dynamic_cast<DiagramTextItem*>(item);
    if (!text)
        return;
    // Showing the item's font in the tools must not give it to the rest of
    // the selection.
    const QFont font = text->font();
    {
        const QSignalBlocker fontBlock(m_fontCombo);
        const QSignalBlocker sizeBlock(m_fontSizeCombo);
        m_fontCombo->setCurrentFont(font);
        m_fontSizeCombo->setEditText(QString::number(font.pixelSize()));
    }
    m_boldAction->setChecked(font.weight() == 75);
    m_italicAction->setChecked(font.style() != QFont::StyleNormal);
    m_underlineAction->setChecked(font.underline());
    if (text->isSelected() && text->data(0).toString() == QLatin1String("CUSTOM"))
        emit customItemSelected(text->toPlainText().replace(QLatin1String("\n"), QLatin1String("<br>")));
}

void TemplateEditor::textColorChanged()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    m_textColorEntry = entry;
    QColor color;
    if (!colorOf(entry, this, color))
        return;
    m_textColor = color;
    m_textColorButton->setIcon(createColorToolButtonIcon(QStringLiteral(":/images/textpointer.png"), color));
    textButtonTriggered();
}

void TemplateEditor::textButtonTriggered()
{
    m_scene->setTextColor(m_textColor);
    for (DiagramTextItem* text : selectedTextItems(m_scene))
        text->setDefaultTextColor(m_textColor);
}

void TemplateEditor::lineColorChanged()
{
    auto* entry = qobject_cast<QAction*>(sender());
    if (!entry)
        return;
    m_lineColorEntry = entry;
    QColor color;
    if (!colorOf(entry, this, color))
        return;
    m_lineColor = color;
    m_lineColorButton->setIcon(createColorToolButtonIcon(QStringLiteral(":/images/linecolor.png"), color));
    m_scene->setLineColor(m_lineColor);
}

void TemplateEditor::lineButtonTriggered()
{
    m_scene->setLineColor(m_lineColor);
}

void TemplateEditor::leftActionTriggered()
{
    alignSelected(m_scene, Qt::AlignLeft);
}

void TemplateEditor::centerActionTriggered()
{
    alignSelected(m_scene, Qt::AlignCenter);
}

void TemplateEditor::rightActionTriggered()
{
    alignSelected(m_scene, Qt::AlignRight);
}

void TemplateEditor::setLineWidth(int width)
{
    setSelectedLineWidths(width, true);
}

void TemplateEditor::setSelectedLineWidths(int width, bool cosmeticRects)
{
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    for (QGraphicsItem* item : selected) {
        if (auto* line = qgraphicsitem_cast<QGraphicsLineItem*>(item)) {
            QPen pen = line->pen();
            pen.setWidth(width);
            line->setPen(pen);
        } else if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item)) {
            QPen pen = rect->pen();
            pen.setWidth(width);
            if (cosmeticRects)
                pen.setCosmetic(true);
            rect->setPen(pen);
        }
    }
}

void TemplateEditor::deleteItem()
{
    // One command, and one undo step, per selected item.
    const QList<QGraphicsItem*> selected = m_scene->selectedItems();
    for (QGraphicsItem* item : selected)
        m_undoStack->push(new ZORVA::gui::DeleteCommand(m_scene, item));
}

void TemplateEditor::pointerActionTriggered(bool on)
{
    if (!on) {
        m_pointerAction->setIcon(QIcon(QStringLiteral(":/images/arrows_gray_icon.png")));
        return;
    }
    m_pointerAction->setIcon(QIcon(QStringLiteral(":/images/arrows_icon.png")));
    selectWithPointer();
    m_scene->setMode(DiagramScene::MoveItem);
}

void TemplateEditor::otherItemInserted(int kind)
{
    if (kind == 0 || (kind >= 3 && kind <= 7)) {
        selectWithPointer();
        return;
    }
    m_view->setDragMode(QGraphicsView::NoDrag);
    m_view->setCursor(Qt::CrossCursor);
    m_view->viewport()->setCursor(Qt::CrossCursor);
    m_pointerAction->setChecked(false);
}

void TemplateEditor::textItemInserted()
{
    selectWithPointer();
}

void TemplateEditor::tableItemInserted(QString itemName, QString itemID)
{
    Q_UNUSED(itemName)
    Q_UNUSED(itemID)
    selectWithPointer();
}

void TemplateEditor::tempWidthChange(const QString& text)
{
    takeTemplateSide(m_templateWidthEdit, text, m_pixelPerCmX, m_templateWidth, m_widthInForce, m_widthRefused);
}

void TemplateEditor::tempHeightChange(const QString& text)
{
    takeTemplateSide(m_templateHeightEdit, text, m_pixelPerCmY, m_templateHeight, m_heightInForce, m_heightRefused);
}

void TemplateEditor::takeTemplateSide(QLineEdit* edit, const QString& text, qreal pixelsPerCm, qreal& side,
                                      QString& inForce, bool& refused)
{
    if (text.isEmpty())
        return;
    if (!isTemplateSide(text.toDouble())) {
        qDebug() << "template size refused:" << text;
        refused = true;
        {
            const QSignalBlocker quiet(edit);
            edit->setText(inForce);
        }
        tellSizeRefused();
        return;
    }
    refused = false;
    inForce = text;
    side = text.toDouble() / 10 * pixelsPerCm;
    placeFrameLines();
    update();
}

QString TemplateEditor::sizeRefusalText()
{
    return tr("模板宽高不能超过%1mm！").arg(kMaxTemplateSideMm);
}

QString TemplateEditor::namesakeQuestion()
{
    return tr("新建模板与已建模板重名，请修改模板名称后再进行保存。如果点击确定按钮，将会覆盖原来的模板，确定继续吗？");
}

void TemplateEditor::tellSizeRefused()
{
    // A run has no one to ask: it skips the template's pages and reports each trade.
    if ((m_mode != EditMode && m_mode != NewMode) || m_sizeMessageDue)
        return;
    // Told from the event loop: the size may be refused in the middle of a read.
    m_sizeMessageDue = true;
    QTimer::singleShot(0, this, [this] {
        m_sizeMessageDue = false;
        createMessageBox(tr("信息提示"), sizeRefusalText());
    });
}

void TemplateEditor::tellPictureRefused()
{
    if (m_pictureMessageDue)
        return;
    // Told from the event loop, in the seller's box; one box for pictures
    // refused together.
    m_pictureMessageDue = true;
    QTimer::singleShot(0, this, [this] {
        QPointer<TemplateEditor> self(this);
        QPointer<gui::CMessageBox> box =
            new gui::CMessageBox(tr("信息提示"), tr("图片格式不支持或图片过大，无法插入！"), 0, this);
        box->exec();
        delete box.data();
        if (self)
            m_pictureMessageDue = false;
    });
}

void TemplateEditor::printTextWidthChange()
{
    if (m_itemWidthEdit->text().isEmpty())
        return;
    m_scene->setCurrentRectItemWidth(m_itemWidthEdit->text().toDouble() / 10 * m_pixelPerCmX);
    update();
}

void TemplateEditor::printTextHeightChange()
{
    if (m_itemHeightEdit->text().isEmpty())
        return;
    m_scene->setCurrentRectItemHeight(m_itemHeightEdit->text().toDouble() / 10 * m_pixelPerCmY);
    update();
}

void TemplateEditor::upOffsetBtnClicked()
{
    m_verticalOffsetEdit->setText(QString::number(wholeOf(m_verticalOffsetEdit) - 1));
}

void TemplateEditor::downOffsetBtnClicked()
{
    m_verticalOffsetEdit->setText(QString::number(wholeOf(m_verticalOffsetEdit) + 1));
}

void TemplateEditor::leftOffsetBtnClicked()
{
    m_horizontalOffsetEdit->setText(QString::number(wholeOf(m_horizontalOffsetEdit) - 1));
}

void TemplateEditor::rightOffsetBtnClicked()
{
    m_horizontalOffsetEdit->setText(QString::number(wholeOf(m_horizontalOffsetEdit) + 1));
}

void TemplateEditor::selectedItemPos(qreal x, qreal y, qreal width, qreal height)
{
    const QString left = QString::number(x / (m_pixelPerCmX / 10), 'f', 2);
    const QString top = QString::number(y / (m_pixelPerCmY / 10), 'f', 2);
    const QString w = QString::number(width / (m_pixelPerCmX / 10), 'f', 2);
    const QString h = QString::number(height / (m_pixelPerCmY / 10), 'f', 2);
    m_readout->setText(tr("Left:%1mm  Top:%2mm  Width:%3mm  Height:%4mm").arg(left, top, w, h));
    m_itemWidthEdit->setText(w);
    m_itemHeightEdit->setText(h);
}

void TemplateEditor::itemMoved(QGraphicsItem* item, const QPointF& oldPos)
{
    if (!item || (m_mode != EditMode && m_mode != NewMode))
        return;
    m_undoStack->push(new ZORVA::gui::MoveCommand(item, oldPos));
}

void TemplateEditor::addUndoItem(QGraphicsItem* item, const QPointF& pos)
{
    if (!item || (m_mode != EditMode && m_mode != NewMode))
        return;
    m_undoStack->push(new ZORVA::gui::AddCommand(item, m_scene, pos));
}

void TemplateEditor::offSetPosition(QPointF& offset)
{
    m_scrollOffset = offset;
    m_ruler->m_offsetX = offset.x();
    m_ruler->m_offsetY = offset.y();
    m_ruler->update();
    update();
}

void TemplateEditor::sceneRectChanged(const QRectF& rect)
{
    Q_UNUSED(rect)
    update();
}

void TemplateEditor::sceneScaleChanged(const QString& scale)
{
    m_viewScale = scale.left(scale.indexOf(QLatin1Char('%'))).toDouble() / 100.0;
    const QTransform old = m_view->transform();
    m_view->resetTransform();
    m_view->translate(old.dx(), old.dy());
    m_view->scale(m_viewScale, m_viewScale);
    update();
}

void TemplateEditor::itemAboutToShow()
{
    if (m_scene->mode() == DiagramScene::MoveItem)
        m_deleteAction->setEnabled(!m_scene->selectedItems().isEmpty());
}

void TemplateEditor::itemAboutToHide()
{
    if (m_scene->mode() == DiagramScene::MoveItem)
        m_deleteAction->setEnabled(true);
}

} // namespace Print
} // namespace ZORVA
