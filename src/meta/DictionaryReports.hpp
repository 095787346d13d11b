#pragma once
// What the user is told of the dictionary's loads, saves and a full table:
// at start-up, by the meta-commands and by the line-input driver alike.
#include "dictionary/DictionaryFile.hpp"
#include "dictionary/DictionaryFiles.hpp"
#include "editor/MessageSink.hpp"

namespace zu {

// Loads the dictionary and says which file it uses, or that it made a new
// one. A malformed file ends the program: RuntimeError is thrown once the
// file has been named.
void LoadAndReport(MessageSink& console, DictionaryFiles& files, Dictionary& dictionary);
// Saves the dictionary; one line says when it could not. Returns success.
bool SaveAndReport(MessageSink& console, DictionaryFiles& files, const Dictionary& dictionary);
// For a relation refused because the table is full.
void ReportTableFull(MessageSink& console);

}  // namespace zu
