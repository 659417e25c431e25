/*
 * Two test doubles of BeEncoderApi each hold a LameEncoderApi and pass calls on to it.
 * ForwardingEncoderApi passes every override through unchanged and keeps the wrapped encoder
 * protected, so a subclass can override one call, look at its arguments and still reach the real
 * encoder. FaultyEncoderApi takes a Fail value at construction and makes that one call report
 * failure without reaching the real encoder; the other calls go through. It also copies each
 * config handed to InitStream, so a test can check it after the run.
 */
#pragma once
// The real encoder with one call made to fail, for the error paths of the encoder stage; and
// the real encoder behind a forwarding base for tests that watch what it is given.

#include "engine/LameEncoderApi.h"

// Forwards every call to the real encoder; tests override what they watch.
class ForwardingEncoderApi : public BeEncoderApi {
public:
    QString LibraryName() const override { return real.LibraryName(); }
    bool Load() override { return real.Load(); }
    bool HasRequiredEntryPoints() const override { return real.HasRequiredEntryPoints(); }
    std::uint32_t InitStream(const BeConfig& config, std::uint32_t* chunk, std::uint32_t* bytes,
                             std::unique_ptr<BeStream>* stream) override
    {
        return real.InitStream(config, chunk, bytes, stream);
    }
    std::uint32_t EncodeChunkFloatS16NI(BeStream& stream, std::uint32_t n, const float* l, const float* r,
                                        unsigned char* out, std::uint32_t* bytes) override
    {
        return real.EncodeChunkFloatS16NI(stream, n, l, r, out, bytes);
    }
    std::uint32_t DeinitStream(BeStream& stream, unsigned char* out, std::uint32_t* bytes) override
    {
        return real.DeinitStream(stream, out, bytes);
    }
    std::uint32_t WriteInfoTag(BeStream& stream, std::FILE* file) override { return real.WriteInfoTag(stream, file); }

protected:
    // Protected so that a subclass can call through to the real encoder after recording what it
    // was given.
    LameEncoderApi real;
};

class FaultyEncoderApi final : public BeEncoderApi {
public:
    enum class Fail { Nothing, Load, EntryPoints, InitStream, EncodeChunk, DeinitStream };
    explicit FaultyEncoderApi(Fail fail) : m_fail(fail) {}

    QString LibraryName() const override { return m_real.LibraryName(); }
    // The && short-circuits, so with Fail::Load the real library is never loaded and
    // HasRequiredEntryPoints then answers from an unloaded encoder.
    bool Load() override { return m_fail != Fail::Load && m_real.Load(); }
    bool HasRequiredEntryPoints() const override
    {
        return m_fail != Fail::EntryPoints && m_real.HasRequiredEntryPoints();
    }
    std::uint32_t InitStream(const BeConfig& config, std::uint32_t* chunk, std::uint32_t* bytes,
                             std::unique_ptr<BeStream>* stream) override
    {
        // Copied before the failure check, so the config is recorded even when InitStream is made
        // to fail.
        lastConfig = config;
        // With Fail::InitStream no real stream is created and `stream`, `chunk` and `bytes` are
        // not written here.
        return m_fail == Fail::InitStream ? BE_ERR_INVALID_FORMAT_PARAMETERS
                                          : m_real.InitStream(config, chunk, bytes, stream);
    }
    std::uint32_t EncodeChunkFloatS16NI(BeStream& stream, std::uint32_t n, const float* l, const float* r,
                                        unsigned char* out, std::uint32_t* bytes) override
    {
        // With Fail::EncodeChunk every chunk fails, the first one included, so no encoded bytes
        // ever reach `out`.
        return m_fail == Fail::EncodeChunk ? BE_ERR_BUFFER_TOO_SMALL
                                           : m_real.EncodeChunkFloatS16NI(stream, n, l, r, out, bytes);
    }
    std::uint32_t DeinitStream(BeStream& stream, unsigned char* out, std::uint32_t* bytes) override
    {
        // The real DeinitStream is skipped as well, so the stream's final bytes are never
        // produced.
        return m_fail == Fail::DeinitStream ? BE_ERR_BUFFER_TOO_SMALL : m_real.DeinitStream(stream, out, bytes);
    }
    std::uint32_t WriteInfoTag(BeStream& stream, std::FILE* file) override { return m_real.WriteInfoTag(stream, file); }

    BeConfig lastConfig; // written by the encoder thread, read after it was joined

private:
    // Fixed for the object's life; Fail::Nothing makes each call forward.
    Fail m_fail;
    LameEncoderApi m_real;
};
