// Sessions of jcard on label files made in the test: the cards checked
// through the text and page facts of the PDF, the other formats, and the
// refusals, which leave no file behind.
#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <gtest/gtest.h>
#include <set>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "session.h"

namespace {

const char kPdfinfo[] = "/usr/bin/pdfinfo";
const char kPdftotext[] = "/usr/bin/pdftotext";
const char kValgrind[] = "/usr/bin/valgrind";
const char kPdfimages[] = "/usr/bin/pdfimages";
const char kFfmpeg[] = "/usr/bin/ffmpeg";

// Two cassettes from the sample catalogue: a studio one with both sides,
// and a live one whose last cut has no time.
const std::string kTape =
    "studio\n"
    "3/7/1992\n"
    "dolby\n"
    "Kestrel Avenue / Juniper Static\n"
    "Northbound Signals / Four-Track Winter\n"
    "City Lights and Attic Snow\n"
    "\tNorthbound Signals (04:05)\n"
    "\tStreetcar Static (03:32)\n"
    "\tPay Phone at the Depot (04:18)\n"
    "\n"
    "\tFour-Track Winter (03:48)\n"
    "\tRadiator Hum (02:57)\n"
    "live\n"
    "6/21/1990\n"
    "sdb\n"
    "2nd\n"
    "dolby B\n"
    "Various Artists\n"
    "Mixtape for the Night Ferry\n"
    "\n"
    "\tSlow Pilot (03:58)\n"
    "\tHail in July (03:09)\n"
    "\n"
    "\tKindling (04:22)\n"
    "\tNeon Heron\n";

// The name of cut i of side in long_label.
std::string long_name(char side, int i, size_t length) {
  std::string name = "Song " + std::to_string(i) + " of side " + side;
  while (name.size() < length)
    name += " harbour lights in the evening rain over a quiet town";
  name.resize(length);
  if (name.back() == ' ')
    name.back() = 'x';
  return name;
}

// The time of cut i in long_label.
std::string cut_time(int i) {
  char t[8];
  snprintf(t, sizeof t, "%02d:%02d", 1 + i % 9, i % 60);
  return t;
}

// A studio cassette with one cut on side A.
std::string small_block(const std::string &title) {
  return "studio\n1/1/2000\ndolby\nArtist\n" + title + "\n\n\tCut (01:00)\n\n";
}

// A studio cassette with cuts cuts on each side, every name length
// characters of words ("Song 7 of side A harbour lights ..."), the times
// all different.
std::string long_label(int cuts, size_t length) {
  std::string label = "studio\n1/1/2000\ndolby\nArtist\nTitle\nLarge\n";
  for (char side : {'A', 'B'}) {
    for (int i = 1; i <= cuts; i++)
      label += "\t" + long_name(side, i, length) + " (" + cut_time(i) + ")\n";
    if (side == 'A')
      label += "\n";
  }
  return label;
}

class Jcard : public ::testing::Test {
 protected:
  // Pango keeps fontconfig's cache to the end, and cairo's PDF surface
  // does not free all of a CFF font's subset, which LeakSanitizer would
  // report in the sanitizer build; that and nothing else is let pass.  The
  // second is known by its caller, which takes the slow unwinding to see.
  static void SetUpTestSuite() {
    const char *old = getenv("LSAN_OPTIONS");
    std::string opts = old != nullptr && *old != '\0' ? std::string(old) + ":" : "";
    opts += "fast_unwind_on_malloc=0:print_suppressions=0:suppressions=" +
            std::string(SOURCE_DIR) + "/tests/jcard/lsan.supp";
    setenv("LSAN_OPTIONS", opts.c_str(), 1);
  }

  ::Run jcard(const std::vector<std::string> &args) {
    return run_program(JCARD_BIN, args, "", dir.path());
  }

  // A field of pdfinfo's report on name, such as "Pages".
  std::string info(const std::string &name, const std::string &field) {
    ::Run r = run_program(kPdfinfo, {name}, "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    r.out.insert(0, "\n");
    size_t at = r.out.find("\n" + field + ":");
    if (at == std::string::npos)
      return "<no " + field + ">";
    size_t begin = r.out.find_first_not_of(' ', at + field.size() + 2);
    return r.out.substr(begin, r.out.find('\n', begin) - begin);
  }

  // The text of the PDF name with every run of white space made one blank,
  // so that a title wrapped over lines reads as one.
  std::string text(const std::string &name) {
    return pdf_words({name, "-"});
  }

  // pdftotext's output for args, every run of white space one blank.
  std::string pdf_words(const std::vector<std::string> &args) {
    ::Run r = run_program(kPdftotext, args, "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::string out;
    for (char c : r.out) {
      bool space = c == ' ' || c == '\n' || c == '\f' || c == '\t';
      if (!space)
        out += c;
      else if (!out.empty() && out.back() != ' ')
        out += ' ';
    }
    return out;
  }

  // The words of the PDF name that stand on one line of the card, line by
  // line, each line's words from left to right joined by blanks: a cut
  // reads as its number, name and time wherever its column is.
  std::string lines(const std::string &name) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    struct word {
      long y;  // the bottom of the word, in tenths of a point
      double x;
      std::string text;
    };
    std::vector<word> words;
    const std::string open = "<word xMin=\"";
    for (size_t at = r.out.find(open); at != std::string::npos;
         at = r.out.find(open, at + 1)) {
      word w;
      w.x = atof(r.out.c_str() + at + open.size());
      size_t ymax = r.out.find("yMax=\"", at);
      w.y = lround(atof(r.out.c_str() + ymax + 6) * 10);
      size_t begin = r.out.find('>', at) + 1;
      w.text = r.out.substr(begin, r.out.find("</word>", begin) - begin);
      words.push_back(w);
    }
    std::sort(words.begin(), words.end(), [](const word &a, const word &b) {
      return a.y < b.y || (a.y == b.y && a.x < b.x);
    });
    std::string out;
    for (size_t i = 0; i < words.size(); i++) {
      out += words[i].text;
      out += i + 1 < words.size() && words[i + 1].y == words[i].y ? " " : "\n";
    }
    return out;
  }

  // The text of the PDF name in the order it is drawn, every run of white
  // space one blank: a cut reads as its number, time and name, its name
  // whole even where it wraps.  A name cut short with an ellipsis reads
  // whole here too, as the PDF keeps the text it stands for.
  std::string raw(const std::string &name) {
    return pdf_words({"-raw", name, "-"}) + " ";
  }

  // Every cut of long_label(cuts, length) with its number, time and name.
  void expect_every_cut(const std::string &pdf, int cuts, size_t length) {
    std::string t = raw(pdf);
    for (char side : {'A', 'B'})
      for (int i = 1; i <= cuts; i++) {
        std::string row = std::to_string(i) + ". " + cut_time(i) + " " +
                          long_name(side, i, length) + " ";
        EXPECT_NE(t.find(row), std::string::npos) << row << " missing";
      }
  }

  // The left and right edges of the first word text in the PDF name;
  // both -1 if there is none.
  void word_edges(const std::string &name, const std::string &text,
                  double *left, double *right) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    size_t at = r.out.find(">" + text + "</word>");
    *left = *right = -1;
    if (at == std::string::npos)
      return;
    size_t word = r.out.rfind("<word ", at);
    *left = atof(r.out.c_str() + r.out.find("xMin=\"", word) + 6);
    *right = atof(r.out.c_str() + r.out.find("xMax=\"", word) + 6);
  }

  // The words of the PDF name that reach from left of x to right of it,
  // each followed by a blank.
  std::string across(const std::string &name, double x) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    std::string out;
    for (size_t at = r.out.find("<word xMin=\""); at != std::string::npos;
         at = r.out.find("<word xMin=\"", at + 1)) {
      double x_min = atof(r.out.c_str() + at + 12);
      double x_max = atof(r.out.c_str() + r.out.find("xMax=\"", at) + 6);
      size_t begin = r.out.find('>', at) + 1;
      if (x_min < x && x_max > x)
        out += r.out.substr(begin, r.out.find("</word>", begin) - begin) + " ";
    }
    return out;
  }

  // The top of the first word text in the PDF name; -1 if there is none.
  double word_top(const std::string &name, const std::string &text) {
    return word_y(name, text, "yMin=\"");
  }

  // The bottom of the first word text in the PDF name; -1 if none.
  double word_bottom(const std::string &name, const std::string &text) {
    return word_y(name, text, "yMax=\"");
  }

  double word_y(const std::string &name, const std::string &text,
                const std::string &field) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    size_t at = r.out.find(">" + text + "</word>");
    if (at == std::string::npos)
      return -1;
    size_t word = r.out.rfind("<word ", at);
    return atof(r.out.c_str() + r.out.find(field, word) + field.size());
  }

  // The right edge of the word furthest right in the PDF name.
  double rightmost(const std::string &name) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    double most = -1;
    for (size_t at = r.out.find("xMax=\""); at != std::string::npos;
         at = r.out.find("xMax=\"", at + 1))
      most = std::max(most, atof(r.out.c_str() + at + 6));
    return most;
  }

  std::set<std::string> files() {
    std::set<std::string> names;
    DIR *d = opendir(dir.path().c_str());
    while (struct dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.insert(e->d_name);
    closedir(d);
    return names;
  }

  ScratchDir dir;
};

TEST_F(Jcard, EveryTextOfTheLabelIsOnItsCard) {
  dir.write("tape.cas", kTape);
  ::Run r = jcard({"tape.cas"});
  EXPECT_EQ(r.out, "2 cards written to tape.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("tape.pdf", "Pages"), "1");
  EXPECT_EQ(info("tape.pdf", "Page size"), "595.276 x 841.89 pts (A4)");
  std::string t = text("tape.pdf");
  for (const char *s : {
           // The facts on the flaps.
           "studio", "3/7/1992", "dolby", "live", "6/21/1990", "sdb", "2nd",
           "dolby B",
           // Front and spine.
           "City Lights and Attic Snow", "Kestrel Avenue / Juniper Static",
           "Northbound Signals / Four-Track Winter", "Various Artists",
           "Mixtape for the Night Ferry",
           "Side A", "Side B"})
    EXPECT_NE(t.find(s), std::string::npos) << s << " missing from: " << t;
  // The cut lists, each side headed by its total; a cut without a time
  // counts nothing.
  t = lines("tape.pdf");
  for (const char *s : {
           "Side A 11:55", "1. Northbound Signals 04:05",
           "2. Streetcar Static 03:32", "3. Pay Phone at the Depot 04:18",
           "Side B 06:45", "1. Four-Track Winter 03:48",
           "2. Radiator Hum 02:57",
           "Side A 07:07", "1. Slow Pilot 03:58", "2. Hail in July 03:09",
           "Side B 04:22", "1. Kindling 04:22", "2. Neon Heron\n"})
    EXPECT_NE(t.find(s), std::string::npos) << s << " missing from: " << t;
}

TEST_F(Jcard, LetterSheetsHoldTwoCardsEach) {
  dir.write("three.cas", kTape + small_block("Third Tape"));
  ::Run r = jcard({"-p", "letter", "-o", "out.pdf", "three.cas"});
  EXPECT_EQ(r.out, "3 cards written to out.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("out.pdf", "Pages"), "2");
  EXPECT_EQ(info("out.pdf", "Page size"), "612 x 792 pts (letter)");
  EXPECT_NE(text("out.pdf").find("Third Tape"), std::string::npos);
}

TEST_F(Jcard, GreekAndLatin1TitlesPrintAsTheirCharacters) {
  dir.write("scripts.cas",
            "studio\r\n1/1/2000\r\ndolby\r\n"
            "Bj\xf6rk Gu\xf0mundsd\xf3ttir\r\n"
            "Caf\xe9 Cr\xe8me\r\n"
            "\xce\x9c\xce\xbf\xcf\x85\xcf\x83\xce\xb9\xce\xba\xce\xae \xcf\x84"
            "\xce\xb7\xcf\x82 \xce\xbd\xcf\x8d\xcf\x87\xcf\x84\xce\xb1\xcf\x82\r\n"
            "\t\xd0\x97\xd0\xb8\xd0\xbc\xd0\xb0 (03:10)\r\n\r\n");
  ::Run r = jcard({"scripts.cas"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::string t = text("scripts.pdf");
  for (const char *s : {"Björk Guðmundsdóttir", "Café Crème",
                        "Μουσική της νύχτας", "Зима"})
    EXPECT_NE(t.find(s), std::string::npos) << s << " missing from: " << t;
}

TEST_F(Jcard, FiftyCutSidePrintsEveryCutWithItsTime) {
  std::string label = "studio\n1/1/2000\ndolby\nArtist\nTitle\n\n";
  for (int i = 1; i <= 50; i++) {
    char line[64];
    snprintf(line, sizeof line, "\tSong %02d (01:%02d)\n", i, i);
    label += line;
  }
  label += "\n\tFlip One (02:00)\n\tFlip Two (03:00)\n";
  dir.write("long.cas", label);
  ::Run r = jcard({"long.cas"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::string t = lines("long.pdf");
  // The totals: 50 minutes and the seconds 1 to 50; 5 minutes.
  EXPECT_NE(t.find("Side A 71:15"), std::string::npos) << t;
  EXPECT_NE(t.find("Side B 05:00"), std::string::npos) << t;
  EXPECT_NE(t.find("1. Flip One 02:00"), std::string::npos) << t;
  EXPECT_NE(t.find("2. Flip Two 03:00"), std::string::npos) << t;
  for (int i = 1; i <= 50; i++) {
    char cut[48];
    snprintf(cut, sizeof cut, "%d. Song %02d 01:%02d", i, i, i);
    EXPECT_NE(t.find(cut), std::string::npos) << cut << " missing from: " << t;
  }
}

// Measures of the card, in points: the flap, the spine and the three panels
// as wide as the front.
const double kFlap = 0.67 * 72, kSpine = 36, kPanel = 180;
const char kA4Landscape[] = "841.89 x 595.276 pts (A4)";
const char kA4Portrait[] = "595.276 x 841.89 pts (A4)";

TEST_F(Jcard, ListsTooLongForTheInsidePanelGoOnTheFifthWhole) {
  dir.write("long.cas", long_label(30, 25));
  ::Run r = jcard({"long.cas"});
  EXPECT_EQ(r.out, "1 card written to long.pdf\n");
  // No name was shortened: jcard names every one it shortens.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("long.pdf", "Pages"), "1");
  EXPECT_EQ(info("long.pdf", "Page size"), kA4Landscape);
  expect_every_cut("long.pdf", 30, 25);
  // The card is centred on the sheet.  From the middle of the front, where
  // the large title stands, its width is that of the flap, the spine and
  // three panels as wide as the front.
  double left, right;
  word_edges("long.pdf", "Large", &left, &right);
  ASSERT_GT(left, 0);
  double x0 = (left + right) / 2 - (kFlap + kSpine + kPanel / 2);
  EXPECT_NEAR(841.89 - 2 * x0, kFlap + kSpine + 3 * kPanel, 0.5);
  // Side B stands on the fifth panel, and no text passes the card's edge.
  word_edges("long.pdf", "B", &left, &right);
  EXPECT_GT(left, x0 + kFlap + kSpine + 2 * kPanel);
  EXPECT_LT(rightmost("long.pdf"), x0 + kFlap + kSpine + 3 * kPanel);
}

// Checks that err holds one line per side of long_label(cuts, ...) in the
// form jcard reports shortened names with, each naming its side's cuts
// in order at the label line of the first; returns how many it names.
int shortened_names(const std::string &err, const std::string &label,
                    int cuts) {
  int named = 0;
  size_t at = 0;
  for (char side : {'A', 'B'}) {
    if (at == err.size())
      break;
    size_t end = err.find('\n', at);
    EXPECT_NE(end, std::string::npos) << err;
    std::string line = err.substr(at, end - at);
    at = end + 1;
    std::string list = line.substr(line.find("fit: ") + 5);
    int first = atoi(list.c_str());
    std::vector<int> numbers;
    for (size_t p = 0; p != std::string::npos;
         p = list.find(", ", p) == std::string::npos
                 ? std::string::npos
                 : list.find(", ", p) + 2)
      numbers.push_back(atoi(list.c_str() + p));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << line;
    int first_line = side == 'A' ? 6 + first : 7 + cuts + first;
    size_t n = numbers.size();
    std::string head = "jcard: " + label + ":" + std::to_string(first_line) +
                       ": side " + side + ": " + std::to_string(n) +
                       (n == 1 ? " name" : " names") + " shortened to fit: ";
    EXPECT_EQ(line.substr(0, head.size()), head) << line;
    named += static_cast<int>(n);
  }
  EXPECT_EQ(at, err.size()) << err;
  return named;
}

TEST_F(Jcard, FiftyCutSidesOfShortNamesPrintWholeOnTheExtendedCard) {
  // Too many for the regular face even in two columns a panel: the lists
  // go condensed, one column on each of the two panels, and still no name
  // is shortened (jcard names every one it shortens, and the text layer
  // reads a shortened name as whole).
  const struct {
    int cuts;
    size_t length;
  } cases[] = {{50, 25}, {50, 18}, {40, 25}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.cuts) + " cuts of " +
                 std::to_string(c.length) + " characters");
    dir.write("long.cas", long_label(c.cuts, c.length));
    ::Run r = jcard({"long.cas"});
    EXPECT_EQ(r.out, "1 card written to long.pdf\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(info("long.pdf", "Pages"), "1");
    EXPECT_EQ(info("long.pdf", "Page size"), kA4Landscape);
    expect_every_cut("long.pdf", c.cuts, c.length);
    // No word stands across the fold between the inside and fifth panels
    // or past the card's edge, and side B's list is on the fifth.
    double left, right;
    word_edges("long.pdf", "Large", &left, &right);
    ASSERT_GT(left, 0);
    double x0 = (left + right) / 2 - (kFlap + kSpine + kPanel / 2);
    double fold = x0 + kFlap + kSpine + 2 * kPanel;
    EXPECT_EQ(across("long.pdf", fold), "");
    EXPECT_LT(rightmost("long.pdf"), fold + kPanel);
    word_edges("long.pdf", "B", &left, &right);
    EXPECT_GT(left, fold);
  }
}

TEST_F(Jcard, NameWrappedInCloseSetListKeepsItsLinesEvenlySpaced) {
  // Forty-eight cuts a side, one name long enough to take two lines: the
  // condensed lists come closer, and the name's second line stands as far
  // below its first as every row below the one before; the entry stands
  // further from those around it.
  std::string label = "studio\n1/1/2000\ndolby\nArtist\nTitle\nLarge\n";
  for (char side : {'A', 'B'}) {
    for (int i = 1; i <= 48; i++)
      label += "\t" + long_name(side, i, side == 'A' && i == 10 ? 60 : 25) +
               " (" + cut_time(i) + ")\n";
    if (side == 'A')
      label += "\n";
  }
  dir.write("wrap.cas", label);
  ::Run r = jcard({"wrap.cas"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  double row8 = word_top("wrap.pdf", "8."), row9 = word_top("wrap.pdf", "9.");
  double pitch = row9 - row8;
  EXPECT_GT(pitch, 5);
  EXPECT_LT(pitch, 6);
  double row10 = word_top("wrap.pdf", "10.");
  double gap = row10 - row9 - pitch;
  EXPECT_GT(gap, 2);
  EXPECT_NEAR(word_top("wrap.pdf", "rain"), row10 + pitch, 0.01);
  EXPECT_NEAR(word_top("wrap.pdf", "11."), row10 + 2 * pitch + gap, 0.01);
}

TEST_F(Jcard, EntryOfSeveralLinesStandsApartAndKeepsTheLinePitch) {
  // A name of three lines, its first holding Japanese letters (箱根八里)
  // in their taller face: its lines stand one pitch apart, the first as
  // the others, and the entry is further from its neighbours than that.
  dir.write("e.cas", "studio\n1/1/2000\ndolby\nA\nT\n\n\tPlain (01:00)\n"
                     "\tHakone \xe7\xae\xb1\xe6\xa0\xb9\xe5\x85\xab\xe9\x87\x8c"
                     " hill road over the pass in the evening rain (02:00)\n"
                     "\tAfter (03:00)\n\n\tOther (02:00)\n");
  ::Run r = jcard({"e.cas"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string l = lines("e.pdf");
  ASSERT_NE(l.find("\nover the pass in the\nevening rain\n3. After 03:00\n"),
            std::string::npos)
      << l;
  double first = word_top("e.pdf", "Hakone"), second = word_top("e.pdf", "over"),
         third = word_top("e.pdf", "evening");
  double pitch = third - second;
  EXPECT_GT(pitch, 8);
  EXPECT_NEAR(second - first, pitch, 0.01);
  EXPECT_GT(first - word_top("e.pdf", "Plain"), pitch * 1.3);
  EXPECT_GT(word_top("e.pdf", "After") - third, pitch * 1.3);
  EXPECT_NEAR(word_top("e.pdf", "After") - third,
              first - word_top("e.pdf", "Plain"), 0.01);
}

// Names too long to print whole on one panel are shortened to a line or
// two; an artist (from the save file beside the label) that would keep
// no more than a letter or two after such a name goes whole on the line
// under it.
TEST_F(Jcard, ArtistOfAShortenedNameGoesWholeOnTheNextLine) {
  const int cuts = 14;
  std::string label = "studio\n1/1/2000\ndolby\nVarious\nLong\n\n";
  std::string kept, side;
  long total = 0;
  for (int i = 1; i <= cuts; i++) {
    std::string name = long_name('A', i, 260), time = cut_time(i);
    int sec = std::stoi(time.substr(0, 2)) * 60 + std::stoi(time.substr(3));
    total += sec;
    label += "\t" + name + " (" + time + ")\n";
    kept += "\t" + std::to_string(i - 1) + "|" + name + "|" +
            std::to_string(sec / 60) + ":" + time.substr(3) + "|\n";
    side += "\t0|" + std::to_string(i - 1) + "|" + std::to_string(sec) + "|" +
            name + "|" + (i % 2 == 1 ? "Fryderyk Chopin" : "") + "\n";
  }
  label += "\n\tOther (01:00)\n";
  dir.write("s.cas", label);
  dir.write("s.dmp", "1|1|4|x.mst\n1|" + std::to_string(cuts + 1) +
                         "|2700|0\nLong|Various|0|" + std::to_string(cuts + 1) +
                         "\n" + kept + "\t" + std::to_string(cuts) +
                         "|Other|1:00|\nLong|Various|" + std::to_string(cuts) +
                         "|" + std::to_string(total) + "\n" + side +
                         "Long|Various|1|60\n\t0|" + std::to_string(cuts) +
                         "|60|Other|\n||0|0\n||0|0\n");
  ::Run r = jcard({"-X", "s.cas"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("names shortened to fit"), std::string::npos) << r.err;
  std::string l = lines("s.pdf");
  size_t whole = 0;
  for (size_t at = l.find("\nFryderyk Chopin\n"); at != std::string::npos;
       at = l.find("\nFryderyk Chopin\n", at + 1))
    whole++;
  EXPECT_EQ(whole, 7u) << l;
}

TEST_F(Jcard, LongNamesOnFiftyCutSidesAreShortenedAndNamed) {
  // Names of 120 characters are all shortened, and every cut is listed.
  dir.write("long.cas", long_label(50, 120));
  ::Run r = jcard({"long.cas"});
  std::string every;
  for (int i = 1; i <= 50; i++)
    every += (i > 1 ? ", " : "") + std::to_string(i);
  EXPECT_EQ(r.out, "1 card written to long.pdf\n");
  EXPECT_EQ(r.err,
            "jcard: long.cas:7: side A: 50 names shortened to fit: " + every +
                "\njcard: long.cas:58: side B: 50 names shortened to fit: " +
                every + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("long.pdf", "Page size"), kA4Landscape);
  expect_every_cut("long.pdf", 50, 120);

  // Among them names of 25 characters keep their whole line: only the
  // long names, the odd cuts, are shortened.
  std::string label = "studio\n1/1/2000\ndolby\nArtist\nTitle\nLarge\n";
  std::string odd;
  for (char side : {'A', 'B'}) {
    for (int i = 1; i <= 50; i++)
      label += "\t" + long_name(side, i, i % 2 == 1 ? 120 : 25) + " (" +
               cut_time(i) + ")\n";
    if (side == 'A')
      label += "\n";
  }
  for (int i = 1; i <= 50; i += 2)
    odd += (i > 1 ? ", " : "") + std::to_string(i);
  dir.write("mixed.cas", label);
  r = jcard({"mixed.cas"});
  EXPECT_EQ(r.err,
            "jcard: mixed.cas:7: side A: 25 names shortened to fit: " + odd +
                "\njcard: mixed.cas:58: side B: 25 names shortened to fit: " +
                odd + "\n");
  EXPECT_EQ(r.status, 0);
}

TEST_F(Jcard, ExtendedCardOnRequestOrNever) {
  // -X: the lists stay on the inside panel of a card of four, two to an
  // upright sheet; every cut is there, the names shortened as needed.
  dir.write("long.cas", long_label(30, 25));
  ::Run r = jcard({"-X", "long.cas"});
  EXPECT_EQ(r.out, "1 card written to long.pdf\n");
  EXPECT_GT(shortened_names(r.err, "long.cas", 30), 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("long.pdf", "Page size"), kA4Portrait);
  expect_every_cut("long.pdf", 30, 25);

  // -x: every card extended, one to a sheet turned on its side, the lists
  // as they were.
  dir.write("tape.cas", kTape);
  r = jcard({"-x", "tape.cas"});
  EXPECT_EQ(r.out, "2 cards written to tape.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(info("tape.pdf", "Pages"), "2");
  EXPECT_EQ(info("tape.pdf", "Page size"), kA4Landscape);
  std::string t = raw("tape.pdf");
  for (const char *s : {"Side A 11:55", "3. 04:18 Pay Phone at the Depot",
                        "Side B 04:22", "2. Neon Heron"})
    EXPECT_NE(t.find(s), std::string::npos) << s << " missing from: " << t;
}

TEST_F(Jcard, HandMadeLabelOfManyCutsListsEveryCutInSmallerType) {
  // More cuts than a card holds at 6 pt: the type goes smaller rather than
  // a cut being left off, and jcard says so.
  dir.write("many.cas", long_label(400, 20));
  ::Run r = jcard({"-X", "many.cas"});
  EXPECT_EQ(r.out, "1 card written to many.pdf\n");
  EXPECT_EQ(r.err, "jcard: many.cas:7: the cut lists do not fit on the card "
                   "even at 6 pt; set at 0.5 pt\n");
  EXPECT_EQ(r.status, 0);
  expect_every_cut("many.pdf", 400, 20);
}

TEST_F(Jcard, CardsOfBothKindsTakeSheetsOfTheirOwn) {
  dir.write("mixed.cas", kTape + long_label(30, 25) + small_block("Last"));
  ::Run r = jcard({"-o", "mixed.pdf", "mixed.cas"});
  EXPECT_EQ(r.out, "4 cards written to mixed.pdf\n");
  EXPECT_EQ(r.err, "");
  ::Run pages = run_program(kPdfinfo, {"-f", "1", "-l", "3", "mixed.pdf"}, "",
                            dir.path());
  for (const std::string &page :
       {std::string("Page    1 size:  ") + kA4Portrait,
        std::string("Page    2 size:  ") + kA4Landscape,
        std::string("Page    3 size:  ") + kA4Portrait})
    EXPECT_NE(pages.out.find(page), std::string::npos) << pages.out;
  EXPECT_EQ(info("mixed.pdf", "Pages"), "3");

  // A picture holds the sheets one under the other, as wide as the widest,
  // at 300 dots per inch: 3508 dots, and 3508 + 2481 + 3508 high.
  r = jcard({"-o", "mixed.png", "mixed.cas"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string png = dir.read("mixed.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(12, 12),
            std::string("IHDR\0\0\x0d\xb4\0\0\x25\x19", 12));
}

TEST_F(Jcard, Latin1FileNameIsNoReasonToRefuse) {
  const std::string name = "caf\xe9";
  dir.write(name + ".cas", small_block("Title"));
  ::Run r = jcard({name + ".cas"});
  EXPECT_EQ(r.out, "1 card written to " + name + ".pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // The document's title is the name, read as Latin-1.
  EXPECT_EQ(info(name + ".pdf", "Title"), "caf\xc3\xa9.cas");
  r = jcard({"-o", "ok.pdf", name + ".cas"});
  EXPECT_EQ(r.out, "1 card written to ok.pdf\n");
  EXPECT_EQ(r.status, 0);
}

TEST_F(Jcard, NothingDefinitelyLostUnderValgrind) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "valgrind cannot run a sanitizer build";
#endif
  if (access(kValgrind, X_OK) != 0)
    GTEST_SKIP() << kValgrind << " is not installed";
  dir.write("tape.cas", kTape);
  ::Run r = run_program(
      kValgrind,
      {"--leak-check=full", "--error-exitcode=99",
       "--suppressions=" + std::string(SOURCE_DIR) +
           "/tests/jcard/valgrind.supp",
       JCARD_BIN, "tape.cas"},
      "", dir.path());
  EXPECT_EQ(r.out, "2 cards written to tape.pdf\n");
  EXPECT_NE(r.err.find("definitely lost: 0 bytes in 0 blocks"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("ERROR SUMMARY: 0 errors"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.status, 0);
}

TEST_F(Jcard, TextTooLongEvenAtTheSmallestSizeIsReportedAndTheCardWritten) {
  std::string large;
  for (int i = 0; i < 300; i++)
    large += "Endless ";
  large += "Title";
  dir.write("big.cas", "studio\n1/1/2000\ndolby\nArtist\nTitle\n" + large +
                           "\n\tCut (01:00)\n\n");
  ::Run r = jcard({"big.cas"});
  EXPECT_EQ(r.out, "1 card written to big.pdf\n");
  EXPECT_EQ(r.err, "jcard: big.cas:6: the title for the large label does not "
                   "fit on the card even at 6 pt: " + large + "\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("big.pdf", "Pages"), "1");
}

TEST_F(Jcard, OtherFormatsFollowTheExtension) {
  dir.write("tape.cas", kTape);
  ::Run r = jcard({"-o", "card.svg", "tape.cas"});
  EXPECT_EQ(r.out, "2 cards written to card.svg\n");
  EXPECT_EQ(r.status, 0);
  std::string svg = dir.read("card.svg");
  EXPECT_EQ(svg.compare(0, 5, "<?xml"), 0);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("width=\"595.275591pt\" height=\"841.889764pt\""),
            std::string::npos);

  r = jcard({"-o", "card.png", "tape.cas"});
  EXPECT_EQ(r.out, "2 cards written to card.png\n");
  EXPECT_EQ(r.status, 0);
  std::string png = dir.read("card.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // An A4 sheet at 300 dots per inch: 2481 by 3508 dots.
  EXPECT_EQ(png.substr(12, 12),
            std::string("IHDR\0\0\x09\xb1\0\0\x0d\xb4", 12));
}

TEST_F(Jcard, RefusalsSayWhyAndLeaveNoFile) {
  std::string many;
  for (int i = 0; i < 19; i++)
    many += small_block("Tape " + std::to_string(i));
  struct {
    const char *name;
    std::string label;  // "" writes no label file
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"missing", "", {"bad.cas"},
       "jcard: bad.cas: No such file or directory\n"},
      {"empty", "\n", {"bad.cas"},
       "jcard: bad.cas: empty label file, no cassette had cuts\n"},
      {"binary", std::string("studio\n1/1/2000\0\n", 17), {"bad.cas"},
       "jcard: bad.cas:2: binary byte 0x00, not a label file\n"},
      {"cut in the facts", "live\n1/1/2000\n\tCut (01:00)\n", {"bad.cas"},
       "jcard: bad.cas:3: cut line where the source was expected\n"},
      {"block ends early", "studio\n1/1/2000\ndolby\nA\nT\n\n\tCut (01:00)\n",
       {"bad.cas"},
       "jcard: bad.cas:7: cassette block ends early, before the empty line "
       "after side A\n"},
      {"unwritable output", kTape, {"-o", "nowhere/bad.pdf", "bad.cas"},
       "jcard: nowhere/bad.pdf: No such file or directory\n"},
      {"picture too large", many, {"-o", "bad.png", "bad.cas"},
       "jcard: bad.png: too many cards for one picture; write a PDF "
       "instead\n"},
      {"unknown format", kTape, {"-o", "bad.jpg", "bad.cas"},
       "jcard: bad.jpg: unknown output format (use .pdf, .svg or .png)\n"},
      {"unknown paper", kTape, {"-p", "legal", "bad.cas"},
       "jcard: unknown paper size legal (use a4 or letter)\n"},
  };
  for (auto &c : cases) {
    ScratchDir scratch;
    std::set<std::string> before;
    if (!c.label.empty()) {
      scratch.write("bad.cas", c.label);
      before.insert("bad.cas");
    }
    // A card from an earlier run stays as it was.
    scratch.write("bad.pdf", "earlier card");
    before.insert("bad.pdf");
    ::Run r = run_program(JCARD_BIN, c.args, "", scratch.path());
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(r.status, 1) << c.name;
    std::set<std::string> after;
    DIR *d = opendir(scratch.path().c_str());
    while (struct dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        after.insert(e->d_name);
    closedir(d);
    EXPECT_EQ(after, before) << c.name;
    EXPECT_EQ(scratch.read("bad.pdf"), "earlier card") << c.name;
  }
}

TEST_F(Jcard, FolderGivenAsLabelCannotBeRead) {
  dir.write("folder.cas/x", "");
  ::Run r = jcard({"folder.cas"});
  EXPECT_EQ(r.err, "jcard: folder.cas:1: cannot be read: Is a directory\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(files(), std::set<std::string>{"folder.cas"});
}

TEST_F(Jcard, UsageOnRequestAndOnBadCommandLines) {
  const std::string usage =
      "Usage: jcard [-h] [-C] [-x | -X] [-p a4 | letter] [-s save.dmp] "
      "[-o output] label.cas\n";
  for (const char *help : {"-h", "--help"}) {
    ::Run r = jcard({help});
    EXPECT_EQ(r.out.substr(0, usage.size()), usage) << help;
    EXPECT_EQ(r.err, "") << help;
    EXPECT_EQ(r.status, 0) << help;
  }
  ::Run r;
  for (const std::vector<std::string> &args :
       std::vector<std::vector<std::string>>{
           {}, {"a.cas", "b.cas"}, {"-y", "a.cas"}, {"--helper", "a.cas"}}) {
    r = jcard(args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(usage), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1);
  }
}

TEST_F(Jcard, SideTooLongForItsOwnPanelRunsOnIntoTheOthersAndIsSaid) {
  // 120 cuts on side A: more than two condensed columns hold on one panel;
  // two cuts on side B.
  std::string label = "studio\n1/1/2000\ndolby\nArtist\nTitle\nLarge\n";
  for (int i = 1; i <= 120; i++)
    label += "\tCut " + std::to_string(i) + " (" + cut_time(i) + ")\n";
  label += "\n\tOne (01:00)\n\tTwo (02:00)\n";
  dir.write("many.cas", label);
  ::Run r = jcard({"many.cas"});
  EXPECT_EQ(r.out, "1 card written to many.pdf\n");
  EXPECT_EQ(r.err, "jcard: many.cas:7: side A does not fit its own panel even "
                   "at 6 pt; it runs on into the other side's\n");
  EXPECT_EQ(r.status, 0);
  std::string t = raw("many.pdf");
  for (int i = 1; i <= 120; i++) {
    std::string row = std::to_string(i) + ". " + cut_time(i) + " Cut " +
                      std::to_string(i) + " ";
    EXPECT_NE(t.find(row), std::string::npos) << row;
  }
  // Side B, short, keeps to its own panel.
  double left, right;
  word_edges("many.pdf", "Large", &left, &right);
  double fifth = (left + right) / 2 + kPanel * 1.5;
  word_edges("many.pdf", "One", &left, &right);
  EXPECT_GT(left, fifth);
}

TEST_F(Jcard, NamesInChineseJapaneseAndKoreanPrintWithoutAWord) {
  dir.write("cjk.cas",
            "studio\n1/1/2000\ndolby\n\xe3\x83\x88\xe3\x83\xa9\xe3\x83\xb3"
            "\xe3\x82\xb9\n\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\n\n"
            "\t\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4 \xeb\x85\xb8\xeb\x9e\x98"
            " (03:00)\n\t\xe4\xb8\xad\xe6\x96\x87 (01:00)\n\n"
            "\t\xef\xbc\xa4\xef\xbc\xb2\xef\xbc\xa5\xef\xbc\xa1\xef\xbc\xad"
            " (02:00)\n");
  ::Run r = jcard({"cjk.cas"});
  EXPECT_EQ(r.out, "1 card written to cjk.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::string t = text("cjk.pdf");
  // トランス, 総会屋, 한국어 노래, 中文
  for (const char *w : {"\xe3\x83\x88\xe3\x83\xa9\xe3\x83\xb3\xe3\x82\xb9",
                        "\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b",
                        "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
                        "\xe4\xb8\xad\xe6\x96\x87"})
    EXPECT_NE(t.find(w), std::string::npos) << w << " missing from: " << t;
  // A name in the taller CJK face stands on its time's line, not lower:
  // the faces' bottoms differ by their descents alone (under a point).
  double name = word_bottom("cjk.pdf", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4");
  double time = word_bottom("cjk.pdf", "03:00");
  EXPECT_NEAR(name, time, 1.0);
}

TEST_F(Jcard, NumberAndTimeStandOnTheBaselineOfAJapaneseName) {
  // Song キルケ: the taller face of the Japanese letters lowers the name's
  // baseline; its Latin word, the cut's number and its time share it.
  dir.write("jp.cas",
            "studio\n1/1/2000\ndolby\nA\nT\n\n\tPlain (01:00)\n"
            "\tSong \xe3\x82\xad\xe3\x83\xab\xe3\x82\xb1 (00:19)\n\n"
            "\tOther (02:00)\n");
  ::Run r = jcard({"jp.cas"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string l = lines("jp.pdf");
  EXPECT_NE(l.find("\n1. Plain 01:00\n"), std::string::npos) << l;
  EXPECT_NE(l.find("\n2. Song 00:19\n"), std::string::npos) << l;
}

// A name wraps between its words: a word in full-width letters that fits
// a line of its own goes there whole, where Pango would break it after its
// first letters at the end of the line before; a word wider than a line
// is still broken.
TEST_F(Jcard, NameWrapsBetweenWordsBeforeInsideOne) {
  // Ｎｉｇｈｔｓ
  const std::string nights =
      "\xef\xbc\xae\xef\xbd\x89\xef\xbd\x87\xef\xbd\x88\xef\xbd\x94"
      "\xef\xbd\x93";
  dir.write("w.cas", "studio\n1/1/2000\ndolby\nA\nT\n\n"
                     "\tHarbour lights over the quiet old Kowloon " + nights +
                     " (01:00)\n\tSong Kowloonnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
                     " (02:00)\n\n\tOther (02:00)\n");
  ::Run r = jcard({"w.cas"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string l = lines("w.pdf");
  EXPECT_NE(l.find("\n1. Harbour lights over the 01:00\nquiet old Kowloon\n" +
                   nights + "\n2. Song 02:00\nKowloonnnnnnnnnnnnn\n"),
            std::string::npos)
      << l;
}

TEST_F(Jcard, CharacterNoFontHasIsNamedOncePerLine) {
  // Line 4 holds two characters of the private use area, line 7 one, line
  // 9 none; the card is written all the same.
  dir.write("pua.cas",
            "studio\n1/1/2000\ndolby\nArtist \xee\x80\x80 and \xee\x80\x81\n"
            "Title\n\n\tCut \xee\x80\x82 (01:00)\n\n\tPlain (02:00)\n");
  ::Run r = jcard({"pua.cas"});
  EXPECT_EQ(r.out, "1 card written to pua.pdf\n");
  EXPECT_EQ(r.err,
            "jcard: pua.cas:4: no font has a glyph for U+E000\n"
            "jcard: pua.cas:7: no font has a glyph for U+E002\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(info("pua.pdf", "Pages"), "1");
}

// A picture of one colour, size dots square, made with ffmpeg.
void make_picture(const ScratchDir &dir, const std::string &name,
                  const std::string &colour, int size) {
  dir.write(name, "");  // makes its folder
  ::Run r = run_program(kFfmpeg,
                        {"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi",
                         "-i",
                         "color=c=" + colour + ":s=" + std::to_string(size) +
                             "x" + std::to_string(size),
                         "-frames:v", "1", dir.file(name)},
                        "", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
}

// A second of tone tagged as track n of album by artist, made with ffmpeg;
// with picture, that picture is embedded as its front cover.
void make_track(const ScratchDir &dir, const std::string &name,
                const std::string &artist, const std::string &album, int n,
                const std::string &title, const std::string &picture) {
  dir.write(name, "");  // makes its folder
  std::vector<std::string> args = {"-nostdin", "-y", "-loglevel", "error",
                                   "-f", "lavfi", "-i", "sine=f=440:d=1"};
  if (!picture.empty())
    for (const char *a : {"-i", "", "-map", "0", "-map", "1", "-c:v", "copy",
                          "-disposition:v", "attached_pic", "-metadata:s:v",
                          "comment=Cover (front)"})
      args.push_back(*a != '\0' ? a : dir.file(picture));
  if (name.size() > 4 && name.substr(name.size() - 4) == ".mp3")
    for (const char *a : {"-id3v2_version", "3"})
      args.push_back(a);
  for (const std::string &a :
       {"artist=" + artist, "album_artist=" + artist, "album=" + album,
        "title=" + title, "track=" + std::to_string(n)}) {
    args.push_back("-metadata");
    args.push_back(a);
  }
  args.push_back(dir.file(name));
  ::Run r = run_program(kFfmpeg, args, "", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
}

class JcardSave : public Jcard {
 protected:
  struct image {
    int width, height, x_ppi, y_ppi;
  };

  // The images of the PDF name as pdfimages lists them.
  std::vector<image> images(const std::string &name) {
    ::Run r = run_program(kPdfimages, {"-list", name}, "", dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<image> list;
    size_t at = r.out.find("\n---");
    at = at == std::string::npos ? std::string::npos : r.out.find('\n', at + 1);
    while (at != std::string::npos && at + 1 < r.out.size()) {
      int page, num, w, h, id, gen, xp, yp;
      char type[16], colour[16], interp[8], enc[16];
      int comp, bpc;
      if (sscanf(r.out.c_str() + at + 1,
                 "%d %d %15s %d %d %15s %d %d %15s %7s %d %d %d %d", &page,
                 &num, type, &w, &h, colour, &comp, &bpc, enc, interp, &id,
                 &gen, &xp, &yp) == 14)
        list.push_back({w, h, xp, yp});
      at = r.out.find('\n', at + 1);
    }
    return list;
  }

  // The left edge and the bottom of the first word text in the PDF name;
  // both -1 if there is none.
  void word_at(const std::string &name, const std::string &text, double *x,
               double *y) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    size_t at = r.out.find(">" + text + "</word>");
    *x = *y = -1;
    if (at == std::string::npos)
      return;
    size_t word = r.out.rfind("<word ", at);
    *x = atof(r.out.c_str() + r.out.find("xMin=\"", word) + 6);
    *y = atof(r.out.c_str() + r.out.find("yMax=\"", word) + 6);
  }

  // The first two words of the PDF name on one line that overlap, as
  // "left|right"; empty when none do.
  std::string overlap(const std::string &name) {
    ::Run r = run_program(kPdftotext, {"-bbox", name, "-"}, "", dir.path());
    struct box {
      double x0, x1, y;
      std::string text;
    };
    std::vector<box> words;
    for (size_t at = r.out.find("<word xMin=\""); at != std::string::npos;
         at = r.out.find("<word xMin=\"", at + 1)) {
      box b;
      b.x0 = atof(r.out.c_str() + at + 12);
      b.x1 = atof(r.out.c_str() + r.out.find("xMax=\"", at) + 6);
      b.y = atof(r.out.c_str() + r.out.find("yMax=\"", at) + 6);
      size_t begin = r.out.find('>', at) + 1;
      b.text = r.out.substr(begin, r.out.find("</word>", begin) - begin);
      words.push_back(b);
    }
    for (const box &a : words)
      for (const box &b : words)
        if (&a != &b && std::fabs(a.y - b.y) < 0.5 && a.x0 <= b.x0 &&
            b.x0 < a.x1 - 0.1)
          return a.text + "|" + b.text;
    return "";
  }

  // The left edge of the inside panel of the card in the PDF name, from
  // the large title, which stands in the middle of the front.
  double inside_panel(const std::string &name, const std::string &large) {
    double left, right;
    word_edges(name, large, &left, &right);
    EXPECT_GT(left, 0) << large;
    return (left + right) / 2 + kPanel / 2;
  }

  // Three albums imported from tagged files: Dawn Chorus and Frost Window
  // by Ada Lark (FLAC, a JPEG cover in each), Wet Lamplight and Gutter Song
  // by Bo Rain (MP3, a PNG cover in each), Moss Carpet and Fern Hollow by
  // Cy Moss (FLAC, no cover in the files, Folder.JPG beside them).  Kept
  // in albums, the first two on side 1 under the artist Various, the third
  // on side 2; the plan saved as tsave.dmp and the label as tsave.cas.
  void tape_from_imports() {
    make_picture(dir, "blue.jpg", "0x3366aa", 1000);
    make_picture(dir, "red.png", "0xcc5533", 800);
    make_picture(dir, "music/cy/Folder.JPG", "0x44aa66", 900);
    make_track(dir, "music/ada/01.flac", "Ada Lark", "First Light", 1,
               "Dawn Chorus", "blue.jpg");
    make_track(dir, "music/ada/02.flac", "Ada Lark", "First Light", 2,
               "Frost Window", "blue.jpg");
    make_track(dir, "music/bo/01.mp3", "Bo Rain", "Wet Streets", 1,
               "Wet Lamplight", "red.png");
    make_track(dir, "music/bo/02.mp3", "Bo Rain", "Wet Streets", 2,
               "Gutter Song", "red.png");
    make_track(dir, "music/cy/01.flac", "Cy Moss", "Green Room", 1,
               "Moss Carpet", "");
    make_track(dir, "music/cy/02.flac", "Cy Moss", "Green Room", 2,
               "Fern Hollow", "");
    ::Run r = run_program(IMPORT_BIN, {"-q", "music.mst", "music"}, "",
                          dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_program(ALBUMS_BIN, {"music.mst"},
                    "k\na\nAda\n\n1\n\n\na\nBo\n\n1\n\n\na\nCy\n\n1\n\n\n"
                    "t\na\n1\n1-2\n?\nMix\n2\n1-2\n\nn\n2\na\n3\n1-2\n\n\n\n"
                    "w\ntsave\nl\n\n\n\n\n\nMixtape\nq\nq\ns\ntsave\nx\ny\n",
                    dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(dir.exists("tsave.cas"));
    ASSERT_TRUE(dir.exists("tsave.dmp"));
  }

  // A tape of one album of two cuts, Hum on side A and Thaw on side B,
  // whose files are m/1/01.flac and m/1/02.flac by the import record: the
  // save file one.dmp, its label one.cas and the record x.imp.
  void one_album_tape() {
    dir.write("x.imp", "albums-import record 1\nR|" + dir.file("m") +
                           "\nD|x.dat\nA|x.dat|1|Juniper Static|Glasshouse\n"
                           "C|x.dat|1|1|1000|Hum|" + dir.file("m/1/01.flac") +
                           "\nC|x.dat|1|2|1000|Thaw|" + dir.file("m/1/02.flac") +
                           "\n");
    dir.write("one.dmp", "1|1|4|x.mst\n1|2|2700|0\n"
                         "Glasshouse|Juniper Static|0|2\n\t0|Hum|4:12|\n"
                         "\t1|Thaw|7:22|\nGlasshouse|Juniper Static|1|252\n"
                         "\t0|0|252|Hum|\nGlasshouse|Juniper Static|1|442\n"
                         "\t0|1|442|Thaw|\n||0|0\n||0|0\n");
    dir.write("one.cas", "studio\n3/7/1994\ndolby\nJuniper Static\nGlasshouse\n"
                         "Weather\n\tHum (04:12)\n\n\tThaw (07:22)\n");
  }
};

TEST_F(JcardSave, ImportedTapeShowsItsArtistsAndCovers) {
  tape_from_imports();
  ::Run r = jcard({"tsave.cas"});
  EXPECT_EQ(r.out, "1 card written to tsave.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // Three albums, three covers in a mosaic, each at 300 dpi or more.
  std::vector<image> list = images("tsave.pdf");
  EXPECT_EQ(list.size(), 3u);
  for (const image &i : list) {
    EXPECT_GE(i.x_ppi, 300);
    EXPECT_GE(i.y_ppi, 300);
  }
  // Side 1 is by Various: each cut names its artist, on its line or the
  // next.  Side 2 is Cy Moss's own: its cuts name none.
  std::string t = lines("tsave.pdf");
  for (const char *s : {"1. Dawn Chorus Ada Lark 00:01",
                        "2. Frost Window Ada Lark 00:01",
                        "3. Wet Lamplight Bo Rain 00:01",
                        "4. Gutter Song Bo Rain 00:01", "1. Moss Carpet 00:01",
                        "2. Fern Hollow 00:01"})
    EXPECT_NE(t.find(s), std::string::npos) << s << " missing from: " << t;

  // On the extended card side A is on the inside panel, side B on the
  // fifth, every word of each.
  r = jcard({"-x", "-o", "x.pdf", "tsave.cas"});
  EXPECT_EQ(r.err, "");
  double inside = inside_panel("x.pdf", "Mixtape");
  for (const char *w : {"Dawn", "Chorus", "Lark", "Lamplight", "Rain",
                        "Gutter", "Song"}) {
    double left, right;
    word_edges("x.pdf", w, &left, &right);
    EXPECT_GT(left, inside) << w;
    EXPECT_LT(right, inside + kPanel) << w;
  }
  for (const char *w : {"Carpet", "Fern", "Hollow"}) {
    double left, right;
    word_edges("x.pdf", w, &left, &right);
    EXPECT_GT(left, inside + kPanel) << w;
    EXPECT_LT(right, inside + 2 * kPanel) << w;
  }
  EXPECT_EQ(images("x.pdf").size(), 3u);
}

TEST_F(JcardSave, ArtistTooLongForItsCutsLineGoesOnTheNext) {
  tape_from_imports();
  // The save file's cut artist of Dawn Chorus is made long: the name
  // stays on its line, the artist goes under it.
  std::string save = dir.read("tsave.dmp");
  std::string entry = "\t0|0|1|Dawn Chorus|";
  size_t at = save.find(entry);
  ASSERT_NE(at, std::string::npos) << save;
  save.insert(at + entry.size(),
              "The Extraordinarily Long Named Orchestra of Ada Lark");
  dir.write("tsave.dmp", save);
  ::Run r = jcard({"tsave.cas"});
  EXPECT_EQ(r.err, "");
  double name_x, name_y, artist_x, artist_y, next_x, next_y;
  word_at("tsave.pdf", "Dawn", &name_x, &name_y);
  word_at("tsave.pdf", "Extraordinarily", &artist_x, &artist_y);
  word_at("tsave.pdf", "Frost", &next_x, &next_y);
  EXPECT_GT(artist_y, name_y + 3);
  EXPECT_LT(artist_y, next_y);
  EXPECT_GT(artist_x, name_x);
}

// Cards without covers: the cuts keep their artists all the same, and
// where covers were wanted but none can be found one line says why.
TEST_F(JcardSave, CardsWithoutCoversKeepTheirArtistsAndSayWhy) {
  const std::string moved =
      "jcard: the cuts' files are gone since the import, so the cards have no "
      "covers: run albums-import again (naming the folder they moved to, if "
      "they moved)\n";
  // Each case renames what from names to what to names for its run, and
  // puts it back after.
  struct {
    const char *from, *to;
    std::vector<std::string> args;
    std::string pdf, err;
  } cases[] = {
      {"", "", {"-C", "tsave.cas"}, "tsave.pdf", ""},
      // Without the import record no file, and so no cover, is found.
      {"music.imp", "old.imp", {"tsave.cas"}, "tsave.pdf", ""},
      // The label and its save file copied away from their catalogue.
      {"", "", {"away/tsave.cas"}, "away/tsave.pdf",
       "jcard: catalogue away/music.mst not found; the cards have no "
       "covers\n"},
      // The music folder moved after the import.  (Some files gone are not
      // said: another file of the album may give its cover.)
      {"music", "moved", {"tsave.cas"}, "tsave.pdf", moved},
      // With -C no cover is wanted, and nothing is said.
      {"music", "moved", {"-C", "tsave.cas"}, "tsave.pdf", ""},
  };
  tape_from_imports();
  dir.write("away/tsave.cas", dir.read("tsave.cas"));
  dir.write("away/tsave.dmp", dir.read("tsave.dmp"));
  for (const auto &c : cases) {
    std::string what = c.args[0] + " " + c.from;
    if (*c.from != '\0') {
      ASSERT_EQ(rename(dir.file(c.from).c_str(), dir.file(c.to).c_str()), 0);
    }
    ::Run r = jcard(c.args);
    EXPECT_EQ(r.out, "1 card written to " + c.pdf + "\n") << what;
    EXPECT_EQ(r.err, c.err) << what;
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(images(c.pdf).size(), 0u) << what;
    EXPECT_NE(lines(c.pdf).find("1. Dawn Chorus Ada Lark 00:01"),
              std::string::npos)
        << what;
    if (*c.from != '\0') {
      ASSERT_EQ(rename(dir.file(c.to).c_str(), dir.file(c.from).c_str()), 0);
    }
  }
  // Put back, the record and the files give the covers again.
  EXPECT_EQ(jcard({"tsave.cas"}).err, "");
  EXPECT_GT(images("tsave.pdf").size(), 0u);
}

TEST_F(JcardSave, PictureThatCannotBeReadIsLeftOutAndSmallOneIsNamed) {
  tape_from_imports();
  const std::string folder = dir.file("music/cy/Folder.JPG");
  dir.write("music/cy/Folder.JPG", "not a picture at all");
  ::Run r = jcard({"tsave.cas"});
  EXPECT_EQ(r.out, "1 card written to tsave.pdf\n");
  EXPECT_EQ(r.err.substr(0, ("jcard: " + folder + ": cannot be read as a "
                                                   "picture (").size()),
            "jcard: " + folder + ": cannot be read as a picture (");
  EXPECT_EQ(r.err.substr(r.err.size() - 21), "); left off the card\n");
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(images("tsave.pdf").size(), 2u);

  // A picture of 100 dots for a cover of 76.5 points (319 dots at 300
  // dpi) prints at 94 dpi, and jcard says so.
  make_picture(dir, "music/cy/Folder.JPG", "0x44aa66", 100);
  r = jcard({"tsave.cas"});
  EXPECT_EQ(r.err,
            "jcard: " + folder + ": 100 x 100 pixels print at only 94 dpi\n");
  EXPECT_EQ(images("tsave.pdf").size(), 3u);
}

TEST_F(JcardSave, TracksOfACdImageFindTheCoverBesideIt) {
  one_album_tape();
  // Both cuts are parts of one image, as a cue sheet cut it.
  dir.write("x.imp", "albums-import record 1\nR|" + dir.file("m") +
                         "\nD|x.dat\nA|x.dat|1|Juniper Static|Glasshouse\n"
                         "C|x.dat|1|1|1000|Hum|" + dir.file("m/1/Disc.flac") +
                         "\nP|0|44100\nC|x.dat|1|2|1000|Thaw|" +
                         dir.file("m/1/Disc.flac") + "\nP|44100|\n");
  dir.write("m/1/Disc.flac", "fLaC");
  make_picture(dir, "m/1/Folder.jpg", "0x3366aa", 1000);
  ::Run r = jcard({"one.cas"});
  EXPECT_EQ(r.out, "1 card written to one.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(images("one.pdf").size(), 1u);
}

TEST_F(JcardSave, LabelThatDisagreesWithItsSaveFileIsPrintedAsItIs) {
  tape_from_imports();
  std::string label = dir.read("tsave.cas");
  size_t at = label.find("Wet Lamplight");
  ASSERT_NE(at, std::string::npos);
  dir.write("tsave.cas", label.substr(0, at) + "Dry" + label.substr(at + 3));
  ::Run r = jcard({"tsave.cas"});
  EXPECT_EQ(r.out, "1 card written to tsave.pdf\n");
  EXPECT_EQ(r.err,
            "jcard: tsave.cas:9: cut 3 of side A is \"Wet Lamplight (00:01)\" "
            "in the save file tsave.dmp; the cards show the label alone\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(images("tsave.pdf").size(), 0u);
  std::string t = lines("tsave.pdf");
  EXPECT_NE(t.find("3. Dry Lamplight 00:01"), std::string::npos) << t;
  EXPECT_EQ(t.find("Lark"), std::string::npos) << t;

  // Another tape's label, with a cassette more, and a save file given that
  // albums would not load.
  dir.write("two.cas", label + small_block("Second"));
  dir.write("two.dmp", dir.read("tsave.dmp"));
  dir.write("bad.dmp", "* not a save file\n");
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"two.cas"},
       "jcard: two.cas: 2 cassettes, but the save file two.dmp has 1; the "
       "cards show the label alone\n"},
      {{"-s", "bad.dmp", "two.cas"},
       "jcard: bad.dmp: not a save file that albums would load; the cards "
       "show the label alone\n"},
  };
  for (const auto &c : cases) {
    r = jcard(c.args);
    EXPECT_EQ(r.out, "2 cards written to two.pdf\n");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(images("two.pdf").size(), 0u);
  }
  // A save file given that is not there is an error.
  r = jcard({"-s", "gone.dmp", "two.cas"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "jcard: gone.dmp: No such file or directory\n");
  EXPECT_EQ(r.status, 1);
}

// A catalogue imported again with an album more still renders and cards
// the tape saved before; once the album of a planned cut is gone, both
// name the cut: albums-render writes nothing, jcard prints the label alone.
TEST_F(JcardSave, TapeOfACatalogueThatChangedIsTakenWhileItsCutsTrace) {
  tape_from_imports();
  make_track(dir, "music/di/01.flac", "Di Vale", "Late Bus", 1, "Night", "");
  ::Run r = run_program(IMPORT_BIN, {"-q", "music.mst", "music"}, "",
                        dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  r = run_program(RENDER_BIN, {"tsave.dmp"}, "", dir.path());
  EXPECT_EQ(r.err,
            "albums-render: tsave.dmp: the catalogue changed since the tape "
            "was saved (3 albums then, 4 now); every cut still traces to its "
            "file\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(dir.exists("tsave-side1.m3u8"));
  EXPECT_TRUE(dir.exists("tsave-side2.m3u8"));
  r = jcard({"tsave.cas"});
  EXPECT_EQ(r.out, "1 card written to tsave.pdf\n");
  EXPECT_EQ(r.err,
            "jcard: tsave.dmp: the catalogue changed since the tape was saved "
            "(3 albums then, 4 now); every cut still traces to its file\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(images("tsave.pdf").size(), 3u);
  std::string t = lines("tsave.pdf");
  EXPECT_NE(t.find("3. Wet Lamplight Bo Rain 00:01"), std::string::npos) << t;

  // Bo Rain's album and the new one gone: side 1's third cut is the first
  // that no longer traces.
  for (const char *f : {"music/bo/01.mp3", "music/bo/02.mp3",
                        "music/di/01.flac", "tsave-side1.m3u8",
                        "tsave-side2.m3u8"})
    ASSERT_EQ(remove(dir.file(f).c_str()), 0) << f;
  r = run_program(IMPORT_BIN, {"-q", "music.mst", "music"}, "", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string gone =
      "tsave.dmp: the catalogue changed since the tape was saved (3 albums "
      "then, 2 now): side 1, cut 3 (Wet Lamplight) no longer traces to its "
      "file: its album was not imported";
  r = run_program(RENDER_BIN, {"tsave.dmp"}, "", dir.path());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "albums-render: " + gone + "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(dir.exists("tsave-side1.m3u8"));
  EXPECT_FALSE(dir.exists("tsave-side2.m3u8"));
  r = jcard({"tsave.cas"});
  EXPECT_EQ(r.out, "1 card written to tsave.pdf\n");
  EXPECT_EQ(r.err, "jcard: " + gone + "; the cards show the label alone\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(images("tsave.pdf").size(), 0u);
  t = lines("tsave.pdf");
  EXPECT_NE(t.find("3. Wet Lamplight 00:01"), std::string::npos) << t;
}

// A word of the mixtape's names: 33 + 33 cuts of 25 albums.
const char *const kWords[] = {
    "harbour", "lights", "salt", "road", "winter", "glass", "paper",
    "satellite", "radio", "static", "evening", "rain", "quiet", "town",
    "river", "stone", "golden", "hour", "velvet", "morning", "neon", "heron",
    "kindling", "pilot", "attic", "snow", "northbound", "signal", "depot"};

std::string words_from(unsigned *seed, int lo, int hi) {
  int n = lo + static_cast<int>(rand_r(seed) % static_cast<unsigned>(hi - lo + 1));
  std::string out;
  for (int i = 0; i < n; i++) {
    std::string w = kWords[rand_r(seed) % (sizeof kWords / sizeof *kWords)];
    w[0] = static_cast<char>(w[0] - 'a' + 'A');
    out += (i > 0 ? " " : "") + w;
  }
  return out;
}

TEST_F(JcardSave, MixtapeOfSixtySixCutsAndNineCoversPrintsWhole) {
  // A save file of 25 kept albums of 6 cuts each, each its own artist, 12
  // with a cover.jpg of 1000 dots beside their files; 33 cuts a side, the
  // label albums would write of it, and the import record.
  unsigned seed = 7;
  std::string record = "albums-import record 1\nR|" + dir.file("music") +
                       "\nD|m.dat\n";
  std::string kept;
  std::vector<std::string> names, artists;
  for (int a = 0; a < 25; a++) {
    std::string title = words_from(&seed, 1, 3);
    std::string artist = words_from(&seed, 1, 2);
    std::string folder = "music/" + std::to_string(a);
    if (a < 12) {
      char colour[16];
      snprintf(colour, sizeof colour, "0x%06x", 0x103050 * (a + 1) & 0xffffff);
      make_picture(dir, folder + "/cover.jpg", colour, 1000);
    }
    record += "A|m.dat|" + std::to_string(a + 1) + "|" + artist + "|" +
              title + "\n";
    kept += "* Kept Album\n" + title + "|" + artist + "|" +
            std::to_string(a * 6) + "|" + std::to_string(a * 6 + 6) + "\n";
    for (int c = 0; c < 6; c++) {
      std::string name = words_from(&seed, 1, 5);
      names.push_back(name);
      artists.push_back(artist);
      record += "C|m.dat|" + std::to_string(a + 1) + "|" +
                std::to_string(c + 1) + "|200000|" + name + "|" +
                dir.file(folder + "/" + std::to_string(c) + ".flac") + "\n";
      kept += "\t" + std::to_string(a * 6 + c) + "|" + name + "|3:20|\n";
    }
  }
  std::string label = "studio\n1/1/2000\ndolby\nVarious\nNight Drive\n"
                      "Nocturne\n";
  std::string sides;
  for (int s = 0; s < 4; s++) {
    std::string entries;
    int n = s < 2 ? 33 : 0, total = 0;
    for (int i = 0; i < n; i++) {
      int k = s * 33 + i;
      int a = k % 25, c = (k / 25) % 6;
      int sec = 120 + static_cast<int>(rand_r(&seed) % 200);
      total += sec;
      const std::string &name = names[static_cast<size_t>(a * 6 + c)];
      entries += "\t" + std::to_string(a) + "|" + std::to_string(c) + "|" +
                 std::to_string(sec) + "|" + name + "|\n";
      char time[16];
      snprintf(time, sizeof time, " (%02d:%02d)\n", sec / 60, sec % 60);
      label += "\t" + name + time;
    }
    if (s == 0)
      label += "\n";
    sides += std::string("* Tape Side\n") + (n > 0 ? "Night Drive|Various|" : "||") +
             std::to_string(n) + "|" + std::to_string(total) + "\n" + entries;
  }
  dir.write("m.imp", record);
  dir.write("mix.dmp", "* tot_dat, tot_album,MAXSIDES,mast_name\n1|25|4|m.mst\n"
                       "25|150|5400|0\n" + kept + sides);
  dir.write("mix.cas", label);

  ::Run r = jcard({"mix.cas"});
  EXPECT_EQ(r.out, "1 card written to mix.pdf\n");
  // No name shortened, no side run on into the other's panel.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::vector<image> list = images("mix.pdf");
  EXPECT_EQ(list.size(), 9u);
  for (const image &i : list)
    EXPECT_GE(i.x_ppi, 300);
  // Every cut with its artist, and each side on its own panel.
  std::string t = raw("mix.pdf");
  double inside = inside_panel("mix.pdf", "Nocturne");
  double left, right;
  word_edges("mix.pdf", "A", &left, &right);
  EXPECT_GT(left, inside);
  EXPECT_LT(left, inside + kPanel);
  word_edges("mix.pdf", "B", &left, &right);
  EXPECT_GT(left, inside + kPanel);
  EXPECT_EQ(across("mix.pdf", inside + kPanel), "");
  EXPECT_EQ(overlap("mix.pdf"), "");
}


TEST_F(JcardSave, OneAlbumsCoverFillsTheUpperFront) {
  // front.PNG beside the album's files: the cover is scaled to the width
  // of the front less its margins, 2.17 inches, at 300 dpi, and the
  // titles stand under it.
  make_picture(dir, "m/1/front.PNG", "0x1d3557", 900);
  one_album_tape();
  ::Run r = jcard({"one.cas"});
  EXPECT_EQ(r.out, "1 card written to one.pdf\n");
  EXPECT_EQ(r.err, "");
  std::vector<image> list = images("one.pdf");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].width, 650);
  EXPECT_EQ(list[0].height, 650);
  EXPECT_EQ(list[0].x_ppi, 300);
  // The cuts of the album's own artist name none.
  EXPECT_NE(lines("one.pdf").find("1. Hum 04:12"), std::string::npos);
  // The side heading stands at the top of the card, the large title under
  // the cover, which is 156 points high.
  EXPECT_GT(word_top("one.pdf", "Weather"), word_top("one.pdf", "Side") + 156);
}

TEST_F(JcardSave, EmbeddedFrontCoverIsChosenAmongThePictures) {
  // The pictures of 01.flac, in order; the one chosen is known by its size
  // in jcard's note, as each is too small for the cover.
  struct {
    const char *name;
    std::vector<std::pair<int, const char *>> pictures;  // size, type
    int chosen;
  } cases[] = {
      {"front after back", {{600, "Cover (back)"}, {400, "Cover (front)"}}, 400},
      {"largest front", {{300, "Cover (front)"}, {500, "Cover (front)"}}, 500},
      {"no front", {{300, "Other"}, {600, "Cover (back)"}}, 300},
  };
  one_album_tape();
  for (const auto &c : cases) {
    std::vector<std::string> args = {"-nostdin", "-y", "-loglevel", "error",
                                     "-f", "lavfi", "-i", "sine=d=1"};
    for (size_t i = 0; i < c.pictures.size(); i++) {
      std::string pic = "p" + std::to_string(i) + ".jpg";
      make_picture(dir, pic, i == 0 ? "0x224466" : "0x664422",
                   c.pictures[i].first);
      args.insert(args.end(), {"-i", dir.file(pic)});
    }
    for (size_t i = 0; i <= c.pictures.size(); i++)
      args.insert(args.end(), {"-map", std::to_string(i)});
    args.insert(args.end(), {"-c:v", "copy", "-disposition:v", "attached_pic"});
    for (size_t i = 0; i < c.pictures.size(); i++)
      args.insert(args.end(), {"-metadata:s:v:" + std::to_string(i),
                               std::string("comment=") + c.pictures[i].second});
    args.push_back(dir.file("m/1/01.flac"));
    dir.write("m/1/01.flac", "");  // makes its folder
    ::Run r = run_program(kFfmpeg, args, "", dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    r = jcard({"one.cas"});
    char note[128];
    snprintf(note, sizeof note,
             " (embedded cover): %d x %d pixels print at only %d dpi\n",
             c.chosen, c.chosen, c.chosen * 72 / 156);
    EXPECT_EQ(r.err, "jcard: " + dir.file("m/1/01.flac") + note) << c.name;
    EXPECT_EQ(images("one.pdf").size(), 1u) << c.name;
  }
}

TEST_F(JcardSave, ArtistCountsInTheWholeNameRule) {
  // Thirty short names on side A of a card of four panels: whole alone,
  // but each cut's own artist is long, so with the save file beside the
  // label the names with their artists are shortened, and said to be.
  std::string kept = "Songs|Band|0|30\n", side, label;
  for (int i = 1; i <= 30; i++) {
    std::string name = "Song " + std::to_string(i);
    kept += "\t" + std::to_string(i - 1) + "|" + name + "|1:00|\n";
    side += "\t0|" + std::to_string(i - 1) + "|60|" + name + "|" +
            long_name('A', i, 80) + "\n";
    label += "\t" + name + " (01:00)\n";
  }
  dir.write("t.cas", "studio\n1/1/2000\ndolby\nVarious\nSongs\n\n" + label +
                         "\n");
  ::Run r = jcard({"-X", "t.cas"});
  EXPECT_EQ(r.err, "");
  dir.write("x.mst", "");  // a catalogue typed by hand: no record
  dir.write("t.dmp", "1|1|4|x.mst\n1|30|2700|0\n" + kept +
                         "Songs|Various|30|1800\n" + side +
                         "||0|0\n||0|0\n||0|0\n");
  r = jcard({"-X", "t.cas"});
  EXPECT_EQ(r.out, "1 card written to t.pdf\n");
  EXPECT_EQ(shortened_names(r.err, "t.cas", 30), 30) << r.err;
  EXPECT_EQ(r.status, 0);
}

TEST_F(JcardSave, ExampleMixtapeCopiedAwayKeepsItsCovers) {
  // The example's record names its files from its own folder: a copy
  // printed from another folder, as make demo's is, has every cover.
  dir.write("copy/x", "");
  for (const char *f : {"mixtape.cas", "mixtape.dmp", "mixtape.imp", "mixtape"}) {
    ::Run cp = run_program("/bin/cp", {"-R", std::string(SOURCE_DIR) +
                                                 "/examples/" + f,
                                       dir.file("copy/")},
                           "", dir.path());
    ASSERT_EQ(cp.status, 0) << cp.err;
  }
  dir.write("elsewhere/x", "");
  ::Run r = run_program(JCARD_BIN, {"-o", "m.pdf", "../copy/mixtape.cas"}, "",
                        dir.file("elsewhere"));
  EXPECT_EQ(r.out, "1 card written to m.pdf\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(images("elsewhere/m.pdf").size(), 9u);
}

TEST_F(JcardSave, ExampleMixtapeHasItsArtistsAndNineCovers) {
  // The example's record names its files from the source folder.
  ::Run r = run_program(JCARD_BIN,
                        {"-o", dir.file("mixtape.pdf"), "examples/mixtape.cas"},
                        "", SOURCE_DIR);
  EXPECT_EQ(r.out, "1 card written to " + dir.file("mixtape.pdf") + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::vector<image> list = images("mixtape.pdf");
  EXPECT_EQ(list.size(), 9u);
  for (const image &i : list)
    EXPECT_GE(i.x_ppi, 300);
  EXPECT_EQ(overlap("mixtape.pdf"), "");
  std::string t = lines("mixtape.pdf");
  for (const char *s : {"7. Kindling The Hollow Larches 04:22",
                        "1. Northbound Signals 04:05", "Kestrel Avenue"})
    EXPECT_NE(t.find(s), std::string::npos) << s << " missing from: " << t;
}

}  // namespace
