/*
 * Parses the command line into Options and maps them onto an HSVSetting. parseArguments goes
 * through the arguments once, looks each option up by long or short name in the OPTIONS table,
 * finds its value and hands it to apply, which checks and stores it. The first error ends the
 * parse with the result's error set and the options as far as they got. applyOptions is meant to
 * be called after a successful parse; it resets the setting, fills it and computes the shifts. The
 * build must define TINTERY_VERSION or this file does not compile.
 */
#include "cli/Options.h"

#include <charconv>
#include <optional>

#ifndef TINTERY_VERSION
#error "TINTERY_VERSION must be defined by the build"
#endif

namespace tintery::cli {

namespace tintery_ns = s::image::gui::dialogs::tintery;

namespace {

// The bounds and defaults in this text are written out by hand, not taken from the MIN_/MAX_
// constants, so a change to those constants needs this text changed as well.
constexpr std::string_view USAGE =
    "Usage: tintery-cli [OPTIONS] FILE...\n"
    "Writes colour variants of each image FILE into a new folder beside it.\n"
    "\n"
    "  -c, --convert-to hue|saturation|brightness   channel to vary (default hue)\n"
    "  -n, --variants N     number of variants, 1 to 1000 (default 10)\n"
    "      --max-range      spread the shifts over the whole range\n"
    "      --limited P      spread the shifts over plus/minus P percent (1 to 100000)\n"
    "                       (neither: hue uses the whole range; saturation and\n"
    "                       brightness use --limited 70)\n"
    "  -o, --output-dir DIR\n"
    "                       put the variant folders into DIR (created when\n"
    "                       missing) instead of beside each file\n"
    "  -r, --recursive      convert every .bmp .gif .jpg .jpeg .png .ico file in\n"
    "                       the FILE arguments that are folders and in their\n"
    "                       subfolders, in sorted order; folders this program\n"
    "                       wrote and links to folders are not entered; with -o,\n"
    "                       a file at SUB/name in a folder argument gets its\n"
    "                       variant folder in DIR/SUB\n"
    "      --dry-run        print the folders and files that would be written,\n"
    "                       and write nothing\n"
    "      --quality Q      quality of JPEG variants, 0 to 100 (default 75)\n"
    "  -j, --jobs N         variants written at the same time, 1 to 256\n"
    "                       (default: one per processor core); the next file\n"
    "                       is read while the last ones are written; the\n"
    "                       files written do not depend on it\n"
    "  -q, --quiet          no progress and no summary on the terminal\n"
    "  -h, --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Each created folder is printed on standard output (with --dry-run, each\n"
    "folder and variant file that would be written). Exit status: 0 when every\n"
    "file was converted, 1 when any file was skipped or failed, 2 for a usage\n"
    "error, 130 after an interrupt and 143 after a termination request.\n";

// Only ASCII letters are folded: "HUE" and "Hue" match "hue", while any other byte must match
// exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

enum class Id {
  ConvertTo,
  Variants,
  MaxRange,
  Limited,
  OutputDir,
  Recursive,
  DryRun,
  Quality,
  Jobs,
  Quiet,
  Help,
  Version
};

struct OptionInfo {
  Id id;
  char shortName;  // 0: none
  std::string_view longName;
  bool takesValue;
};

// takesValue decides whether a value is taken from after '=', from the rest of a short cluster, or
// from the next argument; a shortName of 0 makes the option long-only.
constexpr OptionInfo OPTIONS[] = {
    {Id::ConvertTo, 'c', "convert-to", true},
    {Id::Variants, 'n', "variants", true},
    {Id::MaxRange, 0, "max-range", false},
    {Id::Limited, 0, "limited", true},
    {Id::OutputDir, 'o', "output-dir", true},
    {Id::Recursive, 'r', "recursive", false},
    {Id::DryRun, 0, "dry-run", false},
    {Id::Quality, 0, "quality", true},
    {Id::Jobs, 'j', "jobs", true},
    {Id::Quiet, 'q', "quiet", false},
    {Id::Help, 'h', "help", false},
    {Id::Version, 0, "version", false},
};

const OptionInfo* findLong(std::string_view name) {
  for (const OptionInfo& option : OPTIONS) {
    if (option.longName == name) return &option;
  }
  return nullptr;
}

const OptionInfo* findShort(char name) {
  for (const OptionInfo& option : OPTIONS) {
    // The 0 test keeps long-only entries from ever matching.
    if (option.shortName != 0 && option.shortName == name) return &option;
  }
  return nullptr;
}

// Errors always name the long form, even when the short one was typed: "-j 0" is reported as
// "--jobs".
std::string displayName(const OptionInfo& option) {
  return "--" + std::string(option.longName);
}

// A whole decimal number within [low, high], or an error text.
std::optional<std::int32_t> parseNumber(const OptionInfo& option, std::string_view text,
                                        std::int32_t low, std::int32_t high, std::string& error) {
  // from_chars accepts no leading '+', so it is removed here; a leading '-' is left for
  // from_chars, so "-3" parses and then fails the range check.
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // A 64-bit value lets numbers too big for 32 bits still reach the range check; beyond 64 bits
  // from_chars reports result_out_of_range, which is also reported as out of range rather than as
  // not a number.
  std::int64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, code] = std::from_chars(digits.data(), end, value);
  // An empty value, a lone "+" or trailing text such as "10x" is not a whole number.
  if (digits.empty() || stop != end ||
      (code != std::errc() && code != std::errc::result_out_of_range)) {
    error = displayName(option) + ": '" + std::string(text) + "' is not a whole number";
    return std::nullopt;
  }
  // For example "--jobs 300" gives "--jobs: 300 is out of range (1 to 256)".
  if (code == std::errc::result_out_of_range || value < low || value > high) {
    error = displayName(option) + ": " + std::string(text) + " is out of range (" +
            std::to_string(low) + " to " + std::to_string(high) + ")";
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// Applies one option; false (with `error` set) when its value is unusable.
bool apply(const OptionInfo& option, std::string_view value, Options& options, std::string& error) {
  // Later options overwrite earlier ones: "--max-range --limited 20" ends as Limited with 20,
  // while "--limited 20 --max-range" ends as Maximum, with limitedPercent left at 20 and unused.
  switch (option.id) {
    case Id::ConvertTo:
      if (equalsIgnoringAsciiCase(value, "hue")) {
        options.mode = tintery_ns::Hue;
      } else if (equalsIgnoringAsciiCase(value, "saturation")) {
        options.mode = tintery_ns::Saturation;
      } else if (equalsIgnoringAsciiCase(value, "brightness")) {
        options.mode = tintery_ns::Brightness;
      } else {
        error = displayName(option) + ": '" + std::string(value) +
                "' is not one of hue, saturation, brightness";
        return false;
      }
      return true;
    case Id::Variants: {
      const auto number = parseNumber(option, value, MIN_VARIANTS, MAX_VARIANTS, error);
      if (!number) return false;
      options.variants = *number;
      return true;
    }
    case Id::MaxRange:
      options.range = Range::Maximum;
      return true;
    case Id::Limited: {
      const auto number = parseNumber(option, value, MIN_PERCENT, MAX_PERCENT, error);
      if (!number) return false;
      options.range = Range::Limited;
      options.limitedPercent = *number;
      return true;
    }
    case Id::OutputDir:
      // "--output-dir=" and "-o ''" both arrive here with an empty value.
      if (value.empty()) {
        error = displayName(option) + ": the folder name is empty";
        return false;
      }
      options.outputDir = value;
      return true;
    case Id::Recursive:
      options.recursive = true;
      return true;
    case Id::DryRun:
      options.dryRun = true;
      return true;
    case Id::Quality: {
      const auto number = parseNumber(option, value, MIN_QUALITY, MAX_QUALITY, error);
      if (!number) return false;
      options.jpegQuality = *number;
      return true;
    }
    case Id::Jobs: {
      const auto number = parseNumber(option, value, MIN_JOBS, MAX_JOBS, error);
      if (!number) return false;
      options.jobs = *number;
      return true;
    }
    case Id::Quiet:
      options.quiet = true;
      return true;
    case Id::Help:
      options.help = true;
      return true;
    case Id::Version:
      options.version = true;
      return true;
  }
  // Reached only for an Id outside the enumerators listed.
  return true;
}

}  // namespace

std::int32_t defaultLimitedPercent(std::int32_t mode) {
  // Every mode other than Hue gets 70.
  return mode == tintery_ns::Hue ? 30 : 70;
}

ParseResult parseArguments(const std::vector<std::string_view>& arguments) {
  ParseResult result;
  Options& options = result.options;
  std::string& error = result.error;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" is shorter than two characters, so it is a file; after "--" every argument is a
    // file, even one that starts with '-'.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      options.files.emplace_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }

    if (argument[1] == '-') {
      // --name or --name=value
      const std::string_view body = argument.substr(2);
      // Without '=', find gives npos and substr keeps the whole body as the name.
      const std::size_t equals = body.find('=');
      const std::string_view name = body.substr(0, equals);
      const OptionInfo* option = findLong(name);
      if (option == nullptr) {
        error = "unknown option '--" + std::string(name) + "'";
        return result;
      }
      std::string_view value;
      if (equals != std::string_view::npos) {
        if (!option->takesValue) {
          error = "option '" + displayName(*option) + "' takes no value";
          return result;
        }
        // "--limited=" gives an empty value, which parseNumber rejects.
        value = body.substr(equals + 1);
      } else if (option->takesValue) {
        if (i + 1 >= arguments.size()) {
          error = "option '" + displayName(*option) + "' needs a value";
          return result;
        }
        // The next argument is taken as the value even when it starts with '-': "-o -x" sets the
        // output folder to "-x".
        value = arguments[++i];
      }
      if (!apply(*option, value, options, error)) return result;
      // Returning here skips both the missing-files check and any bad argument after --help or
      // --version; an error before them has already ended the parse.
      if (options.help || options.version) return result;
      continue;
    }

    // -x, clusters of flags such as -qh, and -nVALUE / -n VALUE.
    for (std::size_t k = 1; k < argument.size(); ++k) {
      const OptionInfo* option = findShort(argument[k]);
      if (option == nullptr) {
        error = "unknown option '-" + std::string(1, argument[k]) + "'";
        return result;
      }
      std::string_view value;
      if (option->takesValue) {
        if (k + 1 < argument.size()) {
          value = argument.substr(k + 1);
        } else if (i + 1 < arguments.size()) {
          value = arguments[++i];
        } else {
          error = "option '-" + std::string(1, option->shortName) + "' needs a value";
          return result;
        }
        // Makes the value the end of the cluster.
        k = argument.size();
      }
      if (!apply(*option, value, options, error)) return result;
      if (options.help || options.version) return result;
    }
  }

  // Reached only when neither --help nor --version was given.
  if (options.files.empty()) error = "no input files";
  return result;
}

std::string_view usageText() {
  return USAGE;
}

std::string usageErrorText(std::string_view error) {
  return "tintery-cli: " + std::string(error) +
         "\nTry 'tintery-cli --help' for more information.\n";
}

std::string versionText() {
  return std::string("tintery-cli (Kelto Tintery) ") + TINTERY_VERSION;
}

void applyOptions(const Options& options, tintery_ns::HSVSetting& setting) {
  // Cleared first so that no value from an earlier use of the setting remains.
  setting.clear();
  setting.mode = options.mode;
  setting.numOfSamples = options.variants;
  switch (options.range) {
    case Range::Default:
      // With no range given, only the hue uses the whole range; the percent is still set to the
      // mode's default, as it is for Maximum.
      setting.inMaximumRange = options.mode == tintery_ns::Hue;
      setting.percent = defaultLimitedPercent(options.mode);
      break;
    case Range::Maximum:
      setting.inMaximumRange = true;
      setting.percent = defaultLimitedPercent(options.mode);
      break;
    case Range::Limited:
      setting.inMaximumRange = false;
      setting.percent = options.limitedPercent;
      break;
  }
  // Comes last because the shifts depend on the mode, the count and the range set above.
  tintery_ns::computeShifts(setting);
}

}  // namespace tintery::cli
