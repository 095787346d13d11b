#include "shell/learning/ShellLearning.hpp"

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
    if (loaded.outcome == LoadOutcome::Malformed) {
        error = "the dictionary " + path + " is malformed (error " + std::to_string(loaded.error.code) +
                "); it was left as it is";
        return nullptr;
    }
    notice = LoadNotice(loaded, learning->dictionary_);
    // A FIFO, a device or an unreadable file in the dictionary's place.
    learning->refused_ = loaded.outcome == LoadOutcome::CreatedUnsaved && learning->dictionary_.Saves();
    if (learning->refused_)
        notice = "the dictionary " + path + " is not a file zu can read and replace; what is learnt is not saved";
    learning->dictionary_.CopyMacros(macros);
    return learning;
}

bool ShellLearning::Save() { return SaveDictionary(dictionary_.Files(), dictionary_.Data()); }

}  // namespace zu::shell
