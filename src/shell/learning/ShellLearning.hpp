#pragma once
// What a shell run learns: its dictionary, loaded (or made) at the start and
// saved when the run ends, however it ends, and the correction over it.
#include <memory>
#include <optional>
#include <string>

#include "shell/learning/ShellCorrection.hpp"
#include "shell/learning/ShellDictionary.hpp"
#include "shell/pty/ShellRequest.hpp"

namespace zu::shell {

class ShellLearning {
public:
    // None for a program other than a shell (error empty), or after an
    // error: a bad name, a malformed file that cannot be moved aside. notice: what the user is told
    // once of a dictionary kept aside or one that cannot be saved.
    static std::unique_ptr<ShellLearning> Start(const ShellRequest& request,
                                                const std::optional<std::string>& dataFolder, MacroTexts& macros,
                                                std::string& error, std::string& notice);

    ShellCorrection& Correction() { return correction_; }
    ShellDictionary& Dictionary() { return dictionary_; }
    // False when the file could not be written.
    bool Save();
    // Whether the end of the run saves: not when there is nowhere to, or
    // the start already said the file cannot be replaced.
    bool SavesAtTheEnd() const { return dictionary_.Saves() && !refused_; }

    ShellLearning(ShellDictionary dictionary, MacroTexts& macros, const std::string& shellName);
    ShellLearning(const ShellLearning&) = delete;
    ShellLearning& operator=(const ShellLearning&) = delete;

private:
    static std::unique_ptr<ShellLearning> StartAfterMalformed(ShellLearning& malformed, const LoadResult& loaded,
                                                              const ShellRequest& request,
                                                              const std::optional<std::string>& dataFolder,
                                                              MacroTexts& macros, std::string& error,
                                                              std::string& notice);

    ShellDictionary dictionary_;
    ShellCorrection correction_;
    bool refused_ = false;
};

}  // namespace zu::shell
