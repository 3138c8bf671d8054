#pragma once

#include <QString>
#include <vector>

namespace store {
class NengaRecord;
}

namespace printing {

class ReportPrompter;

// 「印刷した N 件に 2027年の「出」を付けますか。」
QString markSentQuestion(size_t count, int nendo);

// After a run whose cards went out: asks once, and on はい marks 出 for the
// printed addresses in the year nendo. A record that refuses the write (a
// read-only book) is told as an error. Gives how many gained the mark.
int offerToMarkSent(ReportPrompter &prompter, store::NengaRecord &record, const std::vector<qint64> &printed,
                    int nendo);

} // namespace printing
