/*
 * Turns command-line arguments into typed values through a table of options, each holding either a
 * flag pointer or a callback that checks and stores its value. The typed adders wrap their
 * destination in such a callback and pass it to Custom, so Parse needs to know only two kinds of
 * option. Destinations are held by reference and must outlive the parser's last Parse. The number
 * and path checks also stand alone and report failure by returning false.
 */
#include "platform/command_line.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

namespace kb::cli {

bool ParseUnsigned64(std::string_view text, std::uint64_t& out) {
  if (text.empty()) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because unsigned overflow would wrap unnoticed. With v at
    // 1844674407370955161, a next digit of 5 gives a limit of 1844674407370955161 and passes,
    // while 6 lowers the limit to 1844674407370955160 and is refused.
    if (v > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

// A negative lo refuses every text, which keeps the casts to unsigned below meaningful. `out` is
// written only on success.
bool ParseInteger(std::string_view text, long long lo, long long hi, long long& out) {
  std::uint64_t v = 0;
  if (lo < 0 || !ParseUnsigned64(text, v)) return false;
  if (v < static_cast<std::uint64_t>(lo) || v > static_cast<std::uint64_t>(hi)) return false;
  out = static_cast<long long>(v);
  return true;
}

bool CheckWritableFile(const std::filesystem::path& path, std::string& why) {
  if (path.empty()) {
    why = "empty path";
    return false;
  }
  // Links are followed: what is checked is the file that would be written.
  std::filesystem::path file = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      why = "is a folder";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      why = "is not a regular file";
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      why = std::strerror(errno);
      return false;
    }
    // The real path is needed because the folder checked below must be the one holding the link's
    // target, not the one holding the link.
    std::error_code ec;
    file = std::filesystem::canonical(path, ec);
    if (ec) {
      why = ec.message();
      return false;
    }
  } else if (errno != ENOENT) {
    why = std::strerror(errno);
    return false;
  } else if (::lstat(path.c_str(), &st) == 0) {
    // stat followed the link and found nothing, while lstat sees the link itself; a path that is
    // simply new fails both and goes on to the folder check.
    why = "is a link to nothing";
    return false;
  }
  // The file is written new beside its final name, then renamed into place.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = "no folder " + folder.string();
    return false;
  }
  // Creating or renaming an entry in a folder takes search permission as well as write permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    why = "cannot write in " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

OptionParser& OptionParser::Add(Option option) {
  options_.push_back(std::move(option));
  return *this;
}

OptionParser& OptionParser::Flag(std::string name, bool& dst, std::string help) {
  Option o;
  o.name = std::move(name);
  o.help = std::move(help);
  o.flag = &dst;
  return Add(std::move(o));
}

// The range must fit in an int, since the parsed number is narrowed when it is stored.
OptionParser& OptionParser::Integer(std::string name, std::string metavar, long long lo, long long hi, int& dst,
                                    std::string help) {
  return Custom(std::move(name), std::move(metavar), std::move(help),
                [lo, hi, &dst](const std::string& v, std::string& why) {
                  long long n = 0;
                  if (!ParseInteger(v, lo, hi, n)) {
                    why = "expects an integer from " + std::to_string(lo) + " to " + std::to_string(hi);
                    return false;
                  }
                  dst = static_cast<int>(n);
                  return true;
                });
}

OptionParser& OptionParser::Unsigned64(std::string name, std::string metavar, std::uint64_t& dst, std::string help) {
  return Custom(std::move(name), std::move(metavar), std::move(help), [&dst](const std::string& v, std::string& why) {
    // A refused text leaves dst at its earlier value, because the parser writes only after the
    // last digit has passed.
    if (!ParseUnsigned64(v, dst)) {
      why = "expects an integer from 0 to 18446744073709551615";
      return false;
    }
    return true;
  });
}

OptionParser& OptionParser::Text(std::string name, std::string metavar, std::string& dst, std::string help,
                                 Check check) {
  return Custom(std::move(name), std::move(metavar), std::move(help),
                [&dst, check = std::move(check)](const std::string& v, std::string& why) {
                  if (check && !check(v, why)) return false;
                  dst = v;
                  return true;
                });
}

OptionParser& OptionParser::Custom(std::string name, std::string metavar, std::string help, Check take) {
  Option o;
  o.name = std::move(name);
  o.metavar = std::move(metavar);
  o.help = std::move(help);
  o.take = std::move(take);
  return Add(std::move(o));
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const {
  for (const Option& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

bool OptionParser::Given(std::string_view name) const {
  return std::find(given_.begin(), given_.end(), name) != given_.end();
}

namespace {
// Quotes a value for a message; control characters are shown as '?' so a
// message stays one line.
std::string Quoted(const std::string& s) {
  std::string out = "'";
  // The cast keeps UTF-8 text intact: where char is signed, bytes from 0x80 up are negative and
  // would otherwise count as control characters.
  for (char c : s) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
  return out + "'";
}
}  // namespace

// Options are handled left to right and stored at once, so after a mistake the destinations of
// earlier options already hold their new values.
bool OptionParser::Parse(const std::vector<std::string>& args, std::string& error) {
  given_.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--name=value" is the same as "--name value"; the first '=' splits.
    std::string a = args[i];
    std::optional<std::string> inline_value;
    if (a.rfind("--", 0) == 0) {
      // Only the first '=' counts: "--name=a=b" gives the option "--name" and the value "a=b".
      if (const std::size_t eq = a.find('='); eq != std::string::npos) {
        inline_value = a.substr(eq + 1);
        a.resize(eq);
      }
    }
    const Option* o = Find(a);
    if (!o) {
      error = "unknown option " + Quoted(a);
      return false;
    }
    // The name has lost any "=value" by now, so "--name=1 --name 2" is caught as a repeat.
    if (Given(a)) {
      error = "option " + a + " is given twice";
      return false;
    }
    given_.push_back(a);
    if (o->flag) {
      if (inline_value) {
        error = "option " + a + " takes no value, got " + Quoted(*inline_value);
        return false;
      }
      *o->flag = true;
      continue;
    }
    if (!inline_value && i + 1 >= args.size()) {
      error = "option " + a + " needs a value (" + o->metavar + ")";
      return false;
    }
    // Taking the next argument advances i, so the loop does not read it again as an option. It is
    // taken whatever it looks like, even when it starts with "--".
    const std::string& v = inline_value ? *inline_value : args[++i];
    if (v.empty()) {
      error = "option " + a + " needs a value (" + o->metavar + "), got an empty one";
      return false;
    }
    std::string why;
    if (!o->take(v, why)) {
      // The reason may quote the value (a folder in a path): one line still.
      for (char& c : why)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
      error = "option " + a + " " + why + ", got " + Quoted(v);
      return false;
    }
  }
  return true;
}

std::string OptionParser::Help() const {
  std::size_t width = 0;
  // The extra 1 is the space between name and metavar: "--seed" with "N" needs 6 + 1 + 1 = 8
  // columns. Options without help text are left out of the listing but still count towards the
  // width.
  for (const Option& o : options_) width = std::max(width, o.name.size() + (o.metavar.empty() ? 0 : o.metavar.size() + 1));
  std::string out;
  for (const Option& o : options_) {
    if (o.help.empty()) continue;
    std::string left = o.name + (o.metavar.empty() ? "" : " " + o.metavar);
    left.resize(width, ' ');
    out += "  " + left + "  " + o.help + "\n";
  }
  return out;
}

}  // namespace kb::cli
