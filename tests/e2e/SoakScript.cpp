/*
 * Draws a session step by step from a seeded generator and plays it on the model at the same time.
 * A step picks a line, writes its keys to the script and submits the text those keys leave to the
 * model; what the model hands back goes into the expected inputs. While the model reports a
 * failure, an answer to its dialog is drawn, written and fed back, so script, inputs and model
 * stay in step. The random draws form one sequence shared by all steps, so adding, dropping or
 * reordering a draw changes the rest of the session for a given seed.
 */
#include "e2e/SoakScript.hpp"

#include <array>
#include <set>
#include <string_view>

namespace zu::soak {

namespace {

// splitmix64: the same numbers from the same seed on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // Unsigned arithmetic wraps, so the overflowing sum and products are well defined.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    // Uses up one draw whatever the percentage; 10 is true for the draws 0 to 9 of 0 to 99.
    bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }
    // Returns a reference into the array, so a result drawn from a local array must be copied
    // before that array goes.
    template <typename T, std::size_t N>
    const T& Of(const std::array<T, N>& items) {
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

// A command the interpreter knows, with the tails it may take. Commands of
// one family accept each other's tails harmlessly, so a typo may be
// corrected to any of them.
struct Command {
    std::string_view word;
    int family;
    // Drawn evenly, so a repeated tail weighs more: VER goes without a tail three times in four.
    std::array<std::string_view, 4> tails;
};

constexpr std::array<Command, 7> Commands{{
    {"DIR", 0, {"", " /W", " *.ZU", " /W *.BAT"}},
    {"ECHO", 0, {" hello", " two words", " 42 and 7", " soak"}},
    {"VER", 0, {"", "", " x", ""}},
    {"CD", 1, {" ..", " \\", " d1", " d2"}},
    {"MD", 2, {" d1", " d2", " d3", " d1"}},
    {"SET", 3, {" soaka=1", " soakb=two", " soakc=", " soaka=3"}},
    {"RUN", 4, {"", " one", " a b", ""}},
}};

struct Typo {
    std::string_view word;
    std::size_t command;  // the one meant, in Commands
};

// None is a command, a program or a file of the session.
constexpr std::array<Typo, 20> Typos{{
    {"DRI", 0}, {"DIRR", 0}, {"IDR", 0},  {"DUR", 0}, {"ECOH", 1}, {"EHCO", 1}, {"ECHOO", 1},
    {"EHO", 1}, {"VRE", 2},  {"VEER", 2}, {"CDD", 3}, {"DC", 3},   {"MDD", 4},  {"DM", 4},
    {"STE", 5}, {"SETT", 5}, {"EST", 5},  {"RNU", 6}, {"URN", 6},  {"RUNN", 6},
}};

// Macro texts the session sets; each is a line it can type again.
constexpr std::array<std::string_view, 8> MacroTexts{"dir",   "ver", "echo from macro", "zu:list",
                                                     "cd \\", "dri", "zu:save",         "ecoh macro"};
// Default macros that are safe to press (F1 to F4 change drives, F9 pauses, F10 exits).
constexpr std::array<std::string_view, 4> SafeDefaults{"ZU:List", "ZU:Save", "Dir", "Chdir \\"};

constexpr std::array<std::string_view, 2> DictionaryNames{"b.zu", "default.zu"};

class Generator {
public:
    Generator(std::uint64_t seed, Session& session) : random_(seed), s_(session) {}

    // Each path ends in at least one submitted line, which is what lets the loop in
    // GenerateSession finish.
    void Step() {
        // Folders stay few and shallow.
        if (s_.model.Depth() >= 3) return Enter("cd \\");
        // The limits are cumulative, so a kind's share is the gap to the limit before it: a roll
        // of 30 is a typo, and typos take 52 - 28 = 24 in 100.
        std::size_t roll = random_.Below(100);
        if (roll < 28) return TypeCommand();
        if (roll < 52) return TypeTypo();
        if (roll < 57) return RecallFromHistory();
        if (roll < 62) return PressMacro();
        if (roll < 67) return Forget();
        if (roll < 72) return Learn();
        if (roll < 77) return SetEpsilon();
        if (roll < 82) return SetMacro();
        if (roll < 86) return Save();
        if (roll < 90) return List();
        if (roll < 94) return Switch();
        if (roll < 97) return Folders();
        return Help();
    }

    void Exit() {
        Count("exit");
        Enter("exit");
    }

private:
    void Count(const std::string& what) { ++s_.counts[what]; }

    // Mode 0 lowers all letters, 1 raises all, 2 lowers about half of the capitals and 3 leaves
    // the text alone. Text already in lower case therefore changes only in mode 1. Mode 2 draws
    // once per character, letter or not.
    std::string RandomCase(std::string_view text) {
        std::string out(text);
        int mode = static_cast<int>(random_.Below(4));
        for (char& c : out) {
            bool lower = mode == 0 || (mode == 2 && random_.Chance(50));
            if (mode != 1 && lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (mode == 1 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return out;
    }

    // The keys that leave exactly text on the edit line, sometimes by way of
    // a detour, and the text itself, spaces around it included.
    std::string Decorated(const std::string& line, std::string& typed) {
        typed = line;
        if (random_.Chance(10)) typed = " " + typed;
        if (random_.Chance(10)) typed += "  ";
        // Three draws in ten take a detour. Each must cancel itself out, as the model is given
        // only typed: the two Bksp remove exactly the x and the y.
        std::size_t detour = random_.Below(10);
        if (detour == 0) return "junk{Ctrl-Y}" + typed;
        if (detour == 1) return typed + "xy{Bksp}{Bksp}";
        if (detour == 2) return typed + "{Home}{End}";
        return typed;
    }

    // Types a line and follows it through the dialogs its failure opens.
    void Enter(const std::string& line) {
        std::string typed;
        std::string keys = Decorated(line, typed);
        Submitted(keys + "{Enter}", typed);
    }

    // The keys are written in the order zu asks for them: the line, then the pauses of its
    // listing, then the dialog answers. ListingPauses speaks of the last submitted line, so Submit
    // has to come first.
    void Submitted(const std::string& keys, const std::string& typed) {
        s_.script += keys + "\n";
        Handed handed = s_.model.Submit(typed);
        // A long listing waits for a key after each screenful.
        for (int i = 0; i < s_.model.ListingPauses(); ++i) s_.script += " ";
        s_.inputs.push_back(handed.line);
        while (handed.fails) handed = Answer();
    }

    // Writes the reply to the script and gives the same reply to the model. A silent correction
    // opens no dialog, so it adds no keys but still adds a corrected line to the inputs.
    Handed Answer() {
        Band band = s_.model.DialogBand();
        Count(std::string("dialog: ") + BandName(band));
        std::string reply;
        // There is no proposal to accept in this band, so the reply must hold a word; the blank
        // answers only make the question come again and are not passed to the model.
        if (band == Band::Ask) {
            if (random_.Chance(10)) s_.script += random_.Chance(50) ? "{Enter}" : "   {Enter}";  // asked again
            reply = RandomCase(TargetFor());
            s_.script += reply + "{Enter}\n";
        } else if (band != Band::Silent) {
            std::size_t choice = random_.Below(10);
            // Six in ten leave the reply empty, so that only {Enter} is written below; two in ten
            // retype the proposal and two replace it.
            if (choice < 6) {
                Count("proposal accepted by Enter");
            } else if (choice < 8) {
                reply = RandomCase(s_.model.Suggestion());
                Count("proposal typed again");
            } else {
                reply = RandomCase(TargetFor());
                Count("proposal replaced");
            }
            s_.script += reply + "{Enter}\n";
        }
        Handed handed = s_.model.Correct(reply);
        s_.inputs.push_back(handed.line);
        return handed;
    }

    // An answer for the word that failed: the command it was meant for, or
    // now and then another of that command's family.
    std::string TargetFor() {
        const Command& meant = Commands[failedTypo_->command];
        // Only family 0 has several members. There, one time in five, the answer is drawn from all
        // three, which may still give the meant word. The chance comes first in the test, so it is
        // drawn for other families too.
        if (random_.Chance(80) || meant.family != 0) return std::string(meant.word);
        std::array<std::string_view, 3> family{"DIR", "ECHO", "VER"};
        return std::string(random_.Of(family));
    }

    std::string TailOf(const Command& command) { return std::string(random_.Of(command.tails)); }

    // MD below the second level would make folders ever deeper.
    const Command& PickCommand() {
        // From depth 2 on, MD turns into DIR. Recalled lines do not pass through here, so Step
        // still has to check the depth.
        const Command& command = random_.Of(Commands);
        return command.word == "MD" && s_.model.Depth() >= 2 ? Commands[0] : command;
    }

    const Typo& PickTypo() {
        const Typo& typo = random_.Of(Typos);
        return Commands[typo.command].word == "MD" && s_.model.Depth() >= 2 ? Typos[0] : typo;
    }

    void TypeCommand() {
        const Command& command = PickCommand();
        Count("command");
        Enter(RandomCase(command.word) + RandomCase(TailOf(command)));
    }

    void TypeTypo() {
        const Typo& typo = PickTypo();
        // Must be set before Enter, which may open a dialog whose answer is looked up through this
        // pointer.
        failedTypo_ = &typo;
        Count("typo typed");
        std::size_t before = s_.inputs.size();
        Enter(RandomCase(typo.word) + RandomCase(TailOf(Commands[typo.command])));
        // One new line means the first one did not fail. An unknown DRI adds two, itself and its
        // correction, and so does a silently corrected one.
        if (s_.inputs.size() == before + 1) Count("typo translated before the interpreter saw it");
    }

    void RecallFromHistory() {
        std::size_t presses = 1 + random_.Below(3);
        std::string keys;
        std::string text;
        for (std::size_t i = 0; i < presses; ++i) {
            keys += "{Up}";
            // The model is asked once per press, since each call moves its recall position; the
            // text after the last press is what Enter submits.
            text = s_.model.PressUp();
        }
        // A recalled typo fails as typed; its dialog needs to know which one.
        failedTypo_ = TypoIn(text);
        Count("history recall");
        Submitted(keys + "{Enter}", text);
    }

    const Typo* TypoIn(const std::string& text) {
        // Takes the first word in upper case: " ecoh macro" gives ECOH. Without a space, find
        // returns npos and substr keeps the whole text.
        std::string word = Upper(Trim(text)).substr(0, Upper(Trim(text)).find(' '));
        for (const auto& typo : Typos)
            if (typo.word == word) return &typo;
        // Text without a known typo, empty text included, gets the first entry, so the caller
        // always has a valid pointer.
        return &Typos[0];
    }

    // Defaults must match exactly as spelt, while the session's own texts match only in upper
    // case. Anything else, an empty macro included, is refused.
    bool SafeMacro(const std::string& macro) {
        for (auto text : SafeDefaults)
            if (macro == text) return true;
        for (auto text : MacroTexts)
            if (macro == Upper(std::string(text))) return true;
        return false;
    }

    void PressMacro() {
        std::size_t n = 1 + random_.Below(10);
        std::string macro = s_.model.Current().macros[n - 1];
        // Typing a command instead keeps the step from ending without a line.
        if (!SafeMacro(macro)) return TypeCommand();
        failedTypo_ = TypoIn(macro);
        Count("macro key");
        Submitted("{F" + std::to_string(n) + "}{Enter}", macro);
    }

    void Forget() {
        Count("ZU:FORGET");
        // One in four names a real command rather than a typo.
        if (random_.Chance(25)) return Enter(RandomCase("zu:forget " + std::string(random_.Of(Commands).word)));
        Enter(RandomCase("zu:forget " + std::string(random_.Of(Typos).word)));
    }

    void Learn() {
        Count("ZU:LEARN");
        const Typo& typo = random_.Of(Typos);
        // One in ten leaves out the target and its equals sign.
        if (random_.Chance(10)) return Enter(RandomCase("zu:learn " + std::string(typo.word)));
        Enter(RandomCase("zu:learn " + std::string(typo.word) + " = " + std::string(Commands[typo.command].word)));
    }

    void SetEpsilon() {
        Count("ZU:EPSILON");
        // Mixes plain values with zero, a negative, a trailing letter and no value at all; " = 3"
        // stands twice and so comes up one time in six.
        constexpr std::array<std::string_view, 12> values{" = 1", " = 2", " = 3",   " = 4",  "=5", " =  6",
                                                          " = 3", " = 0", " = 255", " = 3x", "",   " = -2"};
        Enter(RandomCase("zu:epsilon" + std::string(random_.Of(values))));
    }

    void SetMacro() {
        Count("ZU:MACRO");
        std::size_t n = 1 + random_.Below(10);
        std::string text(random_.Of(MacroTexts));
        // Seven in ten keep the plain form, such as zu:macro f3=dir. Form 1 names f11, one past
        // the ten macros the model holds.
        std::size_t form = random_.Below(10);
        std::string line = "zu:macro f" + std::to_string(n) + "=" + text;
        if (form == 0) line = "zu:macro f" + std::to_string(n) + " = " + text;  // the help's own form
        if (form == 1) line = "zu:macro f11=" + text;
        if (form == 2) line = "zu:macro f" + std::to_string(n) + "= " + text;
        Enter(RandomCase(line));
    }

    void Save() {
        Count("ZU:SAVE");
        Enter(RandomCase("zu:save"));
    }

    void List() {
        Count("ZU:LIST");
        Enter(RandomCase(random_.Chance(80) ? "zu:list" : "zu:listing"));
    }

    void Switch() {
        Count("ZU:SWITCH");
        if (random_.Chance(10)) return Enter("zu:switch");
        Enter(RandomCase("zu:switch " + std::string(random_.Of(DictionaryNames))));
    }

    void Folders() {
        Count("folder");
        // Below the root, six in ten go back up, half of them one level and half straight to the
        // root.
        if (s_.model.Depth() > 0 && random_.Chance(60)) return Enter(random_.Chance(50) ? "cd .." : "cd \\");
        std::string name = "d" + std::to_string(1 + random_.Below(3));
        // MD is used only above depth 2; CD may name a folder that was not made.
        Enter((random_.Chance(50) && s_.model.Depth() < 2 ? "md " : "cd ") + name);
    }

    void Help() {
        Count("help");
        constexpr std::array<std::string_view, 5> lines{"zu:help", "zu: list", "zux", "zu:sav", "zu"};
        Enter(std::string(random_.Of(lines)));
    }

    Random random_;
    Session& s_;
    // Keeps its value between steps, so a failing line that sets no typo of its own is answered
    // for the last one. It points into the constant table and is never null.
    const Typo* failedTypo_ = &Typos[0];
};

}  // namespace

Session GenerateSession(std::uint64_t seed, std::size_t lines) {
    Session session;
    Generator generator(seed, session);
    while (session.inputs.size() + 1 < lines) generator.Step();
    generator.Exit();
    return session;
}

}  // namespace zu::soak
