/*
 * Checks how a list of program arguments becomes a single answer: open the window, show help, show
 * the version, or report wrong usage. The answer is a variant, which outcomeOf reduces to a plain
 * enum so that a table of cases can name what it expects. The parameterised test compares that
 * first and only then looks into the alternative it got. A last test holds the usage text to the
 * options.
 */
#include "updater/commandline.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace yorimichi;

enum class Outcome { Window, Help, Version, Error };

struct CommandLineCase {
    const char *name;
    QStringList arguments;
    Outcome outcome;
    // Empty means that no folder was given; the parser passes that on and does not fill in a
    // default itself.
    QString tableDirectory; // for Window
};

std::ostream &operator<<(std::ostream &out, const CommandLineCase &c)
{
    return out << c.name;
}

Outcome outcomeOf(const CommandLine &line)
{
    return std::visit(
        [](const auto &answer) {
            using T = std::decay_t<decltype(answer)>;
            // The types are compared at compile time. UsageError has no branch of its own, so a
            // further alternative of the variant would also count as Error until it gets one here.
            if constexpr (std::is_same_v<T, OpenWindow>)
                return Outcome::Window;
            else if constexpr (std::is_same_v<T, ShowHelp>)
                return Outcome::Help;
            else if constexpr (std::is_same_v<T, ShowVersion>)
                return Outcome::Version;
            else
                return Outcome::Error;
        },
        line);
}

class YorimichiCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(YorimichiCommandLine, ChoosesTheWindowOrAnAnswer)
{
    const CommandLineCase &c = GetParam();
    const CommandLine line = parseCommandLine(c.arguments);
    ASSERT_EQ(outcomeOf(line), c.outcome);
    if (const auto *window = std::get_if<OpenWindow>(&line)) {
        EXPECT_EQ(window->tableDirectory, c.tableDirectory);
    }
    // Only the presence of a message is checked, so its wording may change freely.
    if (const auto *error = std::get_if<UsageError>(&line)) {
        EXPECT_FALSE(error->message.isEmpty());
    }
}

// A single dash is taken as part of a folder's name, as in -Table, with -h as the exception; an
// unknown word with two dashes is an error. --version wins even after a folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, YorimichiCommandLine,
    testing::Values(
        CommandLineCase{"no_argument_is_the_folder_beside_the_program", {}, Outcome::Window, QString()},
        CommandLineCase{"a_folder", {QStringLiteral("/home/me/Table")}, Outcome::Window, QStringLiteral("/home/me/Table")},
        CommandLineCase{"a_folder_with_one_dash", {QStringLiteral("-Table")}, Outcome::Window, QStringLiteral("-Table")},
        CommandLineCase{"help", {QStringLiteral("--help")}, Outcome::Help, {}},
        CommandLineCase{"short_help", {QStringLiteral("-h")}, Outcome::Help, {}},
        CommandLineCase{"version_after_a_folder", {QStringLiteral("/t"), QStringLiteral("--version")}, Outcome::Version, {}},
        // Taken for the folder, a mistyped option would become a new table's folder.
        CommandLineCase{"a_mistyped_option", {QStringLiteral("--verison")}, Outcome::Error, {}},
        CommandLineCase{"two_folders", {QStringLiteral("/a"), QStringLiteral("/b")}, Outcome::Error, {}}),
    [](const testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

TEST(YorimichiUsage, NamesEveryOption)
{
    for (const char *option : {"--version", "--help", "-h"})
        EXPECT_TRUE(usage().contains(QLatin1StringView(option))) << option;
}

} // namespace
