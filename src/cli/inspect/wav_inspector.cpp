// `veldrun inspect` of WAV files (the theme archive's music tracks): format,
// channels, rate and length.
#include "cli/inspect/file_inspector.h"
#include "engine/data/formats/audio/wav_file.h"

namespace veldrun::cli {

FileInspector wavInspector() {
  return {"wav", {".wav"}, [](InspectRequest& request) {
            const WavChunks wav = WavChunks::parse(request.file.getBytes());
            Summary summary;
            summary["format"] = "wav";
            // The tag is the numeric format code of the WAV header. Codes other than 1 and 17 are
            // reported as "other" rather than refused.
            summary["encoding"] = wav.format.formatTag == 1    ? "pcm"
                                  : wav.format.formatTag == 17 ? "ima-adpcm"
                                                               : "other";
            summary["channels"] = wav.format.channels;
            summary["sampleRate"] = wav.format.sampleRate;
            summary["bitsPerSample"] = wav.format.bitsPerSample;
            summary["dataBytes"] = wav.data.size();
            // The byte rate is the divisor, so a header with zero leaves "seconds" out. For
            // example, 66150 data bytes at 44100 bytes per second give 1.5.
            if (wav.format.byteRate > 0)
              summary["seconds"] = static_cast<double>(wav.data.size()) / wav.format.byteRate;
            return summary;
          }};
}

}  // namespace veldrun::cli
