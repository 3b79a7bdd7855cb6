#pragma once
// Checks of how game code uses the runtime, on in debug and sanitizer builds
// (off in Release, where they cost nothing). A failed check prints what the
// caller did wrong and stops the program, at the call that did it, instead of
// leaving a stale pointer or a half-built object to fail frames later.
#include <string>
#include <typeinfo>

#if !defined(NDEBUG) || defined(KICKABOUT_MISUSE_CHECKS)
#define KB_MISUSE_CHECKS 1
#else
#define KB_MISUSE_CHECKS 0
#endif

namespace kb {

// Prints "kickabout: misuse: <message>" and aborts.
[[noreturn]] void ReportMisuse(const std::string& message);
// A readable name for a class ("kb::Rigidbody").
std::string ClassName(const std::type_info& type);

}  // namespace kb

#if KB_MISUSE_CHECKS
// `message` is evaluated only when `ok` is false.
#define KB_CHECK_USE(ok, message)                 \
  do {                                            \
    if (!(ok)) ::kb::ReportMisuse(message);       \
  } while (false)
#else
#define KB_CHECK_USE(ok, message) \
  do {                            \
  } while (false)
#endif
