#include "report/ResultReport.h"

#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Lib.h"
#include "lib/Page.h"
#include "lib/Platform.h"
#include "lib/Vars.h"
#include "report/Report.h"
#include "report/ReportPainter.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace ResultReport {

void offer(TPage* page) {
    TAMessageDlgForm choice(QStringLiteral("نتیجه ذخیره شود یا چاپ؟"), IMsgType::Information,
                            IMsgButton::YesNo);
    choice.setObjectName(QStringLiteral("ReportChoice"));
    choice.findChild<QPushButton*>(QStringLiteral("bitbtn2"))->setText(QStringLiteral("ذخیره"));
    choice.findChild<QPushButton*>(QStringLiteral("bitbtn1"))->setText(QStringLiteral("چاپ"));
    switch (choice.exec()) {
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
        page->showMessage(QStringLiteral("نتیجه ذخیره شد: %1").arg(shown(path)));
}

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
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4)); // unless the dialog says otherwise
    printer.setDocName(QStringLiteral("گزیدار"));
    QPrintDialog dialog(&printer, page);
    dialog.setWindowTitle(QStringLiteral("چاپ نتیجه"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, ReportPainter::pageCount(content, printer.pageLayout().pageSize()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportPainter::Range range;
    if (printer.printRange() == QPrinter::PageRange)
        range = {printer.fromPage(), printer.toPage()};
    const QPageSize paper = printer.pageLayout().pageSize();
    QString error;
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        if (!ReportPainter::writePdf(content, printer.outputFileName(), &error, paper, range))
            TLib::Message(error, IMsgType::Error, IMsgButton::Ok);
        else
            page->showMessage(
                QStringLiteral("نتیجه ذخیره شد: %1").arg(shown(printer.outputFileName())));
    } else if (ReportPainter::paint(content, printer, range).isEmpty()) {
        TLib::Message(QStringLiteral("چاپ نتیجه ممکن نشد."), IMsgType::Error, IMsgButton::Ok);
    }
}

} // namespace ResultReport
