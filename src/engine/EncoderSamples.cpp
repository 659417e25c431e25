// The decoder's sample conversion over a whole block; this file is built with the vectoriser's
// full cost model (src/CMakeLists.txt), which turns the loop into vector code.

#include "OggVorbisDecoder.h"

void EncoderSamples(const float* in, float* out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = EncoderSample(in[i]);
}
