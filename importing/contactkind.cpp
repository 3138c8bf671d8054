/*
 * Looks for known words in a contact's label to tell its place and whether it is a mobile or a
 * fax, then picks the telephone field from those answers.
 */
#include "contactkind.h"

#include <QString>
#include <algorithm>
#include <initializer_list>

namespace importing {

namespace {

// Labels are compared as words inside them: Google writes "* Home" and
// "workFax", Apple "_$!<Work>!$_".
bool saysAny(const QString &label, std::initializer_list<const char16_t *> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char16_t *word) { return label.contains(QStringView(word)); });
}

} // namespace

ContactKind contactKind(QStringView label)
{
    const QString l = label.toString().toLower();
    ContactKind kind;
    // Work is asked first, so a label that holds words of both places counts as work.
    if (saysAny(l, {u"work", u"business", u"勤務", u"会社", u"職場"}))
        kind.place = KindPlace::Work;
    else if (saysAny(l, {u"home", u"自宅"}))
        kind.place = KindPlace::Home;
    kind.mobile = saysAny(l, {u"mobile", u"cell", u"iphone", u"携帯", u"モバイル"});
    kind.fax = saysAny(l, {u"fax", u"ファックス", u"ファクス"});
    return kind;
}

Target phoneField(Target assigned, const ContactKind &kind)
{
    // A mobile wins over fax and place: "Work Mobile" gives KeitaiNumber. A fax that names no
    // place gives FaxNumber, whatever field was assigned.
    if (kind.mobile)
        return Target::KeitaiNumber;
    if (kind.fax)
        return kind.place == KindPlace::Work ? Target::KaishaFaxNumber : Target::FaxNumber;
    switch (kind.place) {
    case KindPlace::Work:
        return Target::KaishaTelNumber;
    case KindPlace::Home:
        return Target::TelNumber;
    case KindPlace::Unsaid:
        return assigned;
    }
    return assigned;
}

} // namespace importing
