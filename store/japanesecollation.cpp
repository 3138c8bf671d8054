/*
 * Gives a SQLite connection a Japanese text order: SQLite hands each pair of UTF-8 strings to a
 * callback, which compares them with a QCollator. The collator travels as the registration's
 * context pointer.
 */
#include "japanesecollation.h"

#include "storeerror.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace store {

namespace {

int compareJapanese(void *context, int lengthA, const void *a, int lengthB, const void *b)
{
    // Identical bytes are equal without the cost of decoding; everything else is left to the
    // collator.
    if (lengthA == lengthB && std::memcmp(a, b, size_t(lengthA)) == 0)
        return 0;
    const auto *collator = static_cast<const QCollator *>(context);
    const QString left = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString right = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return collator->compare(left, right);
}

void destroyCollator(void *context)
{
    std::unique_ptr<QCollator> owned(static_cast<QCollator *>(context));
}

} // namespace

void registerJapaneseCollation(sqlite3 *db)
{
    auto collator = std::make_unique<QCollator>(QLocale(QLocale::Japanese, QLocale::Japan));
    // SQLite does not call the destroy callback when this registration fails, so the unique_ptr
    // must still own the collator at the throw.
    if (sqlite3_create_collation_v2(db, kJapaneseCollation, SQLITE_UTF8, collator.get(), compareJapanese,
                                    destroyCollator) != SQLITE_OK)
        throw StoreError(QStringLiteral("日本語の並び順を登録できませんでした。"));
    // SQLite owns the collator from here and frees it with the connection.
    collator.release();
}

} // namespace store
