#include "finders.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QNetworkReply>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace testkit {

QString plainOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString autoTextOf(const QString& text)
{
    return Qt::mightBeRichText(text) ? plainOf(text) : text;
}

QString labelTextOf(const QLabel* label)
{
    switch (label->textFormat()) {
    case Qt::PlainText:
        return label->text();
    case Qt::AutoText:
        return autoTextOf(label->text());
    default:
        return plainOf(label->text());
    }
}

QString linkOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                return it.fragment().charFormat().anchorHref();
    return QString();
}

QStringList repeated(const QStringList& texts)
{
    QStringList seen;
    QStringList again;
    for (const QString& text : texts)
        (seen.contains(text) ? again : seen) << text;
    return again;
}

bool transfersDone(QObject* owner)
{
    const QList<QNetworkReply*> replies = owner->findChildren<QNetworkReply*>();
    return std::all_of(replies.cbegin(), replies.cend(), [](QNetworkReply* r) { return r->isFinished(); });
}

namespace {
double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}
} // namespace

double textContrast(QWidget* surface, const QRect& area)
{
    const QImage image = surface->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    if (counts.isEmpty())
        return 1.0;
    QRgb background = counts.constBegin().key();
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    const double back = luminance(QColor(background));
    double best = 1.0;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        const double text = luminance(QColor(it.key()));
        best = std::max(best, (std::max(back, text) + 0.05) / (std::min(back, text) + 0.05));
    }
    return best;
}

} // namespace testkit
