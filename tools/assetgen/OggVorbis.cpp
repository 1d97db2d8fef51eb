/*
 * Writes mono float samples as an Ogg Vorbis file, and reads the channel count, rate and length
 * back from one. Writing is a pipeline: samples enter the analysis state, come out as blocks,
 * become packets and then pages, and each page goes straight to the file; one flag ends the
 * writing loops once a page fails. Reading decodes no audio: the format comes from the first page
 * and the length from the last.
 */
#include "OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

namespace assetgen {
namespace {

struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};

bool writePage(FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, page.header_len, f) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, page.body_len, f) == static_cast<size_t>(page.body_len);
}

uint32_t little32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

bool writeOggVorbis(const std::vector<float>& samples, int rate, float quality, uint32_t serial,
                    const std::string& path, std::string& error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = path + ": cannot be written";
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        error = path + ": the Vorbis encoder refused rate " + std::to_string(rate);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "assetgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial non-negative once it is an int.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing after the three headers closes their page, because Vorbis wants the first audio
    // packet to start on a fresh one.
    bool ok = true;
    while (ok && ogg_stream_flush(&os, &page) != 0) ok = writePage(file.get(), page);

    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (ok && !eos) {
        // 2500 samples go in as 1024, 1024 and 452. The next pass finds none left and submits
        // zero, which tells the encoder that the stream has ended; without that no page would
        // carry the end mark that stops this loop.
        size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::memcpy(buffer[0], samples.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ok && ogg_stream_pageout(&os, &page) != 0) {
                    ok = writePage(file.get(), page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    while (ok && ogg_stream_flush(&os, &page) != 0) ok = writePage(file.get(), page);
    // The info is cleared last, since the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!ok) error = path + ": write failed";
    return ok;
}

std::optional<OggVorbisInfo> readOggVorbisInfo(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> d(std::istreambuf_iterator<char>(in), {});
    if (d.size() < 58 || std::memcmp(d.data(), "OggS", 4) != 0) return std::nullopt;
    size_t segments = d[26], packet = 27 + segments;
    // The 16 bytes run to the end of the rate: packet type at 0, "vorbis" from 1, channels at 11,
    // rate from 12.
    if (packet + 16 > d.size() || d[packet] != 1 || std::memcmp(&d[packet + 1], "vorbis", 6) != 0)
        return std::nullopt;
    OggVorbisInfo info;
    info.channels = d[packet + 11];
    info.rate = static_cast<int>(little32(&d[packet + 12]));
    if (info.rate <= 0) return std::nullopt;
    // Starts at the last place where a 27-byte page header fits and walks back, so the first hit
    // is the last page. Its granule position counts samples: 44100 at rate 22050 gives 2 seconds.
    // If no page follows the first, seconds stays 0.
    for (size_t i = d.size() - 27; i > 0; --i) {
        if (std::memcmp(&d[i], "OggS", 4) == 0) {
            uint64_t granule = 0;
            for (int b = 7; b >= 0; --b) granule = (granule << 8) | d[i + 6 + b];
            info.seconds = static_cast<double>(granule) / info.rate;
            break;
        }
    }
    return info;
}

}  // namespace assetgen
