// clean_up, split_flds, getcore and free_up.
#include "fields.h"

#include <cstdlib>
#include <cstring>

#include "console.h"

static bool is_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

char *clean_up(char *str) {
  char *p = str;
  // Example: "  ab c\r\n" is cut at the carriage return to "  ab c", and the returned pointer
  // skips to "ab c"; trailing blanks would stay.
  while (*p != '\0' && *p != '\n' && *p != '\r' && *p != 26)
    p++;
  *p = '\0';
  p = str;
  while (is_blank(static_cast<unsigned char>(*p)))
    p++;
  return p;
}

int split_flds(char *str, char **flds, char delim, int skip, int maxflds) {
  if (str == nullptr)
    return 0;
  int count = 0;
  char *p = str;
  while (*p != '\0' && count < maxflds) {
    flds[count++] = p;
    while (*p != '\0' && *p != delim)
      p++;
    if (*p == '\0')
      break;
    *p++ = '\0';
    // With skip, "a,,b" yields the fields "a" and "b"; without it, three fields with an empty
    // middle one.
    if (skip)
      while (*p == delim)
        p++;
    // This is reached even when count already equals maxflds, so "a," with maxflds 1 stores two
    // entries, "a" and "".
    if (*p == '\0') {
      flds[count++] = p;
      break;
    }
  }
  return count;
}

char *getcore(const char *str) {
  if (str == nullptr)
    return nullptr;
  // The length counts the terminator, so memcpy copies it along with the text.
  size_t len = strlen(str) + 1;
  char *copy = static_cast<char *>(malloc(len));
  if (copy == nullptr) {
    eprintf("Internal error: Can't allocate space for >>%s<<\n", str);
    sys_error("getcore");
    fatal_exit(1);
  }
  memcpy(copy, str, len);
  return copy;
}

void free_up(char *str) {
  free(str);
}
