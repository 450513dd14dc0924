// Every test of x11_tests runs against a virtual X server of its own, which
// DISPLAY points at while the tests run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "s/gui/native/x11/X11Toolkit.h"
#include "support/VirtualServer.h"

namespace {

class VirtualDisplay final : public ::testing::Environment {
 public:
  void SetUp() override {
    // Xlib is made safe for threads before the first connection; no thread
    // runs yet when the server is started.
    s::gui::native::x11::X11Toolkit::instance();
    server_ = std::make_unique<tintery::test::VirtualServer>(640, 480);
    ASSERT_FALSE(server_->display().empty())
        << "Xvfb did not report its display (scripts/setup.sh installs it)";
    setenv("DISPLAY", server_->display().c_str(), 1);
  }

  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<tintery::test::VirtualServer> server_;
};

::testing::Environment* const display = ::testing::AddGlobalTestEnvironment(new VirtualDisplay);

}  // namespace
