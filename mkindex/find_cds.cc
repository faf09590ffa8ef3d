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
// line.
static void put_key_line(struct key_out *out, const char *str, const char *end,
                         const char *tail, size_t tail_len, bool cut) {
  if (out->used + KEYLEN + tail_len > sizeof out->buf)
    flush_keys(out);
  char *line = out->buf + out->used;
  int n = key_prefix(str, end, line, KEYLEN);
  if (n == 0 && cut)
    return;
  for (; n < KEYLEN; n++)
    line[n] = ' ';
  memcpy(line + KEYLEN, tail, tail_len);
  out->used += KEYLEN + tail_len;
}

// Writes a key line for each "~"-separated part of field (artists or
// titles) of an album; the field ends before end.
static void write_keys(struct key_out *out, char *field, const char *end,
                       const char *tail, size_t tail_len) {
  char *parts[MAXPARTS + 1];
  int nparts = split_flds(field, parts, '~', 0, MAXPARTS);
  if (nparts > MAXPARTS)
    nparts = MAXPARTS;
  for (int i = 0; i < nparts; i++)
    put_key_line(out, parts[i], end, tail, tail_len, false);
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

int find_cds(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut) {
  std::string path = dat_path(fname);
  FILE *infile = open_in(path.c_str());
  if (infile == nullptr)
    return 0;
  int cnt = scan_albums(infile, fname, fnumb, keyart, keytit, keycut);
  fclose(infile);
  return cnt;
}

// The scan walks the file's bytes in memory, in the pieces a 512-byte
// line buffer reads: up to and including a line feed, at most 511 bytes.
// A piece's text ends at its first zero byte, as the buffer's would.
int scan_albums(FILE *infile, const char *fname, int fnumb, FILE *keyart,
                FILE *keytit, FILE *keycut) {
  static struct file_bytes bytes;
  static struct key_out art, tit, cut;
  read_all(infile, &bytes);
  art.fp = keyart;
  tit.fp = keytit;
  cut.fp = keycut;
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
        put_key_line(&cut, title, end, tail, tail_len, true);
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
    if (nflds >= 1)
      write_keys(&art, flds[0], buf + len + 1, tail, tail_len);
    if (nflds >= 2)
      write_keys(&tit, flds[1], buf + len + 1, tail, tail_len);
  }
  flush_keys(&art);
  flush_keys(&tit);
  flush_keys(&cut);
  return cnt;
}

int find_cass(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
              FILE *keycut) {
  return find_cds(fname, fnumb, keyart, keytit, keycut);
}

int find_rec(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut) {
  return find_cds(fname, fnumb, keyart, keytit, keycut);
}
