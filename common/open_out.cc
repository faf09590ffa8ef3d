// open_out and its append/overwrite/new name/cancel dialogue.
#include "open_out.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

#include "console.h"
#include "define.h"
#include "fields.h"

static bool exists(const std::string &fname) {
  struct stat st;
  return stat(fname.c_str(), &st) == 0;
}

static void explain(const std::string &fname) {
  printf("\nThe program is about to clobber %s.\n", fname.c_str());
  printf("You have several options.\n\n");
  printf("You can choose to overwrite the file, which will\n");
  printf("\tdestroy what was in it before.\n");
  printf("You can choose to append to the file, which will\n");
  printf("\tadd the data to the end of the existing file.\n");
  printf("You can choose to pick another file name.\n");
  printf("You can choose to cancel the request, which will\n");
  printf("\tterminate the program.\n");
  printf("\nEnter one of the following characters:\n");
  printf("\tA\tAdd to the end of the existing file.\n");
  printf("\tO\tTo clobber the existing file.\n");
  printf("\tN\tTo pick a new file name.\n");
  printf("\tC\tTo cancel & terminate program.\n");
}

bool choose_out(const char *base, const char *suffix, int16_t chk,
                std::string *fname, bool *append) {
  *fname = std::string(base) + suffix;
  *append = false;
  // With chk 0 the loop never runs and an existing file is replaced. Otherwise it repeats until
  // the name is free or the user answers append or overwrite.
  while (chk != 0 && exists(*fname)) {
    printf("File %s already exists.\n", fname->c_str());
    printf("Append, Overwrite, New Name, or Cancel? (a,o,n,c,?):");
    char buf[LINELEN];
    // The end of input is treated as a cancel.
    if (!get_answer(buf))
      return false;
    // Only the first non-blank character of the answer counts, folded to lower case, so "Append",
    // "a" and " A" all choose append.
    char c = *clean_up(buf);
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c == 'c')
      return false;
    if (c == 'a') {
      *append = true;
      break;
    }
    if (c == 'o')
      break;
    if (c == 'n') {
      printf("\nEnter new base name (1-8 chars): ");
      if (!get_answer(buf))
        return false;
      *fname = std::string(clean_up(buf)) + suffix;
      // A new name goes back to the loop test, so it is checked for an existing file like the
      // first one.
      continue;
    }
    // Any other answer, "?" included, prints the explanation and asks again.
    explain(*fname);
  }
  return true;
}

FILE *open_chosen(const std::string &fname, bool append) {
  // Mode "a" writes every byte at the end of the existing file, and mode "w" empties it first.
  FILE *fp = fopen(fname.c_str(), append ? "a" : "w");
  if (fp == nullptr) {
    eprintf("%s: Unable to open output file %s\n", Prog, fname.c_str());
    sys_error(Prog);
  }
  return fp;
}

FILE *open_out(const char *base, const char *suffix, int16_t chk,
               std::string *opened) {
  std::string fname;
  bool append;
  if (!choose_out(base, suffix, chk, &fname, &append))
    return nullptr;
  FILE *fp = open_chosen(fname, append);
  if (opened != nullptr)
    *opened = fname;
  return fp;
}

bool close_out(FILE *fp, const char *fname) {
  // A write that failed earlier left its error in errno; later writes to
  // the same stream fail the same way, so errno still tells why.
  int err = errno != 0 ? errno : EIO;
  // ferror catches a write that failed before close_out was called, even if the flush and close
  // below succeed.
  bool failed = ferror(fp) != 0;
  // fflush first: the last buffered block is where a full disk shows.
  if (fflush(fp) != 0) {
    failed = true;
    err = errno;
  }
  // A close failure is recorded only when nothing failed before, so the errno of the first failure
  // is the one reported.
  if (fclose(fp) != 0 && !failed) {
    failed = true;
    err = errno;
  }
  if (failed) {
    eprintf("%s: Unable to write %s\n", Prog, fname);
    errno = err;
    sys_error(Prog);
  }
  return !failed;
}
