// The help viewer.  The help file holds subjects, each a header line
// "***NAME" followed by its text; "---MORE" marks a page end and lines
// beginning with "#" are comments.  The file stays open for the run.
#include "help.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"
#include "define.h"
#include "installed.h"
#include "open_in.h"

static FILE *fp;

void help_init(const char *fname) {
  help_close();
  fp = open_in(fname);
  if (fp != nullptr)
    return;
  // Not in the current folder: the copy installed with the program
  // (bin/albums finds share/albums/), then the one beside the built
  // program.
  std::string dir = program_dir();
  if (dir.empty())
    return;
  fp = open_in((dir + "../share/albums/" + fname).c_str());
  if (fp == nullptr)
    fp = open_in((dir + fname).c_str());
}

void help_use(FILE *stream) {
  help_close();
  fp = stream;
}

void help_close() {
  if (fp != nullptr)
    fclose(fp);
  fp = nullptr;
}

static bool same_ignoring_case(const char *a, const char *b) {
  for (; *a != '\0' && *b != '\0'; a++, b++)
    if (tolower(static_cast<unsigned char>(*a)) !=
        tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

void help(const char *subj) {
  char Subj[80];
  snprintf(Subj, sizeof Subj, "***%s", subj);
  int Page = 0;
  char buf[LINELEN];
  if (fp != nullptr) {
    rewind(fp);
    while (fgets(buf, sizeof buf, fp) != nullptr) {
      if (buf[0] == '#')
        continue;
      buf[strcspn(buf, "\r\n")] = '\0';
      if (Page == 0 && !same_ignoring_case(buf, Subj))
        continue;
      if (strncmp(buf, "***", 3) == 0) {
        if (Page > 0)
          break;
        Page = 1;
      } else if (strcmp(buf, "---MORE") == 0) {
        printf("Press Enter for next page: ");
        get_answer(buf);
        Page++;
      } else {
        printf("%s\n", buf);
      }
    }
  }
  if (Page == 0) {
    eprintf("Internal error!  Help subject >>%s<< not found.\n", subj);
    return;
  }
  printf("Press Enter to continue: ");
  get_answer(buf);
}
