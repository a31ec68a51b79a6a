/*
 * Decodes compressed audio held in memory into interleaved 16-bit samples, on demand. The
 * constructor opens the container, picks the audio stream and sets up decoder and resampler,
 * throwing if a step fails. After that, read() copies from a buffer of converted samples and calls
 * refill() when it runs out; refill() moves packets to the decoder and frames through the
 * resampler. At the end of input the decoder is flushed first and the resampler second, because
 * each can still hold samples.
 */
#include "engine/data/formats/audio/audio_stream_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/data/formats/audio/mp3_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace veldrun {

namespace {

// Feeds FFmpeg from the file's bytes instead of a path.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

  // Hands FFmpeg up to `capacity` bytes and moves on. The end is reported as AVERROR_EOF, the code
  // FFmpeg expects there instead of a count of 0.
  static int read(void* opaque, uint8_t* buffer, int capacity) {
    auto* self = static_cast<MemoryReader*>(opaque);
    const size_t n = std::min(static_cast<size_t>(capacity), self->size - self->at);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(buffer, self->data + self->at, n);
    self->at += n;
    return static_cast<int>(n);
  }
};

struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// FFmpeg may replace the I/O buffer while it works, so the one freed is the context's current
// buffer, not the pointer first allocated.
struct IoCloser {
  void operator()(AVIOContext* c) const {
    av_freep(&c->buffer);
    avio_context_free(&c);
  }
};
struct CodecCloser {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct ResamplerCloser {
  void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FrameCloser {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

void check(int result, const char* what) {
  if (result < 0) {
    char message[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, message, sizeof message);
    throw AudioDecodeError(std::string(what) + ": " + message);
  }
}

}  // namespace

// Members are destroyed in reverse order, so the format context goes before the I/O context it
// reads through, and that before the reader and the file. FFmpeg keeps the address of `reader`, so
// a State must not be moved once opened.
struct AudioStreamDecoder::State {
  explicit State(VirtualFile source)
      : file(std::move(source)), reader{file.getBytes().data(), file.getBytes().size()} {}

  VirtualFile file;
  MemoryReader reader;
  std::unique_ptr<AVIOContext, IoCloser> io;
  std::unique_ptr<AVFormatContext, FormatCloser> format;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  std::unique_ptr<SwrContext, ResamplerCloser> resampler;
  std::unique_ptr<AVPacket, PacketCloser> packet{av_packet_alloc()};
  std::unique_ptr<AVFrame, FrameCloser> frame{av_frame_alloc()};
  int stream = -1;
  int channels = 0;
  int rate = 0;
  std::vector<int16_t> pending;  // decoded, not yet read
  size_t pendingAt = 0;
  bool inputDone = false;  // every packet sent, the decoder flushed
  bool drained = false;    // the resampler flushed too

  void open(int outputRate) {
    if (!packet || !frame) throw AudioDecodeError("Out of memory");
    constexpr int kBufferSize = 32768;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) throw AudioDecodeError("Out of memory");
    io.reset(avio_alloc_context(buffer, kBufferSize, 0, &reader, &MemoryReader::read, nullptr, nullptr));
    if (!io) {
      av_free(buffer);
      throw AudioDecodeError("Out of memory");
    }
    AVFormatContext* context = avformat_alloc_context();
    if (!context) throw AudioDecodeError("Out of memory");
    context->pb = io.get();
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the context itself, so `format` takes ownership only
    // after the check; taking it earlier would free it twice.
    check(avformat_open_input(&context, nullptr, nullptr, nullptr), "Not an audio file");
    format.reset(context);
    check(avformat_find_stream_info(context, nullptr), "No stream information");
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    check(stream, "No audio stream");
    codec.reset(avcodec_alloc_context3(decoder));
    if (!codec) throw AudioDecodeError("Out of memory");
    check(avcodec_parameters_to_context(codec.get(), context->streams[stream]->codecpar),
          "Bad codec parameters");
    check(avcodec_open2(codec.get(), decoder, nullptr), "Could not open the decoder");
    if (codec->sample_rate <= 0) throw AudioDecodeError("No sample rate");
    // Mono and stereo stay as they are; a 6-channel file gives 2, and the resampler does the
    // mixing.
    channels = std::clamp(codec->ch_layout.nb_channels, 1, 2);
    rate = outputRate > 0 ? outputRate : codec->sample_rate;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* swr = nullptr;
    check(swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout, codec->sample_fmt,
                              codec->sample_rate, 0, nullptr),
          "Could not set up the resampler");
    resampler.reset(swr);
    check(swr_init(swr), "Could not set up the resampler");
  }

  // Converts one decoded frame (or, with none, what the resampler still holds) into `pending`.
  void convert(const AVFrame* decoded) {
    const int inSamples = decoded ? decoded->nb_samples : 0;
    // An upper bound that includes samples the resampler has buffered; `pending` is sized for it
    // and then cut to what was really produced.
    const int capacity = swr_get_out_samples(resampler.get(), inSamples);
    if (capacity <= 0) return;
    pending.resize(static_cast<size_t>(capacity) * static_cast<size_t>(channels));
    auto* out = reinterpret_cast<uint8_t*>(pending.data());
    const int got =
        swr_convert(resampler.get(), &out, capacity,
                    decoded ? const_cast<const uint8_t**>(decoded->extended_data) : nullptr, inSamples);
    pending.resize(static_cast<size_t>(std::max(got, 0)) * static_cast<size_t>(channels));
    pendingAt = 0;
  }

  // Refills `pending` with the next decoded samples; false at the end.
  bool refill() {
    // One packet may give no frame or several, so the decoder is asked for frames before another
    // packet is read.
    while (true) {
      const int received = avcodec_receive_frame(codec.get(), frame.get());
      if (received >= 0) {
        convert(frame.get());
        av_frame_unref(frame.get());
        if (!pending.empty()) return true;
        continue;
      }
      // The resampler is flushed once; `drained` makes the next call report the end.
      if (received == AVERROR_EOF || inputDone) {
        if (drained) return false;
        drained = true;
        convert(nullptr);
        return !pending.empty();
      }
      // The decoder wants input.
      if (av_read_frame(format.get(), packet.get()) < 0) {
        // A null packet puts the decoder into draining mode: it returns its delayed frames and
        // then AVERROR_EOF.
        avcodec_send_packet(codec.get(), nullptr);
        inputDone = true;
        continue;
      }
      // Packets of other streams are not decoded, but their data must be released too.
      if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
      av_packet_unref(packet.get());
    }
  }
};

AudioStreamDecoder::AudioStreamDecoder(VirtualFile file, int outputRate)
    : state_(std::make_unique<State>(std::move(file))) {
  state_->open(outputRate);
}

AudioStreamDecoder::~AudioStreamDecoder() = default;

int AudioStreamDecoder::channels() const {
  return state_->channels;
}

int AudioStreamDecoder::sampleRate() const {
  return state_->rate;
}

// True only once the resampler is flushed and its samples are read. If a read ends exactly on the
// last sample before that flush, this stays false until another read tries to go on.
bool AudioStreamDecoder::finished() const {
  return state_->drained && state_->pendingAt >= state_->pending.size();
}

size_t AudioStreamDecoder::read(std::span<int16_t> out) {
  State& s = *state_;
  const auto channels = static_cast<size_t>(s.channels);
  // Rounds down to whole frames: 7 slots with 2 channels become 6, so a frame is never split
  // between calls.
  const size_t wanted = out.size() / channels * channels;
  size_t written = 0;
  while (written < wanted) {
    if (s.pendingAt >= s.pending.size() && !s.refill()) break;
    const size_t n = std::min(wanted - written, s.pending.size() - s.pendingAt);
    std::copy_n(s.pending.begin() + static_cast<std::ptrdiff_t>(s.pendingAt), n,
                out.begin() + static_cast<std::ptrdiff_t>(written));
    s.pendingAt += n;
    written += n;
  }
  return written / channels;
}

}  // namespace veldrun
