// measure_sides and write_sides: a fixed set of threads takes cuts from a
// shared counter; each cut's result goes to its own slot, and in the
// second pass to its own range of the file, so nothing depends on timing.
#include "audio.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include "decoder.h"
#include "part.h"
#include "loudness.h"
#include "wav.h"

namespace {

// Runs work(0) to work(n - 1) on all cores.
void run_parallel(size_t n, const std::function<void(size_t)> &work) {
  // hardware_concurrency may report 0, hence the floor of one; the cap at n avoids idle threads,
  // and with n zero no thread starts and the caller's own worker finds nothing to do.
  size_t threads = std::max(1u, std::thread::hardware_concurrency());
  threads = std::min(threads, n);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic post-increment hands each index to exactly one thread, so every work(i) runs
    // once, in whatever order the threads reach them.
    for (size_t i; (i = next++) < n;)
      work(i);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; t++)
    pool.emplace_back(worker);
  // The calling thread works as well, so only threads - 1 extra threads are started.
  worker();
  for (std::thread &t : pool)
    t.join();
}

// Where each cut's work lies: side and cut index.
struct place {
  size_t side;
  size_t cut;
};

// Frames buffered before one write, which keeps a cut's memory fixed whatever its length.
enum { BLOCK_FRAMES = 65536 };

// The second pass of one cut: decodes, applies the gain, and writes
// 16-bit samples from byte offset at.  A fault of the file goes to
// *write_error, one of the cut to *cut_error.
void write_cut(const out_file &f, const side_cut &sc, cut_level lv,
               long long at, std::string *write_error,
               std::string *cut_error) {
  const std::string &path = sc.path;
  std::vector<uint8_t> block;
  block.reserve(BLOCK_FRAMES * WAV_FRAME);
  long long done = 0;
  // Each flush writes at at and then advances it, so successive blocks lie back to back inside the
  // cut's own byte range.
  auto flush = [&] {
    if (block.empty())
      return true;
    if (!out_write(f, at, block.data(), block.size())) {
      *write_error = f.path + ": " + strerror(errno);
      return false;
    }
    at += static_cast<long long>(block.size());
    block.clear();
    return true;
  };
  auto sink = [&](const float *s, long frames) {
    // More frames than the first pass counted stops the decoding; done stays at or below
    // lv.frames, so the cut is then reported as changed.
    if (done + frames > lv.frames)
      return false;
    done += frames;
    for (long i = 0; i < frames * OUT_CHANNELS; i++) {
      // For example, a sample of 0.5 at gain 2.0 gives 32768, clamped to 32767; the value is
      // stored little-endian, low byte first.
      long v = lrintf(s[i] * lv.gain * 32768.0f);
      v = std::min(32767L, std::max(-32768L, v));
      block.push_back(static_cast<uint8_t>(v & 0xFF));
      block.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    // Writes only when a full block is buffered; a failed write returns false and stops the
    // decoder.
    return block.size() < BLOCK_FRAMES * WAV_FRAME || flush();
  };
  std::string reason;
  bool ok = decode_part(path.c_str(), sc.start, sc.end, sink, &reason);
  // Checked first because a failed flush inside the sink also makes decode_part return false, with
  // no reason, which would otherwise be reported as a changed file.
  if (!write_error->empty())
    return;
  // Success needs the decoding, the last partial block and exactly the measured frame count; fewer
  // frames means the file got shorter.
  if (ok && flush() && done == lv.frames)
    return;
  // The final flush above may have failed.
  if (!write_error->empty())
    return;
  if (!ok && !reason.empty())
    *cut_error = "its file cannot be decoded: " + path + ": " + reason;
  else
    *cut_error = "its file changed while the side was rendered: " + path;
}

// Writes frames of silence from byte offset at.
bool write_silence(const out_file &f, long long at, long long frames) {
  static const std::vector<uint8_t> zeros(BLOCK_FRAMES * WAV_FRAME, 0);
  // A leader of 2 seconds is 88200 frames, written in pieces of at most one block.
  long long bytes = frames * WAV_FRAME;
  while (bytes > 0) {
    size_t n = static_cast<size_t>(
        std::min<long long>(bytes, static_cast<long long>(zeros.size())));
    if (!out_write(f, at, zeros.data(), n))
      return false;
    at += static_cast<long long>(n);
    bytes -= static_cast<long long>(n);
  }
  return true;
}

// The header, the leader and the gaps of a side; the cuts' byte offsets
// into *offsets.
bool write_frame(side_job &job, long leader, long gap,
                 std::vector<long long> *offsets) {
  const std::vector<cut_level> &lv = *job.levels;
  const out_file &f = *job.file;
  // The header can come first because the measured lengths already fix the side's total.
  std::string head = wav_header(side_frames(lv, leader, gap));
  long long at = WAV_HEADER;
  bool ok = out_write(f, 0, head.data(), head.size()) &&
            write_silence(f, at, static_cast<long long>(leader) * OUT_RATE);
  // Cut i starts after the leader, the cuts before it and i gaps; with a leader of 2, a gap of 3
  // and cuts of 100 and 200 frames, cut 1 lies (88200 + 100 + 132300) frames past the header.
  at += static_cast<long long>(leader) * OUT_RATE * WAV_FRAME;
  for (size_t i = 0; ok && i < lv.size(); i++) {
    if (i > 0) {
      ok = write_silence(f, at, static_cast<long long>(gap) * OUT_RATE);
      at += static_cast<long long>(gap) * OUT_RATE * WAV_FRAME;
    }
    offsets->push_back(at);
    at += lv[i].frames * WAV_FRAME;
  }
  // errno still comes from the out_write that failed.
  if (!ok)
    job.write_error = f.path + ": " + strerror(errno);
  return ok;
}

}  // namespace

double cut_gain_db(double lufs, double peak) {
  // Silence (lufs -HUGE_VAL, peak 0) is left at 0 dB.
  if (!std::isfinite(lufs) || peak <= 0.0)
    return 0.0;
  double gain = TARGET_LUFS - lufs;
  double peak_db = 20.0 * std::log10(peak);
  // At lufs -24 the gain is 6 dB; a peak of 0.8 is -1.94 dB, and 4.06 passes -1, so the gain drops
  // to 0.94 dB.
  if (gain + peak_db > PEAK_LIMIT_DBTP)
    gain = PEAK_LIMIT_DBTP - peak_db;
  return gain;
}

std::vector<std::vector<cut_level>> measure_sides(
    std::vector<side_plan> &plans) {
  // One slot per cut, so each worker writes only its own entry and needs no lock.
  std::vector<std::vector<cut_level>> levels(plans.size());
  std::vector<place> work;
  for (size_t s = 0; s < plans.size(); s++) {
    levels[s].resize(plans[s].cuts.size());
    // Cuts that already carry a reason are skipped and keep frames 0 and gain 1.
    for (size_t c = 0; c < plans[s].cuts.size(); c++)
      if (plans[s].cuts[c].why.empty())
        work.push_back({s, c});
  }
  run_parallel(work.size(), [&](size_t i) {
    side_cut &sc = plans[work[i].side].cuts[work[i].cut];
    cut_level &lv = levels[work[i].side][work[i].cut];
    meter *m = meter_new();
    if (m == nullptr) {
      sc.why = "its loudness cannot be measured: no memory";
      return;
    }
    long long frames = 0;
    bool meter_ok = true;
    auto sink = [&](const float *s, long n) {
      frames += n;
      meter_ok = meter_add(m, s, n);
      return meter_ok;
    };
    std::string why;
    bool ok = decode_part(sc.path.c_str(), sc.start, sc.end, sink, &why);
    loudness l = meter_result(m);
    meter_free(m);
    // Checked before the decoding result because a stopped sink also makes decode_part fail.
    if (!meter_ok) {
      sc.why = "its loudness cannot be measured";
      return;
    }
    if (!ok) {
      sc.why = "its file cannot be decoded: " + sc.path + ": " + why;
      return;
    }
    // This count becomes the exact space write_frame leaves for the cut and the length write_cut
    // demands.
    lv.frames = frames;
    lv.gain = static_cast<float>(std::pow(10.0, cut_gain_db(l.lufs,
                                                             l.true_peak) /
                                                    20.0));
    // Rounded to the nearest ms: 44123 frames give 1001.
    sc.ms = static_cast<long>((frames * 1000 + OUT_RATE / 2) / OUT_RATE);
  });
  return levels;
}

long long side_frames(const std::vector<cut_level> &levels, long leader,
                      long gap) {
  long long frames = static_cast<long long>(leader) * OUT_RATE;
  for (size_t i = 0; i < levels.size(); i++) {
    if (i > 0)
      frames += static_cast<long long>(gap) * OUT_RATE;
    frames += levels[i].frames;
  }
  return frames;
}

void write_sides(std::vector<side_job> &jobs, long leader, long gap) {
  std::vector<std::vector<long long>> offsets(jobs.size());
  std::vector<place> work;
  for (size_t j = 0; j < jobs.size(); j++) {
    // One empty reason per cut, set before any cut is written.
    jobs[j].cut_errors.assign(jobs[j].plan->cuts.size(), std::string());
    // A side whose header or silence failed gets no cut work; write_frame has already set its
    // write_error.
    if (write_frame(jobs[j], leader, gap, &offsets[j]))
      for (size_t c = 0; c < jobs[j].plan->cuts.size(); c++)
        work.push_back({j, c});
  }
  // A side that has failed needs none of its other cuts.
  std::vector<char> failed(jobs.size(), 0);
  // Guards failed and the jobs' error fields; the file writes need no lock, as each cut has its
  // own byte range.
  std::mutex lock;
  run_parallel(work.size(), [&](size_t i) {
    size_t j = work[i].side, c = work[i].cut;
    side_job &job = jobs[j];
    {
      std::lock_guard<std::mutex> g(lock);
      // A cut already running when its side fails still runs to its end.
      if (failed[j])
        return;
    }
    std::string write_error, cut_error;
    write_cut(*job.file, job.plan->cuts[c], (*job.levels)[c],
              offsets[j][c], &write_error, &cut_error);
    if (write_error.empty() && cut_error.empty())
      return;
    std::lock_guard<std::mutex> g(lock);
    failed[j] = 1;
    // The first write error is kept.
    if (job.write_error.empty())
      job.write_error = write_error;
    job.cut_errors[c] = cut_error;
  });
}
