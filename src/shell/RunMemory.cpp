#include "shell/RunMemory.hpp"

#include <filesystem>
#include <iostream>

#include "shell/DataFolder.hpp"

namespace zu::shell {

bool RunMemory::Load(const ShellRequest& request) {
    DataFolderResult data = FindDataFolder();
    std::string learningError;
    std::string notice;
    learning_ = ShellLearning::Start(request, data.path, macros_, learningError, notice);
    if (!learningError.empty()) {
        std::cerr << "zu: " << learningError << "\n";
        return false;
    }
    if (!notice.empty()) std::cerr << "zu: " << notice << "\n";
    if (!data.path) {
        bool dictionarySaved = learning_ && learning_->Dictionary().Saves();
        std::cerr << "zu: " << data.problem << "; "
                  << (dictionarySaved || !learning_ ? "the shell history is saved nowhere"
                                                    : "nothing of this session is saved")
                  << "\n";
    }
    if (data.path) historyPath_ = (std::filesystem::path(*data.path) / "shell_history").string();
    if (historyPath_) history_.Load(*historyPath_);
    return true;
}

// When the history cannot be saved (a full disk), the old file stays as it
// was and zu says so.
void RunMemory::Save() {
    if (historyPath_ && !history_.Save(*historyPath_))
        std::cerr << "zu: could not save the shell history " << *historyPath_ << "; the old file is kept\n";
    if (learning_ && learning_->SavesAtTheEnd() && !learning_->Save())
        std::cerr << "zu: could not save the dictionary " << learning_->Dictionary().Path() << "\n";
}

}  // namespace zu::shell
