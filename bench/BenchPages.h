#pragma once

#include <QString>

class QWidget;

// The pages the benchmark opens by name: "criteria", "candidates",
// "weighting", "scoring" and "result".
namespace BenchPages {

// Shows the page in panel through TLib::show, as its link does; false for an unknown name.
bool show(const QString& page, QWidget* panel);

} // namespace BenchPages
