/*
 * Turns a WAV held in memory into an MP3 held in memory, using FFmpeg with callbacks in place of
 * files. Samples pass from demuxer and decoder through the resampler into a FIFO, which cuts them
 * into the frame size the encoder wants; the resulting packets go through the muxer into a byte
 * vector. Several stages hold samples back, so at the end they must be flushed in that same order.
 * FFmpeg objects sit in owning wrappers, so an exception at any stage releases them.
 */
#include "engine/storage/theme_converter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cstring>
#include <memory>
#include <string>

namespace veldrun {

namespace {

constexpr int kIoBufferSize = 64 * 1024;
// A theme is a few minutes long; anything decoding to more than this is not one.
constexpr int64_t kMaxDecodedSamples = int64_t{kThemeSampleRate} * 60 * 60;

std::string averror(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg reports failure as a negative code. Zero and positive results pass, so this also suits
// calls that return an index or a count.
void check(int code, const char* what) {
  if (code < 0) throw MediaConversionError(std::string(what) + ": " + averror(code));
}

// Adapts FFmpeg's free functions, which take a pointer to the pointer and null it, to unique_ptr.
// Only the local copy is nulled here.
template <class T, void (*Free)(T**)>
struct Freer {
  void operator()(T* p) const { Free(&p); }
};
using CodecContext = std::unique_ptr<AVCodecContext, Freer<AVCodecContext, avcodec_free_context>>;
using Frame = std::unique_ptr<AVFrame, Freer<AVFrame, av_frame_free>>;
using Packet = std::unique_ptr<AVPacket, Freer<AVPacket, av_packet_free>>;
using Resampler = std::unique_ptr<SwrContext, Freer<SwrContext, swr_free>>;

// Read callbacks over a borrowed span: the bytes must outlive every read. position stays between 0
// and the size.
struct MemoryInput {
  std::span<const uint8_t> bytes;
  size_t position = 0;
  static int read(void* opaque, uint8_t* out, int size) {
    auto* self = static_cast<MemoryInput*>(opaque);
    size_t left = self->bytes.size() - self->position;
    // The end has to be reported as AVERROR_EOF; a custom read callback must not return 0 for it.
    if (left == 0) return AVERROR_EOF;
    size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(out, self->bytes.data() + self->position, n);
    self->position += n;
    return static_cast<int>(n);
  }
  static int64_t seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<MemoryInput*>(opaque);
    // A size query, not a move: the position stays as it is.
    if (whence == AVSEEK_SIZE) return static_cast<int64_t>(self->bytes.size());
    int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(self->position)
                   : whence == SEEK_END ? static_cast<int64_t>(self->bytes.size())
                                        : 0;
    int64_t target = base + offset;
    // With 100 bytes, SEEK_END and -8 lands on 92. Target 100 is accepted and the next read
    // reports the end; 101 is refused and leaves the position unchanged.
    if (target < 0 || target > static_cast<int64_t>(self->bytes.size())) return -1;
    self->position = static_cast<size_t>(target);
    return target;
  }
};

struct MemoryOutput {
  std::vector<uint8_t> bytes;
  static int write(void* opaque, const uint8_t* data, int size) {
    auto* self = static_cast<MemoryOutput*>(opaque);
    self->bytes.insert(self->bytes.end(), data, data + size);
    return size;
  }
};

// opaque must point to a MemoryOutput when writable and to a MemoryInput otherwise, because the
// callbacks cast it back unchecked. It must also stay at that address for as long as the context
// is used. The buffer passes to the context on success and is freed here on failure.
AVIOContext* makeIo(void* opaque, bool writable) {
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) throw MediaConversionError("Out of memory");
  AVIOContext* io =
      writable
          ? avio_alloc_context(buffer, kIoBufferSize, 1, opaque, nullptr,
                               // The callback's constness differs between FFmpeg versions.
                               reinterpret_cast<int (*)(void*, uint8_t*, int)>(&MemoryOutput::write), nullptr)
          : avio_alloc_context(buffer, kIoBufferSize, 0, opaque, &MemoryInput::read, nullptr,
                               &MemoryInput::seek);
  if (!io) {
    av_free(buffer);
    throw MediaConversionError("Out of memory");
  }
  return io;
}

struct IoFreer {
  void operator()(AVIOContext* io) const {
    // FFmpeg may have replaced the buffer given to makeIo, so the context's current one is freed.
    // avio_context_free does not release it.
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
using Io = std::unique_ptr<AVIOContext, IoFreer>;

struct InputFreer {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct OutputFreer {
  void operator()(AVFormatContext* format) const { avformat_free_context(format); }
};

// Decoding the WAV: demuxer over memory and its audio decoder.
// Members are declared so that each is released before what it uses.
struct Decoder {
  MemoryInput input;
  Io io;
  std::unique_ptr<AVFormatContext, InputFreer> format;
  CodecContext codec;
  int stream = -1;

  // The I/O context keeps the address of input, so a Decoder must stay where it was built.
  explicit Decoder(std::span<const uint8_t> bytes) : input{bytes}, io(makeIo(&input, false)) {
    AVFormatContext* opening = avformat_alloc_context();
    if (!opening) throw MediaConversionError("Out of memory");
    opening->pb = io.get();
    // Marks pb as the caller's, so closing the format leaves it for the Io member to free.
    opening->flags |= AVFMT_FLAG_CUSTOM_IO;
    // avformat_open_input frees the context itself when it fails.
    check(avformat_open_input(&opening, nullptr, av_find_input_format("wav"), nullptr),
          "The theme is not a readable WAV file");
    format.reset(opening);
    check(avformat_find_stream_info(format.get(), nullptr), "The theme's WAV header cannot be read");
    const AVCodec* decoder = nullptr;
    // Returns the stream index or a negative error, and also picks the matching decoder.
    stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    check(stream, "The theme holds no audio");
    codec.reset(avcodec_alloc_context3(decoder));
    check(avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar),
          "Bad audio parameters");
    check(avcodec_open2(codec.get(), decoder, nullptr), "The theme's audio cannot be decoded");
  }
};

// Encoding MP3 into memory through the mp3 muxer.
struct Encoder {
  MemoryOutput output;
  Io io;
  std::unique_ptr<AVFormatContext, OutputFreer> format;
  CodecContext codec;
  AVStream* stream = nullptr;

  Encoder() : io(makeIo(&output, true)) {
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MP3);
    if (!encoder) throw MediaConversionError("No MP3 encoder is available");
    AVFormatContext* muxer = nullptr;
    check(avformat_alloc_output_context2(&muxer, nullptr, "mp3", nullptr), "No MP3 muxer is available");
    format.reset(muxer);
    format->pb = io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    codec.reset(avcodec_alloc_context3(encoder));
    codec->sample_rate = kThemeSampleRate;
    // Takes the first sample format the encoder lists; the resampler is later set up to deliver
    // exactly this one.
    codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&codec->ch_layout, 2);
    // Variable bit rate at quality 5, as "-q:a 5" sets it.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    // The quality is given in lambda units: 5 times FF_QP2LAMBDA (118) is 590.
    codec->global_quality = kThemeVbrQuality * FF_QP2LAMBDA;
    check(avcodec_open2(codec.get(), encoder, nullptr), "The MP3 encoder cannot be opened");
    stream = avformat_new_stream(format.get(), nullptr);
    if (!stream) throw MediaConversionError("Out of memory");
    // Copied only after the codec is open, since opening fills in parameters the muxer needs.
    check(avcodec_parameters_from_context(stream->codecpar, codec.get()), "Bad MP3 parameters");
    stream->time_base = AVRational{1, kThemeSampleRate};
    check(avformat_write_header(format.get(), nullptr), "The MP3 header cannot be written");
  }

  // Submits one frame and writes out every packet that is ready; a null frame starts the final
  // flush. EAGAIN means the encoder wants more input, AVERROR_EOF that the flush is complete.
  void send(AVFrame* frame, AVPacket* packet) {
    check(avcodec_send_frame(codec.get(), frame), "MP3 encoding failed");
    for (;;) {
      int received = avcodec_receive_packet(codec.get(), packet);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      check(received, "MP3 encoding failed");
      // Uses the stream's time base as it now stands, because writing the header may have changed
      // the one requested.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      check(av_interleaved_write_frame(format.get(), packet), "The MP3 stream cannot be written");
    }
  }
};

}  // namespace

std::vector<uint8_t> convertWavToMp3(std::span<const uint8_t> wav) {
  Decoder decoder(wav);
  Encoder encoder;
  Resampler resampler;
  SwrContext* raw = nullptr;
  check(swr_alloc_set_opts2(&raw, &encoder.codec->ch_layout, encoder.codec->sample_fmt, kThemeSampleRate,
                            &decoder.codec->ch_layout, decoder.codec->sample_fmt, decoder.codec->sample_rate,
                            0, nullptr),
        "The theme cannot be resampled");
  resampler.reset(raw);
  check(swr_init(resampler.get()), "The theme cannot be resampled");

  // Starts with room for one sample; av_audio_fifo_write enlarges it as needed.
  std::unique_ptr<AVAudioFifo, void (*)(AVAudioFifo*)> fifo(
      av_audio_fifo_alloc(encoder.codec->sample_fmt, encoder.codec->ch_layout.nb_channels, 1),
      av_audio_fifo_free);
  Frame decoded(av_frame_alloc()), converted(av_frame_alloc());
  Packet packet(av_packet_alloc());
  if (!fifo || !decoded || !converted || !packet) throw MediaConversionError("Out of memory");
  // A frame_size of 0 means the encoder sets no fixed size; 1152 is the MPEG-1 Layer III frame
  // length.
  int frameSize = encoder.codec->frame_size > 0 ? encoder.codec->frame_size : 1152;
  int64_t pts = 0;
  int64_t total = 0;

  // Encodes whole frames and leaves the remainder queued. With a frame size of 1152 and 3000
  // samples queued, two frames go out and 696 samples wait; only a flush sends them as a short
  // last frame.
  auto encodeFrames = [&](bool flush) {
    while (av_audio_fifo_size(fifo.get()) >= frameSize || (flush && av_audio_fifo_size(fifo.get()) > 0)) {
      int count = std::min(frameSize, av_audio_fifo_size(fifo.get()));
      // Unreferencing resets the frame's fields, so format, rate and layout are set again each
      // time. It also gives each frame a new buffer, as the encoder may still hold the previous
      // one.
      av_frame_unref(converted.get());
      converted->nb_samples = count;
      converted->format = encoder.codec->sample_fmt;
      converted->sample_rate = kThemeSampleRate;
      check(av_channel_layout_copy(&converted->ch_layout, &encoder.codec->ch_layout), "Out of memory");
      check(av_frame_get_buffer(converted.get(), 0), "Out of memory");
      if (av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(converted->data), count) < count) {
        throw MediaConversionError("The resampled theme was lost");
      }
      // Timestamps count samples: 0, 1152, 2304 and so on for full frames.
      converted->pts = pts;
      pts += count;
      encoder.send(converted.get(), packet.get());
    }
  };
  // Converts one decoded frame into the FIFO; null input draws out what the resampler still holds.
  auto resampleInto = [&](const AVFrame* in) {
    // An upper bound that includes samples buffered from earlier calls, so the output always fits.
    int capacity = swr_get_out_samples(resampler.get(), in ? in->nb_samples : 0);
    if (capacity <= 0) return;
    uint8_t** planes = nullptr;
    check(av_samples_alloc_array_and_samples(&planes, nullptr, encoder.codec->ch_layout.nb_channels, capacity,
                                             encoder.codec->sample_fmt, 0),
          "Out of memory");
    int made =
        swr_convert(resampler.get(), planes, capacity,
                    in ? const_cast<const uint8_t**>(in->extended_data) : nullptr, in ? in->nb_samples : 0);
    if (made > 0) av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(planes), made);
    // All planes share one allocation that starts at planes[0], and the pointer array is a second
    // one. Both are freed before the result is checked, so a failed conversion does not leak them.
    av_freep(&planes[0]);
    av_freep(&planes);
    check(made, "The theme cannot be resampled");
    // Counts samples per channel at the output rate, so the limit is one hour whatever the WAV's
    // own rate.
    total += made;
    if (total > kMaxDecodedSamples) throw MediaConversionError("The theme is longer than an hour");
  };
  // One packet can yield several frames, so this runs until the decoder asks for more input or
  // reports its end.
  auto drainDecoder = [&]() {
    for (;;) {
      int received = avcodec_receive_frame(decoder.codec.get(), decoded.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
      check(received, "The theme's audio cannot be decoded");
      resampleInto(decoded.get());
      encodeFrames(false);
    }
  };

  while (av_read_frame(decoder.format.get(), packet.get()) >= 0) {
    if (packet->stream_index == decoder.stream) {
      // The decoder takes its own reference to the data, which lets the encoder reuse the same
      // packet object while draining.
      check(avcodec_send_packet(decoder.codec.get(), packet.get()), "The theme's audio cannot be decoded");
      drainDecoder();
    }
    av_packet_unref(packet.get());
  }
  // A null packet makes the decoder release its delayed frames. The steps below then empty the
  // resampler, the FIFO and the encoder in turn; swapping them would lose the tail of the theme.
  avcodec_send_packet(decoder.codec.get(), nullptr);
  drainDecoder();
  resampleInto(nullptr);
  encodeFrames(true);
  encoder.send(nullptr, packet.get());
  check(av_write_trailer(encoder.format.get()), "The MP3 stream cannot be finished");
  // Bytes still in the I/O buffer reach output.bytes only through the write callback, so flush
  // before looking at the vector.
  avio_flush(encoder.io.get());
  if (encoder.output.bytes.empty()) throw MediaConversionError("The theme produced no audio");
  return std::move(encoder.output.bytes);
}

}  // namespace veldrun
