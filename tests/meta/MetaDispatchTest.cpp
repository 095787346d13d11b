#include "meta/MetaFixture.hpp"

namespace zu {
namespace {

using test::MetaTest;

constexpr std::string_view Help =
    "Improper communications syntax.  Use\n\n\r"
    "    \"ZU:<command>\"\n\n\r"
    "where <command> is either:\n\r"
    "    \"MACRO F<n> = <text>\" to assign a macro to a function key\n\r"
    "    \"LIST\" to list the assigned macros and words\n\r"
    "    \"LEARN <word1> = <word2>\" to immediately relate word two to word one\n\r"
    "    \"FORGET <word>\" to forget a word and all relations to it\n\r"
    "    \"SWITCH <new dictionary filename>\" to switch to another dictionary file\n\r"
    "    \"SAVE\" to save the dictionary to disk\n\r"
    "    \"EPSILON = <value>\" to change the epsilon value\n\n\r";
static_assert(Help.size() == 151 + 186 + 174);

const std::string WordsHeader = std::string(10, '\xCD') + " ZU:Words Listing " + std::string(13, '\xCD') + "\n\r";

TEST_F(MetaTest, HelpIsFramedLikeEveryOutput) {
    EXPECT_EQ(Run("ZU:HELP"), Framed(Help));
    tap.Take();
    ShowMetaHelp(meta);
    EXPECT_EQ(tap.Take(), Help);
}

TEST_F(MetaTest, PrefixAndFourLetterKeywordRunTheListing) {
    for (std::string_view line : {"ZU:LIST", "zu:list", "Zu:LiSt", "ZU:LISTING", "ZU:LIST OF WORDS"}) {
        std::string out = Run(line);
        EXPECT_EQ(out.substr(0, 2 + WordsHeader.size()), "\n\r" + WordsHeader) << line;
    }
}

TEST_F(MetaTest, AnythingElseWithThePrefixShowsTheHelp) {
    for (std::string_view line : {"ZU: LIST", "ZU:", "ZU", "ZU:SAV", "ZUX", "ZUXLIST", "ZU;LIST", "ZU:LIS",
                                  "ZU:MAC F1=X", "ZU:HELP ME", "ZUL:LIST"}) {
        EXPECT_EQ(Run(line), Framed(Help)) << line;
    }
}

TEST_F(MetaTest, EachKeywordReachesItsCommand) {
    struct Case {
        std::string_view line;
        std::string_view opening;
    };
    constexpr Case cases[] = {
        {"ZU:MACRO F1=X", "ZU: F1 macro is now"},     {"ZU:LEARN A = B", "ZU: I understand"},
        {"ZU:FORGET NOTHING", "ZU: I can't forget"},  {"ZU:SWITCH", "ZU: Your new dictionary name is bad"},
        {"ZU:EPSILON=4", "ZU: Epsilon changed to 4"}, {"ZU:EPSILONS=5", "ZU: Epsilon changed to 5"},
        {"ZU:SAVE", "ZU: Saving your dictionary to"}, {"ZU:SAVEIT", "ZU: Saving your dictionary to"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Run(k.line).substr(0, 2 + k.opening.size()), "\n\r" + std::string(k.opening)) << k.line;
    }
}

TEST_F(MetaTest, SaveNamesTheFileThenSavesIt) {
    d.Epsilon = 9;
    EXPECT_EQ(Run("ZU:SAVE"), Framed("ZU: Saving your dictionary to \"Default.ZU\"\n\r"));
    ASSERT_TRUE(HostFileExists("Default.ZU"));
    Dictionary reread;
    reread.DictionaryName = "Default.ZU";
    LoadAndReport(c, files, reread);
    EXPECT_EQ(reread.Epsilon, 9);
}

// A dictionary read from another folder is saved there, and named so.
TEST_F(MetaTest, SaveNamesAFileElsewhereByItsWholePath) {
    std::filesystem::create_directories(m.root() / "SUB");
    d.filePath = "C:\\SUB\\DEFAULT.ZU";
    EXPECT_EQ(Run("ZU:SAVE"), Framed("ZU: Saving your dictionary to \"C:\\SUB\\DEFAULT.ZU\"\n\r"));
    EXPECT_TRUE(std::filesystem::exists(m.root() / "SUB" / "DEFAULT.ZU"));
    EXPECT_FALSE(HostFileExists("Default.ZU"));
}

// A failed save still names the file first; the save's own line follows.
TEST_F(MetaTest, SaveThatFailsShowsItsMessageFirst) {
    d.HomeDirectory = "Q:\\";
    std::string out = Run("ZU:SAVE");
    std::string message = "\n\rZU: Saving your dictionary to \"Default.ZU\"\n\r";
    EXPECT_EQ(out.substr(0, message.size()), message);
    EXPECT_GT(out.size(), message.size() + 2) << "no failure line";
    EXPECT_EQ(out.substr(out.size() - 2), "\n\r");
}

}  // namespace
}  // namespace zu
