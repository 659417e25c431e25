/*
 * Implements the encoder interface directly on the linked libmp3lame. InitStream creates and
 * configures a LAME handle under a process-wide lock and wraps it in a LameStream that closes the
 * handle when destroyed. EncodeChunkFloatS16NI feeds one chunk of planar float samples per call,
 * DeinitStream flushes what LAME still holds, and WriteInfoTag writes LAME's tag frame into the
 * finished file. Each call after InitStream casts the BeStream back to LameStream, so it expects a
 * stream this class created. Load and HasRequiredEntryPoints always succeed, since nothing is
 * loaded at run time.
 */
#include "LameEncoderApi.h"

#include <lame/lame.h>

#include <cstdarg>
#include <mutex>

namespace {

class LameStream final : public BeStream {
public:
    explicit LameStream(lame_t gfp) : m_gfp(gfp) {}
    ~LameStream() override { lame_close(m_gfp); }
    LameStream(const LameStream&) = delete;
    LameStream& operator=(const LameStream&) = delete;

    lame_t Handle() const { return m_gfp; }
    // The output capacity chosen in InitStream; every encode and flush passes it to LAME as the
    // size of `output`.
    std::uint32_t bufferBytes = 0;

private:
    lame_t m_gfp;
};

// Installed as LAME's error, debug and message handler, so the library prints nothing of its own.
void DiscardMessage(const char*, va_list)
{
}

MPEG_mode ToLameMode(BeMode mode)
{
    switch (mode) {
    case BE_MP3_MODE_STEREO: return STEREO;
    case BE_MP3_MODE_JSTEREO: return JOINT_STEREO;
    case BE_MP3_MODE_DUALCHANNEL: return DUAL_CHANNEL;
    case BE_MP3_MODE_MONO: return MONO;
    }
    // A mode outside the four listed ones becomes NOT_SET.
    return NOT_SET;
}

bool Configure(lame_t gfp, const BeConfig& c)
{
    lame_set_errorf(gfp, DiscardMessage);
    lame_set_debugf(gfp, DiscardMessage);
    lame_set_msgf(gfp, DiscardMessage);

    const MPEG_mode mode = ToLameMode(c.mode);
    // Each setter reports a refused value with a non-zero result.
    int failed = 0;
    // The setters' results are ORed together, so any refused value makes Configure return false,
    // and InitStream then reports invalid parameters.
    failed |= lame_set_num_channels(gfp, int(c.Channels()));
    failed |= lame_set_in_samplerate(gfp, int(c.sampleRate));
    // A resample rate of zero leaves the output rate to LAME.
    if (c.resampleRate > 0)
        failed |= lame_set_out_samplerate(gfp, int(c.resampleRate));
    failed |= lame_set_mode(gfp, mode);
    failed |= lame_set_VBR(gfp, c.vbrEnabled ? vbr_default : vbr_off);
    // VBR follows its quality alone: no bit rate is set, so none bounds it.
    if (c.vbrEnabled)
        failed |= lame_set_VBR_q(gfp, int(c.vbrQuality));
    else
        failed |= lame_set_brate(gfp, int(c.bitrateKbps));
    failed |= lame_set_bWriteVbrTag(gfp, c.writeVbrHeader ? 1 : 0);
    failed |= lame_set_disable_reservoir(gfp, c.disableReservoir ? 1 : 0);
    failed |= lame_set_strict_ISO(gfp, c.strictIso ? 1 : 0);
    failed |= lame_set_copyright(gfp, c.copyright ? 1 : 0);
    failed |= lame_set_original(gfp, c.original ? 1 : 0);
    failed |= lame_set_error_protection(gfp, c.crc ? 1 : 0);
    failed |= lame_set_extension(gfp, c.privateBit ? 1 : 0);
    failed |= lame_set_emphasis(gfp, int(c.emphasis));
    // Only the low byte of qualityWord reaches LAME: 0x0305 gives 5.
    failed |= lame_set_quality(gfp, c.qualityWord & 0xFF);
    return failed == 0;
}

} // namespace

QString LameEncoderApi::LibraryName() const
{
    return QStringLiteral("libmp3lame.so.0");
}

bool LameEncoderApi::Load()
{
    return true; // linked at build time
}

bool LameEncoderApi::HasRequiredEntryPoints() const
{
    return true;
}

std::uint32_t LameEncoderApi::InitStream(const BeConfig& config, std::uint32_t* chunkSamples,
                                         std::uint32_t* bufferBytes, std::unique_ptr<BeStream>* stream)
{
    // LAME fills process-wide tables while it sets a stream up; streams of jobs that run side
    // by side are set up one at a time. Encoding needs no lock: each stream has its own state.
    static std::mutex setUp;
    const std::lock_guard lock(setUp);
    lame_t gfp = lame_init();
    // Nothing to close here, because no handle was created.
    if (!gfp)
        return BE_ERR_NO_MORE_HANDLES;
    // Ownership is taken before configuring, so an early return on bad settings still closes the
    // handle.
    auto owned = std::make_unique<LameStream>(gfp);
    if (!Configure(gfp, config) || lame_init_params(gfp) < 0)
        return BE_ERR_INVALID_FORMAT_PARAMETERS;

    // One MPEG frame per call: 1152 samples per channel for MPEG-1, 576 for MPEG-2 and 2.5.
    const std::uint32_t channels = config.Channels();
    const std::uint32_t perChannel = lame_get_version(gfp) == 0 ? 576 : 1152;
    *chunkSamples = perChannel * channels;
    *bufferBytes = perChannel * 5 / 4 + 7200;
    owned->bufferBytes = *bufferBytes;
    *stream = std::move(owned);
    return BE_ERR_SUCCESS;
}

std::uint32_t LameEncoderApi::EncodeChunkFloatS16NI(BeStream& stream, std::uint32_t samplesPerChannel,
                                                    const float* left, const float* right, unsigned char* output,
                                                    std::uint32_t* outputBytes)
{
    auto& s = static_cast<LameStream&>(stream);
    // A mono stream passes no right channel, so the left one is given for both.
    const int n = lame_encode_buffer_float(s.Handle(), left, right ? right : left, int(samplesPerChannel), output,
                                           int(s.bufferBytes));
    // Any negative LAME result is reported as BE_ERR_BUFFER_TOO_SMALL with no bytes written,
    // whatever LAME's own code was.
    if (n < 0) {
        *outputBytes = 0;
        return BE_ERR_BUFFER_TOO_SMALL;
    }
    *outputBytes = std::uint32_t(n);
    return BE_ERR_SUCCESS;
}

std::uint32_t LameEncoderApi::DeinitStream(BeStream& stream, unsigned char* output, std::uint32_t* outputBytes)
{
    auto& s = static_cast<LameStream&>(stream);
    // Flushing writes the frames LAME still buffers into `output`, bounded by the same capacity.
    const int n = lame_encode_flush(s.Handle(), output, int(s.bufferBytes));
    if (n < 0) {
        *outputBytes = 0;
        return BE_ERR_BUFFER_TOO_SMALL;
    }
    *outputBytes = std::uint32_t(n);
    return BE_ERR_SUCCESS;
}

std::uint32_t LameEncoderApi::WriteInfoTag(BeStream& stream, std::FILE* file)
{
    auto& s = static_cast<LameStream&>(stream);
    // LAME writes its tag frame into `file` itself, and this call reports success without looking
    // at a result.
    lame_mp3_tags_fid(s.Handle(), file);
    return BE_ERR_SUCCESS;
}

BeEncoderApi& LameEncoder()
{
    // A function-local static is built once on first use, with thread-safe initialisation, and is
    // shared by every caller.
    static LameEncoderApi lame;
    return lame;
}
