/*
 * Lets the user save his ranking result as a PDF or print it. A question box leads to one of the
 * two paths; each opens its own dialog, builds the report for CurrentUserId only after that dialog
 * is accepted, and shows an error message if the output fails.
 */
#include "pages/ResultReport.h"

#include "data/Users.h"
#include "lib/AMessageDlg.h"
#include "lib/Lib.h"
#include "lib/ReportPainter.h"
#include "lib/Vars.h"
#include "ranking/Report.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

namespace ResultReport {

void offer(QWidget* page) {
    TAMessageDlgForm choice(QStringLiteral("نتیجه ذخیره شود یا چاپ؟"), IMsgType::Information,
                            IMsgButton::YesNo);
    choice.setObjectName(QStringLiteral("ReportChoice"));
    // The Yes/No box gets new captions: a Yes result means save, a No result print. findChild
    // gives null for an unknown name, so both names must match the dialog's buttons.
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

void save(QWidget* page) {
    // One date serves the proposed file name and the report, so they agree even if the dialog
    // stays open past midnight.
    const QDate today = QDate::currentDate();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString path = QFileDialog::getSaveFileName(
        page, QStringLiteral("ذخیره نتیجه"),
        QDir(folder).filePath(Report::fileName(Users::shown(Users::name(CurrentUserId)), today)),
        QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QString error;
    if (!ReportPainter::writePdf(Report::of(CurrentUserId, today), path, &error))
        TLib::Message(error, IMsgType::Error, IMsgButton::Ok);
}

void print(QWidget* page) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("گزیدار"));
    QPrintDialog dialog(&printer, page);
    dialog.setWindowTitle(QStringLiteral("چاپ نتیجه"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // An empty result from paint counts as a failed print.
    if (ReportPainter::paint(Report::of(CurrentUserId, QDate::currentDate()), printer).isEmpty())
        TLib::Message(QStringLiteral("چاپ نتیجه ممکن نشد."), IMsgType::Error, IMsgButton::Ok);
}

} // namespace ResultReport
