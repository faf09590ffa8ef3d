// The data-file scanner of mkindex: finds the album lines of a data file
// and writes one key line per artist, per title and per cut.
#include "find_cds.h"

#include <cstring>
#include <string>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "open_in.h"
#include "get_key.h"

// The most fields of an album line, and the most artists (titles) of one
// album that get a key line.
enum { ALBUM_FIELDS = 5, MAXPARTS = 5 };

int find_ftype(const char *str) {
  if (strcmp(str, "cd") == 0)
    return 1;
  if (strncmp(str, "cas", 3) == 0)
    return 2;
  if (strncmp(str, "rec", 3) == 0)
    return 4;
  return 0;
}

// Reads the next piece of a line, at most LINELEN - 1 bytes up to and
// including its line feed, into buf.  Returns the number of bytes taken
// from the file (NUL bytes included, so positions stay exact); 0 at the
// end of the file.
static long read_piece(FILE *infile, char *buf) {
  long n = 0;
  int c;
  while (n < LINELEN - 1 && (c = getc_unlocked(infile)) != EOF) {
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

// Appends the decimal digits of n (at least width of them, zero-filled) to
// *out.
static void put_digits(char **out, long n, int width) {
  char digits[24];
  int nd = 0;
  do {
    digits[nd++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (nd < width)
    digits[nd++] = '0';
  while (nd > 0)
    *(*out)++ = digits[--nd];
}

// Writes a key line "%-12.12s|%.3d|%.3d|%ld\n" without the cost of
// fprintf's format parsing: a big catalogue has hundreds of thousands of
// them.
static void put_key_line(FILE *keyfile, const char *key, int fnumb, int cnt,
                         long loc) {
  if (fnumb < 0 || cnt < 0 || loc < 0) {  // never so in a data file
    fprintf(keyfile, "%-12.12s|%.3d|%.3d|%ld\n", key, fnumb, cnt, loc);
    return;
  }
  char line[KEYLEN + 64];
  char *out = line;
  int n = 0;
  for (; n < KEYLEN && key[n] != '\0'; n++)
    *out++ = key[n];
  for (; n < KEYLEN; n++)
    *out++ = ' ';
  *out++ = '|';
  put_digits(&out, fnumb, 3);
  *out++ = '|';
  put_digits(&out, cnt, 3);
  *out++ = '|';
  put_digits(&out, loc, 1);
  *out++ = '\n';
  fwrite(line, 1, static_cast<size_t>(out - line), keyfile);
}

// The album that the cut lines met on the way to the next album line
// belong to, and the file their keys go to.  No album yet (cnt 0): the
// cut lines at the top of a file belong to none and get no key.
struct cut_owner {
  FILE *keycut;
  int fnumb;
  int cnt;
  long loc;
};

// Writes the key line of the cut line in buf (it begins with a blank): the
// key of its title, the part up to the first bar, and the album's numbers.
// A title whose key is empty gets no line.
static void write_cut_key(const struct cut_owner &owner, char *buf) {
  char *title = clean_up(buf);
  title[strcspn(title, "|")] = '\0';
  const char *key = get_key(title);
  if (key[0] != '\0')
    put_key_line(owner.keycut, key, owner.fnumb, owner.cnt, owner.loc);
}

// find_cd with the read position kept by the caller in *pos, so that a
// whole file is scanned without asking the stream where it stands.  With
// an owner, the cut lines passed over are indexed under its album.
static long next_album(FILE *infile, char *buf, long *pos,
                       const struct cut_owner *owner = nullptr) {
  long loc = *pos;
  buf[0] = '\0';
  while (starts_blank(buf)) {
    loc = *pos;
    long n = read_piece(infile, buf);
    if (n == 0)
      return -1;
    *pos += n;
    bool cut_line = buf[0] == ' ' || buf[0] == '\t';
    if (cut_line && owner != nullptr && owner->cnt > 0)
      write_cut_key(*owner, buf);
  }
  buf[strcspn(buf, "\n\r\x1a")] = '\0';
  return loc;
}

long find_cd(FILE *infile, char *buf) {
  long pos = ftell(infile);
  return next_album(infile, buf, &pos);
}

// The file a data line names: its extension replaced by ".dat", or ".dat"
// added.  Only a full stop in the last path component counts, so that a
// directory such as "my.music/" is never cut.
static std::string data_path(const char *fname) {
  std::string path = fname;
  size_t dot = path.rfind('.');
  size_t sep = path.find_last_of("/\\");
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
    path.erase(dot);
  return path + ".dat";
}

// Writes a key line for each "~"-separated part of field (artists or
// titles) of album cnt.
static void write_keys(FILE *keyfile, char *field, int fnumb, int cnt,
                       long loc) {
  char *parts[MAXPARTS + 1];
  int nparts = split_flds(field, parts, '~', 0, MAXPARTS);
  if (nparts > MAXPARTS)
    nparts = MAXPARTS;
  for (int i = 0; i < nparts; i++)
    put_key_line(keyfile, get_key(parts[i]), fnumb, cnt, loc);
}

int find_cds(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut) {
  std::string path = data_path(fname);
  FILE *infile = open_in(path.c_str());
  if (infile == nullptr)
    return 0;
  // A larger buffer than the default keeps the number of reads low on big
  // catalogues.  It is given, since without one the C library may keep
  // its default size; one file is scanned at a time.
  static char inbuf[1 << 16];
  setvbuf(infile, inbuf, _IOFBF, sizeof inbuf);
  int cnt = scan_albums(infile, fname, fnumb, keyart, keytit, keycut);
  fclose(infile);
  return cnt;
}

int scan_albums(FILE *infile, const char *fname, int fnumb, FILE *keyart,
                FILE *keytit, FILE *keycut) {
  char buf[LINELEN];
  long pos = 0;
  long loc;
  int cnt = 0;
  struct cut_owner owner = {keycut, fnumb, 0, 0};
  while ((loc = next_album(infile, buf, &pos, &owner)) != -1) {
    if (debugsw != 0)
      eprintf("%s: file %d, loc %ld, album %d \n>>%s<<\n", Prog, fnumb, loc,
              cnt, buf);
    if (buf[0] == '\0')  // the line began with the end-of-file mark
      continue;
    cnt++;
    char *flds[ALBUM_FIELDS + 1];
    int nflds = split_flds(buf, flds, '|', 0, ALBUM_FIELDS);
    if (nflds != ALBUM_FIELDS) {
      eprintf("%s: Album %d for file %d (%s) has %d fields instead of %d\n",
              Prog, cnt, fnumb, fname, nflds, ALBUM_FIELDS);
      for (int i = 0; i < nflds; i++)
        printf("flds[%d] >>%s<<\n", i, flds[i]);
    }
    if (nflds >= 1)
      write_keys(keyart, flds[0], fnumb, cnt, loc);
    if (nflds >= 2)
      write_keys(keytit, flds[1], fnumb, cnt, loc);
    // The cut lines up to the next album line are this album's.
    owner.cnt = cnt;
    owner.loc = loc;
  }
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
