#pragma once
// zu's state with the interception installed and the driver registered, and a
// caller that makes line-input requests the way the interpreter does.
#include <string>

#include "editor/CommandHistory.hpp"
#include "editor/MacroTable.hpp"
#include "resident/Interception.hpp"
#include "resident/LineInputDriver.hpp"
#include "kit/TestMachine.hpp"

namespace zu::test {

class DriverHarness {
public:
    static constexpr FarPtr Buffer{0x8000, 0x0010};

    explicit DriverHarness(std::uint8_t videoMode = 3)
        : m(videoMode),
          zu(ProgramContext{m.machine(), TestPsp, TestData, platform::Platform::DataBytes, TestStack, 0x7FF0}) {
        interception.InstallInterception(zu);
        ResetHistory(zu.dictionary.history);
        SetDefaultMacros(zu.dictionary.macros);
        zu.dictionary.DictionaryName = "Default.ZU";
        zu.dictionary.HomeDirectory = "C:\\";
        zu.driver.EditorEnabled = true;
        interception.RegisterDriver(&LineInputDriver);
    }

    // One request with the given maximum; returns the text handed back.
    std::string Request(std::uint8_t maximum = 128) {
        Ask(maximum);
        return Answer();
    }

    // The request alone, as the interpreter makes it.
    void Ask(std::uint8_t maximum = 128) {
        m.machine().Mem().Write8(Buffer, maximum);
        Registers r;
        r.set_ah(0x0A);
        r.ds = Buffer.segment;
        r.dx = Buffer.offset;
        r.ss = 0x8200;
        r.sp = 0x0400;
        m.machine().Interrupt(0x21, r);
    }

    std::string Answer() {
        std::uint8_t count = m.machine().Mem().Read8(Buffer.Plus(1));
        std::string text;
        for (int i = 0; i < count; ++i)
            text.push_back(static_cast<char>(m.machine().Mem().Read8(Buffer.Plus(static_cast<std::uint16_t>(2 + i)))));
        lastTerminator = m.machine().Mem().Read8(Buffer.Plus(static_cast<std::uint16_t>(2 + count)));
        return text;
    }

    std::string History(std::uint8_t slot) const { return std::string(zu.dictionary.history.Slot(slot).View()); }

    TestMachine m;
    ZuState zu;
    Interception interception;
    std::uint8_t lastTerminator = 0;
};

}  // namespace zu::test
