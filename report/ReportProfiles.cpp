#include "report/ReportProfiles.h"

#include "report/ReportCanvas.h"

#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Portrait.h"
#include "report/Report.h"

#include <algorithm>
#include <QHash>
#include <utility>

namespace ReportProfiles {

namespace {

constexpr int OldestAge = 130;
// A biography longer than this is cut on paper: a profile never takes more than a page.
constexpr qsizetype PaperBiography = 1500;
const QSizeF PictureBox(90, 112);
constexpr double Gap = 12;

} // namespace

QString cut(const QString& text, qsizetype length) {
    if (text.size() <= length)
        return text;
    qsizetype end = text.lastIndexOf(u' ', length);
    if (end < length / 2)
        end = length;
    return text.left(end).trimmed() + QStringLiteral("…");
}

QString fullName(const Profiles::Profile& p) {
    const QString family = p.family.trimmed();
    return family.isEmpty() || p.name.contains(family) ? p.name : p.name + u' ' + family;
}

QString born(int birthYear, QDate today) {
    if (birthYear <= 0)
        return QString();
    const int age = Report::jalali(today).year - birthYear;
    const QString year = QStringLiteral("متولد ") + Report::persianNumber(birthYear);
    if (age < 0 || age > OldestAge)
        return year;
    return year + QStringLiteral(" (%1 ساله)").arg(Report::persianNumber(age));
}

QString education(const Profiles::Profile& p) {
    return p.education.trimmed().isEmpty() ? QString()
                                           : QStringLiteral("تحصیلات: ") + p.education.trimmed();
}

QString description(const Profiles::Profile& p, QDate today) {
    // The control is named by the name already.
    QStringList lines{fullName(p) == p.name ? QString() : fullName(p), born(p.birthYear, today),
                      education(p), p.biography.trimmed()};
    lines.removeAll(QString());
    return lines.join(QStringLiteral("\n"));
}

QList<Shown> of(int userId, const QList<Results::Row>& rows, QDate today) {
    QList<Shown> out;
    const QHash<int, Profiles::Profile> profiles = Profiles::ofUser(userId);
    const QSize pixels = (PictureBox * 2.5).toSize(); // sharp on paper
    for (const Results::Row& r : rows) {
        const auto found = profiles.constFind(r.userCandidateId);
        if (found == profiles.cend())
            continue;
        const Profiles::Profile& p = *found;
        out << Shown{fullName(p), born(p.birthYear, today), education(p),
                     cut(p.biography.trimmed(), PaperBiography),
                     p.hasPicture ? Portrait::decode(Profiles::picture(r.userCandidateId), pixels)
                                  : QImage()};
    }
    return out;
}

QString heading() {
    return QStringLiteral("گزینه\u200Cهای شما را بهتر بشناسید");
}

// Each text wrapped whole beside the picture: the name, the age, the
// education, then the biography a little apart.
QList<Block> blocks(const QList<Shown>& profiles, double left, double width, const Pen& pen) {
    const QFont bold = Fonts::yekan(16, true), text = Fonts::yekan(13);
    const double textWidth = width - PictureBox.width() - Gap;
    const double right = left + width;
    QList<Block> out;
    for (const Shown& s : profiles) {
        QList<std::pair<QString, QFont>> parts{{s.name, bold}};
        for (const QString& t : {s.born, s.education, s.biography})
            if (!t.isEmpty())
                parts.append({t, text});
        double textHeight = 0;
        for (const auto& [t, font] : parts)
            textHeight += pen.height(textWidth, t, font) + 2;
        if (!s.biography.isEmpty())
            textHeight += 4;
        const double height = std::max(PictureBox.height(), textHeight) + Gap;
        const bool first = out.isEmpty(); // under the heading's own rule
        out << Block{height, [=](const Pen& w, ReportCanvas& p, double top) {
                         if (!first)
                             p.line(QPointF(left, top), QPointF(right, top), ReportRule, 0.6);
                         top += Gap / 2;
                         const QRectF box(QPointF(right - PictureBox.width(), top), PictureBox);
                         if (!s.picture.isNull()) {
                             QRectF at(QPointF(), QSizeF(Portrait::fitted(s.picture.size(),
                                                                          PictureBox.toSize())));
                             at.moveCenter(box.center());
                             p.begin(ReportCanvas::Tag::Figure, s.name);
                             p.image(at, s.picture);
                             p.end();
                         }
                         double y = top;
                         for (const auto& [t, font] : parts) {
                             if (t == s.biography)
                                 y += 4;
                             y += w.paragraph(QPointF(left, y), textWidth, t, font) + 2;
                         }
                     }};
    }
    return out;
}

} // namespace ReportProfiles
