// Equal-power stereo placement, as a stereo panner node does it: a mono sound
// is spread over both sides (cos/sin of the pan angle, so centre is -3 dB a
// side); a stereo sound keeps its sides at the centre and folds one side into
// the other towards the edges.
#pragma once

namespace veldrun::audio {

// Output left/right from input left/right: out.l = ll·in.l + rl·in.r, out.r = lr·in.l + rr·in.r.
// A mono input is fed as in.l with in.r = 0.
struct PanMatrix {
  float ll = 0, rl = 0, lr = 0, rr = 0;
};

// `pan` is clamped to -1..1; a non-finite pan is the centre.
PanMatrix panMatrix(double pan, int inputChannels);

}  // namespace veldrun::audio
