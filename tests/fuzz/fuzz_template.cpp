// A print template's JSON onto the canvas, as the template editors read it:
// the waybill items through the item reader in each editor mode, a packing
// list through the packing-list editor's whole reader (goods table included).
// What was read is then drawn, as the editor's view shows the whole canvas
// and as a print paints the template's page. Besides crashes it watches the
// picture names: a picture outside the working folder must never be loaded.
#include "fuzzapp.h"

#include "barcode.h"
#include "codeimagemaker.h"
#include "diagrampixmapitem.h"
#include "diagramscene.h"
#include "pagepainter.h"
#include "templateitems.h"
#ifdef FUZZ_PACKING_TEMPLATE
#include "packinglistedit.h"
#endif

#include <QCoreApplication>

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QPixmap>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Kept to the end, like the application.
ZORVA::Print::BarCode* barCode = nullptr;
ZORVA::Print::CodeImageMaker* codeImages = nullptr;
const QRgb kOutside = qRgb(255, 0, 255);
#ifdef FUZZ_PACKING_TEMPLATE
ZORVA::Print::PackingListEdit* editor = nullptr;
#endif

// Aborts when a picture item shows the picture from outside the working folder.
void checkPictures(const QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items()) {
        auto* picture = dynamic_cast<ZORVA::Print::DiagramPixmapItem*>(item);
        if (!picture || picture->pixmap().isNull())
            continue;
        if (picture->pixmap().toImage().pixel(0, 0) == kOutside)
            abort();
    }
}

// The canvas shrunk into a small view, and the template's page (a waybill's
// 100 x 180 mm when the template gives no size) as a print paints it.
void render(QGraphicsScene* scene, const QJsonObject& templateObject)
{
    QImage view(64, 64, QImage::Format_ARGB32_Premultiplied);
    view.fill(Qt::white);
    {
        QPainter painter(&view);
        scene->render(&painter, QRectF(view.rect()), scene->itemsBoundingRect());
    }
    QSizeF page = ZORVA::Print::PagePainter::templateSize(templateObject);
    if (!(page.width() > 0 && page.height() > 0))
        page = QSizeF(378, 680);
    (void)ZORVA::Print::PagePainter(scene, page).image();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString work = startFuzzApp(argc, argv);
    // A picture inside the working folder and one beside it, outside.
    QImage inside(4, 4, QImage::Format_RGB32);
    inside.fill(qRgb(0, 128, 0));
    inside.save(work + QStringLiteral("/logo.png"));
    QDir(work).mkpath(QStringLiteral("pics"));
    inside.save(work + QStringLiteral("/pics/a.png"));
    QImage outside(4, 4, QImage::Format_RGB32);
    outside.fill(kOutside);
    outside.save(work + QStringLiteral("/../outside.png"));
    barCode = new ZORVA::Print::BarCode;
    codeImages = new ZORVA::Print::CodeImageMaker(barCode, 96, 96 / 2.54);
#ifdef FUZZ_PACKING_TEMPLATE
    editor = new ZORVA::Print::PackingListEdit(ZORVA::Print::TemplateEditor::EditMode);
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the mode the waybill items are read in: edit, print, render or new.
    const int mode = data[0] % 4;
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)));
    const QJsonArray items = document.isArray() ? document.array()
                                                : document.object().value(QStringLiteral("ITEMS")).toArray();
#ifdef FUZZ_PACKING_TEMPLATE
    (void)mode;
    QJsonObject object = document.object();
    if (document.isArray())
        object.insert(QStringLiteral("ITEMS"), items);
    editor->decJsonObject(object);
    QCoreApplication::processEvents();  // picture downloads fail at once
    // Items a read took off are freed later; free them now, or each run keeps them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QGraphicsScene* scene : editor->findChildren<QGraphicsScene*>()) {
        checkPictures(scene);
        render(scene, object);
    }
#else
    ZORVA::Print::DiagramScene scene;
    ZORVA::Print::ItemReader reader(&scene, codeImages, mode);
    reader.readItems(items);
    (void)ZORVA::Print::ItemWriter::encItems(&scene);
    checkPictures(&scene);
    render(&scene, document.object());
#endif
    return 0;
}
