#include "sendersource.h"

#include "reportfields.h"
#include "tablelayout.h"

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
    const QString store::Sender::*fields[] = {&store::Sender::name,     &store::Sender::jointNames,
                                             &store::Sender::postalCode, &store::Sender::address1,
                                             &store::Sender::address2, &store::Sender::phone};
    const int index = senderLayout().columnIndex(field);
    if (index < 0)
        return QVariant();
    return m_sender.*fields[index];
}

} // namespace printing
