#include "sendersource.h"

#include "reportfields.h"
#include "store/tablelayout.h"

namespace printing {

const store::TableLayout &senderLayout()
{
    // Not a stored table: the layout only names the fields and their captions.
    static const store::TableLayout layout{
        kSenderSource,
        {
            {QStringLiteral("Name"), store::ColumnType::VarChar, 0, QStringLiteral("差出人の氏名")},
            {QStringLiteral("JointNames"), store::ColumnType::VarChar, 0, QStringLiteral("差出人の連名")},
            {QStringLiteral("PostalCode"), store::ColumnType::VarChar, 0, QStringLiteral("差出人の郵便番号")},
            {QStringLiteral("Address1"), store::ColumnType::VarChar, 0, QStringLiteral("差出人の住所１")},
            {QStringLiteral("Address2"), store::ColumnType::VarChar, 0, QStringLiteral("差出人の住所２")},
            {QStringLiteral("Phone"), store::ColumnType::VarChar, 0, QStringLiteral("差出人の電話")},
        },
        QString(),
        QString(),
        QString(),
    };
    return layout;
}

QString SenderSource::name() const
{
    return kSenderSource;
}

QVariant SenderSource::value(const QString &field) const
{
    // The settings keys are the field names, so the store's one table serves both.
    const std::optional<QString> value = store::senderField(m_sender, field);
    return value ? QVariant(*value) : QVariant();
}

} // namespace printing
