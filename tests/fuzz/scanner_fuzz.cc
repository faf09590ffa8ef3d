// mkindex's data-file scanner: every key line it writes has the key-line
// shape, a key of whole characters (in ASCII, of the key alphabet) filled
// with blanks, album numbers that count up from 1 to
// the number it returns, and a position inside the file where a line
// (or a piece of an overlong one) begins that is not a cut line.  So has
// every word key line, whose key may hold the vowels of a letters form
// but is never empty, and whose cut number and shared bytes are in range.
#include <cstring>
#include <string>

#include "decode.h"
#include "define.h"
#include "find_cds.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (freopen("/dev/null", "w", stdout) == nullptr)
    abort();
  return 0;
}

struct Out {
  char *buf = nullptr;
  size_t len = 0;
  FILE *fp = open_memstream(&buf, &len);
  std::string close() {
    fclose(fp);
    std::string s(buf, len);
    free(buf);
    return s;
  }
};

static void check_keys(const std::string &keys, int cnt, const uint8_t *data, size_t size,
                       bool words = false) {
  size_t at = 0;
  int last = 0;
  while (at < keys.size()) {
    size_t end = keys.find('\n', at);
    MUST(end != std::string::npos);
    std::string line = keys.substr(at, end - at);
    at = end + 1;
    MUST(line.size() > KEYLEN + 2 && line[KEYLEN] == '|');
    size_t key = line.find(' ');
    if (key > KEYLEN)
      key = KEYLEN;
    MUST(valid_utf8(line.data(), key));
    const char *alphabet = words ? "aeiobcdfghjklmnpqrstuvwxyz0123456789"
                                 : "bcdfghjklmnpqrstuvwxyz0123456789";
    for (size_t i = 0; i < KEYLEN; i++)
      MUST(i >= key ? line[i] == ' '
                    : static_cast<unsigned char>(line[i]) > 127 ||
                          strchr(alphabet, line[i]) != nullptr);
    int file, album;
    long loc;
    MUST(sscanf(line.c_str() + KEYLEN, "|%d|%d|%ld", &file, &album, &loc) == 3);
    if (words) {
      int cut, common, end = 0;
      MUST(key > 0);
      MUST(sscanf(line.c_str() + KEYLEN, "|%*d|%*d|%*d|%d|%d%n", &cut, &common, &end) == 2);
      MUST(static_cast<size_t>(KEYLEN + end) == line.size());
      MUST(cut >= 0 && common >= 0 && static_cast<size_t>(common) <= key);
    }
    MUST(file == 7);
    MUST(album >= 1 && album <= cnt && album >= last);
    last = album;
    MUST(loc >= 0 && static_cast<size_t>(loc) < size);
    MUST(data[loc] != ' ' && data[loc] != '\t');
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *in = memory_stream(data, size);
  Out art, tit, cut, wart, wtit, wcut;
  struct word_files words = {wart.fp, wtit.fp, wcut.fp};
  int cnt = scan_albums(in, "fuzz.dat", 7, art.fp, tit.fp, cut.fp, &words);
  fclose(in);
  MUST(cnt >= 0);
  std::string a = art.close(), t = tit.close(), c = cut.close();
  check_keys(a, cnt, data, size);
  check_keys(t, cnt, data, size);
  check_keys(c, cnt, data, size);
  check_keys(wart.close(), cnt, data, size, true);
  check_keys(wtit.close(), cnt, data, size, true);
  check_keys(wcut.close(), cnt, data, size, true);
  return 0;
}
