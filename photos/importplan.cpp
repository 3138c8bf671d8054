/*
 * Decides, from plain values alone, whether an import has to ask something and how the picture is
 * then stored. The facts go to questionFor, and the user's answer goes with the same facts to
 * actionFor. Both use turnFor, so the question asked and the turn carried out agree.
 */
#include "importplan.h"

namespace photos {

std::optional<TurnDirection> uprightTurn(int orientation)
{
    if (orientation == 6)
        return TurnDirection::Clockwise;
    if (orientation == 8)
        return TurnDirection::CounterClockwise;
    return std::nullopt;
}

namespace {

std::optional<TurnDirection> turnFor(const ImportCase &c)
{
    return c.hasExif ? uprightTurn(c.orientation) : std::nullopt;
}

} // namespace

ImportQuestion questionFor(const ImportCase &c)
{
    if (c.choice == SizeChoice::Resize)
        return ImportQuestion::None;
    if (turnFor(c))
        return ImportQuestion::TurnUpright;
    return c.hasExif ? ImportQuestion::None : ImportQuestion::ReEncode;
}

StoreAction actionFor(const ImportCase &c, bool answeredYes)
{
    const std::optional<TurnDirection> turn = turnFor(c);
    const StoreAction keep;
    if (c.choice == SizeChoice::Resize) {
        // The width limits the picture as the file holds it, before any turn.
        if (c.width > c.destWidth)
            return {false, c.destWidth, turn};
        // Width 0 means no scaling: a picture 800 wide with a limit of 1024 and orientation 6 is
        // only turned, and without a turn the file is kept.
        return turn ? StoreAction{false, 0, turn} : keep;
    }
    if (questionFor(c) == ImportQuestion::None || !answeredYes)
        return keep;
    // Without EXIF the turn is empty, so a yes then gives a new JPEG at its own size.
    return {false, 0, turn};
}

QString questionText(ImportQuestion question)
{
    switch (question) {
    case ImportQuestion::TurnUpright:
        return QStringLiteral("画像サイズが大きいと、画像を縦長に変換するのに\n"
                              "少々時間がかかります。それでも実行しますか？\n"
                              "[はい]で変換します。[いいえ]でそのまま保存します。");
    case ImportQuestion::ReEncode:
        return QStringLiteral("画像サイズを変更しますか？\n[はい]で変換します。[いいえ]でそのまま保存します。");
    case ImportQuestion::None:
        break;
    }
    return QString();
}

} // namespace photos
