// Measuring a cut's loudness: EBU R128 integrated loudness and true peak
// of stereo audio at 44.1 kHz.  The only file that knows the loudness
// library.
#ifndef RENDER_LOUDNESS_H
#define RENDER_LOUDNESS_H

struct meter;

struct loudness {
  double lufs;       // integrated loudness; -HUGE_VAL for silence
  double true_peak;  // linear, 1.0 is full scale; 0 for silence
};

// A meter for one cut; null when no memory is left.
meter *meter_new();
// Adds frames stereo frames (2 * frames floats).  False when the library
// fails.
bool meter_add(meter *m, const float *samples, long frames);
// The measurement of everything added.
loudness meter_result(meter *m);
void meter_free(meter *m);

#endif
