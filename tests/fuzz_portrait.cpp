// libFuzzer target for a candidate's stored picture: decodes it as a card or
// the report would, within their limits.
//
// Build (clang only) and run:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGOZIDAR_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_portrait
//   build-fuzz/tests/fuzz_portrait -max_len=65536 -timeout=5 build-fuzz/tests/fuzz_pictures
// A crash leaves crash-<hash> in the current folder; replay it with
//   build-fuzz/tests/fuzz_portrait crash-<hash>

#include "lib/Portrait.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image plugins (JPEG) are found by the application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QImage image = Portrait::decode(bytes, QSize(192, 240));
    if (!image.isNull() && (image.width() > 192 || image.height() > 240))
        std::abort(); // more pixels kept than the box
    return 0;
}
