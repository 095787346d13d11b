// SWITCH typed after the user has changed directory: the dictionary is saved
// at home, so that is where a name not found in the new directory is read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {
namespace {

std::string HostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SwitchElsewhereTest, TheDictionaryOfHomeIsReadNotReplacedByDefaults) {
    test::TempFolder root;
    ZuResult r = RunZuHeadless(root.path,
                               "md sub{Enter}zu:learn ehco = echo{Enter}cd sub{Enter}cls{Enter}"
                               "zu:switch default.zu{Enter}zu:list{Enter}");
    EXPECT_EQ(r.Row(1), "C:\\SUB>zu:switch default.zu");
    EXPECT_EQ(r.Row(2), "Using \"DEFAULT.ZU\" for dictionary file.");
    EXPECT_EQ(r.Row(4), "C:\\SUB>zu:list");
    EXPECT_EQ(r.Row(6), "    EHCO is ECHO");
    EXPECT_FALSE(std::filesystem::exists(root.path / "SUB" / "DEFAULT.ZU"));

    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(root.path))
        if (entry.is_regular_file()) file = HostFile(entry.path());
    EXPECT_NE(file.find("\r\n2\r\n   0   4 echo\r\n   1   4 EHCO\r\n"), std::string::npos) << file;
}

}  // namespace
}  // namespace zu::e2e
