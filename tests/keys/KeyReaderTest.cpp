/*
 * Pushes terminal bytes into a KeyReader and checks which binding each event carries and when the
 * reader holds back. Push adds bytes and Next takes events out until it gives nothing; bytes that
 * may still grow into a longer sequence stay inside for the next Push. Next(true) tells the reader
 * that the wait is over, which settles keys that are a binding and also the start of a longer one.
 * Events wraps this loop for most tests, while others call Push and Next themselves to look at the
 * keys or change the map in between.
 */
#include "keys/KeyReader.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "keys/DefaultKeymaps.hpp"
#include "keys/KeyNotation.hpp"

namespace zu::keys {
namespace {

// An rxvt-like terminal that spells Home its own way.
TerminalKeySequences Rxvt() {
    TerminalKeySequences keys;
    // The array is indexed by the key's enum value; only Home is filled in.
    keys[static_cast<std::size_t>(TerminalKey::Home)] = "\x1b[7~";
    return keys;
}

// Each event as its command's name, "macro:TEXT", or "-" for keys bound to nothing.
std::vector<std::string> Events(KeyReader& reader, std::string_view bytes, bool timeoutAtEnd = false) {
    std::vector<std::string> events;
    reader.Push(bytes);
    // Drains the reader, since one push may hold several events or none.
    auto take = [&](bool timedOut) {
        while (auto event = reader.Next(timedOut)) {
            // An event without a binding has no command to ask for, so this test must come first.
            if (!event->binding) events.push_back("-");
            else if (event->binding->command == Command::None) events.push_back("macro:" + event->binding->macro);
            else events.push_back(std::string(NameOf(event->binding->command)));
        }
    };
    take(false);
    // The timeout comes as a second pass, as in real use: everything that can be decided from the
    // bytes alone has already gone out.
    if (timeoutAtEnd) take(true);
    return events;
}

using Names = std::vector<std::string>;

TEST(KeyReader, EmacsKeysAsReadlineBindsThem) {
    // The terminal's own Home is added to the usual spellings, not put in their place, so both
    // Home cases below have to work with one map.
    Keymaps keymaps = DefaultKeymaps(Rxvt());
    // Keys that lead nowhere are dropped as a unit: Ctrl-X a is one unbound event and only the b
    // after it is typed. In the same way all of F12's bytes go together, or its tail "[24~" would
    // end up in the line. Alt with a capital letter falls back to the small one.
    struct {
        const char* what;
        std::string bytes;
        Names events;
    } cases[] = {
        {"Ctrl-A", "\x01", {"beginning-of-line"}},
        {"Ctrl-X Ctrl-U", "\x18\x15", {"undo"}},
        {"Ctrl-X then an unbound key: both go", "\x18" "ab", {"-", "self-insert"}},
        {"Alt-B", "\x1b" "b", {"backward-word"}},
        {"Alt-Backspace", "\x1b\x7f", {"backward-kill-word"}},
        {"Alt-.", "\x1b.", {"yank-last-arg"}},
        {"Alt-Shift-F as Alt-F", "\x1b" "F", {"forward-word"}},
        {"Alt-Shift-Q as Alt-q, which is unbound", "\x1bQ", {"-"}},
        {"Up, normal and application mode", "\x1b[A\x1bOA", {"previous-history", "previous-history"}},
        {"Ctrl-Right", "\x1b[1;5C", {"forward-word"}},
        {"F5", "\x1b[15~", {"zu-macro-5"}},
        {"F12, unbound, goes whole", "\x1b[24~x", {"-", "self-insert"}},
        {"Home as terminfo spells it", "\x1b[7~", {"beginning-of-line"}},
        {"Home as xterm spells it", "\x1b[H", {"beginning-of-line"}},
        {"Backspace and Ctrl-H", "\x7f\x08", {"backward-delete-char", "backward-delete-char"}},
        {"Ctrl-D, Ctrl-C, Ctrl-Z, Ctrl-\\", "\x04\x03\x1a\x1c", {"end-of-file", "zu-interrupt", "zu-suspend", "zu-plain-input"}},
        {"Ctrl-] is unbound", "\x1d", {"-"}},
        {"a paste begins", "\x1b[200~", {"bracketed-paste-begin"}},
    };
    for (const auto& c : cases) {
        KeyReader reader(keymaps.emacs);
        EXPECT_EQ(Events(reader, c.bytes), c.events) << c.what;
        // No bytes may be left behind, or they would be joined to the next key.
        EXPECT_FALSE(reader.Pending()) << c.what;
    }
}

TEST(KeyReader, EveryDefaultBindingIsInItsMap) {
    Keymaps keymaps = DefaultKeymaps({});
    for (KeymapName name : {KeymapName::Emacs, KeymapName::ViInsert, KeymapName::ViCommand}) {
        for (const DefaultBinding& binding : DefaultBindings(name)) {
            auto keys = ParseKeySequence(binding.keys);
            ASSERT_TRUE(keys) << binding.keys;
            const Binding* bound = keymaps[name].Find(*keys).exact;
            ASSERT_TRUE(bound) << binding.keys;
            // Comparing the command, and not just finding something, also catches an entry that a
            // later one with the same keys has replaced.
            EXPECT_EQ(bound->command, binding.command) << binding.keys;
        }
    }
}

TEST(KeyReader, APrefixWaitsForItsNextByteHoweverLong) {
    Keymaps keymaps = DefaultKeymaps({});
    KeyReader reader(keymaps.emacs);
    // Ctrl-X has no binding of its own to fall back on, so even the timeout gives no event and the
    // prefix stays.
    EXPECT_EQ(Events(reader, "\x18", true), Names{});
    EXPECT_TRUE(reader.Pending());
    // Pending but not waiting for a timeout: no timer is needed, because only another key can
    // settle this.
    EXPECT_FALSE(reader.WaitsForTimeout());
    EXPECT_EQ(Events(reader, "\x05"), Names{"edit-and-execute-command"});
    // Esc in emacs mode is only a prefix too: Esc, a pause, then f is Alt-F.
    EXPECT_EQ(Events(reader, "\x1b", true), Names{});
    EXPECT_EQ(Events(reader, "f"), Names{"forward-word"});
    // A terminal key arriving in pieces.
    EXPECT_EQ(Events(reader, "\x1b["), Names{});
    // The pieces add up to \x1b[1;5D, Ctrl-Left. Nothing may come out before the last byte.
    EXPECT_EQ(Events(reader, "1;5"), Names{});
    EXPECT_EQ(Events(reader, "D"), Names{"backward-word"});
}

TEST(KeyReader, EscInViInsertModeIsDecidedByTheTimeout) {
    Keymaps keymaps = DefaultKeymaps({});
    KeyReader reader(keymaps.viInsert);
    EXPECT_EQ(Events(reader, "\x1b"), Names{});
    // In this map Esc is a command and also the beginning of longer keys, so only time can tell
    // the two apart.
    EXPECT_TRUE(reader.WaitsForTimeout());
    // No new bytes arrive; the timeout alone turns the waiting Esc into its command.
    EXPECT_EQ(Events(reader, "", true), Names{"vi-movement-mode"});
    // Arriving together, Esc [ A is the Up key.
    EXPECT_EQ(Events(reader, "\x1b[A"), Names{"previous-history"});
    // Esc and a key that continues nothing: Esc goes first, then the key in its own map.
    reader.Push("\x1bk");
    auto escape = reader.Next();
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->CommandOrNone(), Command::ViMovementMode);
    // The k is already inside the reader, yet it must be looked up in the new map. So the reader
    // may not decide on later keys ahead of time, and the caller has to switch maps before it asks
    // for the next event.
    reader.UseKeymap(keymaps.viCommand);
    auto k = reader.Next();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->CommandOrNone(), Command::ViCommandKey);
    EXPECT_EQ(k->keys, "k");
}

TEST(KeyReader, APrintableKeyThatBeginsABindingWaitsToo) {
    Keymaps keymaps = DefaultKeymaps({});
    // Now j both inserts itself and begins a binding, like Esc in the test above.
    keymaps.viInsert.Bind("jk", Command::ViMovementMode);
    KeyReader reader(keymaps.viInsert);
    EXPECT_EQ(Events(reader, "j"), Names{});
    EXPECT_TRUE(reader.WaitsForTimeout());
    EXPECT_EQ(Events(reader, "k"), Names{"vi-movement-mode"});
    // The x rules out "jk", so j is inserted without any timeout and x follows as a key of its
    // own.
    EXPECT_EQ(Events(reader, "jx"), (Names{"self-insert", "self-insert"}));
    EXPECT_EQ(Events(reader, "j", true), Names{"self-insert"});
}

TEST(KeyReader, AUtf8CharacterInsertsItselfWhole) {
    Keymaps keymaps = DefaultKeymaps({});
    KeyReader reader(keymaps.emacs);
    // The first two of the euro sign's three bytes: no event may come out until the third arrives.
    reader.Push("\xe2\x82");
    EXPECT_FALSE(reader.Next());
    // The a arrives in the same push as the last byte and must stay out of the character.
    reader.Push("\xac" "a");
    auto euro = reader.Next();
    ASSERT_TRUE(euro);
    EXPECT_EQ(euro->CommandOrNone(), Command::SelfInsert);
    EXPECT_EQ(euro->keys, "\xe2\x82\xac");
    EXPECT_EQ(reader.Next()->keys, "a");
    // A broken sequence goes as far as it is; the line refuses it.
    reader.Push("\xc3" "b");
    // C3 announces a second byte, but b cannot be one, so C3 goes alone and b is not swallowed.
    EXPECT_EQ(reader.Next()->keys, "\xc3");
    EXPECT_EQ(reader.Next()->keys, "b");
}

TEST(KeyReader, MacrosAndRebindingsReplaceDefaults) {
    Keymaps keymaps = DefaultKeymaps({});
    // The command None with a text makes a macro; None without one, as for Ctrl-T below, makes the
    // key unbound.
    keymaps.emacs.Bind("\x18p", Binding{Command::None, "print"});
    keymaps.emacs.Bind("\x1b[A", Command::HistorySearchBackward);
    keymaps.emacs.Bind("\x14", Binding{});  // Ctrl-T unbound
    KeyReader reader(keymaps.emacs);
    // Up has two spellings that are bound separately: only \x1b[A was changed, so \x1bOA still
    // gives the default command.
    EXPECT_EQ(Events(reader, "\x18p\x1b[A\x14\x1bOA"),
              (Names{"macro:print", "history-search-backward", "-", "previous-history"}));
}

}  // namespace
}  // namespace zu::keys
