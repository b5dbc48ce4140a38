// Encodes a stereo sound as an Ogg Vorbis file.
#include "tools/sounds/ogg_writer.h"

#include <algorithm>
#include <fstream>

#include <vorbis/vorbisenc.h>

// The encoder's state, torn down in reverse order of set-up.
struct VorbisEncoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
};

// The page only points into the stream's own buffers, so both parts must be written before the
// next libogg call on that stream.
static void write_page(std::ofstream &out, const ogg_page &page)
{
    out.write(reinterpret_cast<const char *>(page.header), page.header_len);
    out.write(reinterpret_cast<const char *>(page.body), page.body_len);
}

static void write_headers(VorbisEncoder &enc, std::ofstream &out)
{
    ogg_packet id, comments, codebooks;
    vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&enc.stream, &id);
    ogg_stream_packetin(&enc.stream, &comments);
    ogg_stream_packetin(&enc.stream, &codebooks);
    ogg_page page;
    // Flushing forces out part-filled pages, so the first audio packet starts on a fresh page, as
    // Vorbis in Ogg requires.
    while (ogg_stream_flush(&enc.stream, &page))
        write_page(out, page);
}

// Moves every finished block through the encoder into pages on disk.
static void drain_blocks(VorbisEncoder &enc, std::ofstream &out)
{
    ogg_packet packet;
    ogg_page page;
    // Returns 1 only while enough samples are buffered for a whole block; the rest wait for the
    // next call.
    while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
        // No packet is taken here because the bitrate manager hands them out below.
        vorbis_analysis(&enc.block, nullptr);
        vorbis_bitrate_addblock(&enc.block);
        while (vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
            ogg_stream_packetin(&enc.stream, &packet);
            // Gives out pages only once they are full enough, so a remainder may stay in the
            // stream between calls.
            while (ogg_stream_pageout(&enc.stream, &page))
                write_page(out, page);
        }
    }
}

static void write_samples(VorbisEncoder &enc, std::ofstream &out, const Stereo &sound)
{
    const long chunk = 4096;
    long frames = frame_count(sound);
    for (long at = 0; at < frames; at += chunk) {
        // The last chunk may be short: 22050 frames make five chunks of 4096 and one of 1570.
        long count = std::min(chunk, frames - at);
        // Asked for anew each round, since the library owns this memory and may move it.
        float **buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(count));
        std::copy_n(sound.left.begin() + at, count, buffer[0]);
        std::copy_n(sound.right.begin() + at, count, buffer[1]);
        vorbis_analysis_wrote(&enc.dsp, static_cast<int>(count));
        drain_blocks(enc, out);
    }
    // A count of zero marks the end of the sound, letting the encoder release its last blocks in
    // the drain that follows.
    vorbis_analysis_wrote(&enc.dsp, 0);
    drain_blocks(enc, out);
    ogg_page page;
    while (ogg_stream_flush(&enc.stream, &page))
        write_page(out, page);
}

bool write_ogg_vorbis(const std::string &path, const Stereo &sound, int serial, float quality)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    VorbisEncoder enc;
    vorbis_info_init(&enc.info);
    if (vorbis_encode_init_vbr(&enc.info, 2, sample_rate, quality) != 0) {
        // Only the info struct is set up at this point, so it alone is cleared.
        vorbis_info_clear(&enc.info);
        return false;
    }
    vorbis_comment_init(&enc.comment);
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "kolvane gen_sounds");
    // The dsp state keeps a pointer to the info, and the block one to the dsp state, hence this
    // order and the reverse one below.
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    ogg_stream_init(&enc.stream, serial);

    write_headers(enc, out);
    write_samples(enc, out, sound);

    ogg_stream_clear(&enc.stream);
    vorbis_block_clear(&enc.block);
    vorbis_dsp_clear(&enc.dsp);
    vorbis_comment_clear(&enc.comment);
    vorbis_info_clear(&enc.info);
    // Stream errors stick, so a failed write at any earlier point also gives false here.
    return static_cast<bool>(out.flush());
}
