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
#include "master_line.h"
#include "numbers.h"
#include "open_in.h"
#include "open_out.h"

static void usage() {
  eprintf("Usage: %s [ -d val ] files\n", Prog);
}

// The usage asked for with -h: the synopsis and a line per option.
static void help() {
  printf("Usage: %s [-d val] [-h] master ...\n", Prog);
  printf("  -d val      trace every album line read when val is not 0\n");
  printf("  -h, --help  print this help and exit\n");
}

// True when the options before the first master file ask for the help:
// -h (or any option beginning so, as -help) or --help.  Looked for before
// anything else is done.
static bool help_asked(int argc, char **argv) {
  for (int i = 1; i < argc && argv[i][0] == '-'; i++) {
    const char *arg = argv[i];
    if (arg[1] == 'h' || strcmp(arg, "--help") == 0)
      return true;
    if (arg[1] == 'd' && arg[2] == '\0')
      i++;  // its value, whatever it looks like
    else if (arg[1] != 'd')
      return false;  // a bad option, reported by the parse
  }
  return false;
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

typedef int (*scanner)(const char *, int, FILE *, FILE *, FILE *,
                       const struct word_files *);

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
    sys_error(Prog);
    return false;
  }
  std::string base = master_base(mast);
  FILE *keyart = open_key(base, ".kar");
  FILE *keytit = open_key(base, ".kti");
  FILE *keycut = open_key(base, ".kcu");
  struct word_files words = {open_key(base, ".kaw"), open_key(base, ".ktw"),
                             open_key(base, ".kcw")};
  // Large buffers, given so that the C library keeps their size: a big
  // catalogue writes hundreds of thousands of key lines.  The key files of
  // one master file are closed before the next one's are opened.
  static char bufs[6][1 << 16];
  FILE *const files[6] = {keyart, keytit, keycut,
                          words.art, words.tit, words.cut};
  for (int f = 0; f < 6; f++)
    setvbuf(files[f], bufs[f], _IOFBF, sizeof bufs[f]);
  std::string dir = master_folder(base);

  int file_count = 0;
  int rec_count = 0;
  char buf[LINELEN];
  while (fgets(buf, LINELEN, mastfp) != nullptr) {
    struct master_line ml;
    master_kind kind = read_master_line(buf, dir, &ml);
    if (kind == MASTER_EMPTY)
      continue;
    if (kind == MASTER_FIELDS) {
      report_master_line(kind, ml, base);
      continue;
    }
    printf("\tProcessing data file %s ... ", ml.name);
    scanner scan = scanner_for(ml.ftype);
    if (scan == nullptr) {
      report_master_line(kind, ml, base);
      continue;
    }
    int found = scan(ml.path.c_str(), file_count, keyart, keytit, keycut,
                     &words);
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
  close_key(words.art, base + ".kaw");
  close_key(words.tit, base + ".ktw");
  close_key(words.cut, base + ".kcw");
  return true;
}

int main(int argc, char **argv) {
  Prog = prog_name(argv[0] != nullptr ? argv[0] : "mkindex");
  if (help_asked(argc, argv)) {
    help();
    return 0;
  }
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
          eprintf("%s: option -d needs a value\n", Prog);
          usage();
          return 1;
        }
        break;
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
