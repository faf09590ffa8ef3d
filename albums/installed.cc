// program_dir and reindex_command.
#include "installed.h"

#include <unistd.h>

// Reads the Linux /proc/self/exe link and keeps it up to its last slash; a failed read or a path
// without a slash gives an empty string.
std::string program_dir() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0)
    return std::string();
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

const char *reindex_command() {
  std::string dir = program_dir();
  // Only an executable albums-reindex beside the program counts; otherwise the source-tree script
  // is named.
  if (!dir.empty() && access((dir + "albums-reindex").c_str(), X_OK) == 0)
    return "albums-reindex";
  return "scripts/reindex";
}
