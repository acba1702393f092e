#include "gatewayreply.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>

namespace ZORVA {
namespace LoadData {

namespace {
// Long whole numbers travel as strings that begin with this private-use
// character followed by the digits, so no text member is taken for one.
const QChar kLongNumber(0xE000);
const int kExactDigits = 15;

bool isNumberByte(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The reply with every whole number of more than 15 digits outside a string
// turned into a marked string of its digits.
QByteArray markLongNumbers(const QByteArray& body)
{
    QByteArray out;
    out.reserve(body.size() + 64);
    const int n = body.size();
    bool inString = false;
    for (int i = 0; i < n;) {
        const char c = body.at(i);
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < n) {
                out += body.at(i + 1);
                i += 2;
                continue;
            }
            if (c == '"')
                inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            int j = i;
            while (j < n && isNumberByte(body.at(j)))
                ++j;
            const QByteArray token = body.mid(i, j - i);
            const QByteArray digits = token.startsWith('-') ? token.mid(1) : token;
            bool whole = !digits.isEmpty();
            for (const char d : digits)
                whole = whole && d >= '0' && d <= '9';
            if (whole && digits.size() > kExactDigits)
                out += '"' + QString(kLongNumber).toUtf8() + token + '"';
            else
                out += token;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The digits of a marked long number; empty for any other value.
QString longNumber(const QJsonValue& value)
{
    if (!value.isString())
        return QString();
    const QString text = value.toString();
    if (text.size() < 2 || text.at(0) != kLongNumber)
        return QString();
    const QString digits = text.mid(1);
    // A sign must be followed by digits: "-" alone is no number.
    const int first = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (digits.size() <= first)
        return QString();
    for (int i = first; i < digits.size(); ++i)
        if (digits.at(i) < QLatin1Char('0') || digits.at(i) > QLatin1Char('9'))
            return QString();
    return digits;
}
} // namespace

QJsonObject gatewayObject(const QByteArray& body)
{
    return QJsonDocument::fromJson(markLongNumbers(body)).object();
}

QString textForm(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || !longNumber(value).isEmpty())
        return QString();
    return value.toString();
}

QString wholeForm(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        const double number = value.toDouble();
        // "-0" would be an odd id.
        return std::isfinite(number) && number != 0 ? QString::number(number, 'f', 0) : QStringLiteral("0");
    }
    const QString digits = longNumber(value);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString integerForm(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        const double number = value.toDouble();
        return std::isfinite(number) && std::trunc(number) == number && number != 0 ? QString::number(number, 'f', 0)
                                                                                     : QStringLiteral("0");
    }
    const QString digits = longNumber(value);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString flagForm(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
}

QString idForm(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() && longNumber(value).isEmpty())
        return QString();
    const QString id = wholeForm(object, key);
    return id == QLatin1String("0") ? QString() : id;
}

QString gatewayError(const QJsonObject& error, const QString& detailKey)
{
    QString text = textForm(error, QStringLiteral("msg"));
    const QString detail = textForm(error, detailKey);
    if (!detail.isEmpty())
        text += QStringLiteral(" - ") + detail;
    return text;
}

} // namespace LoadData
} // namespace ZORVA
