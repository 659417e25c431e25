#pragma once
// What the fuzz targets share: a scratch folder of the process's own, files written into it,
// and the check that turns a broken promise into a crash the fuzzer reports.
//
// A target is one file that defines LLVMFuzzerTestOneInput (and LLVMFuzzerInitialize when it
// needs one) and one qv_fuzz_target line in tests/fuzz/CMakeLists.txt. It is built twice: with
// libFuzzer in the fuzz build (scripts/fuzz.sh), and with ReplayMain.cpp in the ordinary
// builds, where a test runs it over the inputs kept under tests/fuzz/regressions/<target>/.
//
// Threads: the targets run one input at a time on one thread.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The process's scratch folder (under $TMPDIR), made on the first call and removed at exit.
const QString& FuzzScratch();

// Writes the bytes to `name` in the scratch folder, replacing it; returns the path.
QString WriteScratchFile(const char* name, const std::uint8_t* data, std::size_t size);

// Stops the process with `what` when `condition` does not hold, so that the fuzzer keeps the
// input. Used for the promises a target checks beyond "no crash".
#define FUZZ_CHECK(condition, what) FuzzCheck((condition), (what), __FILE__, __LINE__)
void FuzzCheck(bool condition, const char* what, const char* file, int line);
