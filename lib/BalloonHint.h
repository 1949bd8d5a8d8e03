#pragma once

#include <QPointer>
#include <QWidget>

class QImage;
class QTextDocument;
class QTimer;

// The program's hints: a balloon below the pointer with its point at the upper
// right, the text right-aligned and wrapped at 200 px, in the system's info
// colours. Watches the whole application and takes over the hints that Qt
// would show as plain tool tips.
class BalloonHint : public QWidget {
    Q_OBJECT
public:
    static void install();
    static BalloonHint* instance();
    // Destroys the hint window, before the application object goes.
    static void release();

    // The hint shown now, or an empty string.
    QString shownText() const;

    // Shows text at the pointer for owner. With an area (in owner's
    // coordinates), the hint goes as soon as the pointer leaves it.
    void showHint(const QString& text, const QPoint& pointer, QWidget* owner,
                  const QRect& area = QRect());
    // A card: rich text that may show the picture as <img src="card:picture">,
    // wrapped wider than a hint and shown longer.
    static const QString PictureUrl;
    void showCard(const QString& html, const QImage& picture, const QPoint& pointer, QWidget* owner,
                  const QRect& area = QRect());
    // Shows text for owner beside control (global, its ring included), never
    // over it: below it, pointing up at it, or where the screen has room.
    void showHintBeside(const QString& text, const QRect& control, QWidget* owner);
    void hideHint();

    // Where a box of size goes beside owner, all three in one coordinate
    // system: below it, above it, then at its side, the first where it fits in
    // room whole; else where room is largest, kept within room.
    static QRect beside(const QRect& owner, QSize size, const QRect& room);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BalloonHint();
    void present(const QString& text, const QPoint& pointer, QWidget* owner, const QRect& area,
                 int wrapAt, int shownFor);
    QPainterPath outline() const;
    void layOut(const QString& text, int wrapAt);
    void showAt(const QPoint& at, int shownFor);
    int pointHeight() const;

    QTextDocument* m_text;
    QTimer* m_timer;
    QTimer* m_watch; // the pointer against m_area
    QRect m_area;    // global; empty: the whole owner
    QPointer<QWidget> m_owner;
    QString m_shown;
    bool m_pointed = true; // the point at the upper right, at its control
};
