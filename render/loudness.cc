// The meter over libebur128: integrated loudness and per-channel true
// peak, the larger channel taken.
#include "loudness.h"

#include <cmath>
#include <cstddef>
#include <ebur128.h>

#include "decoder.h"

// Wraps the library state so that the header needs no library type.
struct meter {
  ebur128_state *st;
};

meter *meter_new() {
  // Set up for the decoder's stereo 44.1 kHz output, measuring only integrated loudness and true
  // peak.
  ebur128_state *st = ebur128_init(OUT_CHANNELS, OUT_RATE,
                                   EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  if (st == nullptr)
    return nullptr;
  return new meter{st};
}

bool meter_add(meter *m, const float *samples, long frames) {
  return ebur128_add_frames_float(m->st, samples,
                                  static_cast<size_t>(frames)) ==
         EBUR128_SUCCESS;
}

loudness meter_result(meter *m) {
  // The defaults stand for silence: when no global loudness is given, lufs stays -HUGE_VAL, which
  // cut_gain_db turns into 0 dB.
  loudness l{-HUGE_VAL, 0.0};
  double lufs;
  if (ebur128_loudness_global(m->st, &lufs) == EBUR128_SUCCESS)
    l.lufs = lufs;
  // The larger channel peak wins; a channel whose query fails is skipped.
  for (unsigned ch = 0; ch < OUT_CHANNELS; ch++) {
    double peak;
    if (ebur128_true_peak(m->st, ch, &peak) == EBUR128_SUCCESS &&
        peak > l.true_peak)
      l.true_peak = peak;
  }
  return l;
}

void meter_free(meter *m) {
  // A null meter is accepted and does nothing.
  if (m == nullptr)
    return;
  ebur128_destroy(&m->st);
  delete m;
}
