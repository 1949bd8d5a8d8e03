#include "pages/Login.h"

#include "data/Connection.h"
#include "data/Users.h"
#include "lib/Access.h"
#include "lib/Application.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/Look.h"
#include "lib/Vars.h"
#include "lib/Widgets.h"
#include "pages/ElectionOpen.h"

#include <algorithm>
#include <QAbstractListModel>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// The suggestions stand 20 px apart, whatever the font would ask.
class SuggestionRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 20};
    }
};

const QString NoName =
    QStringLiteral("نامی نوشته نشده است. نام خود را بنویسید و کلید Enter را بزنید.");

const QString WhatToDo =
    QStringLiteral("برنامه را ببندید و دوباره باز کنید: اگر نسخه پشتیبانی در پوشه DB/backups باشد، "
                   "برگرداندن آن پیشنهاد می\u200Cشود.");

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font,
              const QRect& at) {
    QLabel* l = newLabel(parent, name, text, font);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(at);
    fitToWidth(l);
    return l;
}

} // namespace

// The names that begin with the typed text, in the order of the names, read a
// piece at a time: the first few when the text changes, enough to fill the
// list, and the next ones whenever the list is scrolled or moved through to
// the last name read. Every name stays within reach; the rest of a long list
// is never read unless asked for.
class LoginSuggestions : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The stored names for prefix from the first; none for an empty prefix.
    void reset(const QString& prefix) {
        // Read before the model changes: a failure leaves it as it was.
        QStringList names = prefix.isEmpty() ? QStringList() : Users::withPrefix(prefix, FirstRows);
        beginResetModel();
        m_prefix = prefix;
        m_names = std::move(names);
        m_more = m_names.size() == FirstRows;
        m_last = m_names.isEmpty() ? QString() : m_names.last();
        tidy(m_names);
        endResetModel();
    }

    // As stored, without spaces around them.
    const QStringList& names() const { return m_names; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(m_names.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return Users::shown(m_names.at(index.row()));
    }
    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && m_more;
    }
    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent))
            return;
        QStringList more;
        if (!TPage::guarded([&] { more = Users::withPrefix(m_prefix, MoreRows, m_last); }))
            return;
        m_more = more.size() == MoreRows;
        if (more.isEmpty())
            return;
        m_last = more.last();
        tidy(more);
        if (!more.isEmpty() && more.first() == m_names.last())
            more.removeFirst();
        if (more.isEmpty())
            return;
        beginInsertRows(QModelIndex(), rowCount(), rowCount() + int(more.size()) - 1);
        m_names += more;
        endInsertRows();
    }

private:
    // A name stored before with spaces around it shows without them, once.
    static void tidy(QStringList& names) {
        for (QString& name : names)
            name = name.trimmed();
        names.erase(std::unique(names.begin(), names.end()), names.end());
    }

    // Three show; a few more let the list scroll before the next piece is read.
    static constexpr int FirstRows = 8;
    static constexpr int MoreRows = 64;

    QString m_prefix;
    QStringList m_names;
    QString m_last; // the last name read, as stored: the next piece follows it
    bool m_more = false;
};

TLoginForm::TLoginForm() : TPage(QStringLiteral("TLoginForm")) {
    buildChrome(Form::Login);

    auto image = [this](const char* name, const char* resource, const QRect& at) {
        auto* i = new SvgImage(QString::fromLatin1(resource), Panel1);
        i->setObjectName(QString::fromLatin1(name));
        i->setGeometry(at);
        i->lower();
    };
    image("Image2", ":/login-banner.svg", {0, 80, 800, 46});
    image("Image3", ":/divider.svg", {288, 161, 215, 2});
    image("Image4", ":/login-bottom.svg", {0, 480, 800, 130});

    QLabel* slogan = label(Panel1, "Label1", QStringLiteral("برای انتخاب گزینه برتر"),
                           Fonts::yekan(19), {320, 130, 154, 29});
    slogan->setStyleSheet(QStringLiteral("color: white;"));
    label(Panel1, "Label2", QStringLiteral("یک پیشنهاد دوستانه برای همه ایرانیان و"),
          Fonts::zar(24), {256, 192, 282, 40});
    label(Panel1, "Label3", QStringLiteral("هدیه\u200Cای ویژه برای رأی\u200Cاولی\u200Cها"),
          Fonts::zar(37, true), {200, 238, 399, 59});

    auto* box = new QFrame(Panel1);
    box->setObjectName(QStringLiteral("RzGroupBox1"));
    box->setGeometry(162, 303, 479, 174);
    box->setAccessibleName(QStringLiteral("ورود"));
    box->setStyleSheet(
        QStringLiteral("#RzGroupBox1 { background: %1; border: 1px solid palette(button-text); }")
            .arg(LoginGold.name()));
    QLabel* prompt = label(box, "Label4", QStringLiteral("لطفاً نام خود را وارد کنید!"),
                           Fonts::yekan(15), {178, 51, 134, 23});

    RzEdit1 = new QLineEdit(box);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    RzEdit1->setGeometry(126, 80, 230, 30);
    RzEdit1->setFont(Fonts::yekan(13));
    voterLine(RzEdit1);
    RzEdit1->setStyleSheet(QStringLiteral("background: %1;").arg(EditYellow.name()));
    RzEdit1->installEventFilter(this);
    // What the user puts in the box, typed, pasted or dropped, shows the
    // Persian letters; the name is stored and matched with the Arabic ones
    // (Users::key), so that one name is one user.
    connect(RzEdit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString persian = Users::shown(text);
        if (persian == text)
            return;
        const int at = RzEdit1->cursorPosition();
        RzEdit1->setText(persian);
        RzEdit1->setCursorPosition(at);
    });
    on(RzEdit1, &QLineEdit::textChanged, &TLoginForm::RzEdit1Change);

    m_suggestions = new LoginSuggestions(this);
    RzListBox1 = new QListView(box);
    RzListBox1->setObjectName(QStringLiteral("RzListBox1"));
    RzListBox1->setModel(m_suggestions);
    RzListBox1->setGeometry(126, 109, 230, 62);
    RzListBox1->setFont(Fonts::yekan(13));
    RzListBox1->setUniformItemSizes(true);
    RzListBox1->setItemDelegate(new SuggestionRows(RzListBox1));
    RzListBox1->setMinimumHeight(30);
    RzListBox1->setMaximumHeight(62);
    RzListBox1->hide();
    RzListBox1->installEventFilter(this);
    RzListBox1->viewport()->installEventFilter(this);
    setTabOrder(RzEdit1, RzListBox1);
    prompt->setBuddy(RzEdit1);
    RzEdit1->setAccessibleName(prompt->text());
    RzEdit1->setToolTip(
        QStringLiteral("کلید Enter: ورود\nکلید %1: نمای پرکنتراست\nنسخه %2")
            .arg(Look::HighContrastKeyName, QCoreApplication::applicationVersion()));
    RzListBox1->setAccessibleName(QStringLiteral("نام\u200Cهای پیشنهادی"));
    messageLine->setWordWrap(true);
    messageLine->raise();
    ElectionOpen::addLink(this, box, {10, 146, 190, 22});
}

void TLoginForm::FormShow() {
    RzEdit1->setFocus();
    // A file the program was started with, or a newer one shipped with it,
    // is offered once the page stands, on a database that can be read.
    QTimer::singleShot(0, this, [this] {
        if (!m_unreadable)
            ElectionOpen::offerStarting();
    });
    // A database that cannot be read is said as the page opens, not on the
    // first key of a name (a message box then would take the keys after it).
    try {
        Users::check();
    } catch (const DbError& e) {
        unreadable(e.text());
    }
}

bool TLoginForm::filterEvent(QObject* watched, QEvent* event) {
    if (watched == RzEdit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (RzEdit1KeyDown(key->key()))
            return true;
    } else if (watched == RzListBox1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            RzListBox1KeyDown(key->key());
            return true;
        }
    } else if (watched == RzListBox1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QModelIndex at = RzListBox1->indexAt(mouse->position().toPoint());
            if (at.isValid())
                RzListBox1->setCurrentIndex(at);
        }
        takeSuggestion();
        return true;
    }
    return TPage::filterEvent(watched, event);
}

// Returns true when the key was handled here and must not reach the box.
bool TLoginForm::RzEdit1KeyDown(int key) {
    switch (key) {
    case Qt::Key_Down:
        // The name current before the list has the focus: a screen reader
        // reads the list with it.
        if (RzListBox1->isVisible() && m_suggestions->rowCount() > 0) {
            RzListBox1->setCurrentIndex(m_suggestions->index(0));
            RzListBox1->setFocus();
            // A screen reader says the list as it takes the focus, not its
            // current name: said after it.
            Access::announce(RzListBox1->currentIndex().data().toString());
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        signIn();
        return true;
    case Qt::Key_Delete:
        if (wholeNameAtHand() && Users::find(RzEdit1->text()).id > 0) {
            deleteUser();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The whole name is in the box and the caret after it, or all of it selected:
// Delete then means the voter, elsewhere a letter.
bool TLoginForm::wholeNameAtHand() const {
    const QString text = RzEdit1->text();
    if (RzEdit1->hasSelectedText())
        return RzEdit1->selectedText() == text;
    return RzEdit1->cursorPosition() == text.size();
}

void TLoginForm::RzListBox1KeyDown(int) {
    takeSuggestion();
}

void TLoginForm::RzEdit1Change() {
    const QString text = RzEdit1->text();
    if (m_unreadable)
        return;
    if (!Users::key(text).isEmpty()) {
        RzListBox1->hide();
        try {
            m_suggestions->reset(Users::key(text));
        } catch (const DbError& e) {
            unreadable(e.text());
            return;
        }
        const QStringList& names = m_suggestions->names();
        if (names.isEmpty())
            return;
        if (names.first() == QLatin1String("Admin")) {
            m_suggestions->reset(QString());
            return;
        }
        // 22 px an entry, held between 30 and 62: two entries show whole,
        // from three on the list scrolls.
        RzListBox1->setFixedHeight(qBound(30, 22 * int(names.size()), 62));
        RzListBox1->show();
        RzListBox1->raise();
        sayNames(names);
    } else {
        RzListBox1->hide();
        m_said.clear();
    }
    const QStringList& names = m_suggestions->names();
    if (names.size() == 1 && names.first() == Users::key(text)) // the first piece holds every match
        RzListBox1->hide();
}

// The suggestions, once as they show and again when they change: the first
// three, and the key that goes to them.
void TLoginForm::sayNames(const QStringList& names) {
    QStringList shown;
    for (const QString& name : names.mid(0, 3))
        shown << Users::shown(name);
    const QString text =
        QStringLiteral("نام\u200Cهای پیشنهادی: %1%2. کلید پایین: انتخاب از فهرست")
            .arg(shown.join(QStringLiteral("، ")),
                 names.size() > 3 ? QStringLiteral(" و نام\u200Cهای دیگر") : QString());
    if (text == m_said)
        return;
    m_said = text;
    Access::announce(text);
}

// The database cannot be read: said once, in the message box, and from then
// on in the message line, with what the voter can do; no more suggestions.
void TLoginForm::unreadable(const QString& error) {
    m_unreadable = true;
    RzListBox1->hide();
    Application::reportError(error);
    showMessage(error.section(u'\n', 0, 0) + u' ' + WhatToDo);
    Timer1->stop(); // it stays
}

void TLoginForm::takeSuggestion() {
    const QModelIndex current = RzListBox1->currentIndex();
    RzEdit1->setText(current.isValid() ? current.data().toString() : QString());
    RzListBox1->hide();
    RzEdit1->setFocus();
}

void TLoginForm::signIn() {
    const QString name = RzEdit1->text();
    if (Users::key(name).isEmpty()) {
        refuse(NoName);
        return;
    }
    const Users::Found found = Users::find(name);
    CurrentUserId = found.id;
    CurrentUserPresident = found.president;
    if (found.id == -1) {
        CurrentUserId = Users::create(name);
        CurrentUserPresident = true;
    } else {
        ElectionOpen::offerToUser(found.id);
    }
    go(*Route::of(Form::Login).next);
}

void TLoginForm::deleteUser() {
    const int id = Users::find(RzEdit1->text()).id;
    if (!TLib::confirm(QStringLiteral("آیا می\u200Cخواهید این کاربر را حذف کنید ؟")))
        return; // the name stays in the box
    Users::remove(id);
    RzEdit1->clear();
}
