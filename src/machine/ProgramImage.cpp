/*
 * Turns the raw bytes of a program file into a ProgramImage, or into nothing when they fail the
 * checks. The first two bytes pick the path: a marked file has its header parsed, and anything
 * else is taken whole as a .COM image. Relocations are only collected here, not applied to the
 * module.
 */
#include "machine/ProgramImage.hpp"

namespace zu::machine {

namespace {
namespace mz {
inline constexpr std::size_t LastPageBytes = 0x02;
inline constexpr std::size_t Pages = 0x04;
inline constexpr std::size_t RelocationCount = 0x06;
inline constexpr std::size_t HeaderParagraphs = 0x08;
inline constexpr std::size_t MinimumExtra = 0x0A;
inline constexpr std::size_t MaximumExtra = 0x0C;
inline constexpr std::size_t Ss = 0x0E;
inline constexpr std::size_t Sp = 0x10;
inline constexpr std::size_t Ip = 0x14;
inline constexpr std::size_t Cs = 0x16;
inline constexpr std::size_t RelocationTable = 0x18;
inline constexpr std::size_t HeaderBytes = 0x1C;
inline constexpr std::size_t PageBytes = 512;
}  // namespace mz

// Words are stored low byte first. Nothing is checked here, so the caller must know that at + 1
// lies inside bytes.
std::uint16_t Word(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

bool IsExe(std::string_view bytes) {
    return bytes.size() >= 2 && ((bytes[0] == 'M' && bytes[1] == 'Z') || (bytes[0] == 'Z' && bytes[1] == 'M'));
}

std::optional<ProgramImage> ReadExe(std::string_view bytes) {
    if (bytes.size() < mz::HeaderBytes) return std::nullopt;
    ProgramImage image;
    image.exe = true;
    // A last page of 0 or 512 bytes both mean a full one. With 3 pages and 100 bytes in the last,
    // the size is 1536 - 412 = 1124.
    const std::size_t pages = Word(bytes, mz::Pages), lastPage = Word(bytes, mz::LastPageBytes) % mz::PageBytes;
    std::size_t fileBytes = pages * mz::PageBytes - (lastPage != 0 ? mz::PageBytes - lastPage : 0);
    const std::size_t header = std::size_t{Word(bytes, mz::HeaderParagraphs)} * 16;
    // DOS loads what the header claims, as far as the file goes.
    fileBytes = std::min(fileBytes, bytes.size());
    if (header > fileBytes) return std::nullopt;
    image.module = std::string(bytes.substr(header, fileBytes - header));
    const std::size_t count = Word(bytes, mz::RelocationCount), table = Word(bytes, mz::RelocationTable);
    // The table is measured against the whole file, not the claimed size; each entry takes four
    // bytes, offset before segment.
    if (table + count * 4 > bytes.size()) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i)
        image.relocations.push_back({Word(bytes, table + 4 * i), Word(bytes, table + 4 * i + 2)});
    image.minimumExtra = Word(bytes, mz::MinimumExtra);
    image.maximumExtra = Word(bytes, mz::MaximumExtra);
    image.ss = Word(bytes, mz::Ss);
    image.sp = Word(bytes, mz::Sp);
    image.cs = Word(bytes, mz::Cs);
    image.ip = Word(bytes, mz::Ip);
    return image;
}
}  // namespace

std::optional<ProgramImage> ReadProgramImage(std::string_view bytes) {
    if (IsExe(bytes)) return ReadExe(bytes);
    if (bytes.empty() || bytes.size() > MaxComBytes) return std::nullopt;
    // A .COM keeps the defaults, among them entry at 0100h and no relocations.
    ProgramImage image;
    image.module = std::string(bytes);
    return image;
}

}  // namespace zu::machine
