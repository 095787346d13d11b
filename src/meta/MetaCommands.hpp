#pragma once
// The "ZU:" meta-commands: dispatcher, help and handlers. Each reads the
// submitted line: upper-cased and trimmed, its command word translated.
#include "dictionary/DictionaryFile.hpp"
#include "editor/Console.hpp"
#include "editor/MessageSink.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct MetaContext {
    MessageSink& console;
    DictionaryFiles& files;
    const Line& line;
    Dictionary& dictionary;
    // The PC's screen, where a long listing waits after each screenful; none
    // where what scrolls away is kept.
    Console* pages = nullptr;
};

void DispatchMetaCommand(MetaContext& meta);
void ShowMetaHelp(MetaContext& meta);
void MacroCommand(MetaContext& meta);
void ListCommand(MetaContext& meta);
void LearnCommand(MetaContext& meta);
void ForgetCommand(MetaContext& meta);
void SwitchCommand(MetaContext& meta);  // may throw RuntimeError from LoadAndReport
void EpsilonCommand(MetaContext& meta);

}  // namespace zu
