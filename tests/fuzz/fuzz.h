// What every fuzz target shares: the input as a text or a stream in
// memory, a fatal end turned back into a return, and checks that stop the
// run with a message when what must hold does not.
#ifndef TESTS_FUZZ_FUZZ_H
#define TESTS_FUZZ_FUZZ_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A fatal end of the code under test, with its exit status.  The exit
// handler throws it, so the target's own objects are unwound and the
// fuzzer goes on with the next input.
struct FatalEnd {
  int status;
};

// Sets the exit handler that throws FatalEnd; fatal_exit clears it before
// calling it, so every input sets it again.
void catch_fatal();

// The input as a stream to read from.  The bytes are copied, so the
// stream stays valid after the fuzzer's buffer goes; close it with fclose.
FILE *memory_stream(const uint8_t *data, size_t size);

// The input up to its first NUL byte, as fgets would hand it over.
std::string text_of(const uint8_t *data, size_t size);

// The input of a key search: its first byte gives the key's length (0 to
// 15), its second how many hits to ask for (1 to 20); the key follows and
// the rest is the key file, open as fp.  False for an input too short.
struct KeySearch {
  std::string key;
  int maxmatch;
  FILE *fp;
};
bool key_search_input(const uint8_t *data, size_t size, KeySearch *search);

// The input as a file, for readers that take a file's name: a file in
// memory, open as fd, named path (under /proc/self/fd); closed when the
// object goes.
struct MemoryFile {
  int fd;
  std::string path;
  MemoryFile(const uint8_t *data, size_t size);
  ~MemoryFile();
  MemoryFile(const MemoryFile &) = delete;
  MemoryFile &operator=(const MemoryFile &) = delete;
};

// Stops the run when cond does not hold: the fuzzer reports the input.
#define MUST(cond)                                                       \
  do {                                                                   \
    if (!(cond)) {                                                       \
      fprintf(stderr, "%s:%d: must hold: %s\n", __FILE__, __LINE__, #cond); \
      fflush(stderr);                                                    \
      abort();                                                           \
    }                                                                    \
  } while (0)

#endif
