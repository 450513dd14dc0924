#pragma once

#include <mutex>
#include <string>

namespace s::image::gui::dialogs::tintery {

// The folder that receives one file's variants, made so that nothing that
// looks like a result exists before a variant is complete, and so that two
// runs on the same file at once (two terminals, the window and the command
// line) each get a folder of their own.
//
// The folder is created under a hidden temporary name in its parent and kept
// open; variants are created and named relative to that open folder, so a
// folder swapped for a symbolic link meanwhile never receives them. The
// first finished variant publishes it: it takes the first free name of
// "<wanted>", "<wanted> (1)", "<wanted> (2)" ..., taking the next number when
// another process took one in between. A run killed before then leaves only
// the hidden folder, which the next run in the same parent folder removes
// once its process has ended.
class VariantFolder {
 public:
  VariantFolder() = default;
  // Closes the folder; one never published is removed with what it holds.
  ~VariantFolder();
  VariantFolder(const VariantFolder&) = delete;
  VariantFolder& operator=(const VariantFolder&) = delete;

  // Creates the hidden folder in `parent` (a native path; created with its
  // missing parents) for the name `wanted`. False with errno set when the
  // system refuses.
  bool create(const std::string& parent, const std::string& wanted);

  // The open folder, for creating and naming files in it; -1 before create.
  int descriptor() const { return folder_; }

  // Gives the folder its real name, once; later calls only report whether
  // that worked. Safe from several threads. False with errno set.
  bool publish();
  bool isPublished() const;

  // The folder's native path: the real one once published, until then the
  // first free name at the time of creation (what it will most likely get).
  std::string path() const;

  // The first free name for `wanted` in `parent`, as publish would take it
  // now; nothing is created.
  static std::string firstFreePath(const std::string& parent, const std::string& wanted);

 private:
  // Removes the unpublished folder and the files in it.
  void discard();

  mutable std::mutex lock_;
  int parent_ = -1;
  int folder_ = -1;
  std::string parentPath_;
  std::string wanted_;
  std::string hidden_;
  std::string expected_;
  std::string published_;
  int publishError_ = 0;
};

}  // namespace s::image::gui::dialogs::tintery
