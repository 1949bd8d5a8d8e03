#include "lib/Fonts.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QResource>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
#define GOZIDAR_FONTCONFIG 1 // the machine's fonts come through fontconfig
#include <unistd.h>
#endif

namespace Fonts {

namespace {

const QString yekanName = QStringLiteral("B Yekan");
const QString zarName = QStringLiteral("B Zar");
const QString tahomaName = QStringLiteral("Tahoma");
const QString wingdingsName = QStringLiteral("Wingdings 3");

// The families the program carries, in the order a text looks for its letters:
// the Persian face first, then Latin letters and signs.
QStringList sans() {
    return {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans")};
}
QStringList naskh() {
    return {QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Noto Sans")};
}

// The families of the machine, read once: every list of them costs a walk
// through the whole font database.
const QSet<QString>& installed() {
    static const QSet<QString> families = [] {
        const QStringList all = QFontDatabase::families();
        return QSet<QString>(all.begin(), all.end());
    }();
    return families;
}

// How a family the pages name is drawn: by itself where the machine has it,
// otherwise by the fonts the program carries, named outright so that no
// search for a font that is not there runs, once for every size.
struct Face {
    QStringList families;
    double scale = 1.0; // the stand-ins draw larger letters at the same pixel size
};

Face face(const QString& family) {
    // The program's own texts in "Tahoma" look the same on every machine.
    if (family == tahomaName)
        return {sans(), 1.0};
    const bool own = !installed().contains(family);
    if (own && family == yekanName)
        return {sans(), 0.84};
    if (own && family == zarName)
        return {naskh(), 0.8};
    return {{family}, 1.0};
}

#ifdef GOZIDAR_FONTCONFIG
const char fontconfigFile[] = "FONTCONFIG_FILE";
// While the process sees its own font configuration: FONTCONFIG_FILE as it was.
std::optional<std::optional<QByteArray>> outerConfig;

// The machine's configuration (INCLUDE), every font of it refused but the
// families the pages name and DejaVu Sans.
QByteArray limitedConfig(const QString& include) {
    QString accepted;
    for (const QString& family :
         {yekanName, zarName, tahomaName, wingdingsName, QStringLiteral("DejaVu Sans")})
        accepted += QStringLiteral("<pattern><patelt name=\"family\"><string>%1</string>"
                                   "</patelt></pattern>\n")
                        .arg(family);
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                          "<fontconfig>\n<include ignore_missing=\"yes\">%1</include>\n"
                          "<selectfont>\n<rejectfont><pattern/></rejectfont>\n"
                          "<acceptfont>\n%2</acceptfont>\n</selectfont>\n</fontconfig>\n")
        .arg(include.toHtmlEscaped(), accepted)
        .toUtf8();
}
#endif

} // namespace

void limitSystemFonts() {
#ifdef GOZIDAR_FONTCONFIG
    if (outerConfig)
        return;
    // The user's own folder for files of a session, or the temporary folder,
    // where a file of another user's is never replaced, nor taken unless it is
    // this very configuration.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString path =
        runtime.isEmpty()
            ? QDir(QDir::tempPath()).filePath(QStringLiteral("gozidar-fonts-%1.conf").arg(getuid()))
            : QDir(runtime).filePath(QStringLiteral("gozidar-fonts.conf"));
    std::optional<QByteArray> outer;
    if (qEnvironmentVariableIsSet(fontconfigFile))
        outer = qgetenv(fontconfigFile);
    // A relative name is looked for where fontconfig keeps its configuration.
    const QByteArray config = limitedConfig(
        outer && !outer->isEmpty() ? QFile::decodeName(*outer) : QStringLiteral("fonts.conf"));
    QFile kept(path);
    if (!kept.open(QIODevice::ReadOnly) || kept.readAll() != config) {
        kept.close();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size() ||
            !file.commit())
            return; // the machine's fonts as they are
    }
    if (QFileInfo(path).ownerId() != getuid())
        return; // another user's could change before fontconfig reads it
    outerConfig = outer;
    qputenv(fontconfigFile, QFile::encodeName(path));
#endif
}

void install() {
    for (const char* file :
         {"NotoSansArabic-Regular", "NotoSansArabic-Bold", "NotoNaskhArabic-Regular",
          "NotoNaskhArabic-Bold", "NotoSans-Regular", "NotoSans-Bold"}) {
        const QString name = QStringLiteral(":/fonts/%1.ttf").arg(QLatin1String(file));
        // The fonts are stored as they are: read in place, not copied.
        const QResource font(name);
        if (font.isValid() && font.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char*>(font.data()), qsizetype(font.size())));
        else
            QFontDatabase::addApplicationFont(name);
    }
    // An installed "B Yekan" or "B Zar" is used as it is. Texts that name the
    // families themselves (the introduction's) find the stand-ins through these.
    if (!installed().contains(yekanName))
        QFont::insertSubstitutions(yekanName, sans());
    if (!installed().contains(zarName))
        QFont::insertSubstitutions(zarName, naskh());
    if (!installed().contains(tahomaName))
        QFont::insertSubstitutions(tahomaName, sans());
#ifdef GOZIDAR_FONTCONFIG
    // fontconfig has read its configuration: what the program starts sees the
    // machine's own.
    if (outerConfig) {
        if (*outerConfig)
            qputenv(fontconfigFile, **outerConfig);
        else
            qunsetenv(fontconfigFile);
    }
#endif
}

QFont px(const QString& family, int pixels, bool bold) {
    const Face f = face(family);
    QFont font;
    font.setFamilies(f.families);
    font.setPixelSize(qMax(1, int(pixels * f.scale + 0.5)));
    font.setBold(bold);
#ifdef Q_OS_WIN
    // Drawn with DirectWrite at every scale: GDI, which Qt takes at 100 %,
    // rounds each letter's advance to whole pixels and leaves gaps after the
    // letters that do not join the next («د ریافت»).
    font.setHintingPreference(QFont::PreferVerticalHinting);
#endif
    return font;
}

QFont pt(const QString& family, int points, bool bold) {
    // Sizes in points are at 96 dots per inch, as the pages were laid out.
    return px(family, (points * 96 + 36) / 72, bold);
}

bool hasWingdings() {
    return installed().contains(wingdingsName);
}

} // namespace Fonts
