// A key script read a line at a time gives what the whole text gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine/HeadlessFace.hpp"
#include "machine/KeyScript.hpp"
#include "machine/Keyboard.hpp"

namespace zu::machine {
namespace {

struct Streamed {
    std::vector<Key> keys;
    std::string error;
};

Streamed Stream(const std::string& script) {
    std::istringstream in(script);
    KeyScriptStream stream(in);
    Streamed out;
    while (auto key = stream.Next()) out.keys.push_back(*key);
    out.error = stream.Error();
    return out;
}

TEST(KeyScriptStreamTest, GivesTheKeysOfTheWholeText) {
    const std::string scripts[] = {
        "",
        "dir{Enter}",
        "dir{Enter}\necho a{Enter}\n",
        "dir{Enter}\r\necho a{Enter}\r\n\r\n\nx",
        "\n\n{F5}{Enter}\n{{}{0x41:0x1E}caf\xC3\xA9\n",
        "one\rtwo{Up}\n",
    };
    for (const auto& script : scripts) {
        KeyScript whole = ParseKeyScript(script);
        ASSERT_TRUE(whole.Ok()) << script;
        Streamed streamed = Stream(script);
        EXPECT_EQ(streamed.error, "") << script;
        EXPECT_EQ(streamed.keys, whole.keys) << script;
    }
}

TEST(KeyScriptStreamTest, FaultsAreToldAsForTheWholeTextAndEndTheKeys) {
    struct Case {
        std::string script;
        std::string error;  // what ParseKeyScript says of the same text
    };
    const Case cases[] = {
        {"ab\ncd\n\xC3", ParseKeyScript("ab\ncd\n\xC3").error},
        {"ab\r\n\r\nx\x80y", ParseKeyScript("ab\r\n\r\nx\x80y").error},
        {"dir{Enter}\n{Foo}\necho{Enter}", ParseKeyScript("dir{Enter}\n{Foo}\necho{Enter}").error},
    };
    for (const auto& c : cases) {
        Streamed streamed = Stream(c.script);
        EXPECT_EQ(streamed.error, c.error) << c.script;
    }
    // Keys of the lines before the fault come; none after it.
    EXPECT_EQ(Stream("ab\n{Foo}\ncd").keys, ParseKeyScript("ab").keys);
}

TEST(KeyScriptStreamTest, ABraceMustCloseOnItsOwnLine) {
    Streamed streamed = Stream("a{Ent\ner}");
    EXPECT_NE(streamed.error.find("unclosed"), std::string::npos) << streamed.error;
}

TEST(KeyScriptStreamTest, FaceDrawsKeysFromTheFeedUntilItEnds) {
    std::istringstream in("a\n{Up}");
    KeyScriptStream stream(in);
    HeadlessFace face([&stream] { return stream.Next(); });
    Keyboard keyboard;
    keyboard.SetFace(&face);
    EXPECT_EQ(keyboard.Wait(), (Key{'a', 30}));
    EXPECT_EQ(keyboard.Poll(), (Key{0, 72}));
    EXPECT_EQ(keyboard.Wait(), (Key{0, 72}));
    EXPECT_THROW(keyboard.Wait(), RunEnded);
}

}  // namespace
}  // namespace zu::machine
