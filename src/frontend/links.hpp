#pragma once
// Web addresses the front end opens. They are fixed settings: never build one
// from player input. The only composed address is the store page, which is
// kStorePagePrefix followed by runtime().application().identifier().
#include <string>

namespace kb::links {

inline constexpr const char* kStorePagePrefix = "https://kickabout.example/store/app?id=";
inline constexpr const char* kStartScreenRatePage = "https://kickabout.example/rate";
inline constexpr const char* kDeveloperPage = "https://kickabout.example/developer";
inline constexpr const char* kPrivacyPolicyPage = "https://kickabout.example/privacy";

// The store page of this app, or "" when the identifier is not a plain
// package name (letters, digits, '.', '_', '-'), so nothing odd ever reaches
// the address.
inline std::string StorePageUrl(const std::string& applicationIdentifier) {
  if (applicationIdentifier.empty()) return {};
  for (char c : applicationIdentifier) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
    if (!plain) return {};
  }
  return std::string(kStorePagePrefix) + applicationIdentifier;
}

}  // namespace kb::links
