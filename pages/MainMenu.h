#pragma once

#include "lib/Page.h"

#include <QFrame>

class QLabel;

// One of the main menu's four tiles; its labels let the pointer through.
// Tab reaches it and Enter or Space opens it; it looks as under the pointer
// while it has the keyboard's focus.
class MenuTile : public QFrame {
    Q_OBJECT
public:
    MenuTile(const char* name, QWidget* parent);

    Q_INVOKABLE void activate() { emit clicked(); }

    QLabel* title = nullptr;
    QList<QLabel*> lines;

signals:
    void clicked();
    void entered();
    void left();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The hub: four tiles to the introduction and the three steps.
class TMainMenuForm : public TPage {
    Q_OBJECT
public:
    TMainMenuForm();

protected:
    void Label14Click() override;

private:
    void RzPanel1Click();
    void RzPanel2Click();
    void RzPanel3Click();
    void RzPanel4Click();
    void PanelsMouseEnter(MenuTile* tile);
    void PanelsMouseLeave(MenuTile* tile);
    static void setTileLook(MenuTile* tile, bool highlighted);
};
