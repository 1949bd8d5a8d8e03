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
    void hideHint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    BalloonHint();
    void present(const QString& text, const QPoint& pointer, QWidget* owner, const QRect& area,
                 int wrapAt, int shownFor);
    QPainterPath outline() const;

    QTextDocument* m_text;
    QTimer* m_timer;
    QTimer* m_watch; // the pointer against m_area
    QRect m_area;    // global; empty: the whole owner
    QPointer<QWidget> m_owner;
    QString m_shown;
};
