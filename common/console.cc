// Keyboard answers, error messages and fatal ends.
#include "console.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "define.h"

static void (*eof_handler)();
static void (*exit_handler)(int status);

void set_eof_handler(void (*handler)()) {
  eof_handler = handler;
}

void set_exit_handler(void (*handler)(int status)) {
  exit_handler = handler;
}

bool get_answer(char *buf) {
  fflush(stdout);
  if (fgets(buf, LINELEN, stdin) == nullptr) {
    buf[0] = '\0';
    if (eof_handler != nullptr)
      eof_handler();
    return false;
  }
  size_t len = strlen(buf);
  if (len == LINELEN - 1 && buf[len - 1] != '\n') {
    int c;
    while ((c = getchar()) != EOF && c != '\n')
      ;
  }
  return true;
}

// The message of eprintf and the fatal ends.  Keeps errno, so that the
// system error can be reported after it.
static void veprintf(const char *fmt, va_list ap) {
  int err = errno;
  fflush(stdout);
  vfprintf(stderr, fmt, ap);
  errno = err;
}

void eprintf(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  veprintf(fmt, ap);
  va_end(ap);
}

void pause_console() {
  char buf[LINELEN];
  printf("Press ENTER to continue: ");
  get_answer(buf);
}

void sys_error(const char *prefix) {
  int err = errno;
  fflush(stdout);
  fprintf(stderr, "%s: %s\n", prefix, strerror(err));
}

void fatal_exit(int status) {
  // A handler that ends the program itself must not run twice.
  void (*handler)(int) = exit_handler;
  exit_handler = nullptr;
  if (handler != nullptr)
    handler(status);
  exit(status);
}

void fatal(int status, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  veprintf(fmt, ap);
  va_end(ap);
  fatal_exit(status);
}

void fatal_sys(int status, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  veprintf(fmt, ap);
  va_end(ap);
  sys_error(Prog);
  fatal_exit(status);
}
