// out_begin, out_commit and the removal of an unfinished file.
#include "outfile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"
#include "define.h"

namespace {

std::string final_path;
// A plain array, so that the signal handler can use it.
char temp_path[4096];
FILE *temp_fp;

void remove_temp() {
  if (temp_fp != nullptr) {
    fclose(temp_fp);
    temp_fp = nullptr;
  }
  if (temp_path[0] != '\0') {
    unlink(temp_path);
    temp_path[0] = '\0';
  }
}

void on_signal(int sig) {
  if (temp_path[0] != '\0')
    unlink(temp_path);
  signal(sig, SIG_DFL);
  raise(sig);
}

// A signal ignored when jcard started (by nohup, or a shell for a
// background job) stays ignored.
void catch_signal(int sig) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
    return;
  signal(sig, on_signal);
}

[[noreturn]] void out_fail(const char *name) {
  eprintf("%s: ", Prog);
  sys_error(name);
  fatal_exit(1);
}

}  // namespace

FILE *out_begin(const char *path) {
  final_path = path;
  size_t slash = final_path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : final_path.substr(0, slash);
  if (dir.empty())
    dir = "/";
  std::string base =
      slash == std::string::npos ? final_path : final_path.substr(slash + 1);
  std::string templ = dir + "/." + base + ".XXXXXX";
  if (templ.size() >= sizeof temp_path) {
    errno = ENAMETOOLONG;
    out_fail(path);
  }
  set_exit_handler([](int) { remove_temp(); });
  catch_signal(SIGINT);
  catch_signal(SIGTERM);
  catch_signal(SIGHUP);
  memcpy(temp_path, templ.c_str(), templ.size() + 1);
  int fd = mkstemp(temp_path);
  if (fd < 0) {
    temp_path[0] = '\0';
    out_fail(path);
  }
  // mkstemp makes the file private; the card gets the modes of any new
  // file.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  temp_fp = fdopen(fd, "wb");
  if (temp_fp == nullptr) {
    close(fd);
    out_fail(path);
  }
  return temp_fp;
}

void out_commit() {
  bool failed = ferror(temp_fp) != 0;
  if (fclose(temp_fp) != 0)
    failed = true;
  temp_fp = nullptr;
  if (failed)
    out_fail(final_path.c_str());
  if (rename(temp_path, final_path.c_str()) != 0)
    out_fail(final_path.c_str());
  temp_path[0] = '\0';
}
