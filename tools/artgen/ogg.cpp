/*
 * Encodes mono float samples to an Ogg Vorbis file in one pass. writeOgg sends the three header
 * packets first, then feeds PCM to the analyser in blocks. Finished packets go into one Ogg
 * stream, which writePages drains to disk as pages fill up.
 */
#include "ogg.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace art {

namespace {
void writePages(std::ofstream& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  // Pageout yields a page only once enough data has gathered; flush forces out a partly filled
  // one.
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
  }
}
}  // namespace

bool writeOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);  // one stream: any serial number will do, and a fixed one keeps builds equal

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing here makes the audio begin on a fresh page, as Vorbis in Ogg requires.
  writePages(out, stream, true);

  // Feeds the samples a block at a time, then the end of the stream (an empty write).
  constexpr std::size_t kBlock = 4096;
  bool end = false;
  for (std::size_t at = 0; !end;) {
    // The offset never passes the size, so the subtraction cannot wrap: 10000 samples give 4096,
    // 4096, 1808, then 0.
    const std::size_t n = std::min(kBlock, samples.size() - at);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, int(n));
      for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
      at += n;
    }
    // A count of zero tells the encoder the stream has ended, so the loop below then drains the
    // remaining blocks.
    vorbis_analysis_wrote(&dsp, int(n));
    end = n == 0;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        writePages(out, stream, false);
      }
    }
  }
  writePages(out, stream, true);

  // The info goes last because the dsp state points to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bool(out);
}

}  // namespace art
