// libFuzzer target for the RTF reader: reads the input and lays the document
// out, and stops on a document beyond the bounds the reader keeps to (5,000
// lines, 200,000 characters, fonts of 72 points, spaces of an inch).
//
// Build (clang only) and run:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DGOZIDAR_FUZZ=ON
//   cmake --build build-fuzz --target fuzz_rtf
//   mkdir -p build-fuzz/corpus && cp data/text.rtf build-fuzz/corpus/
//   build-fuzz/tests/fuzz_rtf -max_len=4096 -timeout=5 -dict=tests/fuzz_rtf.dict \
//       build-fuzz/corpus
// A crash leaves crash-<hash> in the current folder; replay it with
//   build-fuzz/tests/fuzz_rtf crash-<hash>

#include "rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

// fontconfig keeps the patterns of every family Qt asked it about until exit;
// fuzzed font tables name many, and none of that is the reader's memory.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Layout needs fonts, so a (headless) application lives for the whole run.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("B Zar")));
    Rtf::read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), doc);
    doc.setTextWidth(798);
    doc.documentLayout()->documentSize();
    if (doc.blockCount() > 5000 || doc.characterCount() > 200000 + doc.blockCount())
        std::abort();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().topMargin() > 96 || b.blockFormat().bottomMargin() > 96)
            std::abort();
        for (auto f = b.begin(); !f.atEnd(); ++f)
            if (f.fragment().charFormat().fontPointSize() > 72)
                std::abort();
    }
    return 0;
}
