// mkindex: builds the artist, title and cut key files of the catalogues
// whose master files are named on the command line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "find_cds.h"
#include "numbers.h"
#include "open_in.h"
#include "open_out.h"

static void usage() {
  eprintf("Usage: %s [ -d val ] files\n", Prog);
}

static void help() {
  eprintf("Help not available yet\n");
}

// The name messages are signed with: the invocation name after its last
// slash or backslash, so that a path such as ./build/mkindex gives mkindex.
static const char *prog_name(const char *argv0) {
  const char *name = argv0;
  for (const char *p = argv0; *p != '\0'; p++)
    if (*p == '/' || *p == '\\')
      name = p + 1;
  return name;
}

// The value of "-d": a decimal number, 0 for text that is not one, held
// within the range of the switch.
static int16_t debug_value(const char *text) {
  long v;
  const char *why;
  if (read_num(text, INT16_MIN, INT16_MAX, &v, &why))
    return static_cast<int16_t>(v);
  if (strcmp(why, "invalid") == 0)
    return 0;
  return strcmp(why, "too small") == 0 ? INT16_MIN : INT16_MAX;
}

// The master path without its extension.  Only a full stop in the last
// path component counts, so "./cat" stays "./cat".
static std::string base_of(const std::string &path) {
  size_t dot = path.rfind('.');
  size_t sep = path.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
    return path;
  return path.substr(0, dot);
}

// The folder data file names are relative to: the base up to its last
// slash, or else up to its last backslash; empty for neither.
static std::string dir_of(const std::string &base) {
  size_t sep = base.rfind('/');
  if (sep == std::string::npos)
    sep = base.rfind('\\');
  return sep == std::string::npos ? std::string() : base.substr(0, sep + 1);
}

typedef int (*scanner)(const char *, int, FILE *, FILE *, FILE *);

static scanner scanner_for(int ftype) {
  switch (ftype) {
    case 1:
      return find_cds;
    case 2:
      return find_cass;
    case 4:
      return find_rec;
  }
  return nullptr;
}

// Closes a key file; a write that failed on the way (a full disk) ends the
// program rather than leaving a cut-off index behind as if it were whole.
static void close_key(FILE *fp, const std::string &fname) {
  if (!close_out(fp, fname.c_str()))
    fatal_exit(1);
}

// Opens a key file, replacing any of that name; one that cannot be opened
// ends the program after open_out has said why.
static FILE *open_key(const std::string &base, const char *suffix) {
  FILE *fp = open_out(base.c_str(), suffix, 0);
  if (fp == nullptr)
    fatal_exit(1);
  return fp;
}

// Indexes the catalogue of one master file; false when the master file
// cannot be opened.  Ends the program when a key file cannot be opened or
// written.
static bool do_master(const char *mast) {
  printf("Processing master file %s\n", mast);
  FILE *mastfp = open_in(mast);
  if (mastfp == nullptr) {
    eprintf("%s: Unable to open master file %s\n", Prog, mast);
    return false;
  }
  std::string base = base_of(mast);
  FILE *keyart = open_key(base, ".kar");
  FILE *keytit = open_key(base, ".kti");
  FILE *keycut = open_key(base, ".kcu");
  // Large buffers, given so that the C library keeps their size: a big
  // catalogue writes hundreds of thousands of key lines.  The key files of
  // one master file are closed before the next one's are opened.
  static char bufs[3][1 << 16];
  setvbuf(keyart, bufs[0], _IOFBF, sizeof bufs[0]);
  setvbuf(keytit, bufs[1], _IOFBF, sizeof bufs[1]);
  setvbuf(keycut, bufs[2], _IOFBF, sizeof bufs[2]);
  std::string dir = dir_of(base);

  int file_count = 0;
  int rec_count = 0;
  char buf[LINELEN];
  while (fgets(buf, LINELEN, mastfp) != nullptr) {
    char *line = clean_up(buf);
    if (*line == '\0')
      continue;
    char *flds[3];
    int nflds = split_flds(line, flds, '|', 0, 2);
    if (nflds != 2) {
      eprintf("%s: %d fields read from master file %s\n", Prog, nflds,
              base.c_str());
      eprintf("\t(instead of %d) >>%s<<\n", 2, line);
      continue;
    }
    printf("\tProcessing data file %s ... ", flds[0]);
    std::string path = flds[0];
    if (flds[0][0] != '/' && flds[0][0] != '\\')
      path = dir + path;
    scanner scan = scanner_for(find_ftype(flds[1]));
    if (scan == nullptr) {
      eprintf("Invalid type of file (%s) for %s in master file %s\n", flds[1],
              flds[0], base.c_str());
      continue;
    }
    int found = scan(path.c_str(), file_count, keyart, keytit, keycut);
    printf("%d entries found\n", found);
    file_count++;
    rec_count += found;
  }
  eprintf("%s: Processing complete, %d files and %d albums found.\n", Prog,
          file_count, rec_count);
  fprintf(keyart, "%-12.12s|%.3d|%.3d|%ld\n", "", 0, rec_count, 0L);
  fprintf(keytit, "%-12.12s|%.3d|%.3d|%ld\n", "", 0, rec_count, 0L);
  fclose(mastfp);
  close_key(keyart, base + ".kar");
  close_key(keytit, base + ".kti");
  close_key(keycut, base + ".kcu");
  return true;
}

int main(int argc, char **argv) {
  Prog = prog_name(argv[0] != nullptr ? argv[0] : "mkindex");
  eprintf("%s: Running w/ %d arguments ...\n", Prog, argc - 1);

  int i = 1;
  for (; i < argc && argv[i][0] == '-'; i++) {
    const char *arg = argv[i];
    switch (arg[1]) {
      case 'd':
        if (arg[2] != '\0') {
          debugsw = debug_value(arg + 2);
        } else if (i + 1 < argc) {
          debugsw = debug_value(argv[++i]);
        } else {
          // "-d" with no value after it.
          eprintf("Invalid option (%s)\n", arg);
          usage();
          return 1;
        }
        break;
      case 'h':
        help();
        return 0;
      default:
        eprintf("Invalid option (%s)\n", arg);
        usage();
        return 1;
    }
  }
  if (i >= argc) {
    eprintf("No file names given\n");
    usage();
    return 1;
  }
  // A master file that cannot be opened does not stop the others, but the
  // run does not end as a success.
  int status = 0;
  for (; i < argc; i++)
    if (!do_master(argv[i]))
      status = 1;
  return status;
}
