#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace tintery::cli {

// Exit statuses.
inline constexpr int EXIT_CONVERTED = 0;
inline constexpr int EXIT_SOME_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;
// 128 + the signal that stopped the run (SIGINT: 130, SIGTERM: 143).
inline constexpr int EXIT_SIGNAL_BASE = 128;
inline constexpr int EXIT_CANCELLED = 130;

// What standard error, being a terminal, is used for.
struct TerminalUse {
  // The progress line (not with --quiet).
  bool progress = false;
  // A note on merged shifts at the start and a summary at the end (not with
  // --quiet).
  bool summary = false;
};

// The whole program after the program name: parses the arguments, converts
// every file and returns the exit status. `terminal` says what `err` may be
// used for beyond messages (the caller knows whether it is a terminal).
int runCli(const std::vector<std::string_view>& arguments, std::FILE* out, std::FILE* err,
           TerminalUse terminal);

// Asks the running conversion, if any, to stop after the variants being
// written, and the program to exit with 128 + `signal` (a run that has not
// started yet does not start). Safe to call from a signal handler.
void cancelActiveRun(int signal);

}  // namespace tintery::cli
