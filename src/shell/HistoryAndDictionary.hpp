#pragma once
// What a shell run keeps beyond itself, in a terminal or headless: the
// history file and, in front of a shell, the dictionary it learns into;
// and zu's settings, which say what of it is kept.
#include <memory>
#include <optional>
#include <string>

#include "shell/ShellSettings.hpp"
#include "shell/learning/ShellLearning.hpp"
#include "shell/line/ShellHistory.hpp"
#include "shell/pty/ShellRequest.hpp"

namespace zu::shell {

class HistoryAndDictionary {
public:
    // False after an error, told on standard error.
    bool Load(const ShellRequest& request);
    // Both files written; a dictionary that cannot be is told on standard error.
    void Save();

    ShellCorrection* Correction() { return learning_ ? &learning_->Correction() : nullptr; }
    ShellHistory& History() { return history_; }
    const MacroTexts& Macros() const { return macros_; }
    ShellSettings& Settings() { return settings_; }

private:
    MacroTexts macros_;
    std::unique_ptr<ShellLearning> learning_;
    std::optional<std::string> historyPath_;
    ShellHistory history_;
    ShellSettings settings_;
};

}  // namespace zu::shell
