#pragma once
// One command-line parser for every command of the program. A command declares
// its options in a table (name, value, help, where the value goes); Parse checks
// every argument before the command does any work, so a mistake is reported
// with the option it concerns and nothing has been played, opened or written.
//
// Rules every option keeps:
// - Options are "--name", "--name VALUE" or "--name=VALUE"; anything else is an
//   unknown option. A switch given "=VALUE" is refused.
// - A value is never empty, and an option is given at most once.
// - Numbers are plain decimal digits: no sign, no space, no other character,
//   and a value beyond the type or the option's range is refused, not clamped.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kb::cli {

// Decimal digits only, within lo..hi (lo >= 0).
bool ParseInteger(std::string_view text, long long lo, long long hi, long long& out);
// Decimal digits only, anywhere in 0 .. 2^64 - 1.
bool ParseUnsigned64(std::string_view text, std::uint64_t& out);

// True when a file could be written at `path`: its folder exists and can be
// written, and the path, if it exists, is a regular file that can be written.
// A link is judged by what it points to: a link to nothing is refused, and a
// link to a file needs that file's folder to be writable. Nothing is created
// or changed. On false, `why` says what is wrong.
bool CheckWritableFile(const std::filesystem::path& path, std::string& why);

class OptionParser {
 public:
  // Checks a value; on false sets `why` (a phrase such as "no such scene").
  using Check = std::function<bool(const std::string& value, std::string& why)>;

  // A switch without a value.
  OptionParser& Flag(std::string name, bool& dst, std::string help);
  // An integer lo..hi (lo >= 0), written to dst.
  OptionParser& Integer(std::string name, std::string metavar, long long lo, long long hi, int& dst,
                        std::string help);
  // A 64-bit unsigned integer (seeds).
  OptionParser& Unsigned64(std::string name, std::string metavar, std::uint64_t& dst, std::string help);
  // Any non-empty text; `check`, when set, may refuse it.
  OptionParser& Text(std::string name, std::string metavar, std::string& dst, std::string help, Check check = {});
  // A value taken apart by `take`, which stores it and returns false (setting
  // `why`) when it is not acceptable.
  OptionParser& Custom(std::string name, std::string metavar, std::string help, Check take);

  // Parses every argument. On the first mistake returns false and sets `error`
  // to a one-line message that names the option or argument.
  bool Parse(const std::vector<std::string>& args, std::string& error);

  // The options given in the last Parse, in the order given.
  const std::vector<std::string>& given() const { return given_; }
  bool Given(std::string_view name) const;

  // One line per option: "  --name VALUE   help", aligned.
  std::string Help() const;

 private:
  struct Option {
    std::string name, metavar, help;
    Check take;  // empty for a flag
    bool* flag = nullptr;
  };
  OptionParser& Add(Option option);
  const Option* Find(std::string_view name) const;

  std::vector<Option> options_;
  std::vector<std::string> given_;
};

}  // namespace kb::cli
