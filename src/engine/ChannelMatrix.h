#pragma once
// Channel-count changes for Vorbis streams: which input channel goes to which output channel,
// and how loud. Vorbis fixes the order of the channels up to eight:
//
//   1  mono            5  FL C FR RL RR           7  FL C FR SL SR RC LFE
//   2  L R             6  FL C FR RL RR LFE       8  FL C FR SL SR RL RR LFE
//   3  L C R
//   4  FL FR RL RR
//
// Stereo down-mix (the ITU-R BS.775 weights): a front or the left/right channel goes to its
// own side at 1; the centre to both sides at 1/sqrt(2) (-3 dB); a side or rear channel to its
// own side at 1/sqrt(2); the rear centre to both sides at 1/2. The LFE channel is left out:
// its bass is meant for a subwoofer and, added to two full-range sides, would only boom and
// eat headroom. More than eight channels have no defined order: each goes to both sides
// equally. Mono output is the average of the two stereo sides; mono input goes to both sides.
//
// No clipping: each output row is scaled so that its weights add up to at most 1, so even
// every input channel at full scale and in phase stays within full scale.
//
// Threads: a value; reentrant.

#include <cstdint>
#include <vector>

class ChannelMatrix {
public:
    // The mix from `inputs` channels (1..255) to `outputs` channels (1 or 2).
    ChannelMatrix(std::uint32_t inputs, std::uint32_t outputs);

    std::uint32_t Inputs() const { return m_inputs; }
    std::uint32_t Outputs() const { return m_outputs; }
    // The weight of input channel `in` in output channel `out`.
    double Gain(std::uint32_t out, std::uint32_t in) const { return m_gains[out * m_inputs + in]; }

    // Mixes `frames` interleaved frames of 32-bit samples from `in` into `out`.
    void Mix(const std::int32_t* in, std::uint32_t frames, std::int32_t* out) const;

private:
    std::uint32_t m_inputs;
    std::uint32_t m_outputs;
    std::vector<double> m_gains; // outputs × inputs, row by row
};
