#include "pages/MainMenu.h"

#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Look.h"
#include "lib/Vars.h"
#include "pages/ElectionOpen.h"

#include <algorithm>
#include <iterator>
#include <QApplication>

MenuTile::MenuTile(const char* name, QWidget* parent) : ClickLabel(QString(), parent) {
    setObjectName(QString::fromLatin1(name));
}

// Focus lights the tile in keyboard mode only; focus gained otherwise leaves its look alone.
void MenuTile::focusInEvent(QFocusEvent* event) {
    ClickLabel::focusInEvent(event);
    if (Access::keyboardMode())
        emit entered();
}

// If the pointer is still over the tile when the focus goes, left is not emitted and the tile
// keeps its highlight.
void MenuTile::focusOutEvent(QFocusEvent* event) {
    ClickLabel::focusOutEvent(event);
    if (!underMouse())
        emit left();
}

namespace {

// The words and the place of one tile. Column and row count cells of the grid from 0; without a
// second line, line2 and line2Top are not used.
struct TileText {
    const char* name;
    int column, row;
    const char* titleName;
    QString title;
    const char* line1Name;
    QString line1;
    const char* line2Name; // nullptr: no second line
    QString line2;
    int line2Top;
};

QLabel* tileLabel(MenuTile* tile, const char* name, const QString& text, int top, int width,
                  int height) {
    QLabel* l = newLabel(tile, name, text);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(0, top, width, height);
    // Otherwise a label would be the widget under the pointer and take the presses meant for its
    // tile.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

TMainMenuForm::TMainMenuForm() : TPage(QStringLiteral("TMainMenuForm")) {
    buildChrome(Form::MainMenu);

    auto* grid = new QWidget(Panel1);
    grid->setObjectName(QStringLiteral("RzGridPanel1"));
    grid->setGeometry(0, 72, 800, 490);

    const TileText tiles[] = {
        {"RzPanel1", 0, 0, "Label2", QStringLiteral("گام اول"), "Label8",
         QStringLiteral("تعیین و تعریف"), "Label9", QStringLiteral("معیارها و گزینه\u200Cها"), 139},
        {"RzPanel2", 1, 0, "Label3", QStringLiteral("پیش گام"), "Label11",
         QStringLiteral("معرفی نرم\u200Cافزار"), "Label10", QStringLiteral("مسیر حرکت"), 139},
        {"RzPanel3", 0, 1, "Label7", QStringLiteral("گام دوم"), "Label13",
         QStringLiteral("وزن\u200Cدهی معیارها"), "Label12",
         QStringLiteral("امتیازدهی گزینه\u200Cها"), 141},
        {"RzPanel4", 1, 1, "Label4", QStringLiteral("گام سوم"), "Label15",
         QStringLiteral("دریافت نتیجه"), nullptr, QString(), 0},
    };
    MenuTile* made[4] = {};
    void (TMainMenuForm::*const clicks[])() = {
        &TMainMenuForm::RzPanel1Click, &TMainMenuForm::RzPanel2Click, &TMainMenuForm::RzPanel3Click,
        &TMainMenuForm::RzPanel4Click};
    for (int i = 0; i < 4; ++i) {
        const TileText& t = tiles[i];
        auto* tile = new MenuTile(t.name, grid);
        // Column 0 is the left column; each tile is centred in its 400x245 cell.
        tile->setGeometry(t.column * 400 + 3, t.row * 245 + 4, 393, 237);
        tile->title = tileLabel(tile, t.titleName, t.title, 64, 394, 60);
        tile->lines << tileLabel(tile, t.line1Name, t.line1, 110, 393, 33);
        if (t.line2Name)
            tile->lines << tileLabel(tile, t.line2Name, t.line2, t.line2Top, 393, 33);
        setTileLook(tile, false);
        Access::name(tile, Access::Kind::Button,
                     t.title + QStringLiteral(": ") + t.line1 +
                         (t.line2Name ? QStringLiteral("، ") + t.line2 : QString()));
        made[i] = tile;
        on(tile, &MenuTile::clicked, clicks[i]);
        connect(tile, &MenuTile::entered, this, [this, tile] { PanelsMouseEnter(tile); });
        connect(tile, &MenuTile::left, this, [this, tile] { PanelsMouseLeave(tile); });
    }
    // Tab, and a screen reader, take the tiles in the steps' order; they do not
    // overlap, so raising them changes only that order.
    setTabOrder(made[1], made[0]);
    setTabOrder(made[0], made[2]);
    setTabOrder(made[2], made[3]);
    for (int i : {1, 0, 2, 3})
        made[i]->raise();
    preStep = made[1];
    std::copy(std::begin(made), std::end(made), std::begin(m_tiles));

    // The election the suggestions come from, over the tiles, and the way to
    // open the file of another one.
    ElectionTitle = newLabel(Panel1, "ElectionTitle", QString(), Fonts::yekan(15), Cream);
    ElectionTitle->setGeometry(140, 49, 520, 24);
    ElectionTitle->setAlignment(Qt::AlignCenter);
    // The voter who brought the list is asked at once whether to take it.
    ElectionOpen::addLink(this, Panel1, {3, 578, 200, 24}, Cream, [this] {
        showElection();
        ElectionOpen::offerToUser(CurrentUserId);
    });
}

void TMainMenuForm::showElection() {
    ElectionTitle->setText(ElectionOpen::currentTitle());
    fitToWidth(ElectionTitle);
}

// Signed in, the focus is on a control that takes it, the first tile: the
// login box goes with its page, and would leave the focus nowhere. Come back
// from a page (by its back link or Esc), it is on the tile of that page's step.
void TMainMenuForm::FormShow() {
    showElection();
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        auto* from = qobject_cast<TPage*>(w);
        if (!from || from == this)
            continue;
        preStep->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < Route::TileCount; ++i)
            if (m_tiles[i] && Route::tile(i).to == stepPage(from->form()))
                m_tiles[i]->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// The page a step's tile opens, for a page of that step.
Form TMainMenuForm::stepPage(Form page) {
    switch (page) {
    case Form::Candidates:
        return Form::Criteria;
    case Form::Scoring:
        return Form::Weighting;
    default:
        return page;
    }
}

void TMainMenuForm::setTileLook(MenuTile* tile, bool highlighted) {
    // The selector names the tile itself, so the border and background are not passed on to the
    // labels inside it.
    tile->setStyleSheet(QStringLiteral("#%1 { border: 2px solid %2; background: %3; }")
                            .arg(tile->objectName(), LightGold.name(),
                                 (highlighted ? LightGold : BaseColor).name()));
    // Highlighted text grows from 18 to 24 points in the title and from 11 to 18 in the lines,
    // while the labels keep the heights set in the constructor, 60 and 33 px.
    tile->title->setFont(Fonts::pt(QStringLiteral("B Yekan"), highlighted ? 24 : 18));
    for (QLabel* line : tile->lines)
        line->setFont(Fonts::pt(QStringLiteral("B Yekan"), highlighted ? 18 : 11));
}

void TMainMenuForm::PanelsMouseEnter(MenuTile* tile) {
    setTileLook(tile, true);
}

void TMainMenuForm::PanelsMouseLeave(MenuTile* tile) {
    setTileLook(tile, false);
}

// The number handed to Route::tile() in these handlers is the tile's index in the constructor's
// table.
void TMainMenuForm::RzPanel1Click() {
    go(Route::tile(0));
}

void TMainMenuForm::RzPanel2Click() {
    go(Route::tile(1));
}

void TMainMenuForm::RzPanel3Click() {
    go(Route::tile(2));
}

void TMainMenuForm::RzPanel4Click() {
    go(Route::tile(3));
}
