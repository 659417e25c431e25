#include "FormatConverter.h"

#include "ChannelMatrix.h"
#include "OggVorbisDecoder.h"
#include "SoxLibrary.h"

#include <sox.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr float kEncoderScale = 1.0f / 65536.0f; // 32-bit samples to the encoder's range

// What the chain's own effects work on. Each effect's private data holds a pointer to it.
struct ChainContext {
    JobContext* job;
    SampleRing* input;
    SampleRing* output;
    ChannelMatrix mix;                // source channels to output channels
    std::vector<float> taken;         // samples taken from the decoded ring for one request
    std::vector<std::int32_t> frames; // the same as 32-bit samples, when they are mixed
    std::vector<float> converted;     // one block of the chain's output for the converted ring
};

ChainContext& ContextOf(sox_effect_t* effect)
{
    return **static_cast<ChainContext**>(effect->priv);
}

// Reads up to `frames` whole source frames and hands libsox the output channels; returns the
// number of output samples.
size_t ReadFrames(ChainContext& ctx, sox_sample_t* out, std::uint32_t frames)
{
    const std::uint32_t inputs = ctx.mix.Inputs();
    ctx.taken.resize(std::size_t(frames) * inputs);
    const std::uint32_t read = ctx.input->Take(ctx.taken.data(), frames * inputs) / inputs;
    const bool mixes = inputs != ctx.mix.Outputs();
    if (mixes)
        ctx.frames.resize(std::size_t(read) * inputs);
    std::int32_t* samples = mixes ? ctx.frames.data() : out;
    for (std::size_t i = 0; i < std::size_t(read) * inputs; ++i)
        samples[i] = Sample32FromEncoderSample(ctx.taken[i]);
    if (!mixes)
        return size_t(read) * inputs;
    ctx.mix.Mix(ctx.frames.data(), read, out);
    return size_t(read) * ctx.mix.Outputs();
}

// The most source frames one request waits for: half the decoded ring. libsox asks for a
// buffer of output samples; mixing many source channels down to one or two makes that many
// times more source samples, up to more than the ring holds while the decoder still needs
// room for its next block. Waiting for half the ring leaves the decoder room to reach it.
std::uint32_t MostFramesPerRequest(const ChainContext& ctx)
{
    return std::max<std::uint32_t>(1, ctx.input->Capacity() / 2 / ctx.mix.Inputs());
}

// First effect: hands libsox whole frames from the decoded ring, in the output's channels.
int InputDrain(sox_effect_t* effect, sox_sample_t* out, size_t* count)
{
    ChainContext& ctx = ContextOf(effect);
    const auto frames = std::min(std::uint32_t(*count / ctx.mix.Outputs()), MostFramesPerRequest(ctx));
    const std::uint32_t wanted = frames * ctx.mix.Inputs();
    const auto decoding = [&] { return ctx.job->decoderRunning.load() != 0; };
    while (ctx.job->Running()) {
        // Once the decoder has finished, whatever the ring holds now is the rest of the stream.
        if (ctx.input->WaitForSamples(wanted, decoding)) {
            *count = ReadFrames(ctx, out, frames);
            return *count > 0 ? SOX_SUCCESS : SOX_EOF;
        }
    }
    *count = 0;
    return SOX_EOF;
}

// Last effect: puts each block that reaches the end of the chain into the converted ring.
int OutputFlow(sox_effect_t* effect, const sox_sample_t* in, sox_sample_t*, size_t* inCount, size_t* outCount)
{
    ChainContext& ctx = ContextOf(effect);
    *outCount = 0;
    const auto n = std::uint32_t(*inCount);
    ctx.converted.resize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        ctx.converted[i] = float(in[i]) * kEncoderScale;
    while (ctx.job->Running()) {
        if (ctx.output->WaitForRoom(n))
            return ctx.output->Put(ctx.converted.data(), n) == n ? SOX_SUCCESS : SOX_EOF;
    }
    return SOX_EOF;
}

const sox_effect_handler_t kInputHandler = {"input", nullptr,    SOX_EFF_MCHAN, nullptr, nullptr,
                                            nullptr, InputDrain, nullptr,       nullptr, sizeof(ChainContext*)};
const sox_effect_handler_t kOutputHandler = {"output",   nullptr, SOX_EFF_MCHAN, nullptr, nullptr,
                                             OutputFlow, nullptr, nullptr,       nullptr, sizeof(ChainContext*)};

// Owns the chain; deletes it on every path.
struct ChainOwner {
    sox_effects_chain_t* chain = nullptr;
    ~ChainOwner()
    {
        if (chain)
            sox_delete_effects_chain(chain);
    }
};

// Adds one effect: one of ours (with the context) or a built-in one with a numeric option.
bool AddEffect(sox_effects_chain_t* chain, const sox_effect_handler_t* handler, ChainContext* context, int option,
               sox_signalinfo_t* running, const sox_signalinfo_t* target)
{
    if (!handler)
        return false;
    sox_effect_t* effect = sox_create_effect(handler);
    if (!effect)
        return false;
    bool ok = true;
    if (context) {
        *static_cast<ChainContext**>(effect->priv) = context;
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "%d", option);
        char* argv[] = {text};
        ok = sox_effect_options(effect, 1, argv) == SOX_SUCCESS;
    }
    ok = ok && sox_add_effect(chain, effect, running, target) == SOX_SUCCESS;
    std::free(effect); // the chain keeps its own copy; the private data belongs to it
    return ok;
}

} // namespace

bool ConvertFormat(JobContext& job)
{
    const CConversionTask& task = job.task;
    SoxMessageRoute route(job.LogLines());
    job.converterRunning.store(1);
    bool built = false;
    bool ok = false;
    try {
        // The input effect mixes the channels itself (ChannelMatrix: Vorbis channel order,
        // no clipping); libsox changes the rate.
        ChainContext context{&job,
                             job.decodedRing.get(),
                             job.convertedRing.get(),
                             ChannelMatrix(task.sourceChannels, task.outputChannels),
                             {},
                             {},
                             {}};
        sox_encodinginfo_t encoding{};
        encoding.encoding = SOX_ENCODING_SIGN2;
        encoding.bits_per_sample = 32;
        const sox_encodinginfo_t outputEncoding = encoding;
        sox_signalinfo_t running{double(task.sourceSampleRate), task.outputChannels, 32, SOX_UNKNOWN_LEN, nullptr};
        const sox_signalinfo_t target = running;

        ChainOwner owner;
        owner.chain = sox_create_effects_chain(&encoding, &outputEncoding);
        built = owner.chain && AddEffect(owner.chain, &kInputHandler, &context, 0, &running, &running);
        if (built && task.outputSampleRate != task.sourceSampleRate)
            built = AddEffect(owner.chain, sox_find_effect("rate"), nullptr, int(task.outputSampleRate), &running,
                              &target);
        built = built && AddEffect(owner.chain, &kOutputHandler, &context, 0, &running, &target);
        // The chain must deliver exactly what the encoder is set up for.
        built = built && running.channels == task.outputChannels && running.rate == double(task.outputSampleRate);

        if (built) {
            job.StartEncoder();
            const int flowed = sox_flow_effects(owner.chain, nullptr, nullptr);
            // Our own effects end the flow with SOX_EOF when the batch stops; only a flow
            // that fails while the batch still runs is an error of this stage.
            ok = flowed == SOX_SUCCESS || !job.Running();
        }
    } catch (...) {
        ok = false;
    }
    if (!ok)
        job.Fail(QStringLiteral("An error occurred while processing audio data"));
    job.converterRunning.store(0);
    job.convertedRing->Wake();
    return ok;
}
