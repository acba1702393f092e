#ifndef ZORVA_FORMBODY_H
#define ZORVA_FORMBODY_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ZORVA {
namespace Client {

using FormFields = QList<QPair<QString, QString>>;

// Joins key/value pairs with "=" and "&". In values only the characters that
// would change the form's meaning (%, &, =, +) are percent-encoded; every other
// byte, Chinese text included, goes out as it is.
QString formBody(const FormFields& fields);

// Escapes one value the way formBody does.
QString formValue(const QString& value);

// "%" and two hex digits become their byte; anything else, a "%" included,
// stays as it is.
QByteArray percentDecoded(const QByteArray& text);

// Standard application/x-www-form-urlencoded decoding ("+" is a blank),
// each value whole (a NUL included).
FormFields decodeForm(const QByteArray& body);

// The one list of keys whose values are secrets: passwords, SMS codes,
// tokens, session strings, signatures and cookies, spelled as they are sent
// and received. Every log and the stand-in's request log go by it.
const QStringList& secretKeys();

// True for a key of secretKeys(), in any letter case.
bool isSecretKey(const QString& key);

// The form body with the value of every secret key replaced by "***".
QString maskSecrets(const QString& body);

// A JSON text with the value of every secret key (at any depth) replaced by
// "***"; text that is not JSON comes back unchanged.
QByteArray maskJsonSecrets(const QByteArray& json);

// Any text bound for a log (a reply, an address): JSON as maskJsonSecrets;
// other text has the value after every secret key and "=" or ":" written as
// "***" (form pairs, queries, headers, quoted pairs of broken JSON).
QByteArray maskSecretText(const QByteArray& text);
QString maskSecretText(const QString& text);

// Multipart body of the photo upload: one file part "FirstFileInfo" and an
// empty "isPublic" part, framed by multipartBoundary().
QByteArray multipartBoundary();
QByteArray multipartBody(const QString& fileName, const QByteArray& fileBytes);

} // namespace Client
} // namespace ZORVA

#endif
