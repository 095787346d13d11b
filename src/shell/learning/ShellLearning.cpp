#include "shell/learning/ShellLearning.hpp"

#include "dictionary/DictionaryPaths.hpp"
#include "shell/pty/StartupFiles.hpp"

namespace zu::shell {

namespace {
bool ReadsScreenForFailures(const std::string& shellName) {
    return !ProfileOf(KindOfShell(shellName)).hasNotFoundHook;
}
std::string LoadNotice(const LoadResult& loaded, const ShellDictionary& dictionary) {
    if (loaded.keptAside.Empty()) return {};
    return "the dictionary " + dictionary.Path() + " was not whole; it is kept as " + dictionary.KeptAside();
}
}  // namespace

ShellLearning::ShellLearning(ShellDictionary dictionary, MacroTexts& macros, const std::string& shellName)
    : dictionary_(std::move(dictionary)),
      correction_(dictionary_, macros, BaseName(shellName), ReadsScreenForFailures(shellName)) {}

std::unique_ptr<ShellLearning> ShellLearning::Start(const ShellRequest& request,
                                                    const std::optional<std::string>& dataFolder, MacroTexts& macros,
                                                    std::string& error, std::string& notice) {
    error.clear();
    notice.clear();
    if (request.shellName.empty()) return nullptr;
    std::optional<ShellDictionary> dictionary = ShellDictionary::Open(request.dictionary, error, dataFolder);
    if (!dictionary) return nullptr;
    auto learning = std::make_unique<ShellLearning>(std::move(*dictionary), macros, request.shellName);
    zu::Dictionary& d = learning->dictionary_.Data();
    LoadResult loaded = LoadDictionary(learning->dictionary_.Files(), d);
    std::string path = learning->dictionary_.Path();
    if (loaded.outcome == LoadOutcome::Malformed) return StartAfterMalformed(*learning, loaded, request, dataFolder,
                                                                              macros, error, notice);
    notice = LoadNotice(loaded, learning->dictionary_);
    // A FIFO, a device or an unreadable file in the dictionary's place.
    learning->refused_ = loaded.outcome == LoadOutcome::CreatedUnsaved && learning->dictionary_.Saves();
    if (learning->refused_)
        notice = "the dictionary " + path + " is not a file zu can read and replace; what is learnt is not saved";
    learning->dictionary_.CopyMacros(macros);
    return learning;
}

// A file that is not a dictionary at all (a notes file, say) steps aside as a
// damaged one does, and the run starts again from the missing file it left.
std::unique_ptr<ShellLearning> ShellLearning::StartAfterMalformed(ShellLearning& malformed, const LoadResult& loaded,
                                                                  const ShellRequest& request,
                                                                  const std::optional<std::string>& dataFolder,
                                                                  MacroTexts& macros, std::string& error,
                                                                  std::string& notice) {
    ShellDictionary& dictionary = malformed.dictionary_;
    std::string told = "the dictionary " + dictionary.Path() + " is malformed (error " +
                       std::to_string(loaded.error.code) + ")";
    BoundedString<128> aside;
    if (!dictionary.Files().KeepAside(SavePath(dictionary.Data()).View(), aside)) {
        error = told + "; it was left as it is";
        return nullptr;
    }
    told += "; it is kept as " + dictionary.KeptAside();
    std::unique_ptr<ShellLearning> fresh = Start(request, dataFolder, macros, error, notice);
    notice = notice.empty() ? told : told + "; " + notice;
    return fresh;
}

bool ShellLearning::Save() { return SaveDictionary(dictionary_.Files(), dictionary_.Data()); }

}  // namespace zu::shell
