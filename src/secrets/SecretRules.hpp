#pragma once
// What makes a command line plainly hold a secret, so that it is kept in no
// file and offered by no suggestion or search. The rules are a table of
// data, each of a few kinds of plain scans (no regular expressions: a line
// is checked once as it is handed over, and every scan is linear).
#include <span>
#include <string>
#include <string_view>

namespace zu::secrets {

enum class SecretKind {
    Token,         // a provider's token: a fixed prefix and enough characters after it
    WebToken,      // a JSON web token: three base64url parts, the first starting "eyJ"
    Authorization, // an "Authorization:" header with a credential in it
    PrivateKey,    // "-----BEGIN ... PRIVATE KEY" (a key block pasted in)
    Assignment,    // NAME=value (also --name=value) whose name ends in a secret's word
    Option,        // --password value: an option whose next word is the secret
    AttachedFlag,  // -pSECRET of the mysql programs (a bare -p asks for it instead)
    UrlPassword,   // scheme://user:password@host
};

struct SecretRule {
    SecretKind kind;
    // The prefix (Token), header (Authorization), option (Option), program
    // (AttachedFlag) or the upper-case word a name ends in (Assignment).
    std::string_view text;
    // Token and WebToken: how many characters each part has at least.
    std::size_t least = 0;
    // Token: what the part after the prefix may hold besides letters and digits.
    std::string_view alsoAllowed = {};
    // Assignment: the word must be the whole name or follow a '_' (PASS, not BYPASS).
    bool wholeWord = false;
    std::string_view shown = {};  // for the man page
};

std::span<const SecretRule> SecretRuleTable();

// The first rule the line breaks; none when it holds no secret.
const SecretRule* FindSecret(std::string_view line);
inline bool LooksSecret(std::string_view line) { return FindSecret(line) != nullptr; }

// The rule list for the man page, one rule a line. Names are matched in
// any case and without trailing digits (MyToken2=...); a value the shell
// fills in ($TOKEN, "$(pass show x)") is not a secret of the line.
std::string SecretRulesText();

}  // namespace zu::secrets
