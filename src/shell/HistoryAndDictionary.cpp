#include "shell/HistoryAndDictionary.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "shell/DataFolder.hpp"

namespace zu::shell {

bool HistoryAndDictionary::Load(const ShellRequest& request) {
    settings_.ReadAtStart();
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
    if (historyPath_ && !history_.Load(*historyPath_)) {
        int error = history_.LoadError();
        std::cerr << "zu: the shell history " << *historyPath_ << " "
                  << (error == EINVAL ? std::string("is not a regular file")
                                      : "could not be read (" + std::string(std::strerror(error)) + ")")
                  << "; this session's history is kept in memory only\n";
        historyPath_.reset();
    }
    return true;
}

// Each line went to the history file as it was kept; what is left is the
// trim. When a line or the trim could not be written (a full disk), the
// file has whole lines only, and zu says so.
void HistoryAndDictionary::Save() {
    if (historyPath_ && !history_.Finish())
        std::cerr << "zu: could not save the shell history " << *historyPath_
                  << " whole; the lines it holds are as they were kept\n";
    if (learning_ && learning_->SavesAtTheEnd() && !learning_->Save())
        std::cerr << "zu: could not save the dictionary " << learning_->Dictionary().Path() << "\n";
}

}  // namespace zu::shell
