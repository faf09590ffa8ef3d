// Grouping tracks into albums, where tags disagree: each known trap, with
// the catalogue lines the albums become.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "group.h"

namespace {

const std::vector<std::string> kRoots = {"/m"};

struct T {
  std::string path;
  std::string album_artist, artist, album, title;
  int disc, track;
  bool compilation;
  const char *format;
};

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
  for (const Album &a : group_albums(tracks_of(ts), kRoots))
    for (const std::string &t : a.troubles)
      out += a.title + ": " + t + "\n";
  return out;
}

TEST(Grouping, SameTitleByTwoAlbumArtistsInTwoFoldersIsTwoAlbums) {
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
  EXPECT_EQ(catalogue_of({
                {"/m/Mix/1.mp3", "", "Sable Junction", "Rust Belt", "Foundry Moon", 0, 1, false, "MP3"},
                {"/m/Mix/2.mp3", "", "Kestrel", "Rust Belt", "Salt Road", 0, 2, false, "MP3"},
            }),
            "Various Artists|Rust Belt||MP3|Mix\n"
            " Foundry Moon|1:01|Sable Junction\n"
            " Salt Road|1:01|Kestrel\n");
}

TEST(Grouping, CompilationFlagMakesVariousArtistsEvenWithOneArtist) {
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
  EXPECT_EQ(troubles_of({
                {"/m/A/1.flac", "Kestrel", "", "Mixed", "One", 0, 1, false, "FLAC"},
                {"/m/A/2.flac", "Kestrel feat. Nora", "", "Mixed", "Two", 0, 2, false, "FLAC"},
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

TEST(Grouping, TrackArtistEqualToAlbumArtistIsNotRepeated) {
  EXPECT_EQ(catalogue_of({
                {"/m/A/1.flac", "Kestrel", "Kestrel", "Lamp", "One", 0, 1, false, "FLAC"},
                {"/m/A/2.flac", "Kestrel", "Nora Vantreese", "Lamp", "Two", 0, 2, false, "FLAC"},
            }),
            "Kestrel|Lamp||FLAC|A\n"
            " One|1:01\n"
            " Two|1:01|Nora Vantreese\n");
}

}  // namespace
