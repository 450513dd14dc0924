#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "X11Fixture.h"
#include "s/gui/events/EventCodes.h"

#include "DragSource.h"
#include "s/gui/native/x11/UiThread.h"

namespace s::gui::test {
namespace {

using Transfer = DragSource::Transfer;

// The list a file manager would offer: a name with a space and one with
// non-ASCII letters, a comment and a web address that is no local file.
const std::string LIST =
    "# two pictures\r\n"
    "file:///tmp/tintery%20drop/sunset%20at%20sea.png\r\n"
    "http://example.org/not-a-file.png\r\n"
    "file://localhost/tmp/tintery%20drop/%C3%BCber%20%E7%94%BB%E5%83%8F.jpg\r\n";
const std::vector<std::u16string> PATHS = {u"/tmp/tintery drop/sunset at sea.png",
                                           u"/tmp/tintery drop/\u00FCber \u753B\u50CF.jpg"};

// The offers of a file manager, more than three so that they travel in
// XdndTypeList.
const std::vector<std::string> FILE_TYPES = {"x-special/gnome-copied-files", "UTF8_STRING",
                                             "text/plain", "text/uri-list"};

// The window holds a box that takes files at (20, 20) and one that does not
// at (180, 20), both 100 x 80; the window is at (40, 30) on the screen.
class XdndTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (HasFatalFailure()) return;
    taking = addBox({20, 20, 100, 80});
    refusing = addBox({180, 20, 100, 80});
    onUi([&] {
      taking->setAcceptFiles(true);
      taking->addDropListener(&drops);
    });
    ASSERT_TRUE(waitUntil([&] { return isViewable(xid(taking->getNativeWindow())); }));
  }

  // What the drop listener was told and the box holds, read on its thread.
  std::vector<std::u16string> droppedFiles(std::size_t& events) {
    std::vector<std::u16string> files;
    onUi([&] {
      events = drops.events.size();
      const str::StrArray* list = taking->getDroppedFiles();
      for (std::int32_t i = 0; i < list->getLength(); ++i)
        files.emplace_back(list->view(i));
    });
    return files;
  }

  static constexpr int TAKING_X = 40 + 20 + 50;
  static constexpr int REFUSING_X = 40 + 180 + 50;
  static constexpr int BOXES_Y = 30 + 20 + 40;

  // The drop target of the window's thread; on that thread only.
  native::x11::XdndTarget& xdnd() { return static_cast<native::x11::UiThread&>(*ui).xdnd(); }
  bool dragFollowed() {
    bool busy = false;
    onUi([&] { busy = xdnd().busy(); });
    return busy;
  }

  win::Box* taking = nullptr;
  win::Box* refusing = nullptr;
  Recorder drops;
};

class XdndTransfers : public XdndTest, public ::testing::WithParamInterface<Transfer> {};

TEST_P(XdndTransfers, DroppedFilesReachTheBoxAsLocalPaths) {
  DragSource source(peer);
  source.enter(xid(top), FILE_TYPES);
  const DragSource::Answer status = source.position(xid(top), TAKING_X, BOXES_Y);
  ASSERT_TRUE(status.received);
  EXPECT_TRUE(status.accepted);
  EXPECT_EQ(status.action, source.atom("XdndActionCopy"));

  const DragSource::Finished finished = source.drop(xid(top), LIST, GetParam());
  ASSERT_TRUE(finished.received);
  EXPECT_TRUE(finished.dataRequested);
  EXPECT_TRUE(finished.accepted);
  EXPECT_EQ(finished.action, source.atom("XdndActionCopy"));

  std::size_t events = 0;
  EXPECT_EQ(droppedFiles(events), PATHS);
  ASSERT_EQ(events, 1u);
  EXPECT_EQ(drops.events[0].code, events::FILES_DROPPED);
}

INSTANTIATE_TEST_SUITE_P(Xdnd, XdndTransfers,
                         ::testing::Values(Transfer::WHOLE, Transfer::INCREMENTAL),
                         [](const ::testing::TestParamInfo<Transfer>& info) {
                           return std::string(info.param == Transfer::WHOLE ? "Whole"
                                                                            : "Incremental");
                         });

// A box that does not take files refuses; the drop still ends with
// XdndFinished, at once, without the data being asked for.
TEST_F(XdndTest, RefusedDropIsFinishedWithoutData) {
  DragSource source(peer);
  source.enter(xid(top), FILE_TYPES);
  // Over the taking box first, then over the other one: the last answer holds.
  EXPECT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  const DragSource::Answer status = source.position(xid(top), REFUSING_X, BOXES_Y);
  ASSERT_TRUE(status.received);
  EXPECT_FALSE(status.accepted);
  EXPECT_EQ(status.action, static_cast<Atom>(None));

  const DragSource::Finished finished = source.drop(xid(top), LIST, Transfer::WHOLE);
  ASSERT_TRUE(finished.received);
  EXPECT_FALSE(finished.accepted);
  EXPECT_FALSE(finished.dataRequested);
  std::size_t events = 0;
  EXPECT_TRUE(droppedFiles(events).empty());
  EXPECT_EQ(events, 0u);
}

// Without text/uri-list on offer nothing is accepted, even over the box.
TEST_F(XdndTest, DragWithoutFileListIsRefused) {
  DragSource source(peer);
  source.enter(xid(top), {"text/plain", "UTF8_STRING"});
  const DragSource::Answer status = source.position(xid(top), TAKING_X, BOXES_Y);
  ASSERT_TRUE(status.received);
  EXPECT_FALSE(status.accepted);
  EXPECT_TRUE(source.drop(xid(top), LIST, Transfer::WHOLE).received);
}

// A disabled box takes no input, drops included.
TEST_F(XdndTest, DisabledBoxRefuses) {
  onUi([&] { taking->setEnabled(false); });
  DragSource source(peer);
  source.enter(xid(top), FILE_TYPES);
  EXPECT_FALSE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  source.leave(xid(top));
}

// The source fails to convert: the drop ends, nobody is told of files.
TEST_F(XdndTest, FailedConversionStillFinishes) {
  DragSource source(peer);
  source.enter(xid(top), {"text/uri-list"});
  ASSERT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  const DragSource::Finished finished = source.drop(xid(top), LIST, Transfer::REFUSED);
  ASSERT_TRUE(finished.received);
  EXPECT_TRUE(finished.dataRequested);
  EXPECT_FALSE(finished.accepted);
  std::size_t events = 0;
  droppedFiles(events);
  EXPECT_EQ(events, 0u);
}

// A drag that leaves is forgotten; the next one starts afresh.
TEST_F(XdndTest, LeaveForgetsTheDrag) {
  DragSource source(peer);
  source.enter(xid(top), FILE_TYPES);
  ASSERT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  source.leave(xid(top));

  source.enter(xid(top), FILE_TYPES);
  ASSERT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  EXPECT_TRUE(source.drop(xid(top), LIST, Transfer::WHOLE).accepted);
  std::size_t events = 0;
  EXPECT_EQ(droppedFiles(events), PATHS);
  EXPECT_EQ(events, 1u);
}

// Time limits short enough for tests: a drag silent for this long, or a
// drop whose data does not come in this time, is given up.
constexpr std::chrono::milliseconds SHORT_LIMIT{200};

// A source that drops and never answers the request for the data: the drop
// is given up with XdndFinished refused, and the next drag goes through.
TEST_F(XdndTest, DropWhoseDataNeverComesIsGivenUp) {
  onUi([&] { xdnd().setTimeouts(native::x11::XdndTarget::SILENCE_TIMEOUT, SHORT_LIMIT); });
  {
    DragSource silent(peer);
    silent.enter(xid(top), FILE_TYPES);
    ASSERT_TRUE(silent.position(xid(top), TAKING_X, BOXES_Y).accepted);
    const DragSource::Finished finished = silent.drop(xid(top), LIST, Transfer::SILENT);
    ASSERT_TRUE(finished.received);
    EXPECT_TRUE(finished.dataRequested);
    EXPECT_FALSE(finished.accepted);
    EXPECT_FALSE(dragFollowed());
  }
  DragSource source(peer);
  source.enter(xid(top), FILE_TYPES);
  ASSERT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  EXPECT_TRUE(source.drop(xid(top), LIST, Transfer::WHOLE).accepted);
  std::size_t events = 0;
  EXPECT_EQ(droppedFiles(events), PATHS);
  EXPECT_EQ(events, 1u);
}

// A source that enters and then falls silent, never dropping nor leaving:
// the drag is given up and the source hears so.
TEST_F(XdndTest, SilentDragIsGivenUp) {
  onUi([&] { xdnd().setTimeouts(SHORT_LIMIT, SHORT_LIMIT); });
  DragSource source(peer);
  source.enter(xid(top), FILE_TYPES);
  ASSERT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
  const DragSource::Finished finished = source.awaitFinished();
  ASSERT_TRUE(finished.received);
  EXPECT_FALSE(finished.accepted);
  EXPECT_FALSE(dragFollowed());
}

// A source whose window is destroyed mid-drag ends the drag at once, long
// before any time limit.
TEST_F(XdndTest, SourceDestroyedMidDragEndsIt) {
  onUi([&] { xdnd().setTimeouts(std::chrono::minutes(10), std::chrono::minutes(10)); });
  {
    DragSource source(peer);
    source.enter(xid(top), FILE_TYPES);
    ASSERT_TRUE(source.position(xid(top), TAKING_X, BOXES_Y).accepted);
    EXPECT_TRUE(dragFollowed());
  }
  EXPECT_TRUE(waitUntil([&] { return !dragFollowed(); }));
}

}  // namespace
}  // namespace s::gui::test
