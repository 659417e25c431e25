// What the encoder receives: the decoder's floats reach it as the same signal they were when
// every sample went through a 32-bit integer (FloatToSample32, then / 65536), bit for bit, and
// the MP3 of the default settings decodes to the MP3 made from that signal, within one 16-bit
// step and with the source's exact length.

#include "JobFixture.h"
#include "Mp3Reader.h"

#include "FaultyEncoderApi.h"
#include "engine/OggVorbisDecoder.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

using qvtest::OggFixtureSpec;

// The real encoder, keeping its configuration and every sample it is handed (interleaved as
// the ring held them). Written by the encoder thread, read after the join.
class RecordingEncoderApi final : public ForwardingEncoderApi {
public:
    std::uint32_t InitStream(const BeConfig& config, std::uint32_t* chunk, std::uint32_t* bytes,
                             std::unique_ptr<BeStream>* stream) override
    {
        this->config = config;
        return real.InitStream(config, chunk, bytes, stream);
    }
    std::uint32_t EncodeChunkFloatS16NI(BeStream& stream, std::uint32_t n, const float* l, const float* r,
                                        unsigned char* out, std::uint32_t* bytes) override
    {
        for (std::uint32_t i = 0; i < n; ++i) {
            received.push_back(l[i]);
            if (r)
                received.push_back(r[i]);
        }
        return real.EncodeChunkFloatS16NI(stream, n, l, r, out, bytes);
    }

    BeConfig config;
    std::vector<float> received;
};

// The source as the encoder used to receive it: each decoded float as a 32-bit sample, then
// scaled to the 16-bit range.
std::vector<float> ThroughInt32(const std::vector<float>& decoded)
{
    std::vector<float> samples;
    samples.reserve(decoded.size());
    for (float x : decoded)
        samples.push_back(float(FloatToSample32(x)) * (1.0f / 65536.0f));
    return samples;
}

// Encodes `samples` (interleaved) with the real encoder as the engine does: `config`, chunks of
// the encoder's size, the flush and the Info tag. Returns false on any failure.
bool EncodeReference(const std::vector<float>& samples, const BeConfig& config, const QString& path)
{
    LameEncoderApi lame;
    std::uint32_t chunk = 0, bytes = 0;
    std::unique_ptr<BeStream> stream;
    if (lame.InitStream(config, &chunk, &bytes, &stream) != BE_ERR_SUCCESS)
        return false;
    const std::uint32_t channels = config.Channels();
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "w+b");
    if (!file)
        return false;
    std::vector<unsigned char> mp3(bytes);
    std::vector<float> left(chunk), right(chunk);
    bool ok = true;
    for (std::size_t at = 0; ok && at <= samples.size(); at += chunk) {
        const auto take = std::uint32_t(std::min<std::size_t>(chunk, samples.size() - at));
        const std::uint32_t frames = take / channels;
        for (std::uint32_t i = 0; i < frames; ++i) {
            left[i] = samples[at + i * channels];
            if (channels == 2)
                right[i] = samples[at + i * channels + 1];
        }
        std::uint32_t produced = 0;
        ok = lame.EncodeChunkFloatS16NI(*stream, frames, left.data(), channels == 2 ? right.data() : nullptr,
                                        mp3.data(), &produced) == BE_ERR_SUCCESS &&
             std::fwrite(mp3.data(), 1, produced, file) == produced;
        if (take < chunk)
            break;
    }
    std::uint32_t produced = 0;
    ok = ok && lame.DeinitStream(*stream, mp3.data(), &produced) == BE_ERR_SUCCESS &&
         std::fwrite(mp3.data(), 1, produced, file) == produced && std::fflush(file) == 0 &&
         lame.WriteInfoTag(*stream, file) == BE_ERR_SUCCESS;
    return std::fclose(file) == 0 && ok;
}

TEST(EncoderSample, EqualsTheSampleThroughA32BitInteger)
{
    // Every 251st float bit pattern (all exponents, signs, NaNs and infinities among them), and
    // the values around the rounding and clamping edges.
    std::vector<float> values;
    for (std::uint64_t bits = 0; bits < (1ull << 32); bits += 251) {
        float x;
        const auto pattern = std::uint32_t(bits);
        std::memcpy(&x, &pattern, sizeof x);
        values.push_back(x);
    }
    for (float edge : {0.0f, 1.0f, 2.5f, 3.5f, 8388607.5f, 8388608.0f, 2147483520.0f, 2147483648.0f})
        for (float sign : {1.0f, -1.0f}) {
            const float scaled = std::ldexp(sign * edge, -31);
            values.push_back(scaled);
            values.push_back(std::nextafter(scaled, 2.0f));
            values.push_back(std::nextafter(scaled, -2.0f));
        }
    // Through the block conversion the decoder uses (vector code with a scalar tail).
    std::vector<float> converted(values.size());
    EncoderSamples(values.data(), converted.data(), values.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float x = values[i];
        const float expected = float(FloatToSample32(x)) * (1.0f / 65536.0f);
        const float got = converted[i];
        if (std::memcmp(&expected, &got, sizeof got) != 0 && ++mismatches <= 5)
            ADD_FAILURE() << "input " << x << ": " << got << " where " << expected << " was expected";
        // libsox gets the 32-bit sample back exactly.
        if (Sample32FromEncoderSample(got) != FloatToSample32(x) && ++mismatches <= 5)
            ADD_FAILURE() << "input " << x << ": back as " << Sample32FromEncoderSample(got);
    }
    EXPECT_EQ(mismatches, 0);
}

// A loud source (full-scale tones, which decode with peaks past full scale, so samples clamp)
// and a quiet one (every sample below 2^-8, so each is rounded), at the default settings: the
// encoder gets the same samples, and the MP3 decodes as the one made from them.
TEST_F(JobFixture, EncoderGetsTheSameSignalAndTheMp3DecodesTheSame)
{
    const struct {
        const char* name;
        float peak;
        std::vector<double> toneHz;
    } cases[] = {{"loud", 1.0f, {997.0, 1499.0}}, {"quiet", 0.001f, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OggFixtureSpec recipe;
        recipe.frames = 44100 * 2 + 777;
        recipe.peak = c.peak;
        recipe.toneHz = c.toneHz;
        const QString ogg = WriteOgg(QStringLiteral("%1.ogg").arg(QLatin1String(c.name)), recipe);
        const CConversionTask task = JobFor(ogg, recipe, QStringLiteral("%1.mp3").arg(QLatin1String(c.name)));

        RecordingEncoderApi encoder;
        m_encoder = &encoder;
        ASSERT_TRUE(Convert(task)) << m_outlet.Errors().join(u'\n').toStdString();
        m_job.reset(); // joins the encoder thread
        m_encoder = &LameEncoder();
        std::vector<float> decoded;
        int channels = 0, rate = 0;
        ASSERT_TRUE(DecodeOgg(ogg, &decoded, &channels, &rate));
        const std::vector<float> expected = ThroughInt32(decoded);
        ASSERT_EQ(encoder.received.size(), expected.size());
        EXPECT_EQ(std::memcmp(encoder.received.data(), expected.data(), expected.size() * sizeof(float)), 0);
        if (!c.toneHz.empty()) {
            EXPECT_NE(std::count(expected.begin(), expected.end(), 32768.0f), 0) << "nothing clamped";
        }

        const QString reference = m_dir.filePath(QStringLiteral("%1-reference.mp3").arg(QLatin1String(c.name)));
        ASSERT_TRUE(EncodeReference(expected, encoder.config, reference));
        std::vector<float> ours, theirs;
        ASSERT_TRUE(DecodeMp3(task.destinationPath, &ours));
        ASSERT_TRUE(DecodeMp3(reference, &theirs));
        EXPECT_EQ(ours.size(), decoded.size()) << "not gapless";
        ASSERT_EQ(ours.size(), theirs.size());
        float worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::fabs(ours[i] - theirs[i]));
        EXPECT_LE(worst, 1.0f / 32768.0f);
    }
}

} // namespace
