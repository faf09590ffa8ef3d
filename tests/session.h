// Running the built programs as a user would: in a scratch folder, with
// scripted standard input, keeping standard output, standard error and the
// exit status apart.
#ifndef TESTS_SESSION_H
#define TESTS_SESSION_H

#include <string>
#include <vector>

struct Run {
  std::string out;
  std::string err;
  int status;  // exit status, or 128 + signal number
};

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;

  const std::string &path() const { return path_; }
  std::string file(const std::string &name) const { return path_ + "/" + name; }

  // Writes bytes to name (relative to the folder), making its folders.
  void write(const std::string &name, const std::string &bytes) const;
  // The whole content of name; "<missing>" when it cannot be read.
  std::string read(const std::string &name) const;
  bool exists(const std::string &name) const;
  // Sets the modification time of name to now + offset seconds.
  void touch(const std::string &name, long offset) const;

 private:
  std::string path_;
};

// How long a session may run before it is killed (status 128 + 9): a
// guard against a hang, not a measure, so it holds on a slow, busy
// machine under the sanitizers.
const int kSessionSeconds = 300;

// Runs program with args in folder cwd, feeding input on standard input.
// A program still running after kSessionSeconds is killed.
Run run_program(const std::string &program,
                const std::vector<std::string> &args,
                const std::string &input, const std::string &cwd);

// Runs program as run_program does (no input), but started with SIGHUP
// ignored, as nohup starts it, and sent SIGHUP every millisecond until it
// ends.
Run run_hung_up(const std::string &program,
                const std::vector<std::string> &args, const std::string &cwd);

// The contents of a file of the source tree, such as a fixture.
std::string source_file(const std::string &relative);

#ifdef MKINDEX_BIN
// Indexes the catalogue of master in dir as a user does, with
// scripts/reindex and the mkindex built here.
inline Run index_catalogue(const ScratchDir &dir, const std::string &master) {
  return run_program("/usr/bin/env",
                     {"MKINDEX=" MKINDEX_BIN, "/bin/sh",
                      std::string(SOURCE_DIR) + "/scripts/reindex", master},
                     "", dir.path());
}
#endif

#endif
