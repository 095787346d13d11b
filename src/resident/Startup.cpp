/*
 * Runs the program from its first message to its exit code: ZuMain installs the interception,
 * prints the banner, loads the dictionary, switches the editor on, and runs a command interpreter
 * as a child program. The steps share one ZuState, and their order matters: the launch takes its
 * stack from the interception record, and PROMPT and COMSPEC are read before the environment block
 * is freed. The interception is removed both after the launch and in the two handlers for
 * exceptions.
 */
#include "resident/Startup.hpp"

#include "dictionary/DictionaryFile.hpp"
#include "editor/CommandHistory.hpp"
#include "resident/LineInputDriver.hpp"
#include "resident/ZuProgram.hpp"
#include "meta/DictionaryReports.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {
constexpr std::string_view DefaultDictionaryName = "Default.ZU";
constexpr std::string_view FallbackInterpreters[] = {"c:\\command.com", "a:\\command.com"};

void WriteRuntimeError(ZuState& zu, const RuntimeError& error) {
    Message report("Runtime error ");
    report.Append(IntToText(error.code));
    report.Append(" at ");
    report.Append(error.place);
    report.Append(".\r\n");
    platform::WriteFile(zu.platform, platform::StandardOutput, report.View());
}

// A copy of the environment for the interpreter, made before the program's
// own block is given back: the block is never read after it is freed.
std::uint16_t CopyEnvironment(ZuState& zu, std::uint16_t original) {
    std::uint16_t bytes = platform::EnvironmentSize(zu.platform, original);
    // Memory is allotted in 16-byte paragraphs, so the size is rounded up: 161 bytes take 11
    // paragraphs, 160 take 10.
    platform::DosResult block = platform::AllocateMemory(zu.platform, static_cast<std::uint16_t>((bytes + 15) / 16));
    // 0 tells LaunchInterpreter that there is no copy, so it keeps the original block.
    if (!block.ok) return 0;
    GuestBus& bus = zu.platform.Bus();
    for (std::uint16_t i = 0; i < bytes; ++i) bus.Write8({block.value, i}, bus.Read8({original, i}));
    return block.value;
}

bool RunInterpreter(ZuState& zu, std::string_view path, std::uint16_t environment) {
    return platform::Execute(zu.platform, path, environment).ok;
}
}  // namespace

void ShowBanner(ZuState& zu) {
    Message banner("\nZU (Zealously Useful) Command Line Interface.\n\r");
    banner.Append("Free software, made by the zu developers.");
    banner.Append("\n\n\r");
    banner.Append("All proceeds from this program go to saving our planet's wildlife.\n\n\r");
    WriteText(zu.console, banner);
}

void PrepareDictionary(ZuState& zu) {
    Dictionary& d = zu.dictionary;
    d.DictionaryName = Word(platform::FirstParameter(zu.platform).View());
    if (d.DictionaryName.Empty()) d.DictionaryName = DefaultDictionaryName;

    auto letter = static_cast<std::uint8_t>(platform::GetCurrentDrive(zu.platform) + 'A');
    BoundedString<64> directory;
    // The letter is made from a drive number counted from 0, while this call counts from 1: drive
    // 2 gives 'C' (67), and 67 - 64 is 3.
    platform::GetCurrentDirectory(zu.platform, static_cast<std::uint8_t>(letter - 64), directory);
    d.HomeDirectory.Clear();
    d.HomeDirectory.Append(letter);
    d.HomeDirectory.Append(":\\");
    // In the root the directory is empty, and the path stays "C:\" instead of gaining a second
    // backslash; otherwise it ends as "C:\DIR\".
    if (!directory.Empty()) {
        d.HomeDirectory.Append(directory);
        d.HomeDirectory.Append("\\");
    }

    LoadAndReport(zu.console, zu.files, d);

    Message statistics(IntToText(static_cast<std::int16_t>(d.aliases.count)).View());
    statistics.Append(" words out of ");
    statistics.Append(IntToText(AliasTable::Capacity));
    statistics.Append(" possible words have been used.\n\r");
    WriteText(zu.console, statistics);

    BoundedString<255> prompt;
    platform::FindEnvironmentValue(zu.platform, platform::EnvironmentSegment(zu.platform), "PROMPT", prompt);
    AnalysePrompt(zu, prompt.View());
}

void LaunchInterpreter(ZuState& zu, Interception& interception) {
    std::uint16_t original = platform::EnvironmentSegment(zu.platform);
    BoundedString<255> comspec;
    platform::FindEnvironmentValue(zu.platform, original, "COMSPEC", comspec);

    std::uint16_t environment = CopyEnvironment(zu, original);
    if (environment != 0) {
        platform::FreeMemory(zu.platform, original);
    } else {
        environment = original;  // no room for a copy: lend it the program's own
    }

    // The launch lives in the lowest part of the stack, below the serving region.
    std::uint16_t stackBottom = static_cast<std::uint16_t>(zu.interception.stackPointer - StackBytes);
    // With a stackPointer of 10000 the bottom is 6000 and the launch's stack starts at 6384,
    // growing down; the 3616 bytes above it are left for serving requests.
    zu.platform.SetStack(zu.interception.stackSegment, static_cast<std::uint16_t>(stackBottom + LaunchRegionBytes));

    bool started = RunInterpreter(zu, comspec.View(), environment);
    // Tried in order only while nothing has started, so an interpreter that ran and ended is not
    // followed by another.
    for (std::string_view fallback : FallbackInterpreters) {
        if (started) break;
        started = RunInterpreter(zu, fallback, environment);
    }
    if (!started) {
        WriteText(zu.console, "I am unable to find the command interpreter (COMMAND.COM).  Returning to DOS.\n\r");
    }
    // Without a copy both names hold the same segment, which is not freed here.
    if (environment != original) platform::FreeMemory(zu.platform, environment);
    interception.RemoveInterception(zu);
}

std::uint8_t ZuMain(const ProgramContext& context) {
    ZuState zu(context);
    Interception interception;
    interception.InstallInterception(zu);
    // Stays false until loading has finished, so an end requested earlier does not save a partly
    // filled dictionary.
    bool dictionaryLoaded = false;
    try {
        ShowBanner(zu);
        ResetHistory(zu.dictionary.history);
        PrepareDictionary(zu);
        dictionaryLoaded = true;
        zu.driver.EditorEnabled = true;
        // Must come before the launch, which returns only when the interpreter has ended or none
        // could be started.
        interception.RegisterDriver(&LineInputDriver);
        LaunchInterpreter(zu, interception);
    } catch (const RuntimeError& error) {
        interception.RemoveInterception(zu);
        WriteRuntimeError(zu, error);
        return error.code;
    } catch (EndRequested& end) {
        // Once the dictionary is loaded, what was learnt is kept as EXIT keeps it.
        if (dictionaryLoaded && !SaveAndReport(zu.console, zu.files, zu.dictionary)) end.dataLost = true;
        interception.RemoveInterception(zu);
        // The exception was caught by reference, so the caller receives the same object with
        // dataLost as set above.
        throw;
    }
    return 0;
}

GuestProgramInfo ZuProgramInfo() {
    return {"ZU.COM", static_cast<std::uint16_t>(platform::Platform::DataBytes + StackBytes), StackBytes,
            [](ProgramContext& context) { return ZuMain(context); }};
}

}  // namespace zu
