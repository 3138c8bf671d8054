/*
 * Asks once whether the addresses just printed should be marked as sent, and turns both a declined
 * question and a failed write into a count of zero.
 */
#include "marksent.h"

#include "reportprompter.h"
#include "store/nengarecord.h"
#include "store/storeerror.h"

namespace printing {

QString markSentQuestion(size_t count, int nendo)
{
    return QStringLiteral("印刷した %1 件に %2年の「出」を付けますか。").arg(count).arg(nendo);
}

int offerToMarkSent(ReportPrompter &prompter, store::NengaRecord &record, const std::vector<qint64> &printed,
                    int nendo)
{
    // The empty test comes first, so a run that printed nothing asks no question.
    if (printed.empty() || !prompter.confirmYesNo(markSentQuestion(printed.size(), nendo)))
        return 0;
    try {
        return record.markSent(printed, nendo);
    } catch (const store::StoreError &e) {
        prompter.error(e.message());
        return 0;
    }
}

} // namespace printing
