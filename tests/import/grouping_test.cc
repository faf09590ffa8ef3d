// Grouping tracks into albums, where tags disagree: each known trap, with
// the catalogue lines the albums become.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue.h"
#include "group.h"

namespace {

// The library root: folder columns are relative to it, and a track directly in it gets ".".
const std::vector<std::string> kRoots = {"/m"};

// One track as a row: an empty string leaves that tag unset, and 0 stands for no disc or track
// number.
struct T {
  std::string path;
  std::string album_artist, artist, album, title;
  int disc, track;
  bool compilation;
  const char *format;
};

// Empty artist fields leave the lists empty rather than holding "". Every track is 61.4 s, which
// shows as 1:01.
std::vector<Track> tracks_of(const std::vector<T> &ts) {
  std::vector<Track> out;
  for (const T &x : ts) {
    Track t;
    t.path = x.path;
    if (!x.album_artist.empty())
      t.album_artists = {x.album_artist};
    if (!x.artist.empty())
      t.artists = {x.artist};
    t.album = x.album;
    t.title = x.title;
    t.disc = x.disc;
    t.track = x.track;
    t.compilation = x.compilation;
    t.format = x.format;
    t.length_ms = 61400;
    out.push_back(t);
  }
  return out;
}

// The data-file text of the albums, as the importer writes it.
std::string catalogue_of(const std::vector<T> &ts) {
  // Each album's line is followed by its cuts, in the order group_albums returns them.
  std::vector<Album> albums = group_albums(tracks_of(ts), kRoots);
  std::string out;
  for (const Album &a : albums) {
    out += album_line(a) + "\n";
    for (const Cut &c : a.cuts)
      out += cut_line(c) + "\n";
  }
  return out;
}

std::string troubles_of(const std::vector<T> &ts) {
  std::string out;
  // Each trouble is prefixed with its album's title.
  for (const Album &a : group_albums(tracks_of(ts), kRoots))
    for (const std::string &t : a.troubles)
      out += a.title + ": " + t + "\n";
  return out;
}

TEST(Grouping, SameTitleByTwoAlbumArtistsInTwoFoldersIsTwoAlbums) {
  // Same title but different folders and album artists: two albums. Juniper comes first though it
  // is listed second, so the output does not follow input order.
  EXPECT_EQ(catalogue_of({
                {"/m/a/Greatest/1.flac", "Kestrel", "", "Greatest Hits", "One", 0, 1, false, "FLAC"},
                {"/m/b/Greatest/1.flac", "Juniper", "", "Greatest Hits", "Uno", 0, 1, false, "FLAC"},
            }),
            "Juniper|Greatest Hits||FLAC|b/Greatest\n"
            " Uno|1:01\n"
            "Kestrel|Greatest Hits||FLAC|a/Greatest\n"
            " One|1:01\n");
}

TEST(Grouping, DifferingTrackArtistsWithoutAlbumArtistMakeOneCompilation) {
  // Two track artists and no album artist make one album under Various Artists, with each cut
  // naming its artist.
  EXPECT_EQ(catalogue_of({
                {"/m/Mix/1.mp3", "", "Sable Junction", "Rust Belt", "Foundry Moon", 0, 1, false, "MP3"},
                {"/m/Mix/2.mp3", "", "Kestrel", "Rust Belt", "Salt Road", 0, 2, false, "MP3"},
            }),
            "Various Artists|Rust Belt||MP3|Mix\n"
            " Foundry Moon|1:01|Sable Junction\n"
            " Salt Road|1:01|Kestrel\n");
}

TEST(Grouping, CompilationFlagMakesVariousArtistsEvenWithOneArtist) {
  // The compilation flag alone is enough; the one artist is then shown on each cut, as it differs
  // from the album's.
  EXPECT_EQ(catalogue_of({
                {"/m/Mix/1.ogg", "", "Kestrel", "Tribute", "Salt", 0, 1, true, "Ogg"},
                {"/m/Mix/2.ogg", "", "Kestrel", "Tribute", "Road", 0, 2, true, "Ogg"},
            }),
            "Various Artists|Tribute||Ogg|Mix\n"
            " Salt|1:01|Kestrel\n"
            " Road|1:01|Kestrel\n");
}

TEST(Grouping, DiscFoldersAreOneAlbumInDiscThenTrackOrder) {
  // Listed out of order, and disc 2's tracks carry no disc tag.
  EXPECT_EQ(catalogue_of({
                {"/m/K/Set/disc 02/01.flac", "Kestrel", "", "Set", "Third", 0, 1, false, "FLAC"},
                {"/m/K/Set/CD1/02.flac", "Kestrel", "", "Set", "Second", 0, 2, false, "FLAC"},
                {"/m/K/Set/CD1/01.flac", "Kestrel", "", "Set", "First", 0, 1, false, "FLAC"},
                {"/m/K/Set/disc 02/02.mp3", "Kestrel", "", "Set", "Fourth", 0, 2, false, "MP3"},
            }),
            "Kestrel|Set||mixed|K/Set\n"
            " First|1:01\n"
            " Second|1:01\n"
            " Third|1:01\n"
            " Fourth|1:01\n");
}

TEST(Grouping, UntaggedFilesTakeFolderNamesAndNumberedFileNames) {
  // Untagged tracks take the album from the folder and the artist from the folder above it. The
  // title is the file name without its number and the " - ", ". ", " " or "_" after it; the number
  // orders them, 10 after 02. Loose has no artist folder under the root, so its artist is Unknown
  // Artist; Top.wav, at the root, takes the root's name "m" as its album.
  EXPECT_EQ(catalogue_of({
                {"/m/Juniper Static/Paper Satellites/02 - Glass.wav", "", "", "", "", 0, 0, false, "WAV"},
                {"/m/Juniper Static/Paper Satellites/01. Paper.wav", "", "", "", "", 0, 0, false, "WAV"},
                {"/m/Juniper Static/Paper Satellites/10 Last.wav", "", "", "", "", 0, 0, false, "WAV"},
                {"/m/Loose/03_Alone.wav", "", "", "", "", 0, 0, false, "WAV"},
                {"/m/Top.wav", "", "", "", "", 0, 0, false, "WAV"},
            }),
            "Juniper Static|Paper Satellites||WAV|Juniper Static/Paper Satellites\n"
            " Paper|1:01\n"
            " Glass|1:01\n"
            " Last|1:01\n"
            "Unknown Artist|Loose||WAV|Loose\n"
            " Alone|1:01\n"
            "Unknown Artist|m||WAV|.\n"
            " Top|1:01\n");
}

TEST(Grouping, RemasterBesideTheOriginalStaysTwoAlbums) {
  // Folders that differ only by a year or remaster note are not merged, even when the tags are
  // equal.
  EXPECT_EQ(catalogue_of({
                {"/m/K/Lamp (2003)/1.flac", "Kestrel", "", "Lamp", "One", 0, 1, false, "FLAC"},
                {"/m/K/Lamp (2019 Remaster)/1.flac", "Kestrel", "", "Lamp", "One", 0, 1, false, "FLAC"},
            }),
            "Kestrel|Lamp||FLAC|K/Lamp (2003)\n"
            " One|1:01\n"
            "Kestrel|Lamp||FLAC|K/Lamp (2019 Remaster)\n"
            " One|1:01\n");
}

TEST(Grouping, DisagreementsAreReported) {
  // Mixed's two tracks share number 1 under two album artists, so it splits into two albums and
  // each reports the mix; Twice has one album artist and stays one album. Fine reports nothing.
  // The order fits albums sorted by artist and then title: Kestrel's Loose, Mixed and Twice, then
  // Kestrel feat. Nora's Mixed.
  EXPECT_EQ(troubles_of({
                {"/m/A/1.flac", "Kestrel", "", "Mixed", "One", 0, 1, false, "FLAC"},
                {"/m/A/1b.flac", "Kestrel feat. Nora", "", "Mixed", "Uno", 0, 1, false, "FLAC"},
                {"/m/B/x.flac", "Kestrel", "", "Loose", "No Number", 0, 0, false, "FLAC"},
                {"/m/C/1.flac", "Kestrel", "", "Twice", "One", 0, 1, false, "FLAC"},
                {"/m/C/1b.flac", "Kestrel", "", "Twice", "Also One", 0, 1, false, "FLAC"},
                {"/m/D/1.flac", "Kestrel", "", "Fine", "One", 0, 1, false, "FLAC"},
            }),
            "Loose: missing track numbers\n"
            "Mixed: mixed album artists\n"
            "Twice: two tracks with one number\n"
            "Mixed: mixed album artists\n");
}

TEST(Grouping, AStrayAlbumArtistIsATagFaultInOneAlbum) {
  // One folder, one title: the album goes under the artist most tracks
  // have (a tie: the first track's), and each other track is named.
  struct {
    std::vector<T> tracks;
    const char *catalogue;
    const char *troubles;
  } cases[] = {
      {{{"/m/S/1.flac", "Δόμνα Σαμίου", "", "Τραγούδια", "Ένα", 0, 1, false, "FLAC"},
        {"/m/S/2.flac", "Δόμνα Σαμίου", "", "Τραγούδια", "Δύο", 0, 2, false, "FLAC"},
        {"/m/S/3.flac", "Domna Samiou", "", "Τραγούδια", "Τρία", 0, 3, false, "FLAC"},
        {"/m/S/4.flac", "Δόμνα Σαμίου", "", "Τραγούδια", "Τέσσερα", 0, 4, false, "FLAC"}},
       "Δόμνα Σαμίου|Τραγούδια||FLAC|S\n"
       " Ένα|1:01\n Δύο|1:01\n Τρία|1:01\n Τέσσερα|1:01\n",
       "Τραγούδια: album artist \"Domna Samiou\" of 3.flac taken for "
       "\"Δόμνα Σαμίου\"\n"},
      // A tie, listed out of order; the stray on the second disc.
      {{{"/m/K/Set/CD2/1.flac", "Kestrel & Nora", "", "Set", "Three", 0, 1, false, "FLAC"},
        {"/m/K/Set/CD2/2.flac", "Kestrel", "", "Set", "Four", 0, 2, false, "FLAC"},
        {"/m/K/Set/CD1/2.flac", "Kestrel & Nora", "", "Set", "Two", 0, 2, false, "FLAC"},
        {"/m/K/Set/CD1/1.flac", "Kestrel", "", "Set", "One", 0, 1, false, "FLAC"}},
       "Kestrel|Set||FLAC|K/Set\n"
       " One|1:01\n Two|1:01\n Three|1:01\n Four|1:01\n",
       "Set: album artist \"Kestrel & Nora\" of CD1/2.flac taken for "
       "\"Kestrel\"\nSet: album artist \"Kestrel & Nora\" of CD2/1.flac "
       "taken for \"Kestrel\"\n"},
      // No album artist on one track: its own artist is not the album's.
      {{{"/m/L/1.mp3", "Kestrel", "Kestrel", "Lamp", "One", 0, 1, false, "MP3"},
        {"/m/L/2.mp3", "", "Nora", "Lamp", "Two", 0, 2, false, "MP3"},
        {"/m/L/3.mp3", "Kestrel", "Kestrel", "Lamp", "Three", 0, 3, false, "MP3"}},
       "Kestrel|Lamp||MP3|L\n"
       " One|1:01\n Two|1:01|Nora\n Three|1:01\n",
       "Lamp: 2.mp3 without album artist taken for \"Kestrel\"\n"},
  };
  // In the first case the Latin-script name counts as a different artist from the Greek one, so
  // the vote is three to one. In the second, the two-two tie goes to Kestrel, who has CD1/1.flac,
  // first in disc and track order though listed last. Each stray is named by its path under the
  // album folder. In the third, the track without an album artist keeps Nora on its cut.
  for (const auto &c : cases) {
    EXPECT_EQ(catalogue_of(c.tracks), c.catalogue);
    EXPECT_EQ(troubles_of(c.tracks), c.troubles);
  }
}

TEST(Grouping, TwoAlbumsOfOneTitleInOneFolderStayTwo) {
  // Told apart by a track number both have, or by discs of their own.
  struct {
    std::vector<T> tracks;
    const char *catalogue;
  } cases[] = {
      {{{"/m/G/a1.flac", "Kestrel", "", "Greatest Hits", "One", 0, 1, false, "FLAC"},
        {"/m/G/a2.flac", "Kestrel", "", "Greatest Hits", "Two", 0, 2, false, "FLAC"},
        {"/m/G/b1.flac", "Juniper", "", "Greatest Hits", "Uno", 0, 1, false, "FLAC"}},
       "Juniper|Greatest Hits||FLAC|G\n"
       " Uno|1:01\n"
       "Kestrel|Greatest Hits||FLAC|G\n"
       " One|1:01\n Two|1:01\n"},
      {{{"/m/Live/CD1/1.flac", "Kestrel", "", "Live", "One", 0, 1, false, "FLAC"},
        {"/m/Live/CD1/2.flac", "Kestrel", "", "Live", "Two", 0, 2, false, "FLAC"},
        {"/m/Live/CD2/3.flac", "Juniper", "", "Live", "Three", 0, 3, false, "FLAC"}},
       "Juniper|Live||FLAC|Live\n"
       " Three|1:01\n"
       "Kestrel|Live||FLAC|Live\n"
       " One|1:01\n Two|1:01\n"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(catalogue_of(c.tracks), c.catalogue);
    std::string troubles = troubles_of(c.tracks);
    // Each case gives exactly two trouble lines, and neither is a stray album artist "taken for"
    // the other, since the two artists stay in separate albums.
    EXPECT_EQ(std::count(troubles.begin(), troubles.end(), '\n'), 2);
    EXPECT_EQ(troubles.find("taken for"), std::string::npos);
  }
}

TEST(Grouping, TrackArtistEqualToAlbumArtistIsNotRepeated) {
  // A cut shows its artist only when it differs from the album artist: One's Kestrel is left off,
  // and Two's Nora Vantreese is kept.
  EXPECT_EQ(catalogue_of({
                {"/m/A/1.flac", "Kestrel", "Kestrel", "Lamp", "One", 0, 1, false, "FLAC"},
                {"/m/A/2.flac", "Kestrel", "Nora Vantreese", "Lamp", "Two", 0, 2, false, "FLAC"},
            }),
            "Kestrel|Lamp||FLAC|A\n"
            " One|1:01\n"
            " Two|1:01|Nora Vantreese\n");
}

}  // namespace
