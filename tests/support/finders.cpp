#include "finders.h"

#include <QLabel>
#include <QNetworkReply>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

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

bool transfersDone(QObject* owner)
{
    const QList<QNetworkReply*> replies = owner->findChildren<QNetworkReply*>();
    return std::all_of(replies.cbegin(), replies.cend(), [](QNetworkReply* r) { return r->isFinished(); });
}

} // namespace testkit
