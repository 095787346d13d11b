/*
 * Feeds inputrc texts to the parser and compares the settings, bindings and problems that come
 * out. Longer inputs are fixture files, which Read applies on top of the default keymaps; short
 * ones go to ApplyInputrc directly, in some tests with an empty KeySetup so that only the text's
 * own effect shows. Context supplies what conditions and includes depend on, and Bound turns a
 * lookup into text so that commands, macros and unbound keys compare alike. The last tests cover
 * loading from a path, zsh's choice of main map and the search for the file.
 */
#include "keys/Inputrc.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "keys/DefaultKeymaps.hpp"

namespace zu::keys {
namespace {

std::string FixtureFolder() {
    // Without the variable the path starts at "..", so the tests must then be run from a folder
    // directly below the source folder.
    const char* source = std::getenv("ZU_SOURCE_DIR");
    return std::string(source ? source : "..") + "/tests/keys/inputrc";
}

InputrcContext Context(std::string term, std::vector<std::string> applications) {
    // The terminal and application names are what the $if sections are tested against. The folder
    // and the file reader are handed in as well, so included files come from the fixtures and not
    // from the home of whoever runs the tests.
    return {std::move(term), std::move(applications), FixtureFolder(), ReadTextFile};
}

KeySetup Read(const std::string& file, const InputrcContext& context) {
    KeySetup setup{{}, DefaultKeymaps({}), {}};
    std::optional<std::string> text = ReadTextFile(FixtureFolder() + "/" + file);
    // A missing file is reported here but does not stop the test: it goes on with empty text, so
    // the checks after it will probably fail too. Look at this message first.
    EXPECT_TRUE(text) << file;
    // The name passed with "~/" is the one that problem messages repeat.
    ApplyInputrc("~/" + file, text.value_or(""), context, setup);
    return setup;
}

// What keys are bound to: a command's name, "macro:TEXT", or "-".
std::string Bound(const Keymap& keymap, std::string_view keys) {
    // Only an exact match counts, so keys that merely begin a longer binding give "-".
    const Binding* binding = keymap.Find(keys).exact;
    if (!binding) return "-";
    // A macro is a binding whose command is None; this has to be asked before NameOf, which is for
    // real commands.
    if (binding->command == Command::None) return "macro:" + binding->macro;
    return std::string(NameOf(binding->command));
}

TEST(Inputrc, TheCommonLinesSetVariablesAndBindings) {
    // The order of lines in the file matters: a binding goes to the map in force where it stands,
    // so early ones are looked up in the emacs map and later ones in vi's maps.
    KeySetup setup = Read("inputrc", Context("xterm-256color", {"zu", "Bash"}));
    const KeySettings& s = setup.settings;
    EXPECT_EQ(s.editingMode, EditingMode::Vi);
    EXPECT_TRUE(s.completionIgnoreCase);
    EXPECT_TRUE(s.showAllIfAmbiguous);  // from the included file
    EXPECT_FALSE(s.markDirectories);
    EXPECT_EQ(s.bellStyle, BellStyle::Visible);
    EXPECT_FALSE(s.enableBracketedPaste);
    EXPECT_EQ(s.keyseqTimeout, 120);

    const Keymap& emacs = setup.keymaps.emacs;
    // \x18 is Ctrl-X and \x1b is Esc, the two prefixes most of these bindings begin with.
    EXPECT_EQ(Bound(emacs, "\x18i"), "macro:included");
    EXPECT_EQ(Bound(emacs, "\x18\x12"), "re-read-init-file");
    EXPECT_EQ(Bound(emacs, "\x1b[A"), "history-search-backward");
    EXPECT_EQ(Bound(emacs, "\x1b[B"), "history-search-forward");
    EXPECT_EQ(Bound(emacs, "\x18p"), "macro:print\n");
    EXPECT_EQ(Bound(emacs, "\x18q"), "macro:single quoted");
    EXPECT_EQ(Bound(emacs, "\x15"), "unix-line-discard");
    EXPECT_EQ(Bound(emacs, "\x1b\x7f"), "backward-kill-word");
    EXPECT_EQ(Bound(emacs, "\x18z"), "-");  // an unknown command is passed over
    EXPECT_EQ(Bound(emacs, "\x18v"), "-");  // mode=vi did not hold yet
    // The literal is split because e is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(Bound(emacs, "\x18" "e"), "macro:emacs");

    // After editing-mode vi the bindings go to vi's maps.
    const Keymap& insert = setup.keymaps.viInsert;
    EXPECT_EQ(Bound(setup.keymaps.viCommand, "j"), "history-search-forward");
    EXPECT_EQ(Bound(insert, "jk"), "vi-movement-mode");
    EXPECT_EQ(Bound(insert, "\x1b[1;5C"), "forward-word");  // term=xterm holds for xterm-256color
    EXPECT_EQ(Bound(insert, "\x18l"), "-");
    EXPECT_EQ(Bound(insert, "\x18" "b"), "macro:bash");
    EXPECT_EQ(Bound(insert, "\x18y"), "-");
    EXPECT_EQ(Bound(insert, "\x18n"), "-");  // nested inside another application's section
    EXPECT_EQ(Bound(insert, "\x18u"), "macro:zu");
}

TEST(Inputrc, ALineThatCannotBeParsedIsNamedOnceWithItsPlace) {
    KeySetup setup = Read("inputrc", Context("xterm", {"zu"}));
    std::vector<std::string> described;
    for (const InputrcProblem& problem : setup.problems) described.push_back(DescribeProblem(problem));
    // The list is compared whole, so a problem that is named twice, left out or out of order
    // fails. Each text gives the file, the line number, the reason and the line itself.
    EXPECT_EQ(described, (std::vector<std::string>{
                             "zu: ~/inputrc: line 59: cannot parse: \"\\C-x\\C-unclosed",
                             "zu: ~/inputrc: line 60: cannot parse: no colon here",
                             "zu: ~/inputrc: line 61: $endif without $if: $endif",
                         }));
    // The test above gets "macro:bash" for these same keys from the same file; here Bash is not
    // among the applications, so the other binding is made.
    EXPECT_EQ(Bound(setup.keymaps.viInsert, "\x18" "b"), "macro:not bash");
}

TEST(Inputrc, AFileThatIncludesItselfStops) {
    KeySetup setup = Read("loop.inputrc", Context("xterm", {"zu"}));
    // One problem for the whole chain of includes, not one for each level on the way back. The
    // check must stop the test, since the next line reads the first entry.
    ASSERT_EQ(setup.problems.size(), 1u);
    EXPECT_EQ(setup.problems[0].reason, "included too deeply");
}

TEST(Inputrc, ValuesAsReadlineTakesThem) {
    // The untouched values are false, 500 and Audible, and each row names all three, so a line
    // that changes a second setting by accident is caught. Only an empty value, 1 and "on" in any
    // case switch a setting on; "yes" switches nothing. A timeout that is negative or no number
    // becomes 0, and an unknown bell style leaves the bell audible.
    struct {
        const char* line;
        bool ignoreCase;
        int timeout;
        BellStyle bell;
    } cases[] = {
        {"set completion-ignore-case", true, 500, BellStyle::Audible},
        {"set completion-ignore-case 1", true, 500, BellStyle::Audible},
        {"set completion-ignore-case yes", false, 500, BellStyle::Audible},
        {"SET Completion-Ignore-Case ON", true, 500, BellStyle::Audible},
        {"set keyseq-timeout -5", false, 0, BellStyle::Audible},
        {"set keyseq-timeout soon", false, 0, BellStyle::Audible},
        {"set bell-style none", false, 500, BellStyle::None},
        {"set bell-style loud", false, 500, BellStyle::Audible},
        {"$if version >= 8.0\nset bell-style none\n$endif", false, 500, BellStyle::None},
        {"$if version < 7\nset bell-style none\n$endif", false, 500, BellStyle::Audible},
    };
    for (const auto& c : cases) {
        // A new KeySetup for each row keeps one line's settings from reaching the next.
        KeySetup setup;
        ApplyInputrc("t", c.line, Context("xterm", {"zu"}), setup);
        EXPECT_EQ(setup.settings.completionIgnoreCase, c.ignoreCase) << c.line;
        EXPECT_EQ(setup.settings.keyseqTimeout, c.timeout) << c.line;
        EXPECT_EQ(setup.settings.bellStyle, c.bell) << c.line;
        // A value that is not understood is no problem to report; only the setting shows what
        // became of it.
        EXPECT_TRUE(setup.problems.empty()) << c.line;
    }
}

TEST(Inputrc, MacrosKeepEscapedQuotesAndUnbindWhenEmpty) {
    KeySetup setup{{}, DefaultKeymaps({}), {}};
    // Without the C++ escapes, the first line binds Ctrl-X q to a macro with escaped quotes and a
    // newline, the second gives Ctrl-T an empty text, and the third uses a bare key name with no
    // blank after the colon.
    ApplyInputrc("t", "\"\\C-xq\": \"say \\\"hi\\\"\\n\"\n\"\\C-t\": \"\"\nC-a:beginning-of-line\n",
                 Context("xterm", {"zu"}), setup);
    EXPECT_EQ(Bound(setup.keymaps.emacs, "\x18q"), "macro:say \"hi\"\n");
    // An empty macro takes the key's binding away and is not stored as a macro that types nothing.
    EXPECT_EQ(Bound(setup.keymaps.emacs, "\x14"), "-");
    EXPECT_EQ(Bound(setup.keymaps.emacs, "\x01"), "beginning-of-line");
    EXPECT_TRUE(setup.problems.empty());
}

TEST(Inputrc, KeymapNamesAndTheirPrefixes) {
    KeySetup setup;
    // A prefix map is no map of its own here: "a" under emacs-ctlx is stored in the emacs map as
    // Ctrl-X a, and b under emacs-meta as Esc b. Plain "vi" means the command map, not the insert
    // map.
    ApplyInputrc("t", "set keymap emacs-ctlx\n\"a\": abort\nset keymap emacs-meta\nb: yank\nset keymap vi\n\"x\": undo",
                 Context("xterm", {"zu"}), setup);
    EXPECT_EQ(Bound(setup.keymaps.emacs, "\x18" "a"), "abort");
    EXPECT_EQ(Bound(setup.keymaps.emacs, "\x1b" "b"), "yank");
    EXPECT_EQ(Bound(setup.keymaps.viCommand, "x"), "undo");
}

TEST(Inputrc, LoadingStartsFromReadlinesDefaults) {
    // The file's bindings are laid over the defaults: Ctrl-X i comes from the file, while Ctrl-A
    // keeps its default command.
    KeySetup loaded = LoadKeySetup({}, Context("xterm", {"zu"}), FixtureFolder() + "/common.inputrc");
    EXPECT_TRUE(loaded.settings.showAllIfAmbiguous);
    EXPECT_EQ(Bound(loaded.keymaps.emacs, "\x18i"), "macro:included");
    EXPECT_EQ(Bound(loaded.keymaps.emacs, "\x01"), "beginning-of-line");
    // A file that is not there leaves the defaults and reports no problem, since having no inputrc
    // is normal.
    KeySetup missing = LoadKeySetup({}, Context("xterm", {"zu"}), FixtureFolder() + "/none");
    EXPECT_FALSE(missing.settings.showAllIfAmbiguous);
    EXPECT_TRUE(missing.problems.empty());
}

TEST(Inputrc, ZshSaysWhichMapIsMain) {
    // Both vi maps, viins and vicmd, count as Vi, and the closing newline may be missing. A map of
    // the user's own or empty output gives no answer instead of a guess.
    EXPECT_EQ(ZshMainKeymap("bindkey -A viins main\n"), EditingMode::Vi);
    EXPECT_EQ(ZshMainKeymap("bindkey -A vicmd main"), EditingMode::Vi);
    EXPECT_EQ(ZshMainKeymap("bindkey -A emacs main\n"), EditingMode::Emacs);
    EXPECT_EQ(ZshMainKeymap("bindkey -A mine main"), std::nullopt);
    EXPECT_EQ(ZshMainKeymap(""), std::nullopt);
}

TEST(Inputrc, TheFileIsInputrcElseHomeElseEtc) {
    // This set stands in for the disk, so the result does not depend on the machine's own files.
    std::set<std::string> readable{"/home/u/.inputrc"};
    auto canRead = [&](const std::string& path) { return readable.count(path) > 0; };
    // A path named outright is returned although canRead would refuse it; only the file in the
    // home folder is tested for being readable.
    EXPECT_EQ(InputrcPath("/tmp/mine", "/home/u", canRead), "/tmp/mine");
    // An empty name counts as none, just like the null in the next line.
    EXPECT_EQ(InputrcPath("", "/home/u", canRead), "/home/u/.inputrc");
    EXPECT_EQ(InputrcPath(nullptr, "/home/u", canRead), "/home/u/.inputrc");
    // /etc/inputrc is the last resort and is returned without being readable here, so the caller
    // still has to cope with a missing file.
    EXPECT_EQ(InputrcPath(nullptr, "/home/v", canRead), "/etc/inputrc");
    EXPECT_EQ(InputrcPath(nullptr, "", canRead), "/etc/inputrc");
}

}  // namespace
}  // namespace zu::keys
