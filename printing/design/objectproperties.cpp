/*
 * Presents report objects and report settings as lists of keyed properties that can be described,
 * read and written without knowing the kind behind them. Each property is an Accessor, which pairs
 * a PropertyInfo with a getter and a setter. The lists are built anew for each call, through
 * accessorsFor for objects and settingsAccessors for settings, and searched by key. Writing works
 * on a copy: withObjectProperty and withSettingsProperty return the changed copy, or the old
 * content when the key is unknown or the setter refuses the value. The caller gets no other sign
 * of a refusal.
 */
#include "objectproperties.h"

#include "printing/fieldexpression.h"
#include "printing/reportfields.h"

#include <QColor>
#include <QRegularExpression>
#include <cmath>
#include <functional>

namespace printing {

namespace {

// One property of a concrete type T: what an editor needs to show it, and how to read and write
// it. The functions hold no object; they work on the one passed in, so a list built from one
// object can be applied to a copy of it.
template <typename T>
struct Accessor {
    PropertyInfo info;
    std::function<QVariant(const T &)> get;
    // False when the value does not fit.
    std::function<bool(T &, const QVariant &)> set;
};

// Infinity and NaN are refused as well as text that is not a number. NaN in particular would slip
// through the range checks of the setters, because both NaN < minimum and NaN > maximum are false.
std::optional<double> numberOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// The base of the other info helpers. The key is what the lookups at the end compare, so it has to
// be unique within one list; fields not set here keep the defaults of PropertyInfo.
PropertyInfo plainInfo(const char *key, const QString &label, PropertyKind kind)
{
    PropertyInfo info;
    info.key = QString::fromLatin1(key);
    info.label = label;
    info.kind = kind;
    return info;
}

// The default range reaches below zero so that an object can start left of or above the origin.
// Step and decimals describe the editing only: the setters do not round, so 12.345 is stored as
// given.
PropertyInfo lengthInfo(const char *key, const QString &label, double minimum = -1000, double maximum = 2000)
{
    PropertyInfo info = plainInfo(key, label, PropertyKind::Length);
    info.minimum = minimum;
    info.maximum = maximum;
    info.step = 0.5;
    info.decimals = 2;
    info.suffix = QStringLiteral(" mm");
    return info;
}

PropertyInfo numberInfo(const char *key, const QString &label, double minimum, double maximum, double step,
                        int decimals, const QString &suffix)
{
    PropertyInfo info = plainInfo(key, label, PropertyKind::Number);
    info.minimum = minimum;
    info.maximum = maximum;
    info.step = step;
    info.decimals = decimals;
    info.suffix = suffix;
    return info;
}

// The first of each pair is the value handed to the setter, the second the text to show for it.
PropertyInfo choiceInfo(const char *key, const QString &label, std::vector<std::pair<QString, QString>> choices)
{
    PropertyInfo info = plainInfo(key, label, PropertyKind::Choice);
    info.choices = std::move(choices);
    return info;
}

// A length property over a member reached through a function.
template <typename T>
Accessor<T> length(const char *key, const QString &label, std::function<double &(T &)> member, double minimum = -1000,
                   double maximum = 2000)
{
    // One member function returning a reference serves both reading and writing. The getter
    // therefore has to cast const away, which holds good as long as the function just returns the
    // reference and changes nothing. The range is checked with both limits included.
    return {lengthInfo(key, label, minimum, maximum),
            [member](const T &o) { return QVariant(member(const_cast<T &>(o))); },
            [member, minimum, maximum](T &o, const QVariant &v) {
                const auto n = numberOf(v);
                if (!n || *n < minimum || *n > maximum)
                    return false;
                member(o) = *n;
                return true;
            }};
}

template <typename T>
Accessor<T> name()
{
    // Blanks at the ends are dropped and nothing else is checked. An accessor sees one object and
    // not its neighbours, so an empty name or one already in use elsewhere is accepted here.
    return {plainInfo("name", QStringLiteral("名前"), PropertyKind::Text), [](const T &o) { return QVariant(o.name); },
            [](T &o, const QVariant &v) {
                o.name = v.toString().trimmed();
                return true;
            }};
}

// The four edges of a box held in a QRectF member.
template <typename T>
std::vector<Accessor<T>> boxGeometry()
{
    // Works for any T with a QRectF member called rect, which is why the text box, picture,
    // rectangle and name block share it while the line and the postal-code row have their own
    // lengths.
    std::vector<Accessor<T>> list;
    // add refers to the local list and is used only inside this function. The lambdas it stores
    // hold copies of get and set, because they live on after the function returns.
    auto add = [&list](const char *key, const QString &label, double minimum, std::function<double(const QRectF &)> get,
                       std::function<void(QRectF &, double)> set) {
        list.push_back({lengthInfo(key, label, minimum),
                        [get](const T &o) { return QVariant(get(o.rect)); },
                        [set, minimum](T &o, const QVariant &v) {
                            const auto n = numberOf(v);
                            if (!n || *n < minimum)
                                return false;
                            set(o.rect, *n);
                            return true;
                        }});
    };
    // The position moves the whole box: with x from 10 to 60, setting 20 gives 20 to 70. setLeft
    // would hold the right edge instead and narrow the box to 40.
    add("x", QStringLiteral("左端"), -1000, [](const QRectF &r) { return r.x(); }, [](QRectF &r, double v) { r.moveLeft(v); });
    add("y", QStringLiteral("上端"), -1000, [](const QRectF &r) { return r.y(); }, [](QRectF &r, double v) { r.moveTop(v); });
    // The size moves the right or bottom edge and keeps the corner. Zero is accepted here, while
    // dragging a handle stops at kMinimumObjectSize.
    add("width", QStringLiteral("幅"), 0, [](const QRectF &r) { return r.width(); }, [](QRectF &r, double v) { r.setWidth(v); });
    add("height", QStringLiteral("高さ"), 0, [](const QRectF &r) { return r.height(); },
        [](QRectF &r, double v) { r.setHeight(v); });
    return list;
}

template <typename T>
Accessor<T> color(const char *key, const QString &label, std::function<QColor &(T &)> member, bool allowsNone = false)
{
    PropertyInfo info = plainInfo(key, label, PropertyKind::Color);
    info.allowsNone = allowsNone;
    return {info, [member](const T &o) { return QVariant(member(const_cast<T &>(o))); },
            [member, allowsNone](T &o, const QVariant &v) {
                const QColor c = v.value<QColor>();
                // A value that is no colour converts to an invalid QColor and is refused. Alpha 0
                // stands for "no colour" and passes only where the property allows none; elsewhere
                // it would make the thing drawn invisible.
                if (!c.isValid() || (c.alpha() == 0 && !allowsNone))
                    return false;
                member(o) = c;
                return true;
            }};
}

template <typename T>
Accessor<T> boolean(const char *key, const QString &label, std::function<bool &(T &)> member)
{
    // No value is refused: whatever QVariant cannot read as true becomes false. The texts "0" and
    // "false" and an empty text count as false, other texts as true.
    return {plainInfo(key, label, PropertyKind::Bool), [member](const T &o) { return QVariant(member(const_cast<T &>(o))); },
            [member](T &o, const QVariant &v) {
                member(o) = v.toBool();
                return true;
            }};
}

// The same info goes to the editor and into the setter, so the range shown and the range enforced
// cannot drift apart. The limits themselves are accepted.
template <typename T>
Accessor<T> number(PropertyInfo info, std::function<double &(T &)> member)
{
    return {info, [member](const T &o) { return QVariant(member(const_cast<T &>(o))); },
            [member, info](T &o, const QVariant &v) {
                const auto n = numberOf(v);
                if (!n || *n < info.minimum || *n > info.maximum)
                    return false;
                member(o) = *n;
                return true;
            }};
}

template <typename T>
Accessor<T> fontFamily(const char *key, std::function<QString &(T &)> member)
{
    return {plainInfo(key, QStringLiteral("書体"), PropertyKind::Font),
            [member](const T &o) { return QVariant(member(const_cast<T &>(o))); },
            [member](T &o, const QVariant &v) {
                // An empty family is refused, so the object keeps the font it had. Whether a font
                // of that name is installed is not checked.
                const QString family = v.toString().trimmed();
                if (family.isEmpty())
                    return false;
                member(o) = family;
                return true;
            }};
}

template <typename T>
Accessor<T> expression(const char *key, const QString &label, std::function<QString &(T &)> member)
{
    return {plainInfo(key, label, PropertyKind::Expression),
            [member](const T &o) { return QVariant(member(const_cast<T &>(o))); },
            [member](T &o, const QVariant &v) {
                // Stored exactly as typed, without trimming, since blanks at the ends can be part
                // of the text to print. The syntax of the expression is not checked here.
                member(o) = v.toString();
                return true;
            }};
}

// Builds a choice from a table of word, enum value and shown text. The word is what passes through
// the QVariant in both directions, so the enum's numeric values stay out of the interface. Enum
// and N are deduced from the table.
template <typename T, typename Enum, size_t N>
Accessor<T> choice(const char *key, const QString &label, const std::tuple<const char *, Enum, const char *> (&options)[N],
                   std::function<Enum &(T &)> member)
{
    std::vector<std::pair<QString, QString>> choices;
    for (const auto &[word, value, text] : options)
        choices.emplace_back(QString::fromLatin1(word), QString::fromUtf8(text));
    // The setter and getter need words with enum values, the editor words with texts, hence two
    // lists. This one is copied into both lambdas.
    std::vector<std::pair<QString, Enum>> values;
    for (const auto &[word, value, text] : options)
        values.emplace_back(QString::fromLatin1(word), value);
    return {choiceInfo(key, label, choices),
            [member, values](const T &o) {
                const Enum current = member(const_cast<T &>(o));
                for (const auto &[word, value] : values) {
                    if (value == current)
                        return QVariant(word);
                }
                // A value missing from the table reads as an invalid QVariant, so a new enum value
                // needs a row in its table.
                return QVariant();
            },
            [member, values](T &o, const QVariant &v) {
                for (const auto &[word, value] : values) {
                    // The match is exact, including case; "Left" is not "left" and leaves the
                    // object alone.
                    if (word == v.toString()) {
                        member(o) = value;
                        return true;
                    }
                }
                return false;
            }};
}

// In these tables the order of the rows is the order in which the choices are offered. The words
// are looked up by the setter, so changing one breaks whoever passes it; the shown texts can
// change freely.
const std::tuple<const char *, Writing, const char *> kWritingChoices[] = {{"horizontal", Writing::Horizontal, "横書き"},
                                                                           {"vertical", Writing::Vertical, "縦書き"}};
const std::tuple<const char *, HAlign, const char *> kHAlignChoices[] = {
    {"left", HAlign::Left, "左"}, {"center", HAlign::Center, "中央"}, {"right", HAlign::Right, "右"}};
const std::tuple<const char *, VAlign, const char *> kVAlignChoices[] = {
    {"top", VAlign::Top, "上"}, {"center", VAlign::Center, "中央"}, {"bottom", VAlign::Bottom, "下"}};
const std::tuple<const char *, Orientation, const char *> kOrientationChoices[] = {
    {"portrait", Orientation::Portrait, "縦"}, {"landscape", Orientation::Landscape, "横"}};

// A box turned to the other writing keeps its corner and turns its shape, so
// that its long side runs with the lines: a one-line 50 × 8 mm box written
// vertically would leave its text running far below its frame.
QRectF turnedForWriting(const QRectF &rect, Writing writing)
{
    // A square is neither wide nor tall and stays as it is. A 50 × 8 box set to vertical becomes 8
    // × 50 from the same corner, while one that is already 8 × 50 is left alone.
    const bool wide = rect.width() > rect.height();
    const bool tall = rect.height() > rect.width();
    if ((writing == Writing::Vertical && wide) || (writing == Writing::Horizontal && tall))
        return QRectF(rect.topLeft(), rect.size().transposed());
    return rect;
}

// The writing direction of a box: turning it turns the box's shape with it.
template <typename T>
Accessor<T> writingChoice(std::function<Writing &(T &)> member)
{
    // Starts from the plain choice and wraps its setter, so reading, the words and the refusal of
    // unknown words stay the same. T needs a rect member besides the writing.
    Accessor<T> writing = choice<T>("writing", QStringLiteral("書き方"), kWritingChoices, member);
    // The capture copies the plain setter before the assignment replaces it; calling writing.set
    // from inside instead would refer to a local variable that is gone by then.
    writing.set = [setWriting = writing.set, member](T &o, const QVariant &v) {
        const Writing before = member(o);
        if (!setWriting(o, v))
            return false;
        // Turns only on a real change. Otherwise setting vertical again on a box that was
        // deliberately made wide would turn it each time.
        if (member(o) != before)
            o.rect = turnedForWriting(o.rect, member(o));
        return true;
    };
    return writing;
}

// One definition for the text box, the postal-code row and the name block, so that the key and the
// range of 1 to 300 pt agree between them.
PropertyInfo pointSizeInfo()
{
    return numberInfo("size", QStringLiteral("文字の大きさ"), 1, 300, 0.5, 1, QStringLiteral(" pt"));
}

// The order of the pushes is the order objectProperties reports. A tool tip is set through
// list.back(), so that line has to stay directly behind the push it belongs to; a property
// inserted between the two would take the tip.
std::vector<Accessor<TextBox>> textAccessors()
{
    std::vector<Accessor<TextBox>> list{name<TextBox>()};
    for (auto &a : boxGeometry<TextBox>())
        list.push_back(a);
    list.push_back(expression<TextBox>("text", QStringLiteral("テキスト"), [](TextBox &o) -> QString & { return o.text; }));
    list.push_back(fontFamily<TextBox>("font", [](TextBox &o) -> QString & { return o.style.fontFamily; }));
    list.push_back(number<TextBox>(pointSizeInfo(), [](TextBox &o) -> double & { return o.style.pointSize; }));
    list.push_back(boolean<TextBox>("bold", QStringLiteral("太字"), [](TextBox &o) -> bool & { return o.style.bold; }));
    list.push_back(color<TextBox>("color", QStringLiteral("文字の色"), [](TextBox &o) -> QColor & { return o.style.color; }));
    list.push_back(writingChoice<TextBox>([](TextBox &o) -> Writing & { return o.style.writing; }));
    // The lambda is wrapped in std::function by hand because choice deduces Enum from this
    // argument too, and a bare lambda gives nothing to deduce from. The other helpers take T
    // alone, so a lambda converts by itself there.
    list.push_back(choice<TextBox>("halign", QStringLiteral("横の配置"), kHAlignChoices,
                                   std::function<HAlign &(TextBox &)>([](TextBox &o) -> HAlign & { return o.style.halign; })));
    list.push_back(choice<TextBox>("valign", QStringLiteral("縦の配置"), kVAlignChoices,
                                   std::function<VAlign &(TextBox &)>([](TextBox &o) -> VAlign & { return o.style.valign; })));
    list.push_back(boolean<TextBox>("shrink", QStringLiteral("入りきらないときは縮める"),
                                    [](TextBox &o) -> bool & { return o.style.shrinkToFit; }));
    list.push_back(number<TextBox>(numberInfo("distribute", QStringLiteral("均等割付"), 0, 10, 0.1, 2,
                                              QStringLiteral(" 字まで")),
                                   [](TextBox &o) -> double & { return o.style.distributeMaxGap; }));
    list.back().info.toolTip = QStringLiteral("短い行の文字を枠いっぱいに広げます。字と字の間は、ここに入れた字数まで空きます（0で広げない）。");
    list.push_back(number<TextBox>(numberInfo("lineSpacing", QStringLiteral("行の間隔"), 0.5, 5, 0.05, 2,
                                              QStringLiteral(" 倍")),
                                   [](TextBox &o) -> double & { return o.style.lineSpacing; }));
    list.push_back(boolean<TextBox>("verticalConversion", QStringLiteral("縦書き用に変換して印刷"),
                                    [](TextBox &o) -> bool & { return o.style.verticalConversion; }));
    list.back().info.toolTip = QStringLiteral("縦書きのとき、半角を全角に、数字を漢数字に、ハイフンを縦の棒にして印刷します"
                                              "（1-2-3→一ー二ー三）。登録されている内容は変わりません。");
    list.push_back(boolean<TextBox>("chomeInTensForm", QStringLiteral("丁目の数字を二十一のように"),
                                    [](TextBox &o) -> bool & { return o.style.chomeInTensForm; }));
    list.back().info.toolTip = QStringLiteral("縦書き用に変換するとき、丁目の数字を読むとおりに印刷します"
                                              "（21丁目→二十一丁目）。番地や部屋番号は一〇三のように一字ずつです。");
    list.push_back(boolean<TextBox>("blankWhenFieldsEmpty", QStringLiteral("項目が空なら何も印刷しない"),
                                    [](TextBox &o) -> bool & { return o.style.blankWhenFieldsEmpty; }));
    list.back().info.toolTip = QStringLiteral("差し込む項目がどれも空のとき、〒などの文字も含めて何も印刷しません。");
    // Blanks at the ends are trimmed because boxes belong together by the same name: "address "
    // and "address" would otherwise be two groups. An empty name is accepted.
    list.push_back({plainInfo("sizeGroup", QStringLiteral("大きさをそろえる組"), PropertyKind::Text),
                    [](const TextBox &o) { return QVariant(o.style.sizeGroup); },
                    [](TextBox &o, const QVariant &v) {
                        o.style.sizeGroup = v.toString().trimmed();
                        return true;
                    }});
    list.back().info.toolTip = QStringLiteral("同じ組の名前を入れた枠は、どれかが縮むとき、みな同じ大きさで印刷します"
                                              "（住所の1行目と2行目を同じ大きさにするなど）。");
    return list;
}

QString lengthListText(const std::vector<double> &values)
{
    QStringList words;
    // Two fixed decimals and then the trailing zeros off: 44.30 becomes 44.3, 12.00 becomes 12 and
    // 0.00 becomes 0. The fixed decimals are needed, since without a decimal point the pattern
    // would cut 100 down to 1. Finer values are rounded: 65.904 reads as 65.9, and writing that
    // text back stores 65.9.
    for (double v : values)
        words << QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return words.join(u' ');
}

// The row has no rect: each box has its own left edge, while top, width, height and frame are
// shared. Hence the list of lefts and single lengths in place of boxGeometry.
std::vector<Accessor<PostalCodeBoxes>> postalAccessors()
{
    using P = PostalCodeBoxes;
    std::vector<Accessor<P>> list{name<P>()};
    list.push_back(expression<P>("text", QStringLiteral("項目"), [](P &o) -> QString & { return o.text; }));
    list.push_back({[] {
                         PropertyInfo info = plainInfo("lefts", QStringLiteral("枠の左端"), PropertyKind::LengthList);
                         info.suffix = QStringLiteral(" mm");
                         info.toolTip = QStringLiteral("1けたずつの枠の左端（mm）を空白で区切って並べます。");
                         return info;
                     }(),
                    [](const P &o) { return QVariant(lengthListText(o.boxLefts)); },
                    [](P &o, const QVariant &v) {
                        // The numbers are gathered in a local list first, so one bad word refuses
                        // the whole input and the row keeps its old boxes. Their number and order
                        // are not checked, so the number of words sets the number of boxes.
                        std::vector<double> lefts;
                        // Blanks, commas and the Japanese comma separate, and a run of them counts
                        // once: "44.3, 51.3、58.3" gives three lefts. A comma is thus no decimal
                        // sign: "44,3" gives two boxes, at 44 and at 3.
                        const QStringList words = v.toString().split(QRegularExpression(QStringLiteral("[\\s,、]+")),
                                                                     Qt::SkipEmptyParts);
                        for (const QString &word : words) {
                            bool ok = false;
                            const double left = word.toDouble(&ok);
                            if (!ok || !std::isfinite(left))
                                return false;
                            lefts.push_back(left);
                        }
                        // Input of nothing but separators gets here without an error; it is
                        // refused because a row without boxes would have nothing to show or to
                        // pick.
                        if (lefts.empty())
                            return false;
                        o.boxLefts = lefts;
                        return true;
                    }});
    list.push_back(length<P>("top", QStringLiteral("枠の上端"), [](P &o) -> double & { return o.top; }));
    // rwidth and rheight return references into the QSizeF, which the length helper needs in order
    // to write. The lower limit of 0.5 keeps a box from vanishing.
    list.push_back(length<P>("boxWidth", QStringLiteral("枠の幅"), [](P &o) -> double & { return o.boxSize.rwidth(); }, 0.5, 100));
    list.push_back(length<P>("boxHeight", QStringLiteral("枠の高さ"), [](P &o) -> double & { return o.boxSize.rheight(); }, 0.5, 100));
    list.push_back(fontFamily<P>("font", [](P &o) -> QString & { return o.fontFamily; }));
    list.push_back(number<P>(pointSizeInfo(), [](P &o) -> double & { return o.pointSize; }));
    list.push_back(boolean<P>("bold", QStringLiteral("太字"), [](P &o) -> bool & { return o.bold; }));
    list.push_back(color<P>("color", QStringLiteral("文字の色"), [](P &o) -> QColor & { return o.color; }));
    list.push_back(boolean<P>("frame", QStringLiteral("枠も印刷する"), [](P &o) -> bool & { return o.drawFrames; }));
    list.back().info.toolTip = QStringLiteral("無地の用紙に印刷するとき、枠も印刷します。はがきには枠が印刷されています。");
    list.push_back(color<P>("frameColor", QStringLiteral("枠の色"), [](P &o) -> QColor & { return o.frameColor; }));
    list.push_back(length<P>("frameWidth", QStringLiteral("枠の線の太さ"), [](P &o) -> double & { return o.frameWidth; }, 0, 5));
    return list;
}

// Offers no field, the same field from three sources, and the current value if it is none of
// these. Without that last entry, a picture bound to another field would show a choice that is not
// its own.
std::vector<std::pair<QString, QString>> pictureFieldChoices(const QString &current)
{
    std::vector<std::pair<QString, QString>> choices{{QString(), QStringLiteral("なし（ファイルの画像）")}};
    for (const QString &source : {kPhotoSource, kCurrentRecordSource, kShownRecordsSource}) {
        const QString expression = fieldExpression(source, QStringLiteral("Gazou"));
        choices.emplace_back(expression, expression);
    }
    // An empty current value matches the first entry, so it does not add a second blank one.
    bool known = false;
    for (const auto &[value, label] : choices)
        known = known || value == current;
    if (!known)
        choices.emplace_back(current, current);
    return choices;
}

// The choices depend on what the picture holds now, so this list needs the object's field, which
// accessorsFor passes in.
std::vector<Accessor<Picture>> pictureAccessors(const QString &currentField)
{
    std::vector<Accessor<Picture>> list{name<Picture>()};
    for (auto &a : boxGeometry<Picture>())
        list.push_back(a);
    // The setter takes any text and does not compare it with the choices, so an expression outside
    // the list can be set too; it then appears in the list when that is next built.
    list.push_back({choiceInfo("field", QStringLiteral("項目"), pictureFieldChoices(currentField)),
                    [](const Picture &o) { return QVariant(o.field); },
                    [](Picture &o, const QVariant &v) {
                        o.field = v.toString();
                        return true;
                    }});
    // The path is trimmed and stored without a look at the disk, so a file that does not exist is
    // accepted. An empty path clears it.
    list.push_back({plainInfo("file", QStringLiteral("ファイル"), PropertyKind::File),
                    [](const Picture &o) { return QVariant(o.file); },
                    [](Picture &o, const QVariant &v) {
                        o.file = v.toString().trimmed();
                        return true;
                    }});
    list.push_back(boolean<Picture>("keepAspect", QStringLiteral("縦横の比を保つ"), [](Picture &o) -> bool & { return o.keepAspect; }));
    return list;
}

// The four coordinates are edited singly and not compared, so both ends may be given the same
// point. The width starts at 0.05, not 0: the stroke is all a line has, whereas a rectangle
// without one can still show its fill.
std::vector<Accessor<Line>> lineAccessors()
{
    std::vector<Accessor<Line>> list{name<Line>()};
    list.push_back(length<Line>("x1", QStringLiteral("始点の左端"), [](Line &o) -> double & { return o.from.rx(); }));
    list.push_back(length<Line>("y1", QStringLiteral("始点の上端"), [](Line &o) -> double & { return o.from.ry(); }));
    list.push_back(length<Line>("x2", QStringLiteral("終点の左端"), [](Line &o) -> double & { return o.to.rx(); }));
    list.push_back(length<Line>("y2", QStringLiteral("終点の上端"), [](Line &o) -> double & { return o.to.ry(); }));
    list.push_back(length<Line>("lineWidth", QStringLiteral("線の太さ"), [](Line &o) -> double & { return o.width; }, 0.05, 20));
    list.push_back(color<Line>("color", QStringLiteral("線の色"), [](Line &o) -> QColor & { return o.color; }));
    return list;
}

std::vector<Accessor<Rectangle>> rectangleAccessors()
{
    std::vector<Accessor<Rectangle>> list{name<Rectangle>()};
    for (auto &a : boxGeometry<Rectangle>())
        list.push_back(a);
    list.push_back(length<Rectangle>("lineWidth", QStringLiteral("線の太さ（0で線なし）"),
                                     [](Rectangle &o) -> double & { return o.lineWidth; }, 0, 20));
    list.push_back(color<Rectangle>("color", QStringLiteral("線の色"), [](Rectangle &o) -> QColor & { return o.color; }));
    // The one colour here that may be none. An alpha of 0 makes the rectangle an unfilled frame,
    // which hits in objectgeometry.cpp then picks by its outline alone.
    list.push_back(color<Rectangle>("fill", QStringLiteral("塗りつぶし"), [](Rectangle &o) -> QColor & { return o.fill; }, true));
    return list;
}

// Keys that mean the same as in the text box list, such as font, size, bold, color, writing and
// verticalConversion, are spelled alike, so one key can be set on objects of both kinds.
std::vector<Accessor<NameBlock>> nameBlockAccessors()
{
    using N = NameBlock;
    std::vector<Accessor<N>> list{name<N>()};
    for (auto &a : boxGeometry<N>())
        list.push_back(a);
    list.push_back(expression<N>("nameText", QStringLiteral("氏名"), [](N &o) -> QString & { return o.nameText; }));
    list.back().info.toolTip = QStringLiteral("姓と名の間の空白で姓と名に分けます。空白がなければ一続きに組みます。");
    list.push_back(expression<N>("honorific", QStringLiteral("敬称"), [](N &o) -> QString & { return o.honorific; }));
    list.push_back(expression<N>("jointNames", QStringLiteral("連名"), [](N &o) -> QString & { return o.jointNames; }));
    list.back().info.toolTip = QStringLiteral("姓のない連名は、名を氏名の名の位置にそろえます。複数の連名は行を分けます。");
    list.push_back(expression<N>("jointHonorific", QStringLiteral("連名の敬称"), [](N &o) -> QString & { return o.jointHonorific; }));
    list.push_back(fontFamily<N>("font", [](N &o) -> QString & { return o.fontFamily; }));
    list.push_back(number<N>(pointSizeInfo(), [](N &o) -> double & { return o.pointSize; }));
    list.back().info.toolTip = QStringLiteral("入りきらないときは、敬称や連名も含めた全体を同じ割合で縮めます。");
    list.push_back(boolean<N>("bold", QStringLiteral("太字"), [](N &o) -> bool & { return o.bold; }));
    list.push_back(color<N>("color", QStringLiteral("文字の色"), [](N &o) -> QColor & { return o.color; }));
    list.push_back(writingChoice<N>([](N &o) -> Writing & { return o.writing; }));
    list.push_back(boolean<N>("verticalConversion", QStringLiteral("縦書き用に変換して印刷"),
                              [](N &o) -> bool & { return o.verticalConversion; }));
    return list;
}

// One per kind: the visits below take an object of any kind to its list, so
// a kind without one does not compile.
std::vector<Accessor<TextBox>> accessorsFor(const TextBox &)
{
    return textAccessors();
}

std::vector<Accessor<PostalCodeBoxes>> accessorsFor(const PostalCodeBoxes &)
{
    return postalAccessors();
}

std::vector<Accessor<Picture>> accessorsFor(const Picture &picture)
{
    return pictureAccessors(picture.field);
}

std::vector<Accessor<Line>> accessorsFor(const Line &)
{
    return lineAccessors();
}

std::vector<Accessor<Rectangle>> accessorsFor(const Rectangle &)
{
    return rectangleAccessors();
}

std::vector<Accessor<NameBlock>> accessorsFor(const NameBlock &)
{
    return nameBlockAccessors();
}

} // namespace

// Kinds not named here, such as Bool, Choice and Color, answer false, and so does a new kind until
// it is added.
bool PropertyInfo::mergesEdits() const
{
    switch (kind) {
    case PropertyKind::Text:
    case PropertyKind::Expression:
    case PropertyKind::Length:
    case PropertyKind::Number:
    case PropertyKind::Integer:
    case PropertyKind::LengthList:
    case PropertyKind::Font:
    case PropertyKind::File: return true;
    default: return false;
    }
}

namespace {

// There is no catch-all operator, so a new kind of object does not compile until it has a label
// here.
struct KindLabel {
    QString operator()(const TextBox &) const { return QStringLiteral("テキスト"); }
    QString operator()(const PostalCodeBoxes &) const { return QStringLiteral("郵便番号枠"); }
    QString operator()(const Picture &) const { return QStringLiteral("画像"); }
    QString operator()(const Line &) const { return QStringLiteral("線"); }
    QString operator()(const Rectangle &) const { return QStringLiteral("四角形"); }
    QString operator()(const NameBlock &) const { return QStringLiteral("宛名"); }
};

} // namespace

QString objectKindLabel(const ReportObject &object)
{
    return std::visit(KindLabel{}, object);
}

// Builds the accessors of the object's kind and keeps the infos alone, in the same order. Some
// infos depend on the object's content, as the picture's field choices do, so a list can be out of
// date after a change.
std::vector<PropertyInfo> objectProperties(const ReportObject &object)
{
    return std::visit(
        [](const auto &o) {
            std::vector<PropertyInfo> infos;
            for (const auto &a : accessorsFor(o))
                infos.push_back(a.info);
            return infos;
        },
        object);
}

// An unknown key gives an invalid QVariant. That allows asking objects of different kinds for the
// same key and seeing which of them have it.
QVariant objectProperty(const ReportObject &object, const QString &key)
{
    return std::visit(
        [&key](const auto &o) {
            for (const auto &a : accessorsFor(o)) {
                if (a.info.key == key)
                    return a.get(o);
            }
            return QVariant();
        },
        object);
}

ReportObject withObjectProperty(const ReportObject &object, const QString &key, const QVariant &value)
{
    // The return type is spelled out because std::visit needs the same one for every kind; with
    // deduction each kind would return its own type.
    return std::visit(
        [&](const auto &o) -> ReportObject {
            for (const auto &a : accessorsFor(o)) {
                if (a.info.key != key)
                    continue;
                // The setter works on a copy of the concrete kind, and the copy is dropped if the
                // setter refuses. The object passed in stays untouched either way.
                auto changed = o;
                return a.set(changed, value) ? ReportObject(changed) : ReportObject(o);
            }
            return o;
        },
        object);
}

// ---------------------------------------------------------------------------
// Report settings

const std::vector<PaperSize> &paperSizes()
{
    // Built once, on first use, and shared from then on. All sizes are upright, width before
    // height, because the orientation is a separate setting. Order here is order in the paper
    // choice, and a size has to agree with the one written in its label.
    static const std::vector<PaperSize> sizes{
        {"A4", QStringLiteral("A4（210×297mm）"), QSizeF(210, 297)},
        {"A5", QStringLiteral("A5（148×210mm）"), QSizeF(148, 210)},
        {"A3", QStringLiteral("A3（297×420mm）"), QSizeF(297, 420)},
        {"B5", QStringLiteral("B5（182×257mm）"), QSizeF(182, 257)},
        {"B4", QStringLiteral("B4（257×364mm）"), QSizeF(257, 364)},
        {"Postcard", QStringLiteral("はがき（100×148mm）"), QSizeF(kPostcardWidth, kPostcardHeight)},
        {"DoublePostcard", QStringLiteral("往復はがき（148×200mm）"), QSizeF(148, 200)},
        {"Chou3", QStringLiteral("長形3号封筒（120×235mm）"), QSizeF(120, 235)},
        {"Kaku2", QStringLiteral("角形2号封筒（240×332mm）"), QSizeF(240, 332)},
        {"Letter", QStringLiteral("レター（215.9×279.4mm）"), QSizeF(215.9, 279.4)},
    };
    return sizes;
}

QString paperKeyOf(const PageSetup &page)
{
    for (const PaperSize &paper : paperSizes()) {
        // Allows less than 0.05 mm of difference, so sizes that went through rounding are still
        // recognized: 210.02 × 297 is A4, 210.1 × 297 is custom. The sides are not swapped, so 297
        // × 210 is custom as well; A4 turned sideways is the upright size with the landscape
        // orientation.
        if (qAbs(paper.size.width() - page.paperWidth) < 0.05 && qAbs(paper.size.height() - page.paperHeight) < 0.05)
            return QString::fromLatin1(paper.key);
    }
    return QStringLiteral("custom");
}

LabelSheet defaultLabelSheet(const PageSetup &page)
{
    LabelSheet sheet;
    // Numbers for an upright A4 sheet of 2 × 6 labels, centred on the paper. Across, 18.6 + 89 +
    // 83.8 = 191.4 leaves 18.6 of 210 on the right; down, 21.6 + 6 × 42.3 = 275.4 leaves 21.6 of
    // 297. The pitch runs from one label's edge to the same edge of the next, so the columns have
    // 5.2 mm between them and the rows touch.
    if (paperKeyOf(page) == u"A4" && page.orientation == Orientation::Portrait) {
        sheet.columns = 2;
        sheet.rows = 6;
        sheet.firstCell = QPointF(18.6, 21.6);
        sheet.cellSize = QSizeF(83.8, 42.3);
        sheet.pitch = QSizeF(89, 42.3);
        return sheet;
    }
    // On other paper the label takes the whole printable area, and columns and rows keep the
    // defaults of LabelSheet. With the pitch equal to the cell size, further labels would join
    // edge to edge.
    const QRectF area = page.printableArea();
    sheet.firstCell = area.topLeft();
    sheet.cellSize = area.size();
    sheet.pitch = area.size();
    return sheet;
}

namespace {

// current decides which properties exist and nothing more; the getters and setters work on the
// settings passed to them.
std::vector<Accessor<ReportSettings>> settingsAccessors(const ReportSettings &current)
{
    using S = ReportSettings;
    std::vector<Accessor<S>> list;

    std::vector<std::pair<QString, QString>> papers;
    for (const PaperSize &paper : paperSizes())
        papers.emplace_back(QString::fromLatin1(paper.key), paper.label);
    papers.emplace_back(QStringLiteral("custom"), QStringLiteral("ユーザー定義"));
    // The paper is not stored as a key but worked out from the width and height on each reading.
    // Choosing one writes both sides and leaves the orientation and the margins alone.
    list.push_back({choiceInfo("paper", QStringLiteral("用紙"), papers),
                    [](const S &s) { return QVariant(paperKeyOf(s.page)); },
                    [](S &s, const QVariant &v) {
                        for (const PaperSize &paper : paperSizes()) {
                            if (QString::fromLatin1(paper.key) == v.toString()) {
                                s.page.paperWidth = paper.size.width();
                                s.page.paperHeight = paper.size.height();
                                return true;
                            }
                        }
                        // "custom" has no size of its own, so it is accepted without a change; the
                        // reading turns to custom once the width or height no longer matches a
                        // listed paper. An unknown key is refused.
                        return v.toString() == u"custom";
                    }});
    list.push_back(length<S>("paperWidth", QStringLiteral("用紙の幅"), [](S &s) -> double & { return s.page.paperWidth; }, 10, 2000));
    list.push_back(length<S>("paperHeight", QStringLiteral("用紙の高さ"), [](S &s) -> double & { return s.page.paperHeight; }, 10, 2000));
    list.push_back(choice<S>("orientation", QStringLiteral("向き"), kOrientationChoices,
                             std::function<Orientation &(S &)>([](S &s) -> Orientation & { return s.page.orientation; })));
    list.push_back(length<S>("marginLeft", QStringLiteral("左の余白"), [](S &s) -> double & { return s.page.margins.left; }, 0, 500));
    list.push_back(length<S>("marginTop", QStringLiteral("上の余白"), [](S &s) -> double & { return s.page.margins.top; }, 0, 500));
    list.push_back(length<S>("marginRight", QStringLiteral("右の余白"), [](S &s) -> double & { return s.page.margins.right; }, 0, 500));
    list.push_back(length<S>("marginBottom", QStringLiteral("下の余白"), [](S &s) -> double & { return s.page.margins.bottom; }, 0, 500));

    std::vector<std::pair<QString, QString>> sources{
        {QString(), QStringLiteral("なし（1ページだけ）")},
        {kCurrentRecordSource, QStringLiteral("%1（現在の行）").arg(kCurrentRecordSource)},
        {kShownRecordsSource, QStringLiteral("%1（表示されている行）").arg(kShownRecordsSource)},
        {kPhotoSource, QStringLiteral("%1（写真）").arg(kPhotoSource)},
    };
    list.push_back({choiceInfo("mainSource", QStringLiteral("繰り返すデータ"), sources),
                    [](const S &s) { return QVariant(s.mainDataSource); },
                    [](S &s, const QVariant &v) {
                        const QString source = v.toString();
                        // An empty source means no repetition and skips the check. Any other name
                        // must be one that layoutOfSource knows, or the old source stays.
                        if (!source.isEmpty() && !layoutOfSource(source))
                            return false;
                        s.mainDataSource = source;
                        return true;
                    }});
    list.push_back({plainInfo("labels", QStringLiteral("ラベル用紙"), PropertyKind::Bool),
                    [](const S &s) { return QVariant(s.labels.has_value()); },
                    [](S &s, const QVariant &v) {
                        // Switching on what is already on keeps the sheet as it was set up.
                        // Switching off discards it, so switching on again starts from the
                        // defaults for the paper of that moment.
                        if (v.toBool() && !s.labels)
                            s.labels = defaultLabelSheet(s.page);
                        else if (!v.toBool())
                            s.labels.reset();
                        return true;
                    }});
    // The label properties exist only while there is a sheet, and their functions dereference the
    // optional without asking. They may therefore be applied only to settings that have labels,
    // which holds for the settings the list was built from and for a fresh copy of them.
    if (current.labels) {
        auto sheetLength = [&list](const char *key, const QString &label, double minimum,
                                   std::function<double &(LabelSheet &)> member) {
            list.push_back(length<S>(key, label, [member](S &s) -> double & { return member(*s.labels); }, minimum, 2000));
        };
        auto count = [&list](const char *key, const QString &label, std::function<int &(LabelSheet &)> member) {
            PropertyInfo info = plainInfo(key, label, PropertyKind::Integer);
            info.minimum = 1;
            info.maximum = 100;
            list.push_back({info, [member](const S &s) { return QVariant(member(const_cast<LabelSheet &>(*s.labels))); },
                            [member](S &s, const QVariant &v) {
                                // The info's range only informs the editor, so the setter checks 1
                                // to 100 itself. The two pairs of numbers have to be changed
                                // together.
                                bool ok = false;
                                const int n = v.toInt(&ok);
                                if (!ok || n < 1 || n > 100)
                                    return false;
                                member(*s.labels) = n;
                                return true;
                            }});
        };
        count("columns", QStringLiteral("ラベルの列の数"), [](LabelSheet &l) -> int & { return l.columns; });
        count("rows", QStringLiteral("ラベルの段の数"), [](LabelSheet &l) -> int & { return l.rows; });
        // The first label may start at a negative position, down to -500, while the cell sizes and
        // pitches below must stay above zero.
        sheetLength("firstX", QStringLiteral("最初のラベルの左端"), -500, [](LabelSheet &l) -> double & { return l.firstCell.rx(); });
        sheetLength("firstY", QStringLiteral("最初のラベルの上端"), -500, [](LabelSheet &l) -> double & { return l.firstCell.ry(); });
        sheetLength("cellWidth", QStringLiteral("ラベルの幅"), 1, [](LabelSheet &l) -> double & { return l.cellSize.rwidth(); });
        sheetLength("cellHeight", QStringLiteral("ラベルの高さ"), 1, [](LabelSheet &l) -> double & { return l.cellSize.rheight(); });
        sheetLength("pitchX", QStringLiteral("左右のラベルの間隔"), 0.1, [](LabelSheet &l) -> double & { return l.pitch.rwidth(); });
        sheetLength("pitchY", QStringLiteral("上下のラベルの間隔"), 0.1, [](LabelSheet &l) -> double & { return l.pitch.rheight(); });
    }
    list.push_back(boolean<S>("previewMaximized", QStringLiteral("プレビューを最大化して開く"),
                              [](S &s) -> bool & { return s.preview.maximized; }));
    // A whole percentage from 10 to 500. As with the label counts, the setter repeats the limits,
    // and a value outside them is refused, not brought into range.
    PropertyInfo zoom = plainInfo("previewZoom", QStringLiteral("プレビューの倍率"), PropertyKind::Integer);
    zoom.minimum = 10;
    zoom.maximum = 500;
    zoom.suffix = QStringLiteral(" %");
    list.push_back({zoom, [](const S &s) { return QVariant(s.preview.zoomPercent); },
                    [](S &s, const QVariant &v) {
                        bool ok = false;
                        const int n = v.toInt(&ok);
                        if (!ok || n < 10 || n > 500)
                            return false;
                        s.preview.zoomPercent = n;
                        return true;
                    }});
    return list;
}

} // namespace

// The list depends on the settings: switching labels on adds eight properties and switching them
// off removes them, so it has to be fetched again after that change.
std::vector<PropertyInfo> settingsProperties(const ReportSettings &settings)
{
    std::vector<PropertyInfo> infos;
    for (const auto &a : settingsAccessors(settings))
        infos.push_back(a.info);
    return infos;
}

// Label keys such as "columns" give an invalid QVariant while the settings have no label sheet,
// just like unknown keys.
QVariant settingsProperty(const ReportSettings &settings, const QString &key)
{
    for (const auto &a : settingsAccessors(settings)) {
        if (a.info.key == key)
            return a.get(settings);
    }
    return QVariant();
}

ReportSettings withSettingsProperty(const ReportSettings &settings, const QString &key, const QVariant &value)
{
    for (const auto &a : settingsAccessors(settings)) {
        if (a.info.key != key)
            continue;
        // The accessors were built from settings, and this copy has labels exactly when settings
        // has them, so the label setters find the sheet they expect. A refused value drops the
        // copy.
        ReportSettings changed = settings;
        return a.set(changed, value) ? changed : settings;
    }
    return settings;
}

} // namespace printing
