#pragma once

#include "lib/Page.h"
#include "lib/Widgets.h"

class QLabel;

// One of the main menu's four tiles, clicked as a link is (Tab reaches it,
// Enter or Space opens it); its labels let the pointer through. It looks as
// under the pointer while it has the keyboard's focus.
class MenuTile : public ClickLabel {
    Q_OBJECT
public:
    MenuTile(const char* name, QWidget* parent);

    Q_INVOKABLE void activate() { emit clicked(); }

    QLabel* title = nullptr;
    QList<QLabel*> lines;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The hub: four tiles to the introduction and the three steps.
class TMainMenuForm : public TPage {
    Q_OBJECT
public:
    TMainMenuForm();
    void FormShow() override;

private:
    void RzPanel1Click();
    void RzPanel2Click();
    void RzPanel3Click();
    void RzPanel4Click();
    void PanelsMouseEnter(MenuTile* tile);
    void PanelsMouseLeave(MenuTile* tile);
    static void setTileLook(MenuTile* tile, bool highlighted);
    static Form stepPage(Form page);
    void showElection();

    MenuTile* preStep = nullptr;
    MenuTile* m_tiles[Route::TileCount] = {}; // by the route's tile index
    QLabel* ElectionTitle = nullptr;
};
