#include "report/ResultReport.h"

#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Lib.h"
#include "lib/Page.h"
#include "lib/Platform.h"
#include "lib/Vars.h"
#include "report/Report.h"
#include "report/ReportPainter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTabWidget>

namespace ResultReport {

namespace {

// A question of two answers, its buttons named yes and no; the answer
// (Yes, No, or none for Escape).
int ask(const QString& question, IMsgType type, const QString& name, const QString& yes,
        const QString& no) {
    TAMessageDlgForm dialog(question, type, IMsgButton::YesNo);
    dialog.setObjectName(name);
    dialog.findChild<QPushButton*>(QStringLiteral("bitbtn2"))->setText(yes);
    dialog.findChild<QPushButton*>(QStringLiteral("bitbtn1"))->setText(no);
    return dialog.exec();
}

} // namespace

void offer(TPage* page) {
    switch (ask(QStringLiteral("نتیجه ذخیره شود یا چاپ؟"), IMsgType::Information,
                QStringLiteral("ReportChoice"), QStringLiteral("ذخیره"), QStringLiteral("چاپ"))) {
    case TAMessageDlgForm::Yes:
        save(page);
        break;
    case TAMessageDlgForm::No:
        print(page);
        break;
    default: // Escape
        break;
    }
}

namespace {

Report::Content now() {
    return Report::of(CurrentUserId, QDateTime::currentDateTime());
}

// The path as the platform writes it, kept left to right inside a Persian sentence.
QString shown(const QString& path) {
    return QStringLiteral("\u202A%1\u202C").arg(QDir::toNativeSeparators(path));
}

// The page's message line names the file saved until the voter's next key
// or click; its hint holds the whole path.
void saved(TPage* page, const QString& path) {
    const QString text = QStringLiteral("نتیجه در فایل «%1» ذخیره شد.")
                             .arg(Report::isolated(QFileInfo(path).fileName()));
    page->refuse(text);
    for (QLabel* line : page->findChildren<QLabel*>())
        if (line->text() == text)
            line->setToolTip(QStringLiteral("نتیجه در این فایل ذخیره شد: %1").arg(shown(path)));
}

} // namespace

void save(TPage* page) {
    const QString name =
        Report::fileName(Users::shown(Users::name(CurrentUserId)), QDate::currentDate());
    QString error;
    const QString path = Platform::saveFile(
        page, QStringLiteral("ذخیره نتیجه"), name, QStringLiteral("PDF (*.pdf)"),
        [](const QString& to, QString* why) { return ReportPainter::writePdf(now(), to, why); },
        &error);
    if (!error.isEmpty())
        TLib::Message(error, IMsgType::Error, IMsgButton::Ok);
    else if (!path.isEmpty())
        saved(page, path);
}

namespace {

// Qt's print dialogs, in Persian where Qt's own translation leaves a text in
// English: each text changed as a dialog of printing is shown.
class PersianPrintTexts : public QObject {
public:
    PersianPrintTexts() { qApp->installEventFilter(this); }
    ~PersianPrintTexts() override { qApp->removeEventFilter(this); }

    static void translate(QWidget* dialog) {
        static const QHash<QString, QString> texts{
            {QStringLiteral("Double Sided Printing"), QStringLiteral("چاپ دورو")},
            {QStringLiteral("Off"), QStringLiteral("یک\u200Cرو")},
            {QStringLiteral("Long side binding"), QStringLiteral("صحافی از لبه بلند")},
            {QStringLiteral("Short side binding"), QStringLiteral("صحافی از لبه کوتاه")},
            {QStringLiteral("Pages"), QStringLiteral("صفحه\u200Cهای")},
            {QStringLiteral("Advanced"), QStringLiteral("پیشرفته")},
            {QStringLiteral("There are conflicts in some options. Please fix them."),
             QStringLiteral("برخی گزینه\u200Cها با هم ناسازگارند؛ لطفاً درستشان کنید.")}};
        const auto persian = [&](const QString& text) { return texts.value(text, text); };
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (auto* label = qobject_cast<QLabel*>(w))
                label->setText(persian(label->text()));
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                button->setText(persian(button->text()));
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                group->setTitle(persian(group->title()));
            else if (auto* tabs = qobject_cast<QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    tabs->setTabText(i, persian(tabs->tabText(i)));
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            translate(static_cast<QWidget*>(watched));
        return false;
    }
};

// No printer to print on: says so and offers to save the report instead.
// Returns whether to go on to the print dialog (which can still print to a file).
bool printerOrSaved(TPage* page) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        return true;
    switch (ask(QStringLiteral("چاپگری پیدا نشد. نتیجه به جای چاپ در فایل ذخیره شود؟"),
                IMsgType::Warning, QStringLiteral("NoPrinter"), QStringLiteral("ذخیره"),
                QStringLiteral("چاپ در فایل"))) {
    case TAMessageDlgForm::Yes:
        save(page);
        return false;
    case TAMessageDlgForm::No:
        return true;
    default: // Escape
        return false;
    }
}

} // namespace

void print(TPage* page) {
    const Report::Content content = now();
    if (Platform::printsAsPdf()) {
        // The browser's own print, from the PDF save writes, in a tab of its own.
        QString error;
        if (!Platform::printPdf(
                [&content](const QString& to, QString* why) {
                    return ReportPainter::writePdf(content, to, why);
                },
                &error))
            TLib::Message(error, IMsgType::Error, IMsgButton::Ok);
        return;
    }
    if (!printerOrSaved(page))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4)); // unless the dialog says otherwise
    printer.setDocName(QStringLiteral("گزیدار"));
    QPrintDialog dialog(&printer, page);
    dialog.setWindowTitle(QStringLiteral("چاپ نتیجه"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // The dialog tells the paper only once it closes: its range reaches the
    // last page on any common paper, and is cut to the pages on the one chosen.
    int most = 1;
    for (const QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A5, QPageSize::A3,
          QPageSize::B5, QPageSize::Executive})
        for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape})
            most = std::max(most, ReportPainter::pageCount(content, QPageSize(id), orientation));
    dialog.setMinMax(1, most);
    {
        const PersianPrintTexts persian;
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // The pages on the paper chosen, upright or on its side.
    const QPageLayout layout = printer.pageLayout();
    const QPageSize paper = layout.pageSize();
    const QPageLayout::Orientation orientation = layout.orientation();
    const int pages = ReportPainter::pageCount(content, paper, orientation);
    ReportPainter::Range range;
    if (printer.printRange() == QPrinter::PageRange)
        range = {printer.fromPage(), std::min(printer.toPage(), pages)};
    if (range.from > pages) {
        TLib::Message(QStringLiteral("نتیجه روی این کاغذ %1 صفحه است؛ صفحه\u200Cای از آن در این "
                                     "محدوده نیست.")
                          .arg(Report::persianNumber(pages)),
                      IMsgType::Error, IMsgButton::Ok);
        return;
    }
    QString error;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (!ReportPainter::writePdf(content, printer.outputFileName(), &error, paper, range,
                                     orientation))
            TLib::Message(error, IMsgType::Error, IMsgButton::Ok);
        else
            saved(page, printer.outputFileName());
    } else if (ReportPainter::paint(content, printer, range) == 0) {
        TLib::Message(QStringLiteral("چاپ نتیجه ممکن نشد."), IMsgType::Error, IMsgButton::Ok);
    }
}

} // namespace ResultReport
