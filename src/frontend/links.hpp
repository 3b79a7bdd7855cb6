#pragma once
// The one composed web address: the store page of this app. The addresses
// themselves are the application's link settings (platform/services.hpp).
#include <string>

#include "platform/services.hpp"

namespace kb::links {

// The store page of this app, or "" when the identifier is not a plain
// package name (letters, digits, '.', '_', '-'), so nothing odd ever reaches
// the address.
inline std::string StorePageUrl(const LinkSettings& settings, const std::string& applicationIdentifier) {
  if (applicationIdentifier.empty()) return {};
  for (char c : applicationIdentifier) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) return {};
  }
  return settings.storePagePrefix + applicationIdentifier;
}

}  // namespace kb::links
