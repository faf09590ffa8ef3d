// The data-file scanner of mkindex: finds the album lines of a data file
// and writes one key line per artist, per title and per cut.  The file is
// read whole and walked in memory; each album's numbers are formatted
// once for all its key lines.
#include "find_cds.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "open_in.h"
#include "get_key.h"
#include "master_line.h"
#include "word_keys.h"

// The most fields of an album line, and the most artists (titles) of one
// album that get a key line.
enum { ALBUM_FIELDS = 5, MAXPARTS = 5 };

// Reads the next piece of a line, at most LINELEN - 1 bytes up to and
// including its line feed, into buf.  Returns the number of bytes taken
// from the file (NUL bytes included, so positions stay exact); 0 at the
// end of the file.
static long read_piece(FILE *infile, char *buf) {
  long n = 0;
  int c;
  while (n < LINELEN - 1 && (c = getc(infile)) != EOF) {
    buf[n++] = static_cast<char>(c);
    if (c == '\n')
      break;
  }
  buf[n] = '\0';
  return n;
}

static bool starts_blank(const char *buf) {
  return buf[0] == '\0' || buf[0] == ' ' || buf[0] == '\t' ||
         buf[0] == '\n' || buf[0] == '\r';
}

long find_cd(FILE *infile, char *buf) {
  long loc = -1;
  buf[0] = '\0';
  while (starts_blank(buf)) {
    loc = ftell(infile);
    if (read_piece(infile, buf) == 0)
      return -1;
  }
  buf[strcspn(buf, "\n\r\x1a")] = '\0';
  return loc;
}

// A key file's lines gathered in memory and handed to its stream in large
// writes: a big catalogue has hundreds of thousands of them.
struct key_out {
  FILE *fp;
  size_t used;
  char buf[1 << 16];
};

static void flush_keys(struct key_out *out) {
  if (out->used > 0)
    fwrite(out->buf, 1, out->used, out->fp);
  out->used = 0;
}

// Appends a key line: the key of the text from str to end (cut to at
// most KEYLEN bytes of whole characters and filled up with blanks) and
// the album's numbers in tail, as "%-12.12s|%.3d|%.3d|%ld\n" writes an
// ASCII key.  A cut line (cut set) whose title has the empty key gets no
// line.  The key's bytes go to stored (KEYLEN bytes) when it is given;
// returns their number.
static int put_key_line(struct key_out *out, const char *str, const char *end,
                        const char *tail, size_t tail_len, bool cut,
                        char *stored = nullptr) {
  if (out->used + KEYLEN + tail_len > sizeof out->buf)
    flush_keys(out);
  char *line = out->buf + out->used;
  int n = key_prefix(str, end, line, KEYLEN);
  if (stored != nullptr)
    memcpy(stored, line, static_cast<size_t>(n));
  if (n == 0 && cut)
    return 0;
  for (int i = n; i < KEYLEN; i++)
    line[i] = ' ';
  memcpy(line + KEYLEN, tail, tail_len);
  out->used += KEYLEN + tail_len;
  return n;
}

// The whole-name keys an album (or a cut) stands under in a key file,
// which its word keys are measured against.
struct base_keys {
  int n;
  char key[MAXPARTS][KEYLEN];
  int len[MAXPARTS];
};

// Writes a key line for each "~"-separated part of field (artists or
// titles) of an album; the field ends before end.  The parts' keys go to
// base, and their word keys to words when it is given.
static void write_keys(struct key_out *out, char *field, const char *end,
                       const char *tail, size_t tail_len,
                       struct base_keys *base, word_key_set *words) {
  char *parts[MAXPARTS + 1];
  int nparts = split_flds(field, parts, '~', 0, MAXPARTS);
  if (nparts > MAXPARTS)
    nparts = MAXPARTS;
  for (int i = 0; i < nparts; i++)
    base->len[i] = put_key_line(out, parts[i], end, tail, tail_len, false,
                                base->key[i]);
  base->n = nparts;
  if (words != nullptr)
    for (int i = 0; i < nparts; i++)
      add_name_words(words, parts[i], end, false);
}

// A data file's bytes, read whole; the storage is kept from file to file.
struct file_bytes {
  std::unique_ptr<char[]> data;
  size_t size;
  size_t cap;
};

// Reads the rest of infile into *bytes; false on a read error.  Ends the
// program (status 1) when memory runs out.
static bool read_all(FILE *infile, struct file_bytes *bytes) {
  const size_t chunk = 1 << 16;
  bytes->size = 0;
  for (;;) {
    if (bytes->cap - bytes->size < chunk) {
      size_t cap = bytes->cap * 2 + chunk;
      char *grown = new (std::nothrow) char[cap];
      if (grown == nullptr)
        fatal(1, "%s: No memory for a data file of %zu bytes\n", Prog, cap);
      if (bytes->size > 0)
        memcpy(grown, bytes->data.get(), bytes->size);
      bytes->data.reset(grown);
      bytes->cap = cap;
    }
    size_t n = fread(bytes->data.get() + bytes->size, 1, chunk, infile);
    bytes->size += n;
    if (n < chunk)
      return !ferror(infile);
  }
}

// Appends the decimal digits of n (at least width of them, zero-filled) at
// out, as "%.*ld" writes a number that is not negative; returns the end.
static char *put_digits(char *out, long n, int width) {
  char digits[24];
  int nd = 0;
  do {
    digits[nd++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (nd < width)
    digits[nd++] = '0';
  while (nd > 0)
    *out++ = digits[--nd];
  return out;
}

// The end of a key line after its key: "|%.3d|%.3d|%ld\n" with the
// numbers of an album.  Returns its length.
static size_t key_tail(char *tail, size_t size, int fnumb, int cnt, long loc) {
  if (fnumb < 0 || cnt < 0 || loc < 0)  // never so in a data file
    return static_cast<size_t>(
        snprintf(tail, size, "|%.3d|%.3d|%ld\n", fnumb, cnt, loc));
  char *out = tail;
  *out++ = '|';
  out = put_digits(out, fnumb, 3);
  *out++ = '|';
  out = put_digits(out, cnt, 3);
  *out++ = '|';
  out = put_digits(out, loc, 1);
  *out++ = '\n';
  return static_cast<size_t>(out - tail);
}

// The most bytes a word key line takes beyond its key and album numbers.
enum { WORD_TAIL = 16 };

// Appends a word key line: the key filled up with blanks, the album's
// numbers (tail, without its line end), the cut's number and the bytes
// the key shares at most with the keys of base.
static void put_word_line(struct key_out *out, const struct word_key &w,
                          const char *tail, size_t tail_len, int cut,
                          const struct base_keys &base) {
  int common = 0;
  for (int i = 0; i < base.n; i++) {
    int c = common_prefix(w.key, w.len, base.key[i], base.len[i]);
    if (c > common)
      common = c;
  }
  if (out->used + KEYLEN + tail_len + WORD_TAIL > sizeof out->buf)
    flush_keys(out);
  char *line = out->buf + out->used;
  memcpy(line, w.key, static_cast<size_t>(w.len));
  for (int i = w.len; i < KEYLEN; i++)
    line[i] = ' ';
  char *p = line + KEYLEN;
  memcpy(p, tail, tail_len - 1);
  p += tail_len - 1;
  *p++ = '|';
  p = put_digits(p, cut, 1);
  *p++ = '|';
  p = put_digits(p, common, 1);
  *p++ = '\n';
  out->used = static_cast<size_t>(p - out->buf);
}

// Writes the word key lines of the keys of set from index from on.
static void put_new_words(struct key_out *out, const word_key_set &set,
                          size_t from, const char *tail, size_t tail_len,
                          int cut, const struct base_keys &base) {
  for (size_t i = from; i < set.size(); i++)
    put_word_line(out, set[i], tail, tail_len, cut, base);
}

int find_cds(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut, const struct word_files *words) {
  std::string path = dat_path(fname);
  FILE *infile = open_in(path.c_str());
  if (infile == nullptr)
    return 0;
  int cnt = scan_albums(infile, fname, fnumb, keyart, keytit, keycut, words);
  fclose(infile);
  return cnt;
}

// The word keys of a cut line whose title begins at title (after its
// leading blanks; the piece ends before end): counts the cut in *ncut
// when it is one the keep list takes, and writes the keys of its title's
// further words and of its own artist to the cut word file, measured
// against its title's key (cut_base), and its artist's keys to the artist
// word file, each once an album, measured against the album's artists.
static void cut_words_of(const char *title, const char *end, const char *tail,
                         size_t tail_len, int *ncut,
                         const struct base_keys &cut_base,
                         const struct base_keys &art_base,
                         word_key_set *art_words, word_key_set *cut_words,
                         struct key_out *wart, struct key_out *wcut) {
  // The line's text ends where a line buffer's reader would cut it.
  const char *stop = title;
  while (stop < end && *stop != '\0' && *stop != '\n' && *stop != '\r' &&
         *stop != '\x1a')
    stop++;
  if (stop == title)
    return;  // only blanks: no cut
  ++*ncut;
  cut_words->clear();
  add_name_words(cut_words, title, stop, false);
  const char *bar = static_cast<const char *>(memchr(title, '|', stop - title));
  if (bar != nullptr)
    bar = static_cast<const char *>(memchr(bar + 1, '|', stop - bar - 1));
  if (bar != nullptr && bar + 1 < stop) {
    add_name_words(cut_words, bar + 1, stop, true);
    size_t from = art_words->size();
    add_name_words(art_words, bar + 1, stop, true);
    put_new_words(wart, *art_words, from, tail, tail_len, *ncut, art_base);
  }
  put_new_words(wcut, *cut_words, 0, tail, tail_len, *ncut, cut_base);
}

// The scan walks the file's bytes in memory, in the pieces a 512-byte
// line buffer reads: up to and including a line feed, at most 511 bytes.
// A piece's text ends at its first zero byte, as the buffer's would.
int scan_albums(FILE *infile, const char *fname, int fnumb, FILE *keyart,
                FILE *keytit, FILE *keycut, const struct word_files *words) {
  static struct file_bytes bytes;
  static struct key_out art, tit, cut, wart, wtit, wcut;
  read_all(infile, &bytes);
  art.fp = keyart;
  tit.fp = keytit;
  cut.fp = keycut;
  bool with_words = words != nullptr;
  if (with_words) {
    wart.fp = words->art;
    wtit.fp = words->tit;
    wcut.fp = words->cut;
  }
  // The album's whole-name keys and word keys (each once), and its cuts
  // counted as the keep list counts them.
  struct base_keys art_base = {0, {}, {}}, tit_base = {0, {}, {}};
  word_key_set art_words, tit_words, cut_words;
  int ncut = 0;
  // The numbers of the album that the cut lines met belong to; none yet
  // (cnt 0): the cut lines at the top of a file belong to no album.
  char tail[64];
  size_t tail_len = 0;
  int cnt = 0;
  char buf[LINELEN];
  const char *data = bytes.data.get();
  const long size = static_cast<long>(bytes.size);
  for (long pos = 0; pos < size;) {
    const char *piece = data + pos;
    long left = size - pos < LINELEN - 1 ? size - pos : LINELEN - 1;
    const char *nl = static_cast<const char *>(memchr(piece, '\n', left));
    const char *end = nl != nullptr ? nl + 1 : piece + left;
    long loc = pos;
    pos += end - piece;
    if (piece[0] == ' ' || piece[0] == '\t') {
      if (cnt > 0) {
        const char *title = piece;
        while (title < end && (*title == ' ' || *title == '\t' ||
                               *title == '\v' || *title == '\f'))
          title++;
        struct base_keys cut_base = {1, {}, {}};
        cut_base.len[0] = put_key_line(&cut, title, end, tail, tail_len, true,
                                       cut_base.key[0]);
        if (with_words)
          cut_words_of(title, end, tail, tail_len, &ncut, cut_base, art_base,
                       &art_words, &cut_words, &wart, &wcut);
      }
      continue;
    }
    if (piece[0] == '\0' || piece[0] == '\n' || piece[0] == '\r')
      continue;
    // An album line, cut at its line end.
    size_t len = static_cast<size_t>(end - piece);
    for (char stop : {'\n', '\0', '\r', '\x1a'}) {
      const void *at = memchr(piece, stop, len);
      if (at != nullptr)
        len = static_cast<size_t>(static_cast<const char *>(at) - piece);
    }
    memcpy(buf, piece, len);
    buf[len] = '\0';
    if (debugsw != 0)
      eprintf("%s: file %d, loc %ld, album %d \n>>%s<<\n", Prog, fnumb, loc,
              cnt, buf);
    if (buf[0] == '\0')  // the line began with the end-of-file mark
      continue;
    cnt++;
    tail_len = key_tail(tail, sizeof tail, fnumb, cnt, loc);
    char *flds[ALBUM_FIELDS + 1];
    int nflds = split_flds(buf, flds, '|', 0, ALBUM_FIELDS);
    if (nflds != ALBUM_FIELDS) {
      eprintf("%s: Album %d for file %d (%s) has %d fields instead of %d\n",
              Prog, cnt, fnumb, fname, nflds, ALBUM_FIELDS);
      for (int i = 0; i < nflds; i++)
        printf("flds[%d] >>%s<<\n", i, flds[i]);
    }
    // Each part ends in a zero byte inside buf.
    art_base.n = tit_base.n = 0;
    art_words.clear();
    tit_words.clear();
    ncut = 0;
    if (nflds >= 1)
      write_keys(&art, flds[0], buf + len + 1, tail, tail_len, &art_base,
                 with_words ? &art_words : nullptr);
    if (nflds >= 2)
      write_keys(&tit, flds[1], buf + len + 1, tail, tail_len, &tit_base,
                 with_words ? &tit_words : nullptr);
    if (with_words) {
      put_new_words(&wart, art_words, 0, tail, tail_len, 0, art_base);
      put_new_words(&wtit, tit_words, 0, tail, tail_len, 0, tit_base);
    }
  }
  flush_keys(&art);
  flush_keys(&tit);
  flush_keys(&cut);
  if (with_words) {
    flush_keys(&wart);
    flush_keys(&wtit);
    flush_keys(&wcut);
  }
  return cnt;
}

int find_cass(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
              FILE *keycut, const struct word_files *words) {
  return find_cds(fname, fnumb, keyart, keytit, keycut, words);
}

int find_rec(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut, const struct word_files *words) {
  return find_cds(fname, fnumb, keyart, keytit, keycut, words);
}
