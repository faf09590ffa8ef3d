// albums-render: turns the tape sides of a save file into what a person
// records from: a playlist per side and, with -a, one WAV file per side
// with a leader, the cuts at one loudness and gaps between them.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "audio.h"
#include "console.h"
#include "decoder.h"
#include "define.h"
#include "numbers.h"
#include "outfile.h"
#include "playlist.h"
#include "record.h"
#include "save.h"
#include "side_length.h"
#include "times.h"
#include "trace.h"
#include "wav.h"

namespace {

struct options {
  bool audio = false;
  long gap = -1;     // seconds of silence between two cuts; -1: the tape's
  long leader = -1;  // seconds of silence before the first cut; -1: the tape's
  std::string dir;  // where the files go; empty: beside the save file
  const char *save = nullptr;
};

void usage(FILE *fp) {
  fprintf(fp, "Usage: %s [-h] [-a] [-g seconds] [-l seconds] [-o dir] "
              "save.dmp\n", Prog);
}

void help() {
  usage(stdout);
  printf("  -h, --help    print this help and exit\n"
         "  -a            write the audio of each side as well\n"
         "  -g seconds    silence between two cuts (the tape's, else 2)\n"
         "  -l seconds    silence before the first cut (the tape's, else 4)\n"
         "  -o dir        write the files into dir\n");
}

const char *prog_name(const char *argv0) {
  const char *slash = strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}

long seconds_option(int opt, const char *text) {
  long value;
  const char *why;
  if (!read_num(text, 0, INT16_MAX, &value, &why))
    fatal(1, "%s: -%c %s: %s (0 to %d seconds)\n", Prog, opt, text, why,
          INT16_MAX);
  return value;
}

options parse_options(int argc, char **argv) {
  options o;
  int ch;
  opterr = 0;
  static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                        {nullptr, 0, nullptr, 0}};
  while ((ch = getopt_long(argc, argv, "hag:l:o:", long_options, nullptr)) !=
         -1) {
    switch (ch) {
      case 'h':
        help();
        exit(0);
      case 'a':
        o.audio = true;
        break;
      case 'g':
        o.gap = seconds_option(ch, optarg);
        break;
      case 'l':
        o.leader = seconds_option(ch, optarg);
        break;
      case 'o':
        o.dir = optarg;
        break;
      default:
        if (optopt == 'g' || optopt == 'l' || optopt == 'o')
          eprintf("%s: option -%c needs a value\n", Prog, optopt);
        else if (optopt == 0)  // a long option
          eprintf("%s: unknown option %s\n", Prog, argv[optind - 1]);
        else
          eprintf("%s: unknown option -%c\n", Prog, optopt);
        usage(stderr);
        fatal_exit(1);
    }
  }
  if (optind != argc - 1) {
    usage(stderr);
    fatal_exit(1);
  }
  o.save = argv[optind];
  return o;
}

// The save file's folder, with its final slash; empty for the current one.
std::string folder_of(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The save file's name without its folder and its last extension.
std::string base_of(const std::string &path) {
  std::string name = path.substr(folder_of(path).size());
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// The importer's record of the catalogue, or an empty one for a catalogue
// typed by hand.  Ends the program when a record is there but unreadable.
Record load_record(const std::string &master) {
  Record rec;
  std::string why;
  if (!read_master_record(master, &rec, &why))
    fatal(1, "%s: %s\n", Prog, why.c_str());
  return rec;
}

// Every file goes into one folder: it is checked before any work, so that
// a mistyped -o costs no decoding.  Ends the program when it cannot be
// written into.
void check_folder(const std::string &dir) {
  const char *name = dir.empty() ? "." : dir.c_str();
  struct stat st;
  if (stat(name, &st) == 0) {
    if (!S_ISDIR(st.st_mode))
      errno = ENOTDIR;
    else if (access(name, W_OK | X_OK) == 0)
      return;
  }
  fatal(1, "%s: %s: %s\n", Prog, name, strerror(errno));
}

// Once after the cuts whose files are gone: what brings the record up to
// date.
void tell_reimport(const std::vector<side_plan> &plans,
                   const std::string &master) {
  for (const side_plan &p : plans)
    for (const side_cut &c : p.cuts)
      if (c.why.compare(0, 17, "its file is gone:") == 0) {
        eprintf("%s: files are gone since the import: run albums-import %s "
                "(naming the folder they moved to, if they moved), then "
                "render again\n",
                Prog, master.c_str());
        return;
      }
}

// A cut whose file decodes to more than a second less than the import
// recorded (a file damaged or cut short since) cannot be rendered.
void check_lengths(const side_plan &recorded, side_plan *decoded) {
  for (size_t i = 0; i < decoded->cuts.size(); i++) {
    side_cut &c = decoded->cuts[i];
    long had = recorded.cuts[i].ms;
    if (!c.why.empty() || had - c.ms <= 1000)
      continue;
    std::string now = str_time((c.ms + 500) / 1000);
    std::string of = str_time((had + 500) / 1000);
    c.why = "decodes to " + now + " of its " + of +
            ": the file is damaged or cut short";
  }
}

// Tells of every cut of the side that cannot be rendered.  True when there
// was none.
bool report_missing(const side_plan &p) {
  bool whole = true;
  for (size_t i = 0; i < p.cuts.size(); i++)
    if (!p.cuts[i].why.empty()) {
      eprintf("%s: side %d, cut %zu (%s): %s\n", Prog, p.side + 1, i + 1,
              p.cuts[i].title.c_str(), p.cuts[i].why.c_str());
      whole = false;
    }
  return whole;
}

[[noreturn]] void write_failed(const std::string &path) {
  fatal(1, "%s: %s: %s\n", Prog, path.c_str(), strerror(errno));
}

void write_playlist(const side_plan &p, const std::string &path) {
  out_file f;
  std::string text = playlist_text(p);
  if (!out_open(&f, path))
    write_failed(path);
  if (!out_write(f, 0, text.data(), text.size())) {
    int saved = errno;
    out_discard(&f);
    errno = saved;
    write_failed(path);
  }
  if (!out_commit(&f))
    write_failed(path);
}

// The side line: the side's length with gaps and leader against the tape.
void print_side(const side_plan &p, long secs) {
  std::string total = str_time(secs);
  long left = tapelen - secs;
  printf("Side %d: %zu cuts, %s with gaps and leader, ", p.side + 1,
         p.cuts.size(), total.c_str());
  if (left >= 0) {
    std::string rest = str_time(left);
    printf("%s left on a %s side\n", rest.c_str(), str_time(tapelen));
  } else {
    printf("*** over by %s\n", str_time(-left));
  }
}

// The side's length as albums counts it: each cut in the whole seconds
// the catalogue gives it, so that what the planner left is what is left.
long side_secs(const side_plan &p, const options &o) {
  std::vector<long> secs;
  for (const side_cut &c : p.cuts)
    secs.push_back(whole_seconds(c.ms));
  return side_length(secs, o.gap, o.leader);
}

// The file name of side s (from 0) with ext.
std::string side_file(const std::string &out_dir, const std::string &base,
                      int s, const char *ext) {
  return out_dir + base + "-side" + std::to_string(s + 1) + ext;
}

// True when a side of frames fits a WAV file; else says so.
bool fits_wav(int side, long long frames) {
  if (frames <= WAV_MAX_FRAMES)
    return true;
  std::string len = str_time(frames / OUT_RATE);
  eprintf("%s: side %d: %s of audio is more than a WAV file holds (%s); no "
          "audio written\n",
          Prog, side + 1, len.c_str(), str_time(WAV_MAX_FRAMES / OUT_RATE));
  return false;
}

// Reports the cuts that did not write as measured, and gives the side its
// name or drops it.  False when the side was dropped.
bool finish_side(side_job &j) {
  const side_plan &p = *j.plan;
  bool ok = true;
  for (size_t i = 0; i < j.cut_errors.size(); i++)
    if (!j.cut_errors[i].empty()) {
      eprintf("%s: side %d, cut %zu (%s): %s\n", Prog, p.side + 1, i + 1,
              p.cuts[i].title.c_str(), j.cut_errors[i].c_str());
      ok = false;
    }
  if (!ok) {
    out_discard(j.file);
    return false;
  }
  if (!out_commit(j.file))
    write_failed(j.file->path);
  return true;
}

// The WAV files of the whole sides: measured, checked, written.  A side
// with a cut that does not decode drops out of whole; one too large for a
// WAV file keeps its playlist.  True when every side got its audio.
bool render_audio(std::vector<side_plan> &plans, std::vector<char> &whole,
                  const std::string &out_dir, const std::string &base,
                  const options &o) {
  std::vector<size_t> index;  // the sides measured, by place in plans
  std::vector<side_plan> sides;
  for (size_t s = 0; s < plans.size(); s++)
    if (whole[s]) {
      index.push_back(s);
      sides.push_back(plans[s]);
    }
  std::vector<std::vector<cut_level>> levels = measure_sides(sides);

  bool all = true;
  std::vector<out_file> files(sides.size());
  std::vector<side_job> jobs;
  std::vector<size_t> job_side;
  for (size_t k = 0; k < sides.size(); k++) {
    size_t s = index[k];
    check_lengths(plans[s], &sides[k]);
    plans[s] = sides[k];  // lengths by decoding, and the cuts that failed
    if (!report_missing(plans[s])) {
      whole[s] = 0;
      all = false;
      continue;
    }
    if (!fits_wav(plans[s].side, side_frames(levels[k], o.leader, o.gap))) {
      all = false;
      continue;
    }
    std::string path = side_file(out_dir, base, plans[s].side, ".wav");
    out_file &f = files[jobs.size()];
    if (!out_open(&f, path))
      write_failed(path);
    jobs.push_back({&plans[s], &levels[k], &f, std::string(), {}});
    job_side.push_back(s);
  }
  write_sides(jobs, o.leader, o.gap);
  for (side_job &j : jobs)
    if (!j.write_error.empty())
      fatal(1, "%s: %s\n", Prog, j.write_error.c_str());
  for (size_t n = 0; n < jobs.size(); n++)
    if (!finish_side(jobs[n])) {
      whole[job_side[n]] = 0;
      all = false;
    }
  return all;
}

}  // namespace

int main(int argc, char **argv) {
  Prog = prog_name(argv[0]);
  options o = parse_options(argc, argv);
  std::string changed;
  std::string master = load_save(o.save, &changed);
  if (o.gap < 0)
    o.gap = tapegap;
  if (o.leader < 0)
    o.leader = tapeleader;
  Record rec = load_record(master);
  std::string out_dir = o.dir.empty() ? folder_of(o.save) : o.dir + "/";
  std::string base = base_of(o.save);
  check_folder(o.dir.empty() ? folder_of(o.save) : o.dir);

  std::vector<side_plan> plans = trace_sides(rec);
  if (plans.empty()) {
    eprintf("%s: %s: no side holds cuts; nothing to write\n", Prog, o.save);
    return 0;
  }
  // The cuts of a catalogue that changed since the tape was planned may
  // be other cuts now: the tape is rendered only when each is still the
  // one planned.
  if (!changed.empty()) {
    std::string cut = first_untraced(plans);
    if (!cut.empty())
      fatal(1, "%s: %s: %s: %s\n", Prog, o.save, changed.c_str(),
            cut.c_str());
    eprintf("%s: %s: %s; every cut still traces to its file\n", Prog, o.save,
            changed.c_str());
  }
  check_files(plans);
  bool complete = true;
  std::vector<char> whole(plans.size());
  for (size_t s = 0; s < plans.size(); s++) {
    whole[s] = report_missing(plans[s]);
    if (!whole[s])
      complete = false;
  }
  tell_reimport(plans, master);
  if (o.audio && !render_audio(plans, whole, out_dir, base, o))
    complete = false;

  for (size_t s = 0; s < plans.size(); s++) {
    if (!whole[s])
      continue;
    const side_plan &p = plans[s];
    write_playlist(p, side_file(out_dir, base, p.side, ".m3u8"));
    print_side(p, side_secs(p, o));
  }
  return complete ? 0 : 2;
}
