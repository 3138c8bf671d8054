#pragma once

#include <QString>
#include <QStringList>

namespace store {
struct TableLayout;
}

// The data sources that templates read, by name, and the table behind each.
namespace printing {

inline const QString kCurrentRecordSource = QStringLiteral("frxDBDataset1");
inline const QString kShownRecordsSource = QStringLiteral("frxDBDatasetAll");
inline const QString kPhotoSource = QStringLiteral("frxDBDatasetGazou");
// The sender from the settings file: one row, never a main source.
inline const QString kSenderSource = QStringLiteral("Sender");
// The New Year record of the address being printed: never a main source.
inline const QString kNengaSource = QStringLiteral("Nenga");

QStringList dataSourceNames();
// The table a data source reads; null for a name that is none of them.
const store::TableLayout *layoutOfSource(const QString &source);

} // namespace printing
