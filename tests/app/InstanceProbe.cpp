// A program that starts the way the window program does as far as the single
// running copy goes, for the tests that need real processes:
//
//   instance_probe RUNTIME_DIR DISPLAY [FILE...]
//
// It first reads its standard input to the end (the tests hold several probes
// there and release them together), then decides its role with the files
// made absolute against its working folder and DESKTOP_STARTUP_ID. As the
// primary it writes "primary <request>" and then "request <request>" for
// every request it receives, until SIGTERM; as a secondary whose request was
// taken it writes "delivered" and ends with 0. No answer ends it with 3, no
// single-copy arrangement with 4.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "s/app/SingleInstance.h"
#include "tests/app/InstanceTestSupport.h"

namespace {

using s::app::win::InstanceOptions;
using s::app::win::Request;
using s::app::win::SingleInstance;
using s::app::win::StartDecision;

void writeLine(const std::string& text) {
  const std::string line = text + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t written = ::write(STDOUT_FILENO, line.data() + done, line.size() - done);
    if (written <= 0) return;
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: instance_probe RUNTIME_DIR DISPLAY [FILE...]\n");
    return 2;
  }
  char byte;
  while (::read(STDIN_FILENO, &byte, 1) > 0) {
  }
  // SIGTERM is taken by sigwait below; blocked before any thread starts so
  // that every thread inherits the mask.
  sigset_t terminate;
  sigemptyset(&terminate);
  sigaddset(&terminate, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &terminate, nullptr);

  InstanceOptions options;
  options.places.runtimeDir = argv[1];
  const std::vector<std::string> files(argv + 3, argv + argc);
  const Request request =
      s::app::win::makeRequest(files, s::app::win::currentFolder(), s::app::win::takeStartupId());
  SingleInstance instance(options);
  switch (startOrForward(instance, argv[2], request, std::chrono::seconds(10))) {
    case StartDecision::RunAsPrimary: {
      writeLine("primary " + tintery_test::requestWords(request));
      instance.listen(
          [](Request received) { writeLine("request " + tintery_test::requestWords(received)); });
      int signal = 0;
      sigwait(&terminate, &signal);
      instance.stop();
      return 0;
    }
    case StartDecision::Delivered:
      writeLine("delivered");
      return 0;
    case StartDecision::NoAnswer:
      std::fprintf(stderr, "no answer: %s\n", instance.error().c_str());
      return 3;
    case StartDecision::RunAlone:
      std::fprintf(stderr, "alone: %s\n", instance.error().c_str());
      return 4;
  }
  return 5;
}
