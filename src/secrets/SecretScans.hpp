#pragma once
// One plain scan per kind of secret rule; each says whether the line breaks
// the rule it is given.
#include <string_view>

#include "secrets/SecretRules.hpp"

namespace zu::secrets {

bool HasToken(std::string_view line, const SecretRule& rule);
bool HasWebToken(std::string_view line, const SecretRule& rule);
bool HasAuthorization(std::string_view line, const SecretRule& rule);
bool HasPrivateKey(std::string_view line, const SecretRule& rule);
bool HasAssignment(std::string_view line, const SecretRule& rule);
bool HasOptionValue(std::string_view line, const SecretRule& rule);
bool HasAttachedFlag(std::string_view line, const SecretRule& rule);
bool HasUrlPassword(std::string_view line, const SecretRule& rule);

}  // namespace zu::secrets
