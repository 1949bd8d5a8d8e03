#pragma once

#include "data/Profiles.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// The cards of a page's candidates: who each is (picture, full name, age,
// education, biography), shown beside his name. The pointer brings a card as
// it brings a hint; the keyboard's focus on a candidate brings it after the
// hints' delay, and WholeKey shows it with the biography whole. A screen
// reader hears the card as the control's description when it reaches the
// candidate. A candidate with no profile has no card. A picture is read and
// decoded once, when its card first shows, to at most PictureBox times two.
class CandidateCards : public QObject {
    Q_OBJECT
public:
    static constexpr Qt::Key WholeKey = Qt::Key_F2;
    static constexpr QSize PictureBox{96, 120};

    // Reads the profiles of userId's candidates, not their pictures.
    CandidateCards(int userId, QObject* parent);

    // The card of the candidate shows for focus (the control that takes the
    // focus and is described) and for hover (another control under the
    // pointer, such as his name beside the box); nothing without a profile.
    void attach(int candidateId, QWidget* focus, QWidget* hover = nullptr);

    // The card as shown, rich text; whole: with the biography uncut.
    QString html(int candidateId, bool whole) const;
    // The card's text for a screen reader; empty without a profile.
    QString description(int candidateId) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void showFocused();
    void show(int candidateId, QWidget* owner, const QPoint& at, bool whole);
    QPoint besideFocus(const QWidget* w) const;
    const QImage& picture(int candidateId);

    QHash<int, Profiles::Profile> m_profiles;
    QHash<int, QImage> m_pictures; // decoded; null where none decodes
    QDate m_today;
    QTimer* m_wait;
    QPointer<QWidget> m_waiting; // the focus, till the hints' delay is over
    quint64 m_moves = 0;         // of the pointer, when the wait began
};
