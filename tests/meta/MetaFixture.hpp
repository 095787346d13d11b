#pragma once
// A dictionary in memory, the line as the driver submits it, and every
// byte the meta-commands write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "resident/DosDictionaryFiles.hpp"
#include "resident/PcConsole.hpp"
#include "kit/ConsoleTap.hpp"
#include "kit/TestMachine.hpp"
#include "meta/DictionaryReports.hpp"
#include "meta/MetaCommands.hpp"
#include "text/TextHelpers.hpp"

namespace zu::test {

class MetaTest : public ::testing::Test {
protected:
    explicit MetaTest(std::uint8_t videoMode = 3) : m(videoMode) {
        d.DictionaryName = "Default.ZU";
        d.HomeDirectory = "C:\\";
    }

    // The whole output of one submitted line, framing included.
    std::string Run(std::string_view line) {
        submitted = line;
        tap.Take();
        DispatchMetaCommand(meta);
        return tap.Take();
    }

    static std::string Framed(std::string_view output) { return "\n\r" + std::string(output) + "\n\r"; }

    void Entry(std::uint16_t position, std::string_view word, std::uint8_t uses, std::uint16_t link) {
        d.aliases.Entry(position) = {Word(word), uses, link};
        if (position > d.aliases.count) d.aliases.count = position;
    }

    // DOS names are case-blind; the host folder keeps whatever case was used.
    bool HostFileExists(std::string_view dosName) const {
        for (const auto& file : std::filesystem::directory_iterator(m.root())) {
            if (UpperCase(Word(file.path().filename().string())) == UpperCase(Word(dosName))) return true;
        }
        return false;
    }

    TestMachine m;
    ConsoleTap tap{m.machine()};
    PcConsole c{m.platform()};
    DosDictionaryFiles files{m.platform()};
    Dictionary d;
    Line submitted;
    MetaContext meta{c, files, submitted, d, &c};
};

}  // namespace zu::test
