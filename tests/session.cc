// The session-test harness.
#include "session.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

ScratchDir::ScratchDir() {
  const char *tmp = getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/albums-test-XXXXXX";
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

ScratchDir::~ScratchDir() {
  std::string cmd = "rm -rf '" + path_ + "'";
  if (system(cmd.c_str()) != 0)
    fprintf(stderr, "could not remove %s\n", path_.c_str());
}

void ScratchDir::write(const std::string &name, const std::string &bytes) const {
  std::string full = file(name);
  for (size_t slash = full.find('/', path_.size() + 1); slash != std::string::npos;
       slash = full.find('/', slash + 1))
    mkdir(full.substr(0, slash).c_str(), 0777);
  std::ofstream f(full, std::ios::binary | std::ios::trunc);
  f << bytes;
  if (!f)
    throw std::runtime_error("cannot write " + full);
}

std::string ScratchDir::read(const std::string &name) const {
  std::ifstream f(file(name), std::ios::binary);
  if (!f)
    return "<missing>";
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool ScratchDir::exists(const std::string &name) const {
  struct stat st;
  return stat(file(name).c_str(), &st) == 0;
}

void ScratchDir::touch(const std::string &name, long offset) const {
  struct timeval tv[2];
  gettimeofday(&tv[0], nullptr);
  tv[0].tv_sec += offset;
  tv[0].tv_usec = 0;
  tv[1] = tv[0];
  if (utimes(file(name).c_str(), tv) != 0)
    throw std::runtime_error("cannot touch " + file(name));
}

static std::string slurp_fd(int fd) {
  std::string s;
  lseek(fd, 0, SEEK_SET);
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0)
    s.append(buf, static_cast<size_t>(n));
  return s;
}

// Starts program with args in cwd, its standard streams on in, out and
// err; with hangups, SIGHUP ignored as nohup starts a program.
static pid_t start(const std::string &program,
                   const std::vector<std::string> &args, const std::string &cwd,
                   int in, int out, int err, bool hangups) {
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (hangups) {
      // Ignored first, then let through, as the caller blocked it.
      signal(SIGHUP, SIG_IGN);
      sigset_t hup;
      sigemptyset(&hup);
      sigaddset(&hup, SIGHUP);
      sigprocmask(SIG_UNBLOCK, &hup, nullptr);
    }
    if (chdir(cwd.c_str()) != 0 || in < 0)
      _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
      argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Waits for pid and returns its status as a shell gives it; with hangups,
// sends it SIGHUP every millisecond meanwhile.  A program that hangs fails
// its test instead of stopping the suite.
static int finish(pid_t pid, bool hangups) {
  int wstatus = 0;
  const int kTicksPerSecond = hangups ? 1000 : 100;
  for (int tick = 0;; tick++) {
    pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR))
      break;
    if (tick == kSessionSeconds * kTicksPerSecond) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR)
        ;
      break;
    }
    if (hangups)
      kill(pid, SIGHUP);
    usleep(1000000 / kTicksPerSecond);
  }
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

// Standard input comes from a file and the two output streams go to files,
// so nothing can block however much the program writes.
static Run run(const std::string &program, const std::vector<std::string> &args,
               const std::string &input, const std::string &cwd, bool hangups) {
  FILE *in = tmpfile();
  FILE *out = tmpfile();
  FILE *err = tmpfile();
  if (!in || !out || !err)
    throw std::runtime_error("tmpfile failed");
  fwrite(input.data(), 1, input.size(), in);
  fflush(in);
  rewind(in);
  // Blocked until the child ignores it: the first hangup may come at once.
  sigset_t hup, old;
  sigemptyset(&hup);
  sigaddset(&hup, SIGHUP);
  if (hangups)
    sigprocmask(SIG_BLOCK, &hup, &old);
  pid_t pid = start(program, args, cwd, fileno(in), fileno(out), fileno(err),
                    hangups);
  if (hangups)
    sigprocmask(SIG_SETMASK, &old, nullptr);
  Run r;
  r.status = finish(pid, hangups);
  r.out = slurp_fd(fileno(out));
  r.err = slurp_fd(fileno(err));
  fclose(in);
  fclose(out);
  fclose(err);
  return r;
}

Run run_program(const std::string &program, const std::vector<std::string> &args,
                const std::string &input, const std::string &cwd) {
  return run(program, args, input, cwd, false);
}

std::string source_file(const std::string &relative) {
  std::ifstream f(std::string(SOURCE_DIR) + "/" + relative, std::ios::binary);
  if (!f)
    throw std::runtime_error("missing source file " + relative);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

Run run_hung_up(const std::string &program,
                const std::vector<std::string> &args, const std::string &cwd) {
  return run(program, args, "", cwd, true);
}
