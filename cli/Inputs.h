#pragma once

#include <string>
#include <vector>

#include "cli/Options.h"

namespace tintery::cli {

// Files whose variant folders go to the same place: one run of the job.
struct InputGroup {
  // The bytes of the folder; empty: beside each file.
  std::string outputDir;
  // The bytes of each path, as given or as found.
  std::vector<std::string> files;
};

// A folder that could not be read during the walk, and why (errno).
struct WalkProblem {
  std::string folder;
  int error = 0;
};

// The files to convert, in order. Without --recursive these are the FILE
// arguments, all in one group. With it, a FILE argument that is a folder
// (or a link to one) is walked: its files with a supported image extension
// in sorted byte order, then its subfolders in the same order, each walked
// the same way. Variant folders this program wrote, links to folders and a
// folder met before (same device and inode) are not entered. With
// --output-dir, a file at SUB/name below a walked argument gets its variant
// folder in DIR/SUB; everything else goes into DIR itself. Consecutive files
// with the same destination share a group.
std::vector<InputGroup> collectInputs(const Options& options, std::vector<WalkProblem>& problems);

}  // namespace tintery::cli
