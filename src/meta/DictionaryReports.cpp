#include "meta/DictionaryReports.hpp"

#include "dictionary/DictionaryPaths.hpp"

namespace zu {

namespace {

void ReportUse(MessageSink& console, const Word& name) {
    Message message("Using \"");
    message.Append(name);
    message.Append("\" for dictionary file.\n\r");
    WriteText(console, message);
}

// As the program's output, like the rest of what start-up reports.
void ReportCreated(MessageSink& console, const Word& name) {
    Message message("Dictionary not found, but created.  New words will be stored in \"");
    message.Append(name);
    message.Append("\"\n\n\r");
    console.WriteOutput(message.View());
}

void ReportSaveFailure(MessageSink& console, const Dictionary& dictionary) {
    Message message("ZU: Unable to save your dictionary to \"");
    message.Append(SavePath(dictionary));
    message.Append("\".\n\r");
    WriteText(console, message);
}

// Once, when the load moved the file out of the way of the next save.
void ReportKeptAside(MessageSink& console, const DictionaryPath& aside) {
    if (aside.Empty()) return;
    Message message("ZU: The dictionary was not whole; it is kept as \"");
    message.Append(aside);
    message.Append("\".\n\r");
    WriteText(console, message);
}

}  // namespace

void LoadAndReport(MessageSink& console, DictionaryFiles& files, Dictionary& dictionary) {
    LoadResult result = LoadDictionary(files, dictionary);
    switch (result.outcome) {
    case LoadOutcome::Read:
        ReportUse(console, dictionary.DictionaryName);
        return ReportKeptAside(console, result.keptAside);
    case LoadOutcome::Malformed: ReportUse(console, dictionary.DictionaryName); throw result.error;
    case LoadOutcome::Created:
    case LoadOutcome::CreatedUnsaved:
        // Without a name there is nothing to name; the failed save is said all the same.
        if (!dictionary.DictionaryName.Empty()) ReportCreated(console, dictionary.DictionaryName);
        if (result.outcome == LoadOutcome::CreatedUnsaved) ReportSaveFailure(console, dictionary);
        return;
    }
}

bool SaveAndReport(MessageSink& console, DictionaryFiles& files, const Dictionary& dictionary) {
    bool saved = SaveDictionary(files, dictionary);
    if (!saved) ReportSaveFailure(console, dictionary);
    return saved;
}

void ReportTableFull(MessageSink& console) { WriteText(console, "Alias table is full.\n\r"); }

}  // namespace zu
