// SWITCH typed after the user has changed directory: the dictionary is saved
// at home, so that is where a name not found in the new directory is read.
#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

TEST(SwitchElsewhereTest, TheDictionaryOfHomeIsReadNotReplacedByDefaults) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path,
                               "md sub{Enter}zu:learn ehco = echo{Enter}cd sub{Enter}cls{Enter}"
                               "zu:switch default.zu{Enter}zu:list{Enter}");
    EXPECT_EQ(r.Row(1), "C:\\SUB>zu:switch default.zu");
    EXPECT_EQ(r.Row(2), "Using \"DEFAULT.ZU\" for dictionary file.");
    EXPECT_EQ(r.Row(4), "C:\\SUB>zu:list");
    EXPECT_EQ(r.Row(6), "    EHCO is ECHO");
    EXPECT_FALSE(std::filesystem::exists(root.path / "sub" / "DEFAULT.ZU"));

    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(root.path))
        if (entry.is_regular_file()) file = ReadHostFile(entry.path());
    EXPECT_NE(file.find("\r\n2\r\n   0   4 echo\r\n   1   4 EHCO\r\n"), std::string::npos) << file;
}

// A dictionary SWITCH found in the user's directory is saved back to it, not
// to a new file of that name at home, so the next session there has its words.
TEST(SwitchElsewhereTest, ADictionaryFoundHereIsSavedHere) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path,
                               "md sub{Enter}cd sub{Enter}zu:switch subdict.zu{Enter}cd \\{Enter}"
                               "zu:switch subdict.zu{Enter}zu:learn ehco = echo{Enter}cls{Enter}zu:save{Enter}");
    ASSERT_TRUE(std::filesystem::exists(root.path / "SUBDICT.ZU")) << r.out;  // created at home
    // The folder has the name as typed to MD.
    std::filesystem::rename(root.path / "SUBDICT.ZU", root.path / "sub" / "SUBDICT.ZU");

    r = RunZuHeadless(root.path,
                      "cd sub{Enter}zu:switch subdict.zu{Enter}zu:learn cpy = copy{Enter}cls{Enter}zu:save{Enter}"
                      "cd \\{Enter}exit{Enter}");
    EXPECT_EQ(r.Row(1), "C:\\SUB>zu:save");
    // The directory as DOS reports it: in the host's spelling, made by "md sub".
    EXPECT_EQ(r.Row(2), "ZU: Saving your dictionary to \"C:\\sub\\SUBDICT.ZU\"");
    EXPECT_FALSE(std::filesystem::exists(root.path / "SUBDICT.ZU"));
    std::string file = ReadHostFile(root.path / "sub" / "SUBDICT.ZU");
    // The words of both sessions.
    EXPECT_NE(file.find("   4 EHCO\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("   4 CPY\r\n"), std::string::npos) << file;
}

}  // namespace
}  // namespace zu::e2e
