#ifndef ZORVA_LOADDATA_GATEWAYREPLY_H
#define ZORVA_LOADDATA_GATEWAYREPLY_H

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace ZORVA {
namespace LoadData {

// The root object of a marketplace gateway reply; empty when the text is not
// a JSON object. A double holds whole numbers exactly only up to 2^53, so a
// whole number of more than 15 digits is read as its own digits: ids of up to
// 19 digits come through unchanged.
QJsonObject gatewayObject(const QByteArray& body);

// The forms in which a reply member is stored in the local tables:
// text: the member's string; empty for a number, a boolean, null or missing.
QString textForm(const QJsonObject& object, const QString& key);
// whole number: a number's digits, no fraction, no exponent; "0" otherwise
// (a string of digits included).
QString wholeForm(const QJsonObject& object, const QString& key);
// integer: a number without fraction, as digits; "0" otherwise.
QString integerForm(const QJsonObject& object, const QString& key);
// flag: "1" for the boolean true, else "0".
QString flagForm(const QJsonObject& object, const QString& key);
// The element's own id in whole-number form; empty when it has none (missing,
// not a number, or 0), so the element is not stored under a made-up id.
QString idForm(const QJsonObject& object, const QString& key);

// The gateway's error text: "msg", and " - " with the detail when there is one.
QString gatewayError(const QJsonObject& error, const QString& detailKey);

} // namespace LoadData
} // namespace ZORVA

#endif
