#pragma once

#include "lib/Page.h"
#include "lib/Widgets.h"

class QLabel;

// One of the main menu's four tiles, clicked as a link is; its labels let the
// pointer through.
class MenuTile : public ClickLabel {
    Q_OBJECT
public:
    MenuTile(const char* name, QWidget* parent);

    QLabel* title = nullptr;
    QList<QLabel*> lines;
};

// The hub: four tiles to the introduction and the three steps.
class TMainMenuForm : public TPage {
    Q_OBJECT
public:
    TMainMenuForm();

private:
    void RzPanel1Click();
    void RzPanel2Click();
    void RzPanel3Click();
    void RzPanel4Click();
    void PanelsMouseEnter(MenuTile* tile);
    void PanelsMouseLeave(MenuTile* tile);
    static void setTileLook(MenuTile* tile, bool highlighted);
};
