#include "ChannelMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// Where an input channel sits, as far as a stereo down-mix cares.
enum Place : std::uint8_t {
    Left,       // L, FL
    Right,      // R, FR
    Centre,     // C
    SideLeft,   // SL, RL
    SideRight,  // SR, RR
    RearCentre, // RC
    Lfe,        // LFE
    Anywhere,   // no defined place
};

constexpr std::size_t kKnownLayouts = 8;

// The Vorbis channel orders, one row per channel count (1..8).
constexpr std::array<std::array<Place, 8>, kKnownLayouts> kLayouts = {{
    {Centre},
    {Left, Right},
    {Left, Centre, Right},
    {Left, Right, SideLeft, SideRight},
    {Left, Centre, Right, SideLeft, SideRight},
    {Left, Centre, Right, SideLeft, SideRight, Lfe},
    {Left, Centre, Right, SideLeft, SideRight, RearCentre, Lfe},
    {Left, Centre, Right, SideLeft, SideRight, SideLeft, SideRight, Lfe},
}};

Place PlaceOf(std::uint32_t channel, std::uint32_t channels)
{
    return channels <= kKnownLayouts ? kLayouts[channels - 1][channel] : Anywhere;
}

// Weights of one place in the left and the right side, before scaling.
std::array<double, 2> SideWeights(Place place)
{
    const double half = std::sqrt(0.5);
    switch (place) {
    case Left: return {1, 0};
    case Right: return {0, 1};
    case Centre: return {half, half};
    case SideLeft: return {half, 0};
    case SideRight: return {0, half};
    case RearCentre: return {0.5, 0.5};
    case Lfe: return {0, 0};
    case Anywhere: return {1, 1};
    }
    return {0, 0};
}

} // namespace

ChannelMatrix::ChannelMatrix(std::uint32_t inputs, std::uint32_t outputs)
    : m_inputs(inputs), m_outputs(outputs), m_gains(std::size_t(inputs) * outputs, 0.0)
{
    if (inputs == 0 || outputs == 0)
        return;
    // Stereo weights first; a mono source feeds both sides.
    std::vector<double> left(inputs), right(inputs);
    for (std::uint32_t in = 0; in < inputs; ++in) {
        const std::array<double, 2> w = inputs == 1 ? std::array<double, 2>{1, 1} : SideWeights(PlaceOf(in, inputs));
        left[in] = w[0];
        right[in] = w[1];
    }
    // One scale for both sides (the layouts are symmetric), so that neither adds up to more than 1.
    const double largest = std::max(std::accumulate(left.begin(), left.end(), 0.0),
                                    std::accumulate(right.begin(), right.end(), 0.0));
    const double scale = largest > 1 ? 1 / largest : 1;
    for (std::uint32_t in = 0; in < inputs; ++in) {
        if (outputs == 1) {
            m_gains[in] = inputs == 1 ? 1 : (left[in] + right[in]) * scale / 2;
        } else {
            m_gains[in] = left[in] * scale;
            m_gains[inputs + in] = right[in] * scale;
        }
    }
}

void ChannelMatrix::Mix(const std::int32_t* in, std::uint32_t frames, std::int32_t* out) const
{
    constexpr double kMin = -2147483648.0, kMax = 2147483647.0;
    for (std::uint32_t f = 0; f < frames; ++f, in += m_inputs) {
        for (std::uint32_t o = 0; o < m_outputs; ++o) {
            const double* gains = &m_gains[std::size_t(o) * m_inputs];
            double sum = 0;
            for (std::uint32_t i = 0; i < m_inputs; ++i)
                sum += gains[i] * double(in[i]);
            *out++ = std::int32_t(std::nearbyint(std::clamp(sum, kMin, kMax)));
        }
    }
}
