#pragma once

#include <QByteArray>
#include <QStringView>
#include <memory>
#include <string>

struct UCollator;

namespace store {

// Sort keys in the Japanese order of the JAPANESE collation: comparing two
// keys byte by byte (a shorter key first when one is the start of the other)
// gives what that collation gives for the two texts, equal keys meaning equal
// there. A key is worked out once per text, so ordering many rows costs one
// pass of the collator instead of one per comparison.
class JapaneseSortKeyMaker {
public:
    JapaneseSortKeyMaker();
    ~JapaneseSortKeyMaker();
    JapaneseSortKeyMaker(const JapaneseSortKeyMaker &) = delete;
    JapaneseSortKeyMaker &operator=(const JapaneseSortKeyMaker &) = delete;

    // Appends the key of text to keys. An empty text has an empty key, which
    // comes before every other.
    void appendKey(QStringView text, std::string &keys);
    // Names the collator's rules and their version: keys made under another
    // name may order differently.
    QByteArray version() const;

private:
    struct CloseCollator {
        void operator()(UCollator *collator) const;
    };
    std::unique_ptr<UCollator, CloseCollator> m_collator;
    std::string m_buffer;
};

} // namespace store
