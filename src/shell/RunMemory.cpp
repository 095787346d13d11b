#include "shell/RunMemory.hpp"

#include <iostream>

#include "shell/DataFolder.hpp"

namespace zu::shell {

bool RunMemory::Load(const ShellRequest& request) {
    std::string learningError;
    learning_ = ShellLearning::Start(request, macros_, learningError);
    if (!learningError.empty()) {
        std::cerr << "zu: " << learningError << "\n";
        return false;
    }
    historyPath_ = ShellHistoryPath();
    if (historyPath_) history_.Load(*historyPath_);
    return true;
}

// Each line went to the history file as it was kept; what is left is the
// trim. When a line or the trim could not be written (a full disk), the
// file has whole lines only, and zu says so.
void RunMemory::Save() {
    if (historyPath_ && !history_.Finish())
        std::cerr << "zu: could not save the shell history " << *historyPath_
                  << " whole; the lines it holds are as they were kept\n";
    if (learning_ && !learning_->Save())
        std::cerr << "zu: could not save the dictionary " << learning_->Dictionary().Path() << "\n";
}

}  // namespace zu::shell
