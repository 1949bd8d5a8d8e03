// libFuzzer target for the election file's reader: any bytes, read and
// checked as a file given to open. The reader must refuse or accept, never
// crash, hang or read out of bounds.
//
// Build (clang only) and run:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGOZIDAR_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_election
//   build-fuzz/tests/fuzz_election -max_len=65536 -timeout=10 build-fuzz/tests/fuzz_election_corpus
// A crash leaves crash-<hash> in the current folder; replay it with
//   build-fuzz/tests/fuzz_election crash-<hash>

#include "data/ElectionFile.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Pictures are decoded by the image plugins: a (headless) application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ElectionFile::readBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
