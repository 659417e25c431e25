#pragma once
// The encoder interface on libmp3lame.
//
// Threads: any thread. InitStream takes a process-wide lock while LAME sets a stream up (it
// fills shared tables then); the other calls touch only their own stream, which belongs to
// the job that opened it (EncoderApi.h), and take no lock.

#include "EncoderApi.h"

class LameEncoderApi final : public BeEncoderApi {
public:
    QString LibraryName() const override;
    bool Load() override;
    bool HasRequiredEntryPoints() const override;
    std::uint32_t InitStream(const BeConfig& config, std::uint32_t* chunkSamples, std::uint32_t* bufferBytes,
                             std::unique_ptr<BeStream>* stream) override;
    std::uint32_t EncodeChunkFloatS16NI(BeStream& stream, std::uint32_t samplesPerChannel, const float* left,
                                        const float* right, unsigned char* output, std::uint32_t* outputBytes) override;
    std::uint32_t DeinitStream(BeStream& stream, unsigned char* output, std::uint32_t* outputBytes) override;
    std::uint32_t WriteInfoTag(BeStream& stream, std::FILE* file) override;
};

// The linked LAME library, which the programs' jobs share.
BeEncoderApi& LameEncoder();
