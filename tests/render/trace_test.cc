// Tracing the cuts of the sides through the record: an album found by its
// artists and title, among twins by its cut titles; the reasons a cut
// cannot be traced.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "trace.h"

namespace {

// Two kept albums of one artist and title (a remaster beside the
// original), told apart only by their cut titles.
class Trace : public ::testing::Test {
 protected:
  Record rec;

  void SetUp() override {
    init();
    keep_album(0, "Twins", "Same Band~Friend", {"One", "Two"});
    keep_album(1, "Twins", "Same Band~Friend", {"Uno", "Dos"});
    tkeep = 2;
    tcuts = 4;
    rec.albums = {album("a.dat", 1), album("b.dat", 7)};
    rec.cuts = {cut("a.dat", 1, 1, 1000, "One", "/m/a1.flac"),
                cut("a.dat", 1, 2, 2000, "Two", "/m/a2.flac"),
                cut("b.dat", 7, 1, 3000, "Uno", "/m/b1.flac"),
                cut("b.dat", 7, 2, 4000, "Dos", "/m/b2.flac")};
  }
  void TearDown() override { init(); }

  static RecordAlbum album(const char *data, int num) {
    RecordAlbum a;
    a.data_file = data;
    a.album = num;
    a.artists = "Same Band~Friend";
    a.title = "Twins";
    return a;
  }
  static RecordCut cut(const char *data, int album, int num, long ms,
                       const char *title, const char *path) {
    RecordCut c;
    c.data_file = data;
    c.album = album;
    c.cut = num;
    c.length_ms = ms;
    c.title = title;
    c.path = path;
    return c;
  }

  void keep_album(int i, const char *title, const char *art,
                  const std::vector<const char *> &names) {
    int beg = i * 2;
    set_text(&keep[i].ka_name, title);
    set_text(&keep[i].ka_art, art);
    keep[i].ka_beg = static_cast<int16_t>(beg);
    keep[i].ka_end = static_cast<int16_t>(beg + names.size());
    for (size_t j = 0; j < names.size(); j++)
      set_text(&cuts[beg + j].cut_name, names[j]);
  }

  void place(int side, int rec_pos, int cut, const char *name,
             const char *art = nullptr) {
    struct tapestat &ts = tapes[side];
    struct tape &t = ts.ts_tape[ts.ts_num++];
    t.tape_rec = static_cast<int16_t>(rec_pos);
    t.tape_cut = static_cast<int16_t>(cut);
    t.tape_sec = 1;
    set_text(&t.t_cname, name);
    set_text(&t.t_cart, art);
  }
};

TEST_F(Trace, TwinAlbumsAreToldApartByTheirCutTitles) {
  place(1, 1, 0, "Uno");
  place(1, 0, 1, "Two", "Guest");
  std::vector<side_plan> plans = trace_sides(rec);
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0].side, 1);
  ASSERT_EQ(plans[0].cuts.size(), 2u);
  EXPECT_EQ(plans[0].cuts[0].path, "/m/b1.flac");
  EXPECT_EQ(plans[0].cuts[0].ms, 3000);
  EXPECT_EQ(plans[0].cuts[0].artist, "Same Band, Friend");
  EXPECT_EQ(plans[0].cuts[0].why, "");
  EXPECT_EQ(plans[0].cuts[1].path, "/m/a2.flac");
  EXPECT_EQ(plans[0].cuts[1].artist, "Guest");
  EXPECT_TRUE(side_whole(plans[0]));
}

TEST_F(Trace, ReasonsACutCannotBeTraced) {
  // The kept album's first cut was renamed by hand after the import, so no
  // record album has its cut titles: the first twin is taken and its cut
  // title differs.
  set_text(&cuts[0].cut_name, "One (edit)");
  place(0, 0, 0, "One (edit)");
  // The kept albums were moved since the cut was placed (or its name was
  // edited on the side).
  place(0, 1, 1, "Two");
  // A cut number past the album's cuts: typed in by hand.
  place(0, 0, 4, "Bonus");
  // A position past the kept albums.
  place(0, 5, 0, "Lost");
  // An album the record does not hold.
  set_text(&keep[1].ka_name, "Other");
  place(2, 1, 0, "Uno");
  std::vector<side_plan> plans = trace_sides(rec);
  ASSERT_EQ(plans.size(), 2u);
  const char *want[] = {
      "its album has changed since the import",
      "its name is not its kept cut's (edited with E, or the kept albums moved)",
      "its album has no such cut; it was typed in by hand",
      "its album is not among the kept albums",
  };
  ASSERT_EQ(plans[0].cuts.size(), 4u);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(plans[0].cuts[i].why, want[i]);
    EXPECT_EQ(plans[0].cuts[i].path, "");
  }
  EXPECT_EQ(plans[1].cuts[0].why, "its album was not imported");
  EXPECT_FALSE(side_whole(plans[0]));
}

// Where the catalogue changed since the tape was saved: the first cut, in
// side order, that is not found or lasts another time than planned.
TEST_F(Trace, FirstCutThatNoLongerTracesIsNamed) {
  place(1, 0, 0, "One");
  place(1, 0, 1, "Two");
  tapes[1].ts_tape[1].tape_sec = 2;
  EXPECT_EQ(first_untraced(trace_sides(rec)), "");
  place(3, 1, 1, "Dos");
  place(1, 1, 0, "Uno");
  EXPECT_EQ(first_untraced(trace_sides(rec)),
            "side 2, cut 3 (Uno) no longer traces to its file: it lasts 00:03 "
            "now, not 00:01");
  set_text(&keep[1].ka_name, "Other");
  EXPECT_EQ(first_untraced(trace_sides(rec)),
            "side 2, cut 3 (Uno) no longer traces to its file: its album was "
            "not imported");
}

}  // namespace
