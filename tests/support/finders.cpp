#include "finders.h"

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
