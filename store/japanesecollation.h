#pragma once

struct sqlite3;

namespace store {

// The name under which the Japanese sort order is registered on a connection.
// It is used in queries only, never in table or index definitions, so the files
// stay readable by any SQLite tool.
inline constexpr const char *kJapaneseCollation = "JAPANESE";

void registerJapaneseCollation(sqlite3 *db);

} // namespace store
