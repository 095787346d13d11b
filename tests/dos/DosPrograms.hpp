#pragma once
// The assembled test programs, copied into a folder that a run uses as C:.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zu::test {

inline void CopyDosPrograms(const std::filesystem::path& to) {
    for (const auto& entry : std::filesystem::directory_iterator(ZU_DOS_PROGRAMS))
        std::filesystem::copy_file(entry.path(), to / entry.path().filename());
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace zu::test
