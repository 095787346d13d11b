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

// When the history cannot be saved (a full disk), the old file stays as it
// was and zu says so.
void RunMemory::Save() {
    if (historyPath_ && !history_.Save(*historyPath_))
        std::cerr << "zu: could not save the shell history " << *historyPath_ << "; the old file is kept\n";
    if (learning_ && !learning_->Save())
        std::cerr << "zu: could not save the dictionary " << learning_->Dictionary().Path() << "\n";
}

}  // namespace zu::shell
