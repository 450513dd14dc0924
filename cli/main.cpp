// tintery-cli: writes colour variants of image files from the command line,
// with the same folders, names, codecs and defaults as the window.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "cli/Cli.h"

namespace {

void setAction(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, nullptr);
}

extern "C" void onStopSignal(int signal) {
  // A second Ctrl-C or termination request ends the program at once.
  setAction(SIGINT, SIG_DFL, 0);
  setAction(SIGTERM, SIG_DFL, 0);
  tintery::cli::cancelActiveRun(signal);
}

// The first Ctrl-C (SIGINT) or SIGTERM stops the run within moments (the
// variants being written are dropped unnamed), which then exits with 128 +
// the signal. Writes blocked
// when the signal came go on (SA_RESTART), so no folder line is lost.
//
// SIGPIPE is ignored: the conversion must not depend on who reads standard
// output. A reader that has gone ("| head -1") makes the writes fail with
// EPIPE instead, and the reporter stops printing there.
void setUpSignals() {
  setAction(SIGINT, &onStopSignal, SA_RESTART);
  setAction(SIGTERM, &onStopSignal, SA_RESTART);
  setAction(SIGPIPE, SIG_IGN, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.emplace_back(argv[i]);
  setUpSignals();
  const bool errIsTerminal = ::isatty(STDERR_FILENO) == 1;
  const char* term = std::getenv("TERM");
  const bool dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
  tintery::cli::TerminalUse terminal;
  // A dumb terminal cannot erase a line, so it gets no progress line.
  terminal.progress = errIsTerminal && !dumb;
  terminal.summary = errIsTerminal;
  return tintery::cli::runCli(arguments, stdout, stderr, terminal);
}
