#include "dictionary/DictionaryWriter.hpp"

#include "text/Decimal.hpp"

namespace zu {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::size_t NumberColumns = 4;  // link in 1 to 4, uses in 5 to 8

void PutLine(ByteSink& sink, std::string_view text) {
    sink.Put(text);
    sink.Put(LineEnd);
}

void PutNumberLine(ByteSink& sink, std::uint32_t value) { PutLine(sink, Decimal(value).View()); }

void PutEntry(ByteSink& sink, const AliasEntry& entry) {
    sink.Put(DecimalInColumns(entry.link, NumberColumns).View());
    sink.Put(DecimalInColumns(entry.uses, NumberColumns).View());
    sink.Put(" ");
    PutLine(sink, entry.word.View());
}

}  // namespace

void WriteDictionary(const Dictionary& dictionary, ByteSink& sink) {
    PutNumberLine(sink, dictionary.Epsilon);
    for (const Word& macro : dictionary.macros.entries) PutLine(sink, macro.View());
    const AliasTable& table = dictionary.aliases;
    PutNumberLine(sink, table.count);
    for (std::uint16_t k = 1; k <= table.count; ++k) PutEntry(sink, table.Entry(k));
    const CommandHistory& history = dictionary.history;
    for (const Line& line : history.lines) PutLine(sink, line.View());
    PutNumberLine(sink, history.tail);
    PutNumberLine(sink, history.head);
    PutNumberLine(sink, history.recall);
}

}  // namespace zu
