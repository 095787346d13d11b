#include "secrets/SecretRules.hpp"

#include <gtest/gtest.h>

namespace zu::secrets {
namespace {

TEST(LooksSecret, LinesWithASecretAreNotKept) {
    const char* secrets[] = {
        "export AWS_ACCESS_KEY_ID=AKIAIOSFODNN7EXAMPLE",
        "aws configure set aws_access_key_id AKIAIOSFODNN7EXAMPLE",
        "export AWS_SECRET_ACCESS_KEY=wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
        "git clone https://ghp_abcdefghijklmnopqrstuvwxyz0123456789@github.com/a/b",
        "echo gho_ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 | gh auth login --with-token",
        "curl -u x:github_pat_11ABCDEFG0123456789_abcdefghijklmnop https://api.github.com",
        "glab auth login -t glpat-xxxxxxxxxxxxxxxxxxxx",
        "curl -d token=xoxb-1234567890-abcdefghij https://slack.com/api/auth.test",
        "curl -H 'Authorization: Bearer abc.def.ghi' https://x",
        "curl -H \"authorization:token 0123abcd\" https://x",
        "curl -H 'Authorization: c2VjcmV0' https://x",
        "jwt decode eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U",
        "printf '-----BEGIN OPENSSH PRIVATE KEY-----\\nb3BlbnNzaC1rZXk' > id",
        "echo '-----BEGIN RSA PRIVATE KEY-----' >> key.pem",
        "curl 'https://x/login?user=me&password=hunter2'",
        "PGPASSWORD=hunter2 psql -h db",
        "export MYTOKEN2=secret",
        "export GITHUB_TOKEN=\"abc def\"",
        "DB_PASS=x ./migrate",
        "PASS=x make deploy",
        "SECRET=x ./run",
        "export OPENAI_API_KEY=sk-abc",
        "docker login --password hunter2 registry",
        "docker login --password=hunter2 registry",
        "vault login --token s.abcdef",
        "mysql -u root -phunter2 db",
        "sudo /usr/bin/mysqldump -p'hunter2' db",
        "git clone https://me:hunter2@example.com/repo.git",
        "api --api-key=abc123",
    };
    for (const char* line : secrets) EXPECT_TRUE(LooksSecret(line)) << line;
}

// Near misses: a secret's word without a secret in it.
TEST(LooksSecret, NearMissesAreKept) {
    const char* kept[] = {
        "git log --author=pat",
        "echo password",
        "export PATH=$HOME/bin:$PATH",
        "passwd",
        "grep -r 'password=' .",
        "grep password= config.ini",
        "export GITHUB_TOKEN=$(gh auth token)",
        "export TOKEN=\"$SECRET\"",
        "curl -H \"Authorization: Bearer $TOKEN\" https://x",
        "curl -H 'Authorization: $AUTH' https://x",
        "echo Authorization:",
        "docker login --password-stdin registry",
        "mysql -u root -p db",
        "mysql -u root -P3306 -p db",
        "ls -ph",
        "git checkout ghp_fix",
        "echo AKIA is a prefix",
        "cat eyJhbGciOiJIUzI1NiJ9.txt",
        "openssl x509 -in -----BEGIN CERTIFICATE-----",
        "echo '-----BEGIN PUBLIC KEY-----'",
        "BYPASS=1 make",
        "TOKEN_TTL=3600 ./run",
        "PWD=/tmp ls",
        "[ \"$x\" == TOKEN ]",
        "echo ${PASSWORD:=}",
        "ssh user@host",
        "curl http://localhost:8080/path",
        "git clone https://me@example.com/repo.git",
        "git clone https://me:$PASS@example.com/repo.git",
        "make --token",
        "gh --token -v",
        "xoxb-",
        "PASSWORD=; ./ask",
        "TOKEN=&& echo",
        "",
    };
    for (const char* line : kept) EXPECT_FALSE(LooksSecret(line)) << line;
}

TEST(LooksSecret, NamesTheRuleBroken) {
    const SecretRule* rule = FindSecret("mysql -phunter2");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->kind, SecretKind::AttachedFlag);
    rule = FindSecret("x ghp_abcdefghijklmnopqrstuvwxyz0123456789");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->text, "ghp_");
}

// A long line with many almost-tokens is still checked in one pass per rule.
TEST(LooksSecret, LongLinesOfNearTokens) {
    std::string line;
    for (int i = 0; i < 500; ++i) line += "eyJabc.eyJ= ghp_x AKIA -----BEGIN ://a:@ ";
    EXPECT_FALSE(LooksSecret(line));
    EXPECT_TRUE(LooksSecret(line + "PASS=x"));
}

TEST(SecretRulesText, OneLinePerRule) {
    const std::string text = SecretRulesText();
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    EXPECT_EQ(lines, SecretRuleTable().size());
    EXPECT_NE(text.find("AWS access key id"), std::string::npos);
    for (const SecretRule& rule : SecretRuleTable()) EXPECT_FALSE(rule.shown.empty()) << rule.text;
}

}  // namespace
}  // namespace zu::secrets
