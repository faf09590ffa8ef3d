// get_line.
#include "get_line.h"

#include <cstring>

#include "define.h"

// Takes "\n" or "\r\n" when it comes next on fp and returns it; anything
// else is left unread and "" returned.
static const char *take_line_end(FILE *fp) {
  long pos = ftell(fp);
  int c = getc(fp);
  if (c == '\n')
    return "\n";
  if (c == '\r') {
    int c2 = getc(fp);
    if (c2 == '\n')
      return "\r\n";
    // Two characters to give back: seek where the stream allows it.
    if (pos >= 0 && fseek(fp, pos, SEEK_SET) == 0)
      return "";
    if (c2 != EOF)
      ungetc(c2, fp);
    return "";
  }
  if (c != EOF)
    ungetc(c, fp);
  return "";
}

char *get_line(char *buf, FILE *fp, const char **ends) {
  if (ends != nullptr)
    *ends = "";
  if (fgets(buf, LINELEN, fp) == nullptr)
    return nullptr;
  size_t len = strlen(buf);
  if (len == LINELEN - 1 && buf[len - 1] != '\n') {
    const char *end = take_line_end(fp);
    if (ends != nullptr)
      *ends = end;
  }
  return buf;
}
