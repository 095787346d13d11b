#include "machine/ProgramImage.hpp"

#include <gtest/gtest.h>

#include <array>

namespace zu::machine {
namespace {

// An MZ header of 32 bytes (2 paragraphs) and its relocation table at 1Ch.
std::string Exe(std::uint16_t lastPage, std::uint16_t pages, std::size_t fileBytes) {
    std::string b(fileBytes, '\0');
    auto put = [&b](std::size_t at, std::uint16_t v) {
        b[at] = static_cast<char>(v & 0xFF);
        b[at + 1] = static_cast<char>(v >> 8);
    };
    b[0] = 'M', b[1] = 'Z';
    put(0x02, lastPage);
    put(0x04, pages);
    put(0x06, 1);        // one relocation
    put(0x08, 2);        // header paragraphs
    put(0x0A, 0x10);     // minimum
    put(0x0C, 0x20);     // maximum
    put(0x0E, 0x0003);   // SS
    put(0x10, 0x0080);   // SP
    put(0x14, 0x0004);   // IP
    put(0x16, 0x0001);   // CS
    put(0x18, 0x1C);     // table
    put(0x1C, 0x0006);   // offset
    put(0x1E, 0x0002);   // segment
    return b;
}

TEST(ProgramImageTest, AnExeHeaderGivesItsModuleAndStart) {
    auto image = ReadProgramImage(Exe(100, 1, 100));
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->exe);
    EXPECT_EQ(image->module.size(), 100u - 32);  // the last page's bytes, less the header
    ASSERT_EQ(image->relocations.size(), 1u);
    EXPECT_EQ(image->relocations[0].offset, 6);
    EXPECT_EQ(image->relocations[0].segment, 2);
    EXPECT_EQ((std::array{image->minimumExtra, image->maximumExtra, image->ss, image->sp, image->cs, image->ip}),
              (std::array<std::uint16_t, 6>{0x10, 0x20, 3, 0x80, 1, 4}));
}

TEST(ProgramImageTest, WhatCannotBeLoaded) {
    struct Case {
        const char* what;
        std::string bytes;
        bool loads;
        bool exe;
    } cases[] = {
        {"an empty file", "", false, false},
        {"a bare mark", "MZ", false, false},
        {"ZM, the other mark", "ZM" + Exe(100, 1, 100).substr(2), true, true},
        {"a header longer than the file claims", Exe(20, 1, 100), false, false},
        {"a file shorter than its pages: what there is", Exe(0, 4, 100), true, true},
        {"a .COM of the largest size", std::string(MaxComBytes, '\x90'), true, false},
        {"a .COM a byte too big", std::string(MaxComBytes + 1, '\x90'), false, false},
    };
    for (const Case& c : cases) {
        auto image = ReadProgramImage(c.bytes);
        EXPECT_EQ(image.has_value(), c.loads) << c.what;
        if (image) {
            EXPECT_EQ(image->exe, c.exe) << c.what;
        }
    }
}

}  // namespace
}  // namespace zu::machine
