#include "pages/ElectionOpen.h"

#include "data/Connection.h"
#include "data/Elections.h"
#include "lib/Access.h"
#include "lib/Fonts.h"
#include "lib/Lib.h"
#include "lib/Page.h"
#include "lib/Widgets.h"
#include "report/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QShortcut>
#include <QStandardPaths>

namespace ElectionOpen {

namespace {

// What the start offers, once.
struct Starting {
    bool due = false;
    QString given, shipped;
};
Starting starting;

const QString OpenText = QStringLiteral("باز کردن فایل انتخابات");

QString number(qint64 n) {
    return Report::persianNumber(n);
}

QString question(const ElectionFile::Election& e) {
    return QStringLiteral("فایل انتخابات %1 (%2، %3) %4 نامزد و %5 معیار دارد. آن\u200Cها جای "
                          "نامزدها و معیارهای پیشنهادی برنامه را بگیرند؟")
        .arg(Report::quoted(e.meta.title), ElectionFile::kindInPersian(e.meta.kind),
             Report::persianDigits(e.meta.date), number(e.candidates.size()),
             number(e.criteria.size()));
}

QString changes(const Elections::Change& c) {
    QString text = QStringLiteral("%1 نامزد و %2 معیار افزوده می\u200Cشود.")
                       .arg(number(c.candidatesIn), number(c.criteriaIn));
    const QString out = number(c.candidatesOut), outCriteria = number(c.criteriaOut);
    if (c.scoresOut > 0)
        text += QStringLiteral(" %1 نامزد و %2 معیار پیشین با %3 امتیازی که به آن\u200Cها "
                               "داده\u200Cاید حذف می\u200Cشود.")
                    .arg(out, outCriteria, number(c.scoresOut));
    else if (c.candidatesOut + c.criteriaOut > 0)
        text += QStringLiteral(" %1 نامزد و %2 معیار پیشین حذف می\u200Cشود.").arg(out, outCriteria);
    return text + QStringLiteral(" معیارهای خودتان و وزن\u200Cها می\u200Cماند.");
}

// Offers e; true when taken. shipped: a No is remembered, so that a start
// does not ask again.
bool offerElection(const ElectionFile::Election& e, bool shipped) {
    if (!TLib::confirm(question(e))) {
        if (shipped)
            Elections::decline(e.meta);
        return false;
    }
    Elections::replaceSuggestions(e);
    TLib::Message(QStringLiteral("فهرست تازه جای پیشنهادها را گرفت. هر کاربر در ورود بعدی خود "
                                 "می\u200Cتواند آن را بگیرد."),
                  IMsgType::Information, IMsgButton::Ok);
    return true;
}

} // namespace

QString shippedPath() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("DB/election.gozidar"));
}

void atStart(const QString& given, const QString& shipped) {
    starting = {true, given, shipped};
}

void offerStarting() {
    const Starting now = std::exchange(starting, Starting());
    if (!now.due)
        return;
    TPage::guarded([&now] {
        if (!now.given.isEmpty()) {
            offer(now.given);
            return;
        }
        if (!QFileInfo::exists(now.shipped))
            return;
        // A shipped file that cannot be read is the installer's fault, not
        // the voter's: it is not offered, and nothing is said.
        const ElectionFile::Read read = ElectionFile::read(now.shipped);
        if (read.election && Elections::newer(read.election->meta))
            offerElection(*read.election, true);
    });
}

bool offer(const QString& path) {
    const ElectionFile::Read read = ElectionFile::read(path);
    if (!read.election) {
        TLib::Message(read.refusal + QStringLiteral(" چیزی تغییر نکرد."), IMsgType::Error,
                      IMsgButton::Ok);
        return false;
    }
    return offerElection(*read.election, false);
}

void addLink(TPage* page, QWidget* parent, const QRect& at, const QColor& colour,
             const std::function<void()>& taken) {
    auto* link = newLabel<ClickLabel>(parent, "ElectionLink", OpenText, Fonts::yekan(13), colour);
    link->setGeometry(at);
    link->setCursor(Qt::PointingHandCursor);
    fitToWidth(link);
    link->setToolTip(OpenText + QStringLiteral("\nکلید Ctrl+O"));
    Access::name(link, Access::Kind::Link, OpenText);
    const auto open = [page, taken] {
        TPage::guarded([page, taken] {
            QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
            if (folder.isEmpty() || !QDir(folder).exists())
                folder = QDir::homePath();
            const QString path =
                QFileDialog::getOpenFileName(page, OpenText, folder,
                                             QStringLiteral("فایل انتخابات (*.gozidar)"), nullptr,
                                             TLib::fileDialogOptions());
            if (!path.isEmpty() && offer(path) && taken)
                taken();
        });
    };
    QObject::connect(link, &ClickLabel::clicked, page, open);
    // On the page alone: one left, closing under the next, keeps its own a moment.
    auto* keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), page);
    keys->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(keys, &QShortcut::activated, page, open);
}

void offerToUser(int userId) {
    if (!Elections::offered(userId))
        return;
    const std::optional<ElectionFile::Meta> now = Elections::current();
    const QString ask = QStringLiteral("فهرست تازه\u200Cای از نامزدها و معیارها آمده است: %1. آن "
                                       "را می\u200Cگیرید؟ ")
                            .arg(Report::quoted(now ? now->title : QString())) +
                        changes(Elections::changeFor(userId));
    if (TLib::confirm(ask))
        Elections::take(userId);
    else
        Elections::keep(userId);
}

QString currentTitle() {
    const std::optional<ElectionFile::Meta> now = Elections::current();
    if (!now)
        return {};
    return QStringLiteral("%1، %2").arg(Report::quoted(now->title),
                                        Report::persianDigits(now->date));
}

} // namespace ElectionOpen
