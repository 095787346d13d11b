#pragma once
// The dictionary's files through DOS.
#include "dictionary/DictionaryFiles.hpp"
#include "platform/Platform.hpp"

namespace zu {

class DosDictionaryFiles final : public DictionaryFiles {
public:
    explicit DosDictionaryFiles(const platform::Platform& p) : p_(p) {}

    FileResult Open(std::string_view path) override;
    FileResult Create(std::string_view path) override;
    FileResult Read(std::uint16_t handle, std::uint8_t* dest, std::uint16_t count) override;
    FileResult Write(std::uint16_t handle, std::string_view bytes) override;
    bool Close(std::uint16_t handle) override;
    bool Commit(std::uint16_t handle) override;
    bool Delete(std::string_view path) override;
    bool Rename(std::string_view from, std::string_view to) override;
    bool TrueName(std::string_view path, BoundedString<127>& full) override;

private:
    const platform::Platform& p_;
};

}  // namespace zu
