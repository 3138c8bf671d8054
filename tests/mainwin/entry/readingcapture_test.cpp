/*
 * Checks how ReadingCapture finds the typed kana behind the text an input method commits.
 * Recordings are loaded, their input method events are fed to a fresh capture in order, and the
 * commits that come out are compared with the table of expected readings. Smaller tests feed
 * hand-written steps for cancelling, resetting, cutting and overlapping compositions. The order of
 * the feeds matters throughout, since the capture carries its state from one event to the next.
 */
#include "imerecording.h"
#include "mainwin/entry/readingcapture.h"
#include "recordedreadings.h"

#include <QColor>
#include <QDir>
#include <QTextCharFormat>
#include <gtest/gtest.h>

using mainwin::ReadingCapture;
using mainwin::ReadingStep;

// GoogleTest finds this through the namespace of the argument's type, so it must stand in the
// global namespace beside QString, not in the anonymous one below.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

std::vector<ExpectedCommit> replay(const std::vector<RecordedEvent> &events)
{
    ReadingCapture capture;
    std::vector<ExpectedCommit> commits;
    for (const RecordedEvent &event : events) {
        // Key presses and focus changes are not fed, so a recording of plain typing gives an empty
        // list.
        if (event.kind != RecordedEvent::Kind::InputMethod)
            continue;
        const ReadingStep step = capture.feed(*event.toInputMethodEvent());
        // Events that change just the preedit must still be fed, as the reading is built from
        // them, but they add no entry to the result.
        if (!step.committed.isEmpty())
            commits.push_back({step.committed, step.reading});
    }
    return commits;
}

class RecordedReadings : public ::testing::TestWithParam<RecordedScenario> {};

TEST_P(RecordedReadings, EachCommitGetsItsReading)
{
    const RecordedScenario &scenario = GetParam();
    const std::vector<ExpectedCommit> commits = replay(loadRecording(QString::fromLatin1(scenario.file)));
    // An ASSERT, because the loop below indexes both lists by the same i and must not run when
    // their lengths differ.
    ASSERT_EQ(commits.size(), scenario.commits.size());
    for (size_t i = 0; i < commits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commits[i].committed, scenario.commits[i].committed);
        EXPECT_EQ(commits[i].reading, scenario.commits[i].reading);
    }
}

// The test's suffix is the first letter of the file name, "a" for "a_yamada_space_enter". Suffixes
// must be unique within the suite, so a new recording needs a letter of its own.
INSTANTIATE_TEST_SUITE_P(AllRecordings, RecordedReadings, ::testing::ValuesIn(recordedScenarios()),
                         [](const auto &info) { return std::string(info.param.file).substr(0, 1); });

TEST(RecordedReadingsTable, CoversEveryRecording)
{
    const QStringList files =
        QDir(QStringLiteral(HARUNIRE_SHARED_DATA "/ime")).entryList({QStringLiteral("*.jsonl")}, QDir::Files);
    QStringList covered;
    for (const RecordedScenario &scenario : recordedScenarios())
        covered << QString::fromLatin1(scenario.file) + QStringLiteral(".jsonl");
    // entryList returns names in sorted order by default; sorting here lets the table keep any
    // order. A recording without a table row fails the comparison, and so does a row without a
    // recording.
    covered.sort();
    EXPECT_EQ(files, covered);
}

// A kana of std::nullopt means that the preedit holds no typed kana that could serve as a reading.
struct KanaCase {
    const char *preedit;
    std::optional<QString> kana;
};

class TypedKana : public ::testing::TestWithParam<KanaCase> {};

TEST_P(TypedKana, IsTakenFromThePreedit)
{
    EXPECT_EQ(mainwin::typedKana(QString::fromUtf8(GetParam().preedit)), GetParam().kana);
}

// A single n left after kana becomes the syllable in the script before it: じゅｎ gives じゅん, ジュｎ
// gives ジュン and ｼﾞｭｎ gives ｼﾞｭﾝ. An n alone, a double n, another Latin letter, kanji, digits and
// an empty preedit give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedKana,
    ::testing::Values(KanaCase{"やまだ", "やまだ"}, KanaCase{"ヤマダ", "ヤマダ"}, KanaCase{"ｽｽﾞｷ", "ｽｽﾞｷ"},
                      KanaCase{"らーめん", "らーめん"}, KanaCase{"みすゞ", "みすゞ"}, KanaCase{"やまｄ", std::nullopt},
                      KanaCase{"ｙ", std::nullopt}, KanaCase{"じゅｎ", "じゅん"}, KanaCase{"じゅn", "じゅん"},
                      KanaCase{"ジュｎ", "ジュン"}, KanaCase{"ｼﾞｭｎ", "ｼﾞｭﾝ"}, KanaCase{"ｎ", std::nullopt},
                      KanaCase{"やまｎｎ", std::nullopt}, KanaCase{"山田", std::nullopt}, KanaCase{"１２", std::nullopt},
                      KanaCase{"", std::nullopt}));

TEST(ReadingCapture, CandidateInKanaDoesNotReplaceTheTypedKana)
{
    ReadingCapture capture;
    capture.feed(QStringLiteral("こんにちわ"), false, {});
    // The flag says that the preedit is a conversion candidate. Although it is all kana, it must
    // not overwrite the こんにちわ typed before it.
    capture.feed(QStringLiteral("こんにちは"), true, {});
    const ReadingStep step = capture.feed({}, false, QStringLiteral("今日は"));
    EXPECT_EQ(step.reading, QStringLiteral("こんにちわ"));
    EXPECT_TRUE(step.compositionEnded);
}

TEST(ReadingCapture, CommitAndNewPreeditInOneEventAreTakenInOrder)
{
    ReadingCapture capture;
    capture.feed(QStringLiteral("やまだ"), false, {});
    capture.feed(QStringLiteral("山田"), true, {});
    // The commit belongs to the old composition and the preedit to a new one. Taking the preedit
    // first would give 山田 the reading た.
    const ReadingStep first = capture.feed(QStringLiteral("た"), false, QStringLiteral("山田"));
    EXPECT_EQ(first.reading, QStringLiteral("やまだ"));
    EXPECT_FALSE(first.compositionEnded);
    EXPECT_TRUE(capture.isComposing());
    EXPECT_EQ(capture.pendingReading(), QStringLiteral("た"));
}

TEST(ReadingCapture, CancelDropsTheKanaAndEndsTheComposition)
{
    ReadingCapture capture;
    capture.feed(QStringLiteral("やまだ"), false, {});
    const ReadingStep cancel = capture.feed({}, false, {});
    EXPECT_TRUE(cancel.compositionEnded);
    EXPECT_FALSE(cancel.reading);
    // The cancelled kana must not turn up as the reading of a later, unrelated commit.
    EXPECT_FALSE(capture.feed({}, false, QStringLiteral("山")).reading);
    EXPECT_FALSE(capture.feed({}, false, {}).compositionEnded) << "nothing was composing";
}

TEST(ReadingCapture, ResetForgetsAPendingReading)
{
    ReadingCapture capture;
    capture.feed(QStringLiteral("やまだ"), false, {});
    capture.reset();
    EXPECT_FALSE(capture.isComposing());
    EXPECT_FALSE(capture.feed({}, false, QStringLiteral("山田")).reading);
}

TEST(ReadingCapture, ReadingsAreCutTo1024Characters)
{
    ReadingCapture capture;
    const QString longKana(2000, QChar(u'あ'));
    capture.feed(longKana, false, {});
    // The limit holds on both ways to a reading: here from kana typed in the preedit, below from
    // committed kana that are their own reading.
    EXPECT_EQ(capture.feed({}, false, QStringLiteral("亜")).reading->size(), ReadingCapture::MaxReadingLength);
    EXPECT_EQ(capture.feed({}, false, longKana).reading->size(), ReadingCapture::MaxReadingLength);
}

TEST(ReadingCapture, OnlyAHighlightedSegmentMarksAConversion)
{
    // An underline alone is how text still being typed looks; the background colour is what makes
    // the second event a conversion.
    QTextCharFormat dashed;
    dashed.setUnderlineStyle(QTextCharFormat::DashUnderline);
    QTextCharFormat selected;
    selected.setBackground(QColor(0x30, 0x8c, 0xc6));
    const QInputMethodEvent composing(QStringLiteral("やま"), {{QInputMethodEvent::TextFormat, 0, 2, dashed}});
    const QInputMethodEvent converting(QStringLiteral("山"), {{QInputMethodEvent::TextFormat, 0, 1, selected}});
    EXPECT_FALSE(ReadingCapture::showsConversion(composing));
    EXPECT_TRUE(ReadingCapture::showsConversion(converting));
}

} // namespace
