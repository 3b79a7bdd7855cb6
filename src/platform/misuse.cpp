/*
 * Prints and aborts on misuse, and demangles class names for messages.
 */
#include "platform/misuse.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kb {

void ReportMisuse(const std::string& message) {
  std::fprintf(stderr, "kickabout: misuse: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string ClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free; if it fails, the raw type name is
  // returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace kb
