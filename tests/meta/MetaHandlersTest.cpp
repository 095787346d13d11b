#include <algorithm>
#include <fstream>
#include <vector>

#include "dictionary/Relations.hpp"
#include "meta/MetaFixture.hpp"

namespace zu {
namespace {

using test::MetaTest;

const std::string MacroHeader = std::string(10, '\xCD') + " ZU:Macro Listing " + std::string(13, '\xCD') + "\n\r";
const std::string WordsHeader = std::string(10, '\xCD') + " ZU:Words Listing " + std::string(13, '\xCD') + "\n\r";

std::string MacroLines(const MacroTable& macros) {
    std::string s;
    for (int n = 1; n <= 10; ++n)
        s += "    F" + std::to_string(n) + " = \"" + std::string(macros.Macro(n).View()) + "\"\n\r";
    return s;
}

// --- MACRO ---

TEST_F(MetaTest, MacroStoresTheTextAfterTheFirstEquals) {
    struct Case {
        std::string_view line;
        int n;
        std::string_view stored;
    };
    constexpr Case cases[] = {
        {"ZU:MACRO F3=DIR /W", 3, "DIR /W"},
        {"ZU:MACRO F3 = DIR", 3, "DIR"},  // as the help writes it
        {"ZU:MACRO F3 =DIR", 3, "DIR"},
        {"ZU:MACRO F 9  = CLS", 9, "CLS"},
        {"ZU:MACRO F  7=  CD \\", 7, "CD \\"},
        {"ZU:MACRO F10=EXIT", 10, "EXIT"},
        {"ZU:MACRO F+4=A=B", 4, "A=B"},
        {"ZU:MACRO F$A=TYPE", 10, "TYPE"},
        {"ZU:MACRO F01=COPY", 1, "COPY"},
        {"ZU:MACRO F2=", 2, ""},
        {"ZU:MACRO F5=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 5, "ABCDEFGHIJKLMNOPQRSTUVWX"},
    };
    for (const Case& k : cases) {
        d.macros.Macro(static_cast<std::uint8_t>(k.n)) = "OLD";
        EXPECT_EQ(Run(k.line),
                  Framed("ZU: F" + std::to_string(k.n) + " macro is now \"" + std::string(k.stored) + "\""))
            << k.line;
        EXPECT_EQ(d.macros.Macro(static_cast<std::uint8_t>(k.n)), k.stored) << k.line;
    }
}

TEST_F(MetaTest, MacroWithABadNumberChangesNothing) {
    for (int n = 1; n <= 10; ++n) d.macros.Macro(static_cast<std::uint8_t>(n)) = "M" + std::to_string(n);
    MacroTable before = d.macros;
    for (std::string_view line : {"ZU:MACRO F3 4=DIR", "ZU:MACRO F =DIR", "ZU:MACRO F3X =DIR", "ZU:MACRO F3 DIR",
                                  "ZU:MACRO F0=DIR", "ZU:MACRO F11=DIR", "ZU:MACRO FX=DIR", "ZU:MACRO F3X=DIR",
                                  "ZU:MACRO F-1=DIR", "ZU:MACRO 3=DIR", "ZU:MACRO F=DIR", "ZU:MACRO =F3"}) {
        EXPECT_EQ(Run(line), Framed("ZU: Error changing macro.\n\r")) << line;
    }
    EXPECT_EQ(d.macros.entries, before.entries);
}

// --- LIST ---

TEST_F(MetaTest, ListShowsMisspeltWordsWithTheirTargetsAndTheMacros) {
    d.Epsilon = 3;
    Entry(1, "copy", 4, 0);
    Entry(2, "CPY", 3, 1);  // uses at Epsilon: certain
    Entry(3, "dir", 0, 0);
    Entry(4, "DRI", 2, 3);  // below Epsilon: still learning
    Entry(5, "DRR", 0, 4);  // leads on through DRI
    d.macros.Macro(1) = "A:";
    d.macros.Macro(10) = "EXIT";
    EXPECT_EQ(Run("ZU:LIST"), Framed(WordsHeader + "    CPY is COPY\n\r" + "    DRI might be DIR\n\r" +
                                     "    DRR might be DRI\n\r" + "\r\n\n" + MacroHeader + MacroLines(d.macros)));
    EXPECT_NE(MacroLines(d.macros).find("    F2 = \"\"\n\r"), std::string::npos);
}

TEST_F(MetaTest, ListOfAnEmptyTableHasOnlyTheHeaders) {
    EXPECT_EQ(Run("ZU:LIST"), Framed(WordsHeader + "\r\n\n" + MacroHeader + MacroLines(d.macros)));
}

// A stored target without letters equals its upper case and has no link.
TEST_F(MetaTest, ListShowsAListedWordWithoutLinkAlone) {
    Entry(1, "123", 0, 0);
    Entry(2, "ONE", 9, 1);
    EXPECT_EQ(Run("ZU:LIST"), Framed(WordsHeader + "    123\n\r" + "    ONE is 123\n\r" + "\r\n\n" + MacroHeader +
                                     MacroLines(d.macros)));
}

// The virtual PC has no scrollback: a listing that does not fit its 25 rows
// with the line that asked for it and the prompt after it waits after each
// screenful, and the question is then erased for the rows that follow.
TEST_F(MetaTest, ListLongerThanTheScreenWaitsAfterEachScreenful) {
    const std::string question = "Press any key to continue . . .";
    const std::string erased = "\r" + std::string(79, ' ');
    auto words = [this](int n) {
        d.aliases.count = 0;
        Entry(1, "dir", 0, 0);
        for (int i = 0; i < n; ++i) Entry(static_cast<std::uint16_t>(i + 2), "D" + std::to_string(100 + i), 9, 1);
    };
    // Eight words and the rest make 22 rows: with the typed line above and
    // the empty row and the prompt below, the listing fits and is unchanged.
    words(8);
    std::string fits = Run("ZU:LIST");
    EXPECT_EQ(fits.find(question), std::string::npos);
    EXPECT_EQ(fits.substr(fits.size() - 16), "    F10 = \"\"\n\r\n\r");

    struct Case {
        int words;
        std::vector<machine::Key> keys;
        int questions;
        bool macrosListed;
    };
    const Case cases[] = {
        {9, {{' ', 57}}, 1, true},               // 23 rows: all on the first page, but the prompt would push it up
        {10, {{' ', 57}}, 1, true},              // 24 rows: one screenful, then the last row
        {11, {{' ', 57}}, 1, true},
        {40, {{'a', 30}, {0, 72}}, 2, true},     // an extended key goes on as any other
        {40, {{27, 1}}, 1, false},               // Esc ends the listing
        {40, {{3, 46}}, 1, false},               // so does Ctrl-C
    };
    for (const Case& k : cases) {
        words(k.words);
        for (machine::Key key : k.keys) m.face().Add(key);
        std::string out = Run("ZU:LIST");
        int asked = 0;
        for (std::size_t at = out.find(question); at != std::string::npos; at = out.find(question, at + 1)) ++asked;
        EXPECT_EQ(asked, k.questions) << k.words;
        EXPECT_EQ(out.find("    F10 = ") != std::string::npos, k.macrosListed) << k.words;
        // The question comes after the first screenful: the typed line, the
        // opening line end and 23 rows.
        std::size_t first = out.find(question);
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(first), '\n'), 24) << k.words;
        EXPECT_EQ(out.substr(first + question.size(), erased.size()), erased);
        EXPECT_TRUE(m.face().pending.empty()) << k.words;
    }
}

class NarrowMetaTest : public MetaTest {
protected:
    NarrowMetaTest() : MetaTest(1) {}
};

// In 40 columns the headers and long word lines take two rows each: 2 + 5 * 2
// + 2 + 2 rows before the macros, so the first page ends after F7.
TEST_F(NarrowMetaTest, ListCountsTheRowsOfWrappedLines) {
    Entry(1, "longtargetwordnumber10", 0, 0);
    for (std::uint16_t i = 0; i < 5; ++i) Entry(i + 2, "LONGMISSPELTWORD1" + std::to_string(i), 9, 1);
    m.face().Add({' ', 57});
    std::string out = Run("ZU:LIST");
    std::size_t first = out.find("Press any key to continue . . .");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(out.substr(0, first).find("    F7 = "), std::string::npos);
    EXPECT_EQ(out.substr(0, first).find("    F8 = "), std::string::npos);
    EXPECT_NE(out.find("    F10 = "), std::string::npos);
}

// --- LEARN ---

TEST_F(MetaTest, LearnRelatesAtOnceAndRefusesTheSamePairAgain) {
    d.Epsilon = 5;
    EXPECT_EQ(Run("ZU:LEARN CPY = COPY"), Framed("ZU: I understand \"CPY\" now means \"COPY\"\n\r"));
    FoundWord misspelt = FindWord(d.aliases, Word("CPY"));
    FoundWord target = FindWord(d.aliases, Word("copy"));
    ASSERT_TRUE(misspelt.found && target.found);
    EXPECT_EQ(d.aliases.Entry(target.position).word, "copy");
    EXPECT_EQ(d.aliases.Entry(misspelt.position).link, target.position);
    EXPECT_EQ(d.aliases.Entry(misspelt.position).uses, 6);
    EXPECT_NE(Run("ZU:LIST").find("    CPY is COPY\n\r"), std::string::npos);

    EXPECT_EQ(Run("ZU:LEARN CPY=COPY"),
              Framed("ZU: Both words exist in your current dictionary.  Relationship ignored.\n\r"));
    EXPECT_EQ(d.aliases.count, 2);
}

TEST_F(MetaTest, LearnTakesTheFirstSpaceAndTheFirstEquals) {
    EXPECT_EQ(Run("ZU:LEARN   DRI   =  DIR /W = X"), Framed("ZU: I understand \"DRI\" now means \"DIR /W = X\"\n\r"));
    EXPECT_TRUE(FindWord(d.aliases, Word("dir /w = x")).found);
}

TEST_F(MetaTest, LearnWithAnEmptySideIsRefused) {
    Entry(1, "dir", 0, 0);
    AliasTable before = d.aliases;
    for (std::string_view line :
         {"ZU:LEARN DRI =", "ZU:LEARN DRI", "ZU:LEARN = DIR", "ZU:LEARN    = DIR", "ZU:LEARN=DIR X"}) {
        EXPECT_EQ(Run(line), Framed("ZU: Both words are needed to learn a relationship: LEARN <word1> = <word2>\n\r"))
            << line;
        EXPECT_EQ(d.aliases.count, before.count) << line;
    }
}

TEST_F(MetaTest, LearnOfAWordToItselfOrInALoopIsRefused) {
    const std::string refusal = Framed("ZU: A word cannot stand for itself.  Relationship ignored.\n\r");
    EXPECT_EQ(Run("ZU:LEARN DIR = DIR"), refusal);
    EXPECT_EQ(d.aliases.count, 0);
    ASSERT_EQ(Run("ZU:LEARN A = B"), Framed("ZU: I understand \"A\" now means \"B\"\n\r"));
    EXPECT_EQ(Run("ZU:LEARN B = A"), refusal);
    EXPECT_EQ(d.aliases.count, 2);
}

TEST_F(MetaTest, LearnIntoAFullTableSaysOnlyThatItIsFull) {
    for (std::uint16_t p = 1; p <= 254; ++p) {
        std::string word = "W" + std::to_string(1000 + p);
        Entry(p, word, 0, 0);
    }
    EXPECT_EQ(Run("ZU:LEARN CPY = COPY"), Framed("Alias table is full.\n\r"));
    EXPECT_EQ(d.aliases.count, 254);
}

// --- FORGET ---

TEST_F(MetaTest, ForgetOfATargetTypedInUpperCaseTakesItsMisspellingsAlong) {
    Run("ZU:LEARN CPY = COPY");
    Run("ZU:LEARN COPPY = COPY");
    Run("ZU:LEARN DRI = DIR");
    EXPECT_EQ(Run("ZU:FORGET  COPY"), Framed("ZU: \"COPY\" has been forgotten.\n\r"));
    EXPECT_EQ(d.aliases.count, 2);
    EXPECT_FALSE(FindWord(d.aliases, Word("CPY")).found);
    EXPECT_FALSE(FindWord(d.aliases, Word("COPPY")).found);
    EXPECT_TRUE(FindWord(d.aliases, Word("DRI")).found);
}

TEST_F(MetaTest, ForgetOfAnUnknownWordSaysSoWithoutLineEnd) {
    Run("ZU:LEARN DRI = DIR");
    EXPECT_EQ(Run("ZU:FORGET XYZ"), Framed("ZU: I can't forget \"XYZ\" as it is not in the dictionary."));
    // Without a space the whole line is the word.
    EXPECT_EQ(Run("ZU:FORGET"), Framed("ZU: I can't forget \"ZU:FORGET\" as it is not in the dictionary."));
    EXPECT_EQ(d.aliases.count, 2);
}

// --- EPSILON ---

TEST_F(MetaTest, EpsilonTakesAWholeNumberFrom1To254) {
    struct Case {
        std::string_view line;
        int value;  // 0: refused
    };
    constexpr Case cases[] = {
        {"ZU:EPSILON=1", 1},          {"ZU:EPSILON=254", 254}, {"ZU:EPSILON =   7", 7}, {"ZU:EPSILON=$FE", 254},
        {"ZU:EPSILON=+9", 9},         {"ZU:EPSILON=0", 0},     {"ZU:EPSILON=255", 0},   {"ZU:EPSILON=-3", 0},
        {"ZU:EPSILON=5A", 0},         {"ZU:EPSILON 5", 0},     {"ZU:EPSILON=", 0},      {"ZU:EPSILON=$FF", 0},
        {"ZU:EPSILON=4294967301", 0},
    };
    for (const Case& k : cases) {
        d.Epsilon = 3;
        std::string expected = k.value != 0 ? "ZU: Epsilon changed to " + std::to_string(k.value) + "\n\r"
                                            : std::string(
                                                  "ZU: Epsilon must be greater than zero and less than 255.\n\r"
                                                  "    Epsilon remains at 3\n\r");
        EXPECT_EQ(Run(k.line), Framed(expected)) << k.line;
        EXPECT_EQ(d.Epsilon, k.value != 0 ? k.value : 3) << k.line;
    }
}

// --- SWITCH ---

using SwitchTest = MetaTest;

TEST_F(SwitchTest, ToAMissingFileSavesTheOldOneAndCreatesTheNew) {
    d.Epsilon = 8;
    d.macros.Macro(1) = "KEPT";
    std::string out = Run("ZU:SWITCH  OTHER.ZU");
    EXPECT_EQ(d.DictionaryName, "OTHER.ZU");
    EXPECT_TRUE(HostFileExists("Default.ZU"));
    EXPECT_TRUE(HostFileExists("OTHER.ZU"));
    EXPECT_EQ(d.Epsilon, DefaultEpsilon);
    EXPECT_EQ(out.substr(0, 2), "\n\r");
    EXPECT_EQ(out.substr(out.size() - 2), "\n\r");

    // Back to the first one: what was saved comes back.
    Run("ZU:SWITCH DEFAULT.ZU");
    EXPECT_EQ(d.DictionaryName, "DEFAULT.ZU");
    EXPECT_EQ(d.Epsilon, 8);
    EXPECT_EQ(d.macros.Macro(1), "KEPT");
}

TEST_F(SwitchTest, ToAnExistingFileLoadsIt) {
    d.DictionaryName = "MINE.ZU";
    d.Epsilon = 12;
    Run("ZU:LEARN CPY = COPY");
    ASSERT_TRUE(SaveAndReport(c, files, d));
    d.DictionaryName = "Default.ZU";
    d.Epsilon = 3;
    d.aliases = AliasTable();
    Run("ZU:SWITCH MINE.ZU");
    EXPECT_EQ(d.DictionaryName, "MINE.ZU");
    EXPECT_EQ(d.Epsilon, 12);
    EXPECT_TRUE(FindWord(d.aliases, Word("CPY")).found);
}

TEST_F(SwitchTest, WithoutANameKeepsTheDictionary) {
    const std::string refusal = Framed(
        "ZU: Your new dictionary name is bad or it is not accessable from here.\n\r"
        "    Therefore, I'm still using \"Default.ZU\".\n\r");
    d.Epsilon = 8;
    for (std::string_view line : {"ZU:SWITCH", "ZU:SWIT OTHER.ZU", "ZU:SWITCHOTHER.ZU"}) {
        EXPECT_EQ(Run(line), refusal) << line;
        EXPECT_EQ(d.DictionaryName, "Default.ZU") << line;
        EXPECT_EQ(d.Epsilon, 8) << line;
    }
    EXPECT_FALSE(HostFileExists("Default.ZU"));
}

TEST_F(SwitchTest, ToAMalformedFileEndsWithTheFilesError) {
    std::ofstream(m.root() / "BAD.ZU") << "not a number\r\n";
    EXPECT_THROW(Run("ZU:SWITCH BAD.ZU"), RuntimeError);
}

}  // namespace
}  // namespace zu
