// jcard: prints the cassette label file that albums writes as J-cards,
// the folded inserts of cassette cases, at true size.
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <getopt.h>
#include <pango/pangocairo.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "card.h"
#include "console.h"
#include "cover.h"
#include "define.h"
#include "label.h"
#include "outfile.h"
#include "render.h"
#include "saved.h"

namespace {

void usage(FILE *fp) {
  fprintf(fp,
          "Usage: %s [-h] [-C] [-x | -X] [-p a4 | letter] [-s save.dmp] "
          "[-o output] label.cas\n",
          Prog);
}

void help() {
  usage(stdout);
  printf("  -h, --help        print this help and exit\n"
         "  -C                print no covers\n"
         "  -x                make every card an extended one\n"
         "  -X                never make an extended card\n"
         "  -p a4 | letter    the paper the cards are laid out on (a4)\n"
         "  -s save.dmp       the save file of the tape (default: the label's\n"
         "                    name with .dmp)\n"
         "  -o output         the card file: .pdf, .svg or .png\n");
}

// Set when the font map is freed, by whichever thread lets it go last.
std::atomic<bool> fonts_released(false);

void note_fonts_released(gpointer, GObject *) {
  fonts_released = true;
}

// Gives back Pango's font map, so that a memory checker shows only what
// jcard itself leaks.  Pango's font-matching thread may still hold it for a
// match it is making; that is waited for, a second at most.  Fontconfig's
// configuration and cache are kept to the end: freeing them (FcFini) while
// that thread is at work makes fontconfig abort the program.
void release_fonts() {
  PangoFontMap *map = pango_cairo_font_map_get_default();
  g_object_weak_ref(G_OBJECT(map), note_fonts_released, nullptr);
  pango_cairo_font_map_set_default(nullptr);
  for (int ms = 0; ms < 1000 && !fonts_released; ms++)
    usleep(1000);
}

const char *prog_name(const char *argv0) {
  const char *slash = strrchr(argv0, '/');
  return slash != nullptr ? slash + 1 : argv0;
}

// The extension of the last component of path, from its full stop; empty
// when it has none.
std::string extension(const std::string &path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return std::string();
  return path.substr(dot);
}

// The label's name with .pdf in place of .cas, or added when it has no
// .cas.
std::string default_output(const std::string &label) {
  std::string ext = extension(label);
  if (strcasecmp(ext.c_str(), ".cas") == 0)
    return label.substr(0, label.size() - ext.size()) + ".pdf";
  return label + ".pdf";
}

bool format_of(const std::string &path, out_format *format) {
  std::string ext = extension(path);
  if (ext.empty() || strcasecmp(ext.c_str(), ".pdf") == 0)
    *format = OUT_PDF;
  else if (strcasecmp(ext.c_str(), ".svg") == 0)
    *format = OUT_SVG;
  else if (strcasecmp(ext.c_str(), ".png") == 0)
    *format = OUT_PNG;
  else
    return false;
  return true;
}

bool same_file(const char *a, const char *b) {
  struct stat sa, sb;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Reads the label file; ends the program when it cannot be read or is not
// a label.
std::vector<cassette> read_label_file(const char *name) {
  FILE *fp = fopen(name, "rb");
  if (fp == nullptr) {
    eprintf("%s: ", Prog);
    sys_error(name);
    fatal_exit(1);
  }
  std::vector<cassette> cassettes;
  label_error err;
  bool ok = read_label(fp, &cassettes, &err);
  fclose(fp);
  if (!ok) {
    eprintf("%s: %s:%d: %s\n", Prog, name, err.line, err.message.c_str());
    fatal_exit(1);
  }
  if (cassettes.empty()) {
    eprintf("%s: %s: empty label file, no cassette had cuts\n", Prog, name);
    fatal_exit(1);
  }
  return cassettes;
}

// Reports the texts of one card that did not fit: each on a line of its
// own, except the shortened cut names, which are named together in one
// line per side at the line of the first of them.
void report_misfits(const char *label, const std::vector<misfit> &card) {
  static const char *const side_name[2] = {"A", "B"};
  std::vector<const misfit *> names[2];
  for (const misfit &m : card) {
    if (m.side == 0 || m.side == 1)
      names[m.side].push_back(&m);
    else if (m.spills)
      eprintf("%s: %s:%d: %s does not fit its own panel even at %g pt; it "
              "runs on into the other side's\n",
              Prog, label, m.line, m.what.c_str(), MIN_TYPE_SIZE);
    else if (m.size > 0)
      eprintf("%s: %s:%d: %s do not fit on the card even at %g pt; set at "
              "%g pt\n",
              Prog, label, m.line, m.what.c_str(), MIN_TYPE_SIZE, m.size);
    else
      eprintf("%s: %s:%d: %s does not fit on the card even at %g pt: %s\n",
              Prog, label, m.line, m.what.c_str(), MIN_TYPE_SIZE,
              m.text.c_str());
  }
  for (int s = 0; s < 2; s++) {
    if (names[s].empty())
      continue;
    std::string cuts;
    for (const misfit *m : names[s])
      cuts += (cuts.empty() ? "" : ", ") + std::to_string(m->cut + 1);
    size_t n = names[s].size();
    eprintf("%s: %s:%d: side %s: %zu name%s shortened to fit: %s\n", Prog,
            label, names[s][0]->line, side_name[s], n, n == 1 ? "" : "s",
            cuts.c_str());
  }
}

// The artists and covers the save file gives the cards, unless it is
// absent (save_given false) or disagrees with the label, which is told
// once.  Ends the program when a save file given with -s cannot be read.
void add_from_save(const std::string &label, std::string save, bool save_given,
                   bool with_covers, std::vector<cassette> *cassettes,
                   covers *pics) {
  if (save.empty())
    save = save_beside(label);
  struct stat st;
  if (!save_given && stat(save.c_str(), &st) != 0 && errno == ENOENT)
    return;
  std::vector<card_sources> sources;
  std::string why, record_error, changed;
  if (!match_save(save, label, cassettes, &sources, &why, &record_error,
                  &changed)) {
    std::string shown = text_from_bytes(why);
    if (save_given && access(save.c_str(), R_OK) != 0) {
      eprintf("%s: %s\n", Prog, shown.c_str());
      fatal_exit(1);
    }
    eprintf("%s: %s; the cards show the label alone\n", Prog, shown.c_str());
    return;
  }
  if (!changed.empty())
    eprintf("%s: %s\n", Prog, text_from_bytes(changed).c_str());
  if (!record_error.empty())
    eprintf("%s: %s; the cards have no covers\n", Prog,
            text_from_bytes(record_error).c_str());
  if (!with_covers)
    return;
  std::vector<std::string> notes;
  pics->find(sources, &notes);
  for (const std::string &note : notes)
    eprintf("%s: %s\n", Prog, text_from_bytes(note).c_str());
  // A library moved or deleted since the import gives no covers at all:
  // said once, as albums-render says it.
  size_t traced = 0, gone = 0, pictures = 0;
  for (size_t i = 0; i < sources.size(); i++) {
    pictures += pics->of(i).pictures.size();
    for (const cut_source &c : sources[i].cuts)
      if (!c.path.empty()) {
        traced++;
        if (stat(c.path.c_str(), &st) != 0)
          gone++;
      }
  }
  if (gone > 0 && gone == traced && pictures == 0)
    eprintf("%s: the cuts' files are gone since the import, so the cards "
            "have no covers: run albums-import again (naming the folder they "
            "moved to, if they moved)\n",
            Prog);
}

void release_at_exit(int) {
  release_fonts();
}

}  // namespace

int main(int argc, char **argv) {
  Prog = prog_name(argv[0]);
  set_exit_handler(release_at_exit);
  const paper *p = &PAPER_A4;
  std::string output;
  extension_mode extension = EXTEND_AUTO;
  std::string save;
  bool with_covers = true;
  static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                        {nullptr, 0, nullptr, 0}};
  int ch;
  while ((ch = getopt_long(argc, argv, "hCxXp:s:o:", long_options, nullptr)) !=
         -1) {
    switch (ch) {
      case 'h':
        help();
        return 0;
      case 'C':
        with_covers = false;
        break;
      case 's':
        save = optarg;
        break;
      case 'x':
        extension = EXTEND_ALWAYS;
        break;
      case 'X':
        extension = EXTEND_NEVER;
        break;
      case 'p':
        if (strcasecmp(optarg, "a4") == 0) {
          p = &PAPER_A4;
        } else if (strcasecmp(optarg, "letter") == 0) {
          p = &PAPER_LETTER;
        } else {
          eprintf("%s: unknown paper size %s (use a4 or letter)\n", Prog,
                  optarg);
          return 1;
        }
        break;
      case 'o':
        output = optarg;
        break;
      default:
        usage(stderr);
        return 1;
    }
  }
  if (optind != argc - 1) {
    usage(stderr);
    return 1;
  }
  const char *label = argv[optind];
  if (output.empty())
    output = default_output(label);
  out_format format;
  if (!format_of(output, &format)) {
    eprintf("%s: %s: unknown output format (use .pdf, .svg or .png)\n", Prog,
            output.c_str());
    return 1;
  }
  if (same_file(label, output.c_str())) {
    eprintf("%s: %s: the card would replace the label file\n", Prog,
            output.c_str());
    return 1;
  }

  std::vector<cassette> cassettes = read_label_file(label);
  covers pics;
  add_from_save(label, save, !save.empty(), with_covers, &cassettes, &pics);
  FILE *fp = out_begin(output.c_str());
  std::vector<std::vector<misfit>> misfits;
  std::string error;
  if (!render_cards(fp, format, *p, extension, cassettes, pics,
                    text_from_bytes(label), &misfits, &error)) {
    eprintf("%s: %s: %s\n", Prog, output.c_str(), error.c_str());
    fatal_exit(1);
  }
  out_commit();
  for (const missing_glyph &m : missing_glyphs(cassettes))
    eprintf("%s: %s:%d: no font has a glyph for U+%04X\n", Prog, label,
            m.line, static_cast<unsigned>(m.code));
  for (const std::vector<misfit> &card : misfits)
    report_misfits(label, card);
  size_t n = cassettes.size();
  printf("%zu card%s written to %s\n", n, n == 1 ? "" : "s", output.c_str());
  release_fonts();
  return 0;
}
