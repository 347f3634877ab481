/*
 * Encodes sine tones to OGG Vorbis files and checks what SDL_mixer and SdlAudio make of them.
 * writeOggTone produces the files in a scratch directory that the fixture also hands to SdlAudio,
 * so a clip can be played by its bare name. One path decodes a whole file into a chunk and
 * measures its length and peak; the other plays a long clip and listens to the mixed output from
 * the mixer's thread. The audio device has to be open before any decoding, since the decoder
 * converts to that device's format.
 */
#include <gtest/gtest.h>
#include <SDL2/SDL_mixer.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/decode_budget.h"
#include "platform/sdl/sdl_audio.h"
#include "support/render_env.h"

namespace {

using namespace eng;
namespace fs = std::filesystem;

// A 440 Hz sine as an OGG Vorbis file, made with libvorbisenc as any encoder would make it.
void writeOggTone(const fs::path& path, int rate, int channels, float seconds, float amplitude) {
  vorbis_info info;
  vorbis_info_init(&info);
  ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.4f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::ofstream out(path, std::ios::binary);
  ogg_page page;
  // A page's header and body point into memory owned by the stream, so they are written out before
  // the next page is asked for.
  const auto writePage = [&] {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  ogg_packet head, comm, code;
  vorbis_analysis_headerout(&dsp, &comment, &head, &comm, &code);
  // The three headers must lead the stream in this order. Flushing after them closes their page,
  // so the audio data starts on a new one.
  for (ogg_packet* p : {&head, &comm, &code}) ogg_stream_packetin(&stream, p);
  while (ogg_stream_flush(&stream, &page)) writePage();

  // Moves whatever the encoder has ready into the file: blocks become packets, packets become
  // pages. pageout yields a page only once enough data has gathered, so a remainder can stay
  // behind until the final flush.
  const auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // With no packet given here, the block goes through the bitrate manager, which hands out the
      // packets in the loop below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) writePage();
      }
    }
  };
  const int total = int(float(rate) * seconds);
  for (int done = 0; done < total;) {
    // One second at 22050 Hz makes 21 chunks of 1024 and a last one of 546.
    const int n = std::min(1024, total - done);
    float** buffer = vorbis_analysis_buffer(&dsp, n);
    for (int i = 0; i < n; ++i) {
      // The phase comes from the position in the whole clip, done + i, so the wave runs on
      // unbroken from one chunk to the next.
      const float v = amplitude * std::sin(6.2831853f * 440.f * float(done + i) / float(rate));
      for (int c = 0; c < channels; ++c) buffer[c][i] = v;
    }
    vorbis_analysis_wrote(&dsp, n);
    done += n;
    drain();
  }
  // Writing zero samples marks the end; the drain after it is needed to get the last blocks out.
  vorbis_analysis_wrote(&dsp, 0);  // the end of the stream
  drain();
  while (ogg_stream_flush(&stream, &page)) writePage();

  // The block and the dsp state depend on info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
}

struct OggCase {
  const char* name;
  int rate, channels;
  float seconds;
};
// gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const OggCase& c, std::ostream* os) { *os << c.name; }

class OggTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir("ogg");
    audio_ = SdlAudio::open([this](const std::string& l) { log_.push_back(l); }, dir_.string());
    ASSERT_NE(audio_, nullptr) << (log_.empty() ? "" : log_[0]);
  }
  void TearDown() override {
    // The audio goes first, because it may still be streaming from a file in the directory removed
    // next.
    audio_.reset();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  // Declared before audio_ so that it outlives it: the log callback given to SdlAudio writes here.
  std::vector<std::string> log_;
  std::unique_ptr<SdlAudio> audio_;
};

class OggDecodeTest : public OggTest, public ::testing::WithParamInterface<OggCase> {};

// The mixer the game links decodes OGG Vorbis by itself (stb_vorbis inside SDL2_mixer),
// into the device's format: the length and the loudness that were encoded come out.
TEST_P(OggDecodeTest, TheGamesMixerDecodesOggVorbisIntoTheDeviceFormat) {
  const OggCase c = GetParam();
  const fs::path file = dir_ / "tone.ogg";
  const float amplitude = 0.5f;
  writeOggTone(file, c.rate, c.channels, c.seconds, amplitude);
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec returns how many times the device has been opened, and 0 would leave the three
  // values unset.
  ASSERT_EQ(Mix_QuerySpec(&freq, &format, &channels), 1);
  ASSERT_EQ(format, AUDIO_S16SYS);

  Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
  ASSERT_NE(chunk, nullptr) << Mix_GetError();
  const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
  const std::size_t count = chunk->alen / sizeof(std::int16_t);
  // Samples are interleaved, so the count is divided by the channels as well: half a second at
  // 22050 Hz in stereo is 22050 samples, or 44100 bytes.
  const double seconds = double(count) / double(freq * channels);
  EXPECT_NEAR(seconds, c.seconds, 0.05 * c.seconds) << count << " samples at " << freq << " Hz";
  int peak = 0;
  for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
  // Vorbis is lossy and resampling shifts the peaks, hence the wide margin around 0.5.
  EXPECT_NEAR(peak / 32767.0, amplitude, 0.1);
  // The header tells what the clip will hold before it is decoded.
  EXPECT_NEAR(soundBytes(file.string(), freq, channels), double(chunk->alen), 0.01 * double(chunk->alen));
  Mix_FreeChunk(chunk);
}

INSTANTIATE_TEST_SUITE_P(Formats, OggDecodeTest,
                         ::testing::Values(OggCase{"mono_at_the_device_rate", 22050, 1, 1.0f},
                                           OggCase{"stereo_resampled", 44100, 2, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Music made as the game's is (mono OGG at the device rate, half a minute) streams from its
// file, sounding without being converted whole.
TEST_F(OggTest, ALongOggClipStreamsFromItsFile) {
  writeOggTone(dir_ / "music.ogg", 22050, 1, 30.f, 0.5f);
  const int s = audio_->createSource("menu");
  audio_->play(s, "music", true);
  EXPECT_TRUE(audio_->streaming(s));
  EXPECT_TRUE(audio_->playingChannels(s).empty());
  // Static, so the lambda can reach it without a capture, which a plain C callback cannot have;
  // atomic, because the mixer's thread writes it while the test reads.
  static std::atomic<int> loudest{0};
  Mix_SetPostMix(
      [](void*, Uint8* stream, int len) {
        const auto* v = reinterpret_cast<const std::int16_t*>(stream);
        int peak = loudest.load();
        // len counts bytes and each sample takes two.
        for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(int(v[i])));
        loudest = peak;
      },
      nullptr);
  // The mixer's thread mixes it; the ceiling only guards against a hang.
  const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (loudest < 8000 && std::chrono::steady_clock::now() < ceiling)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The hook is removed before the fixture closes the audio.
  Mix_SetPostMix(nullptr, nullptr);
  EXPECT_GE(loudest.load(), 8000) << "a 0.5 sine peaks near 16384";
  EXPECT_TRUE(log_.empty()) << log_.front();
}

TEST_F(OggTest, AnOggFileWithABrokenStreamIsRefusedWithAReason) {
  const fs::path file = dir_ / "broken.ogg";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. It starts with the Ogg page marker, so it looks like Ogg until the rest is read.
  std::ofstream(file, std::ios::binary) << "OggS" << std::string(200, '\x5a');
  EXPECT_EQ(Mix_LoadWAV(file.string().c_str()), nullptr);
  EXPECT_STRNE(Mix_GetError(), "");
}

}  // namespace
