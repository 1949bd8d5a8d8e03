#include "pages/CandidateCards.h"

#include "lib/Access.h"
#include "lib/BalloonHint.h"
#include "lib/Portrait.h"
#include "report/ReportProfiles.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QStyle>
#include <QTimer>
#include <QWidget>

namespace {

const char* const CardOf = "cardOf"; // the candidate of a control with a card
constexpr qsizetype ShortBiography = 220;
constexpr qsizetype WholeBiography = 4000; // a card is never taller than a screen
constexpr int TextWidth = 240;

int candidateOf(const QObject* w) {
    const QVariant v = w->property(CardOf);
    return v.isValid() ? v.toInt() : 0;
}

} // namespace

CandidateCards::CandidateCards(int userId, QObject* parent)
    : QObject(parent), m_profiles(Profiles::ofUser(userId)), m_today(QDate::currentDate()),
      m_wait(new QTimer(this)) {
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &CandidateCards::showFocused);
    connect(qApp, &QApplication::focusChanged, this, &CandidateCards::focusChanged);
}

void CandidateCards::attach(int candidateId, QWidget* focus, QWidget* hover) {
    if (!m_profiles.contains(candidateId))
        return;
    for (QWidget* w : {focus, hover})
        if (w && candidateOf(w) != candidateId) {
            w->setProperty(CardOf, candidateId);
            w->installEventFilter(this);
        }
    const QString before = focus->accessibleDescription();
    focus->setAccessibleDescription(before.isEmpty() ? description(candidateId)
                                                     : before + u'\n' + description(candidateId));
}

QString CandidateCards::description(int candidateId) const {
    const auto found = m_profiles.constFind(candidateId);
    return found == m_profiles.cend() ? QString() : ReportProfiles::description(*found, m_today);
}

QString CandidateCards::html(int candidateId, bool whole) const {
    const auto found = m_profiles.constFind(candidateId);
    if (found == m_profiles.cend())
        return QString();
    const Profiles::Profile& p = *found;
    QString text = QStringLiteral("<b>%1</b>").arg(ReportProfiles::fullName(p).toHtmlEscaped());
    for (const QString& line :
         {ReportProfiles::born(p.birthYear, m_today), ReportProfiles::education(p)})
        if (!line.isEmpty())
            text += QStringLiteral("<br>") + line.toHtmlEscaped();
    const QString biography = p.biography.trimmed();
    const QString shown = ReportProfiles::cut(biography, whole ? WholeBiography : ShortBiography);
    if (!shown.isEmpty())
        text += QStringLiteral("<p>%1</p>").arg(shown.toHtmlEscaped());
    if (!whole && shown != biography)
        text += QStringLiteral("<p style=\"color:#606060\">کلید \u2066%1\u2069: همه "
                               "زندگی\u200Cنامه</p>")
                    .arg(QKeySequence(WholeKey).toString(QKeySequence::PortableText));
    // The rich text engine lays a table's cells out from the left whatever the
    // direction: the text first, the picture on the right.
    QString picture;
    const auto known = m_pictures.constFind(candidateId);
    if (known != m_pictures.cend() && !known->isNull()) {
        const QSize at = Portrait::fitted(known->size(), PictureBox);
        picture = QStringLiteral("<td width=\"8\"></td><td valign=\"top\"><img src=\"%1\" "
                                 "width=\"%2\" height=\"%3\"></td>")
                      .arg(BalloonHint::PictureUrl)
                      .arg(at.width())
                      .arg(at.height());
    }
    return QStringLiteral("<div dir=\"rtl\"><table cellspacing=\"0\" cellpadding=\"0\"><tr>"
                          "<td valign=\"top\" width=\"%1\">%2</td>%3</tr></table></div>")
        .arg(TextWidth)
        .arg(text, picture);
}

const QImage& CandidateCards::picture(int candidateId) {
    auto found = m_pictures.find(candidateId);
    if (found == m_pictures.end()) {
        const auto p = m_profiles.constFind(candidateId);
        found = m_pictures.insert(
            candidateId, p != m_profiles.cend() && p->hasPicture
                             ? Portrait::decode(Profiles::picture(candidateId), PictureBox * 2)
                             : QImage());
    }
    return *found;
}

void CandidateCards::show(int candidateId, QWidget* owner, const QPoint& at, bool whole) {
    const QImage& image = picture(candidateId); // read before the card is written
    BalloonHint::instance()->showCard(html(candidateId, whole), image, at, owner);
}

QPoint CandidateCards::besideFocus(const QWidget* w) const {
    return w->mapToGlobal(QPoint(w->width() - 20, w->height() - 8));
}

bool CandidateCards::eventFilter(QObject* watched, QEvent* event) {
    const int id = candidateOf(watched);
    auto* w = qobject_cast<QWidget*>(watched);
    if (id == 0 || !w)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ToolTip) {
        show(id, w, static_cast<QHelpEvent*>(event)->globalPos(), false);
        return true;
    }
    if (event->type() == QEvent::KeyPress && w->hasFocus() &&
        static_cast<QKeyEvent*>(event)->key() == WholeKey &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        show(id, w, besideFocus(w), true);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A candidate reached by the keyboard shows his card after the hints' delay,
// if he still has the focus and the pointer has not brought a hint meanwhile.
void CandidateCards::focusChanged(QWidget*, QWidget* now) {
    m_wait->stop();
    if (!now || candidateOf(now) == 0 || !Access::keyboardMode())
        return;
    m_waiting = now;
    m_moves = Access::pointerMoves();
    m_wait->start(now->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
}

void CandidateCards::showFocused() {
    QWidget* w = m_waiting;
    if (!w || QApplication::focusWidget() != w || Access::pointerMoves() != m_moves ||
        !BalloonHint::instance()->shownText().isEmpty())
        return;
    show(candidateOf(w), w, besideFocus(w), false);
}
