#pragma once
// Whole host files in and out, for tests that prepare and inspect drive C:.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace zu::e2e {

// The source tree, for the files shipped with zu (README, man page).
inline std::filesystem::path SourceDir() {
    const char* source = std::getenv("ZU_SOURCE_DIR");
    return source != nullptr ? source : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

inline std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// DOS names match host names without regard to case, and a save may give
// the file the case of the name zu used: the host file that stands for name.
inline std::filesystem::path HostFileFor(const std::filesystem::path& folder, std::string_view name) {
    auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    };
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (upper(it->path().filename().string()) == upper(std::string(name))) return it->path();
    return folder / std::string(name);
}

inline void WriteHostFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace zu::e2e
