// albums-import on files made to break it, as a folder from someone else
// may hold them: each file is refused or read for what it is, and never
// crashes, hangs or sends the import outside the catalogue's folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <taglib/mp4file.h>

#include "audio.h"
#include "session.h"
#include "tags.h"

namespace {

std::string be32(unsigned long v) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8)
    s += static_cast<char>((v >> shift) & 0xFF);
  return s;
}

// An ID3v2 tag of version (3 or 4) whose extended header claims ext_size
// bytes, then a TIT2 frame, before the MPEG audio of mp3.
std::string with_extended_header(int version, unsigned long ext_size,
                                 const std::string &mp3) {
  // Latin-1 in a frame that claims UTF-8: the importer's own reader,
  // not the tag library, reads it.
  std::string title = "\x03" "Caf\xe9";
  std::string body = be32(ext_size) +
                     (version == 3 ? std::string(6, '\0') : std::string("\x01\x00", 2)) +
                     "TIT2" + be32(title.size()) + std::string(2, '\0') + title;
  size_t n = body.size();
  std::string head = std::string("ID3") + static_cast<char>(version) + '\0' +
                     '\x40' + static_cast<char>((n >> 21) & 0x7F) +
                     static_cast<char>((n >> 14) & 0x7F) +
                     static_cast<char>((n >> 7) & 0x7F) +
                     static_cast<char>(n & 0x7F);
  return head + body + mp3;
}

// An extended header that says it ends far past the tag (near 2^32) is
// no frame to read: the file is imported as the tag library reads it.
// One of the right size is read past to the frames.
TEST(Hostile, AnId3ExtendedHeaderPastTheTagIsNotFollowed) {
  const struct {
    int version;
    unsigned long ext_size;
    const char *title;
  } cases[] = {
      {3, 6, "Caf\xc3\xa9"}, {4, 6, "Caf\xc3\xa9"},
      {3, 0xFFFFFFF8UL, "a"}, {4, 0xFFFFFFF8UL, "a"}, {3, 0x7FFFFFF0UL, "a"}, {4, 0x0FFFFFFFUL, "a"},
  };
  for (const auto &c : cases) {
    ScratchDir dir;
    make_audio(dir, "lib/a.mp3", Kind::MP3);
    dir.write("lib/a.mp3",
              with_extended_header(c.version, c.ext_size, dir.read("lib/a.mp3")));
    ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
    const std::string said =
        "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 file in 1 folder\n";
    EXPECT_EQ(r.err.substr(0, said.size()), said) << c.version << " " << c.ext_size;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("music-import-01.dat"),
              std::string("Unknown Artist|lib||MP3|.\n ") + c.title + "|0:01\n");
  }
}

// A record changed by hand or by someone else: a line that the importer
// would not write is refused with its number, and nothing is written,
// least of all outside the catalogue's folder.
TEST(Hostile, ARecordLineTheImporterWouldNotWriteIsRefused) {
  // "@" stands for the test's folder.
  const struct {
    std::string from, to;
    const char *why;
  } cases[] = {
      {"D|music-import-01.dat\n", "D|../victim.txt\n",
       "line 3: not a data file name the importer writes"},
      {"D|music-import-01.dat\n", "D|@/victim.txt\n",
       "line 3: not a data file name the importer writes"},
      {"|AIFF|1200|", "|AIFF|9223372036854775000|",
       "line 7: file line is not as the importer writes it"},
      {"|AIFF|1200|", "|AIFF|2147483648|",
       "line 7: file line is not as the importer writes it"},
  };
  for (const auto &c : cases) {
    ScratchDir dir;
    make_audio(dir, "lib/a.aiff", Kind::AIFF);
    ASSERT_EQ(mkdir(dir.file("cat").c_str(), 0755), 0);
    ASSERT_EQ(run_import(dir, {"-q", "cat/music.mst", "lib"}).status, 0);
    dir.write("victim.txt", "mine\n");
    std::string rec = dir.read("cat/music.imp");
    std::string to = c.to;
    if (to.find('@') != std::string::npos)
      to.replace(to.find('@'), 1, dir.path());
    ASSERT_NE(rec.find(c.from), std::string::npos);
    rec.replace(rec.find(c.from), c.from.size(), to);
    dir.write("cat/music.imp", rec);
    std::string data = dir.read("cat/music-import-01.dat");
    // Once as it is, once with a file changed, so that it is read anew.
    for (bool changed : {false, true}) {
      if (changed)
        dir.touch("lib/a.aiff", 10);
      ::Run r = run_import(dir, {"-q", "cat/music.mst"});
      EXPECT_EQ(r.err, std::string("albums-import: cat/music.imp: ") + c.why +
                           "; move it away to import anew (its data files stay as "
                           "typed by hand)\n")
          << c.to;
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(dir.read("victim.txt"), "mine\n");
      EXPECT_EQ(dir.read("cat/music.imp"), rec);
      EXPECT_EQ(dir.read("cat/music-import-01.dat"), data);
    }
  }
}

// A temporary file's name taken by a hard link to another file: the
// link is put aside, and the file it shares is not written.
TEST(Hostile, ALinkPlantedAtATemporaryNameIsNotWrittenThrough) {
  for (const char *temp : {"music.kar.import-tmp", "music.imp.import-tmp",
                           "music-import-01.dat.import-tmp"}) {
    ScratchDir dir;
    make_audio(dir, "lib/a.aiff", Kind::AIFF);
    dir.write("victim.txt", "mine\n");
    ASSERT_EQ(link(dir.file("victim.txt").c_str(), dir.file(temp).c_str()), 0);
    ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("victim.txt"), "mine\n") << temp;
    EXPECT_FALSE(dir.exists(temp));
    EXPECT_EQ(dir.read("music-import-01.dat"), "Unknown Artist|lib||AIFF|.\n a|0:01\n");
  }
}

// music.mst and music.txt share the record, the key files and the data
// files: an import under either name holds the lock of both.  The test
// holds what a running import of the other name would.
TEST(Hostile, TwoMasterNamesOfOneCatalogueShareItsLock) {
  for (bool recorded : {true, false}) {
    ScratchDir dir;
    make_audio(dir, "lib/a.aiff", Kind::AIFF);
    if (recorded)
      ASSERT_EQ(run_import(dir, {"-q", "music.mst", "lib"}).status, 0);
    else
      dir.write("music.mst", "");  // typed by hand, not yet imported
    // With no record yet, an import of music.mst holds the folder for it.
    int fd = open(recorded ? dir.file("music.imp").c_str() : dir.path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const char *other = recorded ? "music.txt" : "music.mst";
    ::Run r = run_import(dir, {"-q", other, "lib"});
    close(fd);
    EXPECT_EQ(r.err, std::string("albums-import: ") + other +
                         ": another import into this catalogue is running\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.exists("music.txt"));
    EXPECT_EQ(dir.exists("music.imp"), recorded);
  }
}

// An iTunSMPB tag whose sample count is longer than the file lasts is
// not taken: the file is as long as its container says.
TEST(Hostile, AnM4aTagLongerThanItsFileIsNotTrusted) {
  ScratchDir dir;
  make_audio(dir, "lib/a.m4a", Kind::M4A);
  {
    TagLib::MP4::File f(dir.file("lib/a.m4a").c_str());
    f.tag()->setItem("----:com.apple.iTunes:iTunSMPB",
                     TagLib::StringList(" 00000000 00000840 00000000 "
                                        "0000000009B8C000 00000000 00000000"));
    ASSERT_TRUE(f.save());
  }
  ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("music-import-01.dat"), "Unknown Artist|lib||M4A|.\n a|0:01\n");
}

// A header whose rate no audio file has (0.5 Hz, 500 Hz), whole or cut
// short: a file that cannot be read, not a time made of its numbers.
TEST(Hostile, ARateNoAudioFileHasIsAFileThatCannotBeRead) {
  const struct {
    const char *name;
    Kind kind;
    bool cut;
  } cases[] = {
      {"a.aiff", Kind::AIFF, false}, {"a.aiff", Kind::AIFF, true},
      {"a.wav", Kind::WAV, false},   {"a.wav", Kind::WAV, true},
  };
  for (const auto &c : cases) {
    ScratchDir dir;
    make_audio(dir, "lib/good.wav", Kind::WAV);
    std::string name = std::string("lib/bad/") + c.name;
    make_audio(dir, name, c.kind);
    std::string bytes = dir.read(name);
    if (c.kind == Kind::AIFF) {
      // COMM: channels, frames, bits, then the rate as an 80-bit number.
      size_t rate = bytes.find("COMM") + 16;
      bytes.replace(rate, 10, std::string("\x3f\xfe\x80\0\0\0\0\0\0\0", 10));
    } else {
      bytes.replace(24, 8, std::string("\xf4\x01\0\0\xe8\x03\0\0", 8));
    }
    if (c.cut)
      bytes.resize(bytes.size() / 3);
    dir.write(name, bytes);
    ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "albums-import: " + dir.file(name) + ": not an audio file it can read; skipped\n")
        << c.name << " " << c.cut;
    EXPECT_EQ(r.status, 2);
  }
}

// A FIFO where the record or the master file should be: refused at once
// with the system's word, not waited on.
TEST(Hostile, AFifoInPlaceOfTheRecordOrMasterFileIsRefused) {
  for (const char *fifo : {"music.imp", "music.mst"}) {
    ScratchDir dir;
    make_audio(dir, "lib/a.wav", Kind::WAV);
    ASSERT_EQ(mkfifo(dir.file(fifo).c_str(), 0644), 0);
    ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
    EXPECT_EQ(r.err, std::string("albums-import: ") + fifo + ": No such device\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(dir.exists("music.kar"));
  }
}

// An audio file the walk found, put aside for a FIFO before its tags are
// read: the file is not a regular file any more, said at once.  Read in a
// child with an alarm, so that a hang ends as a failure.
TEST(Hostile, AnAudioFileSwappedForAFifoIsNotWaitedOn) {
  ScratchDir dir;
  make_audio(dir, "a.wav", Kind::WAV);
  Track t;
  t.path = dir.file("a.wav");
  struct stat st;
  ASSERT_EQ(stat(t.path.c_str(), &st), 0);
  t.size = st.st_size;
  ASSERT_EQ(unlink(t.path.c_str()), 0);
  ASSERT_EQ(mkfifo(t.path.c_str(), 0644), 0);
  tags_init();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(10);
    std::string why;
    bool read = read_tags(&t, &why);
    _exit(!read && why == "not a regular file" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
