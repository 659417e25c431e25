// The settings file on arbitrary bytes: Config.ini read into the settings, every value in its
// range; the settings written back into that same file (which keeps its other lines) read
// again as they were written.

#include "FuzzTarget.h"
#include "app/SettingsStore.h"

namespace {

bool InRange(const ConversionSettings& s)
{
    return s.bitrateIndex >= 0 && s.bitrateIndex < std::int16_t(kBitrateTable.size()) && s.channelMode >= 0 &&
           s.channelMode <= 4 && s.sampleRateIndex >= 0 && s.sampleRateIndex < std::int16_t(kSampleRateTable.size()) &&
           s.jobs >= 0 && s.jobs <= 16 && (s.ifExists == 0 || s.ifExists == 1) &&
           (s.sameAsSource == 0 || s.sameAsSource == 1) && (s.stopOnError == 0 || s.stopOnError == 1);
}

bool Same(const ConversionSettings& a, const ConversionSettings& b)
{
    return a.sameAsSource == b.sameAsSource && a.outputFolder == b.outputFolder && a.lastFolder == b.lastFolder &&
           a.bitrateIndex == b.bitrateIndex && a.channelMode == b.channelMode &&
           a.sampleRateIndex == b.sampleRateIndex && a.jobs == b.jobs && a.stopOnError == b.stopOnError &&
           a.ifExists == b.ifExists;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteScratchFile("Config.ini", data, size);
    ConversionSettings loaded;
    if (!LoadSettings(loaded, path))
        return 0;
    FUZZ_CHECK(InRange(loaded), "every setting in its range");

    // Values as the program would write them: no line breaks (the file cannot hold them).
    ConversionSettings written = loaded;
    for (QString* text : {&written.outputFolder, &written.lastFolder})
        text->replace(u'\r', u' ').replace(u'\n', u' ');
    FUZZ_CHECK(SaveSettings(written, path), "the settings can be saved");
    ConversionSettings again;
    FUZZ_CHECK(LoadSettings(again, path), "the saved settings can be read");
    FUZZ_CHECK(Same(again, written), "the settings read back as written");
    return 0;
}
