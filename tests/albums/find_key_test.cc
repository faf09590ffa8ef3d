// find_key on sorted key files written byte by byte: prefix matches, the
// early stop, the limit, and the reports of malformed lines.
#include "find_key.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "catalogue.h"
#include "define.h"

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

// Searches a key file holding text for key.
Search search(const std::string &text, const char *key, int maxmatch = 20) {
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  struct key_match matches[64];
  testing::internal::CaptureStderr();
  int n = find_key(fp, key, matches, maxmatch);
  Search s;
  s.err = testing::internal::GetCapturedStderr();
  fclose(fp);
  for (int i = 0; i < n; i++)
    s.hits.push_back({matches[i].km_file, matches[i].km_rec, matches[i].km_loc});
  return s;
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

}  // namespace
