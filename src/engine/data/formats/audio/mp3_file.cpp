#include "engine/data/formats/audio/mp3_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace veldrun {

namespace {

// Feeds FFmpeg from a byte array instead of a file.
struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;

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

class Decoder {
 public:
  explicit Decoder(const std::vector<uint8_t>& bytes) : reader_{bytes.data(), bytes.size()} {
    constexpr int kBufferSize = 32768;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    if (!buffer) throw AudioDecodeError("Out of memory");
    io_.reset(avio_alloc_context(buffer, kBufferSize, 0, &reader_, &MemoryReader::read, nullptr, nullptr));
    if (!io_) {
      av_free(buffer);
      throw AudioDecodeError("Out of memory");
    }
    AVFormatContext* format = avformat_alloc_context();
    if (!format) throw AudioDecodeError("Out of memory");
    format->pb = io_.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    check(avformat_open_input(&format, nullptr, nullptr, nullptr), "Not an audio file");
    format_.reset(format);
    check(avformat_find_stream_info(format, nullptr), "No stream information");
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    check(stream_, "No audio stream");
    codec_.reset(avcodec_alloc_context3(codec));
    if (!codec_) throw AudioDecodeError("Out of memory");
    check(avcodec_parameters_to_context(codec_.get(), format->streams[stream_]->codecpar),
          "Bad codec parameters");
    check(avcodec_open2(codec_.get(), codec, nullptr), "Could not open the decoder");
  }

  PcmAudio run() {
    PcmAudio audio;
    audio.sampleRate = codec_->sample_rate;
    audio.channels = std::clamp(codec_->ch_layout.nb_channels, 1, 2);
    if (audio.sampleRate <= 0) throw AudioDecodeError("No sample rate");
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, audio.channels);
    SwrContext* resampler = nullptr;
    check(swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_S16, audio.sampleRate, &codec_->ch_layout,
                              codec_->sample_fmt, codec_->sample_rate, 0, nullptr),
          "Could not set up the resampler");
    resampler_.reset(resampler);
    check(swr_init(resampler), "Could not set up the resampler");
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    if (!packet || !frame) throw AudioDecodeError("Out of memory");
    while (av_read_frame(format_.get(), packet.get()) >= 0) {
      if (packet->stream_index == stream_ && avcodec_send_packet(codec_.get(), packet.get()) >= 0) {
        drain(frame.get(), audio);
      }
      av_packet_unref(packet.get());
    }
    avcodec_send_packet(codec_.get(), nullptr);
    drain(frame.get(), audio);
    return audio;
  }

 private:
  void drain(AVFrame* frame, PcmAudio& audio) {
    while (avcodec_receive_frame(codec_.get(), frame) >= 0) {
      const int capacity = swr_get_out_samples(resampler_.get(), frame->nb_samples);
      if (capacity > 0 &&
          audio.samples.size() + size_t(capacity) * audio.channels <= Mp3File::kMaxDecodedSamples) {
        const size_t start = audio.samples.size();
        audio.samples.resize(start + static_cast<size_t>(capacity) * audio.channels);
        auto* out = reinterpret_cast<uint8_t*>(audio.samples.data() + start);
        const int got = swr_convert(resampler_.get(), &out, capacity,
                                    const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        audio.samples.resize(start + static_cast<size_t>(std::max(got, 0)) * audio.channels);
      }
      av_frame_unref(frame);
    }
  }

  MemoryReader reader_;
  std::unique_ptr<AVIOContext, IoCloser> io_;
  std::unique_ptr<AVFormatContext, FormatCloser> format_;
  std::unique_ptr<AVCodecContext, CodecCloser> codec_;
  std::unique_ptr<SwrContext, ResamplerCloser> resampler_;
  int stream_ = -1;
};

}  // namespace

Mp3File::Mp3File(const VirtualFile& file)
    : bytes_(file.getBytes().begin(), file.getBytes().end()), name_(file.filename()) {}

PcmAudio Mp3File::decode() const {
  Decoder decoder(bytes_);
  return decoder.run();
}

}  // namespace veldrun
