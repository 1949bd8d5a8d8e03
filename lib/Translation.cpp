#include "lib/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTranslator>

namespace {

// What Qt's translation lacks, or says in a way that reads wrongly here.
class OwnTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        return texts().value(QString::fromLatin1(context) + u'|' + QString::fromLatin1(source));
    }
    bool isEmpty() const override { return false; }

private:
    static const QHash<QString, QString>& texts() {
        static const QHash<QString, QString> t = {
            // The file name inside the question is isolated, so a Persian
            // name with Latin letters or digits keeps its order.
            {QStringLiteral("QFileDialog|%1 already exists.\nDo you want to replace it?"),
             QStringLiteral("\u2068%1\u2069 از قبل موجود است.\nآیا مایل هستید جایگزین شود؟")},
            {QStringLiteral("QFileDialog|Computer"), QStringLiteral("رایانه")},
            // Qt's reads "copy and link the place".
            {QStringLiteral("QWidgetTextControl|Copy &Link Location"),
             QStringLiteral("کپی &نشانی پیوند")},
            {QStringLiteral("QDialogButtonBox|Cancel"), QStringLiteral("انصراف")},
            {QStringLiteral("QUnixPrintWidget|&Printer"), QStringLiteral("&چاپگر")},
            {QStringLiteral("QUnixPrintWidget|Printer"), QStringLiteral("چاپگر")},
            {QStringLiteral("QPrintDialog|Paper"), QStringLiteral("کاغذ")},
        };
        return t;
    }
};

} // namespace

namespace Translation {

QString folder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
}

bool install() {
    static OwnTexts own;
    static QTranslator qt;
    // The translator installed last is asked first.
    const bool loaded = qt.load(QStringLiteral("qtbase_fa"), folder());
    if (loaded)
        QCoreApplication::installTranslator(&qt);
    QCoreApplication::installTranslator(&own);
    return loaded;
}

} // namespace Translation
