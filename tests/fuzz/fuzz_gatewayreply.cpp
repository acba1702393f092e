// Replies of the marketplace's gateway: any bytes read as a reply, every
// member of every object turned into each stored form; a whole number or an
// id is plain digits whatever came.
#include "download/gatewayreply.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void visit(const QJsonObject& object, int depth)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        (void)ZORVA::LoadData::textForm(object, key);
        (void)ZORVA::LoadData::flagForm(object, key);
        if (!digits.match(ZORVA::LoadData::wholeForm(object, key)).hasMatch()
            || !digits.match(ZORVA::LoadData::integerForm(object, key)).hasMatch())
            abort();
        const QString id = ZORVA::LoadData::idForm(object, key);
        if (!id.isEmpty() && !digits.match(id).hasMatch())
            abort();
        if (depth < 8 && it.value().isObject())
            visit(it.value().toObject(), depth + 1);
        if (depth < 8 && it.value().isArray())
            for (const QJsonValue& element : it.value().toArray())
                visit(element.toObject(), depth + 1);
    }
    (void)ZORVA::LoadData::gatewayError(object, QStringLiteral("sub_msg"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    visit(ZORVA::LoadData::gatewayObject(QByteArray(reinterpret_cast<const char*>(data), int(size))), 0);
    return 0;
}
