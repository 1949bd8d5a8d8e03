#pragma once

#include <QString>

// Where the program keeps its data. The DB folder beside the program, as
// delivered, wherever the voter may write there (the portable folder, the
// Windows install). Where he may not (a system install under /opt), his own
// DB folder in his data folder (~/.local/share/gozidar/DB), made from the
// delivered one on the first start and never replaced after: an upgrade of
// the program changes only the folder beside it.
namespace DbFolder {

// The DB folder for the program in programFolder.
QString choose(const QString& programFolder);

// The voter's own DB folder, used where the one beside the program is not his to write.
QString own();

} // namespace DbFolder
