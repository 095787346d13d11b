#include "secrets/SecretRules.hpp"

#include <array>

#include "secrets/SecretScans.hpp"

namespace zu::secrets {

namespace {
using K = SecretKind;

constexpr SecretRule Rules[] = {
    {.kind = K::Token, .text = "AKIA", .least = 16, .shown = "AWS access key id: AKIA and 16 letters or digits"},
    {.kind = K::Token, .text = "ASIA", .least = 16, .shown = "AWS temporary access key id: ASIA and 16 letters or digits"},
    {.kind = K::Token, .text = "ghp_", .least = 36, .shown = "GitHub personal access token: ghp_ and 36 letters or digits"},
    {.kind = K::Token, .text = "gho_", .least = 36, .shown = "GitHub OAuth token: gho_ and 36 letters or digits"},
    {.kind = K::Token, .text = "ghu_", .least = 36, .shown = "GitHub user-to-server token: ghu_ and 36 letters or digits"},
    {.kind = K::Token, .text = "ghs_", .least = 36, .shown = "GitHub server-to-server token: ghs_ and 36 letters or digits"},
    {.kind = K::Token, .text = "ghr_", .least = 36, .shown = "GitHub refresh token: ghr_ and 36 letters or digits"},
    {.kind = K::Token, .text = "github_pat_", .least = 22, .alsoAllowed = "_",
     .shown = "GitHub fine-grained token: github_pat_ and 22 or more letters, digits or _"},
    {.kind = K::Token, .text = "glpat-", .least = 20, .alsoAllowed = "_-",
     .shown = "GitLab personal access token: glpat- and 20 or more letters, digits, _ or -"},
    {.kind = K::Token, .text = "xoxb-", .least = 10, .alsoAllowed = "-", .shown = "Slack bot token: xoxb- and 10 or more"},
    {.kind = K::Token, .text = "xoxa-", .least = 10, .alsoAllowed = "-", .shown = "Slack app token: xoxa- and 10 or more"},
    {.kind = K::Token, .text = "xoxp-", .least = 10, .alsoAllowed = "-", .shown = "Slack user token: xoxp- and 10 or more"},
    {.kind = K::Token, .text = "xoxr-", .least = 10, .alsoAllowed = "-", .shown = "Slack refresh token: xoxr- and 10 or more"},
    {.kind = K::Token, .text = "xoxs-", .least = 10, .alsoAllowed = "-", .shown = "Slack workspace token: xoxs- and 10 or more"},
    {.kind = K::WebToken, .text = "eyJ", .least = 10,
     .shown = "JSON web token: three base64url parts of 10 or more joined by dots, the first starting eyJ"},
    {.kind = K::Authorization, .text = "authorization:",
     .shown = "Authorization: header (any case) with a credential, with or without a scheme such as Bearer"},
    {.kind = K::PrivateKey, .text = "-----BEGIN ", .shown = "private key block: -----BEGIN ... PRIVATE KEY"},
    {.kind = K::UrlPassword, .text = "://", .shown = "password in an address: scheme://user:password@host"},
    {.kind = K::Assignment, .text = "PASSWORD", .shown = "NAME=value or --name=value, NAME ending in PASSWORD"},
    {.kind = K::Assignment, .text = "PASSWD", .shown = "NAME=value or --name=value, NAME ending in PASSWD"},
    {.kind = K::Assignment, .text = "PASSPHRASE", .shown = "NAME=value or --name=value, NAME ending in PASSPHRASE"},
    {.kind = K::Assignment, .text = "PASS", .wholeWord = true, .shown = "NAME=value or --name=value, NAME being PASS or ending in _PASS"},
    {.kind = K::Assignment, .text = "TOKEN", .shown = "NAME=value or --name=value, NAME ending in TOKEN"},
    {.kind = K::Assignment, .text = "SECRET", .shown = "NAME=value or --name=value, NAME ending in SECRET"},
    {.kind = K::Assignment, .text = "SECRET_KEY", .shown = "NAME=value or --name=value, NAME ending in SECRET_KEY"},
    {.kind = K::Assignment, .text = "ACCESS_KEY", .shown = "NAME=value or --name=value, NAME ending in ACCESS_KEY"},
    {.kind = K::Assignment, .text = "PRIVATE_KEY", .shown = "NAME=value or --name=value, NAME ending in PRIVATE_KEY"},
    {.kind = K::Assignment, .text = "API_KEY", .shown = "NAME=value or --name=value, NAME ending in API_KEY"},
    {.kind = K::Assignment, .text = "APIKEY", .shown = "NAME=value or --name=value, NAME ending in APIKEY"},
    {.kind = K::Option, .text = "--password", .shown = "--password VALUE"},
    {.kind = K::Option, .text = "--passwd", .shown = "--passwd VALUE"},
    {.kind = K::Option, .text = "--pass", .shown = "--pass VALUE"},
    {.kind = K::Option, .text = "--token", .shown = "--token VALUE"},
    {.kind = K::Option, .text = "--secret", .shown = "--secret VALUE"},
    {.kind = K::Option, .text = "--api-key", .shown = "--api-key VALUE"},
    {.kind = K::Option, .text = "--access-token", .shown = "--access-token VALUE"},
    {.kind = K::Option, .text = "--client-secret", .shown = "--client-secret VALUE"},
    {.kind = K::AttachedFlag, .text = "mysql", .shown = "mysql -pVALUE (a bare -p asks instead)"},
    {.kind = K::AttachedFlag, .text = "mysqldump", .shown = "mysqldump -pVALUE"},
    {.kind = K::AttachedFlag, .text = "mysqladmin", .shown = "mysqladmin -pVALUE"},
    {.kind = K::AttachedFlag, .text = "mysqlimport", .shown = "mysqlimport -pVALUE"},
    {.kind = K::AttachedFlag, .text = "mysqlshow", .shown = "mysqlshow -pVALUE"},
    {.kind = K::AttachedFlag, .text = "mysqlcheck", .shown = "mysqlcheck -pVALUE"},
    {.kind = K::AttachedFlag, .text = "mariadb", .shown = "mariadb -pVALUE"},
};

bool Breaks(const SecretRule& rule, std::string_view line) {
    switch (rule.kind) {
    case K::Token: return HasToken(line, rule);
    case K::WebToken: return HasWebToken(line, rule);
    case K::Authorization: return HasAuthorization(line, rule);
    case K::PrivateKey: return HasPrivateKey(line, rule);
    case K::Assignment: return HasAssignment(line, rule);
    case K::Option: return HasOptionValue(line, rule);
    case K::AttachedFlag: return HasAttachedFlag(line, rule);
    case K::UrlPassword: return HasUrlPassword(line, rule);
    }
    return false;
}
}  // namespace

std::span<const SecretRule> SecretRuleTable() { return Rules; }

const SecretRule* FindSecret(std::string_view line) {
    for (const SecretRule& rule : Rules)
        if (Breaks(rule, line)) return &rule;
    return nullptr;
}

std::string SecretRulesText() {
    std::string text;
    for (const SecretRule& rule : Rules) {
        text += rule.shown;
        text += '\n';
    }
    return text;
}

}  // namespace zu::secrets
