// find_key on sorted key files written byte by byte: prefix matches, the
// early stop, the limit, and the reports of malformed lines.
#include "find_key.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "catalogue.h"
#include "define.h"
#include "fields.h"
#include "numbers.h"

namespace {

using fixture::key_line;

struct Hit {
  int file, rec;
  long loc;
  bool operator==(const Hit &o) const {
    return file == o.file && rec == o.rec && loc == o.loc;
  }
};

std::ostream &operator<<(std::ostream &os, const Hit &h) {
  return os << "{" << h.file << "," << h.rec << "," << h.loc << "}";
}

struct Search {
  std::vector<Hit> hits;
  std::string err;
};

// Searches a key file holding text for key, once read from the top and
// once held, as the catalogue holds its files: the two must agree.
Search search(const std::string &text, const char *key, int maxmatch = 20) {
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  Search both[2];
  for (int held = 0; held < 2; held++) {
    if (held)
      hold_key_file(fp);
    struct key_match matches[64];
    testing::internal::CaptureStderr();
    int n = find_key(fp, key, matches, maxmatch);
    both[held].err = testing::internal::GetCapturedStderr();
    for (int i = 0; i < n; i++)
      both[held].hits.push_back(
          {matches[i].km_file, matches[i].km_rec, matches[i].km_loc});
  }
  drop_key_file(fp);
  fclose(fp);
  EXPECT_EQ(both[1].hits, both[0].hits) << "held, key " << key;
  EXPECT_EQ(both[1].err, both[0].err) << "held, key " << key;
  return both[1];
}

// A sorted artist file; the malformed last line shows whether a search
// read that far.
const std::string kKeys = fixture::header(9) +
                          key_line("bc", 0, 1, 0) +
                          key_line("bcd", 0, 2, 40) +
                          key_line("bcd", 1, 1, 0) +
                          key_line("bcdfghjklmnp", 2, 3, 123456) +
                          key_line("bcf", 1, 2, 77) +
                          key_line("x", 3, 9, 5) +
                          "zz          |000\n";
const std::string kTail =
    "find_key: key record 7 contains 2 fields\n"
    "\t(should be 4) >>zz          <<\n";

TEST(FindKey, MatchesAndStops) {
  struct {
    const char *key;
    int maxmatch;
    std::vector<Hit> hits;
    std::string err;
  } cases[] = {
      // Whole key, several lines; the pass stops at "bcf".
      {"bcd", 20, {{0, 2, 40}, {1, 1, 0}, {2, 3, 123456}}, ""},
      // A shorter key matches every key that begins with it.
      {"bc", 20, {{0, 1, 0}, {0, 2, 40}, {1, 1, 0}, {2, 3, 123456}, {1, 2, 77}}, ""},
      // Only 12 characters are compared.
      {"bcdfghjklmnpqrs", 20, {{2, 3, 123456}}, ""},
      // Sorts before every key: stops at the first key line.
      {"a", 20, {}, ""},
      // Falls between two keys.
      {"bcz", 20, {}, ""},
      // The limit stops the search without a message.
      {"bc", 2, {{0, 1, 0}, {0, 2, 40}}, ""},
      // The empty key matches every line after the header.
      {"", 3, {{0, 1, 0}, {0, 2, 40}, {1, 1, 0}}, ""},
      // The last matching key: the pass reads on to the malformed line.
      {"x", 20, {{3, 9, 5}}, kTail},
      // Sorts after everything: every line is read.
      {"zzz", 20, {}, kTail},
  };
  for (auto &c : cases) {
    Search s = search(kKeys, c.key, c.maxmatch);
    EXPECT_EQ(s.hits, c.hits) << "key " << c.key;
    EXPECT_EQ(s.err, c.err) << "key " << c.key;
  }
}

TEST(FindKey, TwentyFiveMatchesGiveTheFirstTwenty) {
  std::string text = fixture::header(25);
  for (int i = 1; i <= 25; i++)
    text += key_line("rlnghls", 0, i, i * 100);
  Search s = search(text, "rlng");
  ASSERT_EQ(s.hits.size(), 20u);
  for (int i = 0; i < 20; i++)
    EXPECT_EQ(s.hits[i], (Hit{0, i + 1, (i + 1) * 100L}));
  EXPECT_EQ(s.err, "");
}

TEST(FindKey, RecordAboveAlbumCountIsReportedAndKept) {
  std::string text = fixture::header(2) + key_line("bc", 0, 1, 0) +
                     key_line("bc", 0, 5, 9);
  Search s = search(text, "bc");
  EXPECT_EQ(s.hits, (std::vector<Hit>{{0, 1, 0}, {0, 5, 9}}));
  EXPECT_EQ(s.err, "Record number too large (5) in line 2 of sorted key file.\n");
}

TEST(FindKey, MalformedHeaderLeavesCountAtOne) {
  // With no header the next line is an ordinary key line.
  std::string text = "bogus\n" + key_line("bc", 0, 1, 0) + key_line("bc", 0, 2, 9);
  Search s = search(text, "bc");
  EXPECT_EQ(s.hits, (std::vector<Hit>{{0, 1, 0}, {0, 2, 9}}));
  EXPECT_EQ(s.err,
            "find_key: key record 0 contains 1 fields\n"
            "\t(should be 4) >>bogus\n<<\n"
            "Record number too large (2) in line 2 of sorted key file.\n");
}

TEST(FindKey, MalformedLinesAreSkipped) {
  std::string text = fixture::header(3) + key_line("bc", 0, 1, 0) +
                     "bc          |000\n" +
                     "bc          |000|002\n" +
                     key_line("bc", 0, 3, 7);
  Search s = search(text, "bc");
  EXPECT_EQ(s.hits, (std::vector<Hit>{{0, 1, 0}, {0, 3, 7}}));
  EXPECT_EQ(s.err,
            "find_key: key record 2 contains 2 fields\n"
            "\t(should be 4) >>bc          <<\n"
            "find_key: key record 3 contains 3 fields\n"
            "\t(should be 4) >>bc          <<\n");
}

TEST(FindKey, LongLineIsReadInPieces) {
  // 600 characters without a bar: a piece of 511 and a piece of 89 plus
  // the line end, each reported as a line of its own.
  std::string text = fixture::header(1) + key_line("bc", 0, 1, 0) +
                     std::string(600, 'z') + "\n";
  Search s = search(text, "zzz");
  EXPECT_EQ(s.hits, std::vector<Hit>{});
  EXPECT_EQ(s.err,
            "find_key: key record 2 contains 1 fields\n"
            "\t(should be 4) >>" + std::string(511, 'z') + "<<\n"
            "find_key: key record 3 contains 1 fields\n"
            "\t(should be 4) >>" + std::string(89, 'z') + "\n<<\n");
}

TEST(FindKey, NumbersBeyondTheirFieldsAreSkipped) {
  std::string text = fixture::header(3) +
                     "bc          |40000|001|0\n" +
                     "bc          |000|70000|0\n" +
                     "bc          |000|002|9999999999\n" +
                     key_line("bc", 0, 3, 7);
  Search s = search(text, "bc");
  EXPECT_EQ(s.hits, (std::vector<Hit>{{0, 3, 7}}));
  EXPECT_EQ(s.err,
            "find_key: key record 1 holds a number out of range >>bc          <<\n"
            "find_key: key record 2 holds a number out of range >>bc          <<\n"
            "find_key: key record 3 holds a number out of range >>bc          <<\n");
}

TEST(FindKey, EverySearchStartsFromTheTop) {
  FILE *fp = tmpfile();
  fwrite(kKeys.data(), 1, kKeys.size(), fp);
  struct key_match m[20];
  EXPECT_EQ(find_key(fp, "bcd", m, 20), 3);
  EXPECT_EQ(find_key(fp, "bc", m, 20), 5);
  EXPECT_EQ(find_key(fp, "bcd", m, 20), 3);
  fclose(fp);
}

TEST(FindKey, NoKeyFileFindsNothing) {
  struct key_match m[20];
  EXPECT_EQ(find_key(nullptr, "bc", m, 20), 0);
}

// A sorted artist file of about 11 kilobytes, so that a held search
// bisects: 200 lines before, 61 equal keys across the middle, 200 after.
// Album n of each run stands at position n * 10.
std::string spanning_file(const std::string &odd = "") {
  std::vector<std::string> lines;
  for (int i = 1; i <= 200; i++)
    lines.push_back(key_line("bbb", 0, i, i * 10L));
  for (int i = 300; i <= 360; i++)
    lines.push_back(key_line("mmm", 0, i, i * 10L));
  for (int i = 400; i <= 599; i++)
    lines.push_back(key_line("yyy", 0, i, i * 10L));
  if (!odd.empty())
    lines.push_back(odd);
  return fixture::sorted_keys(600, lines);
}

// count hits of albums from rec on, as spanning_file numbers them.
std::vector<Hit> run_of(int rec, int count) {
  std::vector<Hit> hits;
  for (int i = 0; i < count; i++)
    hits.push_back({0, rec + i, (rec + i) * 10L});
  return hits;
}

TEST(FindKey, BisectionEdges) {
  std::string text = spanning_file();
  ASSERT_GT(text.size(), 8000u);
  struct {
    const char *what;
    const char *key;
    std::vector<Hit> hits;
  } cases[] = {
      {"the first lines after the header", "b", run_of(1, 20)},
      {"sorting before every line", "a", {}},
      {"after the last line", "z", {}},
      {"the last lines of the file", "yyy", run_of(400, 20)},
      {"equal keys across the middle: the first 20", "mmm", run_of(300, 20)},
      {"between two keys", "mmn", {}},
      {"a key longer than 12 characters compares on 12", "mmm         xyz",
       run_of(300, 20)},
      {"the empty key matches from the first line after the header", "",
       run_of(1, 20)},
  };
  for (auto &c : cases) {
    Search s = search(text, c.key);
    EXPECT_EQ(s.hits, c.hits) << c.what;
    EXPECT_EQ(s.err, "") << c.what;
  }
}

// A malformed line anywhere before the hits is reported with its number
// in the file, as the pass from the top meets it, however far the
// bisection could have skipped.
TEST(FindKey, MalformedLineFarBeforeTheHitsIsReportedByItsNumber) {
  // It sorts just before album 150's line.
  std::string text = spanning_file("bbb         |000|150\n");
  Search s = search(text, "yyy", 2);
  EXPECT_EQ(s.hits, run_of(400, 2));
  EXPECT_EQ(s.err,
            "find_key: key record 150 contains 3 fields\n"
            "\t(should be 4) >>bbb         <<\n");
}

// The search as it was before the bisection, a pass over every line from
// the top: the reference the bisecting search must agree with.
int linear_find_key(FILE *infile, const char *key, struct key_match *matches,
                    int maxmatch) {
  if (infile == nullptr || maxmatch <= 0)
    return 0;
  rewind(infile);
  long max_rec = 1;
  int rec_count = -1;
  int nmatch = 0;
  size_t lkey = strlen(key);
  if (lkey > KEYLEN)
    lkey = KEYLEN;
  char buf[LINELEN];
  while (fgets(buf, sizeof buf, infile) != nullptr) {
    rec_count++;
    char *flds[5];
    int n = split_flds(buf, flds, '|', 0, 4);
    if (n != 4) {
      fprintf(stderr, "find_key: key record %d contains %d fields\n", rec_count, n);
      fprintf(stderr, "\t(should be %d) >>%s<<\n", 4, buf);
      continue;
    }
    if (rec_count == 0) {
      if (!read_num(flds[2], 0, INT16_MAX, &max_rec))
        max_rec = INT16_MAX;
      continue;
    }
    int cmp = strncmp(key, flds[0], lkey);
    if (cmp < 0)
      return nmatch;
    if (cmp > 0)
      continue;
    long file, rec, loc;
    if (!read_num(flds[1], INT16_MIN, INT16_MAX, &file) ||
        !read_num(flds[2], INT16_MIN, INT16_MAX, &rec) ||
        !read_num(flds[3], INT32_MIN, INT32_MAX, &loc)) {
      fprintf(stderr, "find_key: key record %d holds a number out of range >>%s<<\n",
              rec_count, buf);
      continue;
    }
    struct key_match &m = matches[nmatch];
    m.km_file = static_cast<int16_t>(file);
    m.km_rec = static_cast<int16_t>(rec);
    m.km_loc = static_cast<int32_t>(loc);
    if (rec > max_rec)
      fprintf(stderr, "Record number too large (%d) in line %d of sorted key file.\n",
              m.km_rec, rec_count);
    if (++nmatch >= maxmatch)
      return nmatch;
  }
  return nmatch;
}

// A random key of up to 13 characters over a small alphabet, so that
// keys repeat, share beginnings and run across the middle of a file.
std::string random_key(std::mt19937 &rnd) {
  static const char alphabet[] = "bcdm";
  std::string key;
  for (int n = static_cast<int>(rnd() % 14); n > 0; n--)
    key += alphabet[rnd() % 4];
  return key;
}

// A line that the search reports or that is no key line of the usual
// shape: each of these must be met, numbered and skipped as before.
std::string odd_line(int kind, const std::string &key) {
  switch (kind) {
    case 0: return key + "|000\n";
    case 1: return key_line(key, 0, 1, 5).substr(0, 12) + "|000|001|5|7\n";
    case 2: return key.substr(0, 3) + "|000|002|9\n";
    case 3: return key_line(key, 40000, 1, 0);
    case 4: return key_line(key, 0, 900, 4);  // above the album count
    case 5: return key_line(key, 0, 1, 0) + std::string(520, 'b') + "|1|2|3\n";
    case 6: return key_line(key, 0, 3, 4).insert(14, 1, '\0');
    case 7: return key + std::string(505, 'c') + "|000|001|0\n";
    default: return key_line(key, 0, 2, 7).insert(19, "\r");
  }
}

struct RandomFile {
  std::string text;
  bool plain;  // no odd line, header sound, in order
};

// A sorted key file of 30 to 600 lines: a header (now and then a bad
// one), key lines in byte order, and in some files odd lines of one sort
// (or of every sort) sorted in among them, or every line out of order.
RandomFile random_file(std::mt19937 &rnd) {
  int kind = static_cast<int>(rnd() % 10);  // 0-4 plain, 5-8 odd, 9 unsorted
  int odd = static_cast<int>(rnd() % 10);   // 9: every sort of odd line
  int nlines = 30 + static_cast<int>(rnd() % 570);
  std::vector<std::string> lines;
  for (int i = 0; i < nlines; i++) {
    std::string key = random_key(rnd);
    if (kind >= 5 && kind <= 7 && rnd() % 25 == 0)
      lines.push_back(odd_line(odd < 9 ? odd : static_cast<int>(rnd() % 9), key));
    else
      lines.push_back(key_line(key, static_cast<int>(rnd() % 50),
                               1 + static_cast<int>(rnd() % 600),
                               static_cast<long>(rnd() % 100000)));
  }
  if (kind == 9)
    std::shuffle(lines.begin(), lines.end(), rnd);
  else
    std::sort(lines.begin(), lines.end());
  RandomFile f;
  f.plain = kind < 5;
  f.text = fixture::header(600);
  if (kind == 8)
    f.text = rnd() % 2 ? std::string("bogus\n") : key_line("", 0, 0, 0).replace(17, 3, "xyz");
  for (const std::string &l : lines)
    f.text += l;
  return f;
}

// Random sorted files, each searched for random keys and for the starts
// of its own lines with random limits: the held (bisecting) search gives
// exactly the hits, their order and the reports of the pass from the top.
TEST(FindKey, BisectionAgreesWithThePassFromTheTop) {
  std::mt19937 rnd(17);
  int plain_files = 0;
  for (int f = 0; f < 300; f++) {
    RandomFile file = random_file(rnd);
    plain_files += file.plain;
    FILE *fp = tmpfile();
    fwrite(file.text.data(), 1, file.text.size(), fp);
    hold_key_file(fp);
    for (int s = 0; s < 12; s++) {
      std::string key = random_key(rnd);
      if (s % 3 == 0) {  // the start of a line of the file
        size_t at = file.text.find('\n', rnd() % file.text.size());
        if (at != std::string::npos)
          key = file.text.substr(at + 1, 1 + rnd() % 12);
        key = key.substr(0, strcspn(key.c_str(), " |\n"));
      }
      int maxmatch = 1 + static_cast<int>(rnd() % 25);
      struct key_match want[64], got[64];
      testing::internal::CaptureStderr();
      int nwant = linear_find_key(fp, key.c_str(), want, maxmatch);
      std::string want_err = testing::internal::GetCapturedStderr();
      testing::internal::CaptureStderr();
      int ngot = find_key(fp, key.c_str(), got, maxmatch);
      std::string got_err = testing::internal::GetCapturedStderr();
      std::string what = "file " + std::to_string(f) + ", key >>" + key +
                         "<<, maxmatch " + std::to_string(maxmatch);
      ASSERT_EQ(ngot, nwant) << what;
      for (int i = 0; i < nwant; i++)
        ASSERT_EQ((Hit{got[i].km_file, got[i].km_rec, got[i].km_loc}),
                  (Hit{want[i].km_file, want[i].km_rec, want[i].km_loc}))
            << what << ", hit " << i;
      ASSERT_EQ(got_err, want_err) << what;
    }
    drop_key_file(fp);
    fclose(fp);
  }
  // Half the files are plain, so the bisection took part.
  EXPECT_GT(plain_files, 100);
}

}  // namespace
