// The main window's record commands: address conversion, postal-code lookup
// both ways, selection, copy and CSV export. The work itself lies in texttools and in
// mainwin/commands; these handlers take the controls' state and report back.
#include "formjushoroku.h"
#include "nengaarrivalsdialog.h"
#include "mainwin/grid/seasonmarks.h"

#include "nengaconditionchoices.h"

#include "texttools/addressconversion.h"
#include "mainwin/commands/csvexport.h"
#include "importcommand.h"
#include "mainwin/commands/nengacsvexport.h"
#include "store/dtmjushoroku.h"
#include "store/guardedhandler.h"
#include "texttools/postalcodelookup.h"
#include "mainwin/commands/recordcopy.h"
#include "mainwin/commands/selectionfilter.h"
#include "updater/shippedtablebuild.h"
#include "cardpage.h"
#include "nengahistorytable.h"
#include "printpage.h"
#include "seasonspinbox.h"
#include "windowprompter.h"
#include "guisupport/overridecursor.h"
#include "store/progress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <utility>

namespace mainwin {

using texttools::AddressConversion;
using texttools::AddressSide;

// Connects the window's command buttons and selection controls to their handlers, each through
// store::connectGuarded with the window's prompter. Buttons are found by object name with child(),
// which ends the program when a name is not there, so the pages must be built before this runs.
// The selection controls come from members, which must be set by then too.
void TFormJushoroku::wireCommands()
{
    struct ConversionButton {
        // Object name of a QPushButton; a control of another type under this name counts as not
        // found.
        const char *name;
        AddressSide side;
        AddressConversion conversion;
    };
    // The card's buttons and their twins on the print page run the same commands.
    const ConversionButton buttons[] = {
        {"BitBtnJitakuHanToZen", AddressSide::Home, AddressConversion::HanToZen},
        {"BitBtnJitakuZenToHan", AddressSide::Home, AddressConversion::ZenToHan},
        {"BitBtnJitakuZenToKan", AddressSide::Home, AddressConversion::ZenToKan},
        {"BitBtnJitakuKanToHan", AddressSide::Home, AddressConversion::KanToHan},
        {"BitBtnKinmuHanToZen", AddressSide::Work, AddressConversion::HanToZen},
        {"BitBtnKinmuZenToHan", AddressSide::Work, AddressConversion::ZenToHan},
        {"BitBtnKinmuZenToKan", AddressSide::Work, AddressConversion::ZenToKan},
        {"BitBtnKinmuKanToHan", AddressSide::Work, AddressConversion::KanToHan},
        {"BitBtn1", AddressSide::Home, AddressConversion::HanToZen},
        {"BitBtn3", AddressSide::Home, AddressConversion::ZenToHan},
        {"BitBtn4", AddressSide::Home, AddressConversion::ZenToKan},
        {"BitBtn5", AddressSide::Home, AddressConversion::KanToHan},
        {"BitBtn6", AddressSide::Work, AddressConversion::HanToZen},
        {"BitBtn7", AddressSide::Work, AddressConversion::ZenToHan},
        {"BitBtn8", AddressSide::Work, AddressConversion::ZenToKan},
        {"BitBtn9", AddressSide::Work, AddressConversion::KanToHan},
    };
    for (const ConversionButton &b : buttons) {
        // The lambda copies side and conversion because b refers to an element of a local array,
        // which is gone by the time a click arrives.
        store::connectGuarded(
            child<QPushButton>(b.name), &QPushButton::clicked, this,
            [this, side = b.side, conversion = b.conversion] { convertAddress(side, conversion); }, m_prompter);
    }
    const std::pair<const char *, void (TFormJushoroku::*)()> handlers[] = {
        {"BitBtnZipFind", &TFormJushoroku::BitBtnZipFindClick},
        {"BitBtnZipFindKinmusaki", &TFormJushoroku::BitBtnZipFindKinmusakiClick},
        {"BitBtnAddrFind", &TFormJushoroku::BitBtnAddrFindClick},
        {"BitBtnAddrFindKinmusaki", &TFormJushoroku::BitBtnAddrFindKinmusakiClick},
        {"BitBtnCopyAppe", &TFormJushoroku::BitBtnCopyAppeClick},
        {"BitBtnCSVOut", &TFormJushoroku::BitBtnCSVOutClick},
        {"BitBtnNengaCSVOut", &TFormJushoroku::BitBtnNengaCSVOutClick},
        {"BitBtnImport", &TFormJushoroku::BitBtnImportClick},
    };
    for (const auto &[button, handler] : handlers)
        store::connectGuarded(child<QPushButton>(button), &QPushButton::clicked, this, handler, m_prompter);

    // Every click on a check box, and a radio button that becomes checked, applies the selection.
    for (QCheckBox *box : {m_dispOnly, m_printOnly, m_excludeMourning})
        store::connectGuarded(box, &QCheckBox::clicked, this, &TFormJushoroku::CheckBoxSelectJokenClick, m_prompter);
    for (QRadioButton *radio : m_destinations) {
        store::connectGuarded(
            radio, &QRadioButton::toggled, this,
            [this](bool checked) {
                // A change of destination toggles two buttons, the one losing its check and the
                // one gaining it. Without this test the selection would be applied twice, the
                // first time perhaps with no button checked.
                if (checked)
                    CheckBoxSelectJokenClick();
            },
            m_prompter);
    }
    // Unlike clicked on the check boxes, currentIndexChanged also comes when the program changes
    // the choice, so filling or setting the combo after this point runs the selection too.
    store::connectGuarded(m_nengaCondition, &QComboBox::currentIndexChanged, this,
                          &TFormJushoroku::CheckBoxSelectJokenClick, m_prompter);
    store::connectGuarded(m_season, &QSpinBox::valueChanged, this, &TFormJushoroku::seasonChanged, m_prompter);
}

void TFormJushoroku::convertAddress(AddressSide side, AddressConversion conversion)
{
    // The conversion works on the current record of the dataset, not on the text of the controls.
    // Before the data module is set a click does nothing.
    if (m_dataModule)
        texttools::convertAddressLines(m_dataModule->DBTableJushoroku(), side, conversion);
}

void TFormJushoroku::continueTypingAtEndOf(const char *lineEdit)
{
    auto *line = child<QLineEdit>(lineEdit);
    // The focus goes first and the caret second, so the caret ends up behind the text whatever the
    // focus change did to it. OtherFocusReason also avoids the select-all that QLineEdit does on
    // Tab, where the next key would replace the address just written.
    line->setFocus(Qt::OtherFocusReason);
    line->setCursorPosition(int(line->text().size()));
}

void TFormJushoroku::buildPostalTableFrom(const QString &shippedZip)
{
    // The data module is tested first because the later conditions use it. An existing build
    // object ends the call whether it is still running or has finished, so a second call starts no
    // second build.
    if (!m_dataModule || m_postalTableBuild || m_dataModule->readOnly() || !m_dataModule->postalTableIsEmpty())
        return;
    m_postalTableBuild = new yorimichi::ShippedTableBuild(this);
    m_postalTableBuild->setObjectName(QStringLiteral("PostalTableBuild"));
    // Connected before start, so that even a build that ends at once is reported.
    connect(m_postalTableBuild, &yorimichi::ShippedTableBuild::finished, this, &TFormJushoroku::postalTableBuilt);
    m_postalTableBuild->start(m_dataModule->paths().databaseDir, shippedZip);
}

void TFormJushoroku::postalTableBuilt(bool built)
{
    if (built) {
        // An index read from the empty table meanwhile would find nothing.
        m_postalIndex.reset();
        // Only noted here: the data module takes up the new table at the next lookup, in
        // postalTableReady.
        m_postalTableReplaced = true;
    } else {
        qWarning("The postal-code table was not built from the shipped file: %s",
                 qUtf8Printable(m_postalTableBuild->failure()));
    }
}

// Both lookup directions call this before they touch the table. They test m_dataModule first, and
// this method relies on that.
bool TFormJushoroku::postalTableReady()
{
    // The build object stays after it has finished, so its existence alone does not mean that the
    // table is still being made.
    if (m_postalTableBuild && m_postalTableBuild->isRunning()) {
        m_prompter.warning(texttools::postalTablePreparingMessage());
        return false;
    }
    if (m_postalTableReplaced) {
        // The flag is cleared only after the reattach, so if that throws, the next lookup tries
        // again.
        m_dataModule->reattachPostalTable();
        m_postalTableReplaced = false;
    }
    return true;
}

void TFormJushoroku::lookUpPostalCode(const char *codeBox, AddressSide side, const char *lineEdit)
{
    if (!m_dataModule || !postalTableReady())
        return;
    // With an input mask, text() would leave out the blanks; displayText() passes on the box as
    // the user sees it.
    const QString shown = child<QLineEdit>(codeBox)->displayText();
    // The focus moves only when an address was written; after any other outcome it is left alone.
    if (texttools::lookUpAddress(*m_dataModule, shown, side, m_prompter) == texttools::LookupOutcome::Written)
        continueTypingAtEndOf(lineEdit);
}

void TFormJushoroku::BitBtnZipFindClick()
{
    lookUpPostalCode("cxDBMaskEditZip", AddressSide::Home, "DBEditJitakuJusho");
}

void TFormJushoroku::BitBtnZipFindKinmusakiClick()
{
    lookUpPostalCode("cxDBMaskEditKinmusaki", AddressSide::Work, "DBEditKaishaJusho1");
}

// The opposite direction to lookUpPostalCode: the code is searched from the address. The index in
// m_postalIndex is kept between calls, and postalTableBuilt drops it when the table has been
// replaced.
void TFormJushoroku::lookUpPostalCodeOfAddress(const char *codeBox, AddressSide side, const char *lineEdit)
{
    if (!m_dataModule || !postalTableReady())
        return;
    const QString shown = child<QLineEdit>(codeBox)->displayText();
    // Only the first search of a run reads the whole table; questions show the normal cursor.
    std::optional<guisupport::OverrideCursor> busy;
    if (!m_postalIndex.isBuilt())
        busy.emplace();
    const texttools::LookupOutcome outcome =
        texttools::lookUpPostalCode(*m_dataModule, shown, side, m_prompter, m_postalIndex);
    // Ends the busy cursor before the focus moves on; when the index was already built there is
    // none, and this does nothing.
    busy.reset();
    if (outcome == texttools::LookupOutcome::Written)
        continueTypingAtEndOf(lineEdit);
}

void TFormJushoroku::BitBtnAddrFindClick()
{
    lookUpPostalCodeOfAddress("cxDBMaskEditZip", AddressSide::Home, "DBEditJitakuJusho");
}

void TFormJushoroku::BitBtnAddrFindKinmusakiClick()
{
    lookUpPostalCodeOfAddress("cxDBMaskEditKinmusaki", AddressSide::Work, "DBEditKaishaJusho1");
}

Selection TFormJushoroku::selection() const
{
    Selection s;
    s.dispDataOnly = m_dispOnly->isChecked();
    s.insatuOnly = m_printOnly->isChecked();
    // Paired with m_destinations by position, so the radio buttons must be stored in this order
    // and be no more than three. With the second one checked, i is 1 and the destination is
    // Kinmusaki. With none checked, s keeps the destination it was created with.
    const Destination destinations[] = {Destination::Jitaku, Destination::Kinmusaki, Destination::Humon};
    for (size_t i = 0; i < m_destinations.size(); ++i) {
        if (m_destinations[i]->isChecked())
            s.destination = destinations[i];
    }
    s.nendo = m_season->value();
    s.excludeMourning = m_excludeMourning->isChecked();
    // The combo's items must stand in the same order as kNengaConditionChoices, and one of them
    // must be current: Qt gives -1 for no choice, which is no position in the list.
    s.nengaCondition = kNengaConditionChoices.at(size_t(m_nengaCondition->currentIndex())).condition;
    return s;
}

void TFormJushoroku::seasonChanged()
{
    // The views get the new season before the selection is applied, so whatever reacts to the new
    // rows already finds the right year.
    showSeason();
    CheckBoxSelectJokenClick();
}

void TFormJushoroku::BitBtnNengaUketoriClick()
{
    if (!m_dataModule)
        return;
    auto *window = new NengaArrivalsDialog(m_dataModule->database(), m_dataModule->nengaRecord(), m_prompter,
                                           m_season->value(), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the follow-up work waits for finished. The window can still be
    // asked for its count there, because Qt defers the deletion on close until control is back in
    // the event loop.
    connect(window, &QDialog::finished, this, [this, window] {
        if (window->marksWritten() == 0)
            return;
        // The marks and the card's history are read again in any case; the selection only when it
        // has a New Year condition, since otherwise the written marks do not decide which records
        // are shown.
        m_seasonMarks->reread();
        m_card->nengaHistory()->refresh();
        // Whom to answer has changed.
        if (selection().nengaCondition != store::NengaCondition::Any)
            CheckBoxSelectJokenClick();
    });
    window->open();
}

void TFormJushoroku::showSeason()
{
    m_card->nengaHistory()->setSeason(m_season->value());
    m_printPage->setNengaSeason(m_season->value());
    m_seasonMarks->setSeason(m_season->value());
}

void TFormJushoroku::CheckBoxSelectJokenClick()
{
    const Selection chosen = selection();
    // The print buttons follow the destination even without a data module, as this comes before
    // the test for it.
    const QMap<QString, bool> enabled = printButtonsEnabled(chosen.destination);
    // The map's keys are object names of controls. The temporary byte array lives until the end of
    // the whole statement, so the pointer stays valid while child() searches.
    for (auto it = enabled.begin(); it != enabled.end(); ++it)
        child<QWidget>(it.key().toLatin1().constData())->setEnabled(it.value());
    // The count is refreshed only when applySelection returns true.
    if (m_dataModule && applySelection(m_dataModule->DBTableJushoroku(), chosen))
        refreshCount();
}

void TFormJushoroku::BitBtnCopyAppeClick()
{
    if (m_dataModule)
        copyCurrentRecord(m_dataModule->DBTableJushoroku());
}

void TFormJushoroku::BitBtnCSVOutClick()
{
    // With no records shown the command ends before asking for a file name.
    if (!m_dataModule || m_dataModule->DBTableJushoroku().recordCount() == 0)
        return;
    const QString chosen = m_prompter.chooseSaveFile(m_dataModule->DocDir(), QStringLiteral("csv"));
    if (chosen.isEmpty())
        return;
    store::Dataset &addresses = m_dataModule->DBTableJushoroku();
    std::optional<CsvExportSummary> summary;
    {
        // The inner block sets how long the cursor and the progress last: both are gone, the
        // progress first, before the completion message appears.
        const guisupport::OverrideCursor busy(Qt::WaitCursor);
        const std::unique_ptr<store::Progress> progress =
            m_prompter.beginWork(QStringLiteral("CSVファイルへ書き出しています…"), addresses.recordCount());
        summary = exportShownRecordsToCsv(addresses, chosen, progress.get());
    }
    // An export that gives no summary, or one that was cancelled, ends without the completion
    // message.
    if (summary && !summary->cancelled)
        m_prompter.message(csvCompletionMessage(summary->replacedCharacters));
}

void TFormJushoroku::BitBtnNengaCSVOutClick()
{
    if (!m_dataModule || m_dataModule->DBTableJushoroku().recordCount() == 0)
        return;
    const QString chosen = m_prompter.chooseSaveFile(m_dataModule->DocDir(), QStringLiteral("csv"));
    if (chosen.isEmpty())
        return;
    std::optional<NengaCsvExportSummary> summary;
    {
        // One read of the shown addresses' record and one write of the file:
        // no steps to report or stop at.
        const guisupport::OverrideCursor busy(Qt::WaitCursor);
        // The dataset tells which addresses are meant, while their New Year record is read from
        // the database itself.
        summary = exportNengaRecordToCsv(m_dataModule->database(), m_dataModule->DBTableJushoroku(), chosen);
    }
    if (summary)
        m_prompter.message(csvCompletionMessage(summary->replacedCharacters));
}

} // namespace mainwin

namespace mainwin {

void TFormJushoroku::BitBtnImportClick()
{
    if (!m_dataModule)
        return;
    // The count is refreshed through a callback, so importAddresses decides when that happens.
    importAddresses(m_prompter, *m_dataModule, this, [this] { refreshCount(); });
}

} // namespace mainwin
