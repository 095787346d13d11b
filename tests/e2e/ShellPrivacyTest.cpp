// Secrets typed at password prompts behind zu: bash's read -s, a program that
// turns echo off (as sudo does) and an ssh-like prompt on /dev/tty. Each
// reaches its program, and none is ever in zu's output to the terminal (every
// byte zu wrote is kept), in its headless report, in any file under HOME and
// the temporary folder (zu's data folder among them) or in a history.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/PtyZu.hpp"
#include "e2e/RunZu.hpp"
#include "e2e/ShellHome.hpp"

namespace zu::e2e {
namespace {

namespace fs = std::filesystem;

struct Prompt {
    std::string command;  // run at the shell's prompt
    std::string asks;     // the prompt that asks for the secret
    std::string secret;
    std::string told;  // what the program prints once it has the secret
};

// Text as a key script types it: "{" is the key script's own.
std::string Typed(const std::string& text) {
    std::string script;
    for (char c : text) script += c == '{' ? std::string("{{}") : std::string(1, c);
    return script;
}

std::vector<Prompt> Prompts() {
    return {
        {"read -s -p 'pw: ' P; echo; echo \"length ${#P}\"", "pw: ", "hunter2secret", "length 13"},
        {SecretReader().string(), "Password: ", "swordfish42", "read 11 characters"},
        {"sh -c 'exec 3<>/dev/tty; printf \"user@localhost'\\''s password: \" >&3; stty -echo <&3; IFS= read -r p <&3; "
         "stty echo <&3; echo; echo \"authenticated ${#p}\"'",
         "user@localhost's password: ", "correct-horse-battery", "authenticated 21"},
    };
}

class ShellPrivacyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(SecretReader())) << SecretReader();
        WriteHostFile(home_.Home() / ".bashrc", "PS1='zu> '\n");
        setenv("XDG_DATA_HOME", (home_.Home() / "data").c_str(), 1);  // put back by home_
    }
    void ExpectKeptNowhere(const std::string& secret, const std::string& output) const {
        EXPECT_EQ(output.find(secret), std::string::npos) << secret << " went to the terminal";
        EXPECT_FALSE(home_.AnyFileHolds(secret)) << secret << " is in a file";
    }
    ShellHome home_;
};

TEST_F(ShellPrivacyTest, SecretsGoOnlyToTheirProgramInATerminal) {
    PtyZu zu({"--shell", "bash"});
    ASSERT_TRUE(zu.Await("zu> ")) << zu.Output();
    for (const Prompt& p : Prompts()) {
        zu.Type(p.command + "\r");
        ASSERT_TRUE(zu.Await(p.asks)) << p.command << "\n" << zu.Output();
        zu.Type(p.secret + "\r");
        ASSERT_TRUE(zu.Await(p.told)) << p.command << "\n" << zu.Output();
        ASSERT_TRUE(zu.Await("zu> "));
    }
    // Neither the histories nor the search bring any of them back: Up at a
    // line a program reads, Ctrl-R for each secret's start at the prompt.
    zu.Type("read -r line; echo \"got <$line>\"\r");
    zu.Type("\x1b[A\r");
    ASSERT_TRUE(zu.Await("got <")) << zu.Output();
    ASSERT_TRUE(zu.Await("zu> "));
    for (const Prompt& p : Prompts()) {
        zu.Type("\x12");  // Ctrl-R
        zu.Type(p.secret.substr(0, 6));
        zu.Pump(std::chrono::milliseconds(100));
        zu.Type("\x07\x03");  // Ctrl-G gives the line back, Ctrl-C drops it
        ASSERT_TRUE(zu.Await("zu> ")) << zu.Output();
    }
    zu.Type("history > ~/shown-history; exit\r");
    ASSERT_TRUE(zu.Wait());
    EXPECT_NE(zu.Output().find("length 13"), std::string::npos);
    for (const Prompt& p : Prompts()) ExpectKeptNowhere(p.secret, zu.Output());
    EXPECT_TRUE(fs::exists(home_.Home() / "data" / "zu" / "shell_history"));
}

TEST_F(ShellPrivacyTest, SecretsStayOutOfTheHeadlessReport) {
    for (const Prompt& p : Prompts()) {
        ZuResult result = RunZu({"--shell", "bash", "--keys", Typed(p.command) + "{Enter}" + p.secret + "{Enter}"});
        EXPECT_NE(result.out.find(p.told), std::string::npos) << result.out;
        EXPECT_EQ(result.Inputs().size(), 1u) << result.out;
        ExpectKeptNowhere(p.secret, result.out + result.err);
    }
}

}  // namespace
}  // namespace zu::e2e
