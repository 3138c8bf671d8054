/*
 * Lets the user settle how a file is read and then see what importing it would do, on two pages of
 * one dialog. The choices on the first page go into m_source, and the mapping table is rebuilt
 * from it whenever encoding, delimiter or preset changes. Going on runs previewImport over
 * m_source and fills the second page; choosing another duplicate policy there runs it again. The
 * dialog only gathers decisions: accepting it closes it, and the caller reads source() and
 * duplicatePolicy() to do the import itself.
 */
#include "importdialog.h"

#include "windowprompter.h"
#include "importing/importerror.h"
#include "guisupport/overridecursor.h"
#include "store/dtmjushoroku.h"
#include "store/guardedhandler.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mainwin {

using importing::PreviewRow;
using importing::Target;

// A WindowPrompter member defined beside the dialog it runs. It blocks until the dialog closes and
// returns the QDialog result code, which importAddresses compares with Accepted.
int WindowPrompter::runImportDialog(QDialog &dialog)
{
    return dialog.exec();
}

namespace {

// The fields the preview shows of each address.
// Where a card will go comes first, beside the name, and with it the
// workplace address: a card may go there alone.
constexpr Target kPreviewFields[] = {
    Target::Simei,    Target::Sohusaki, Target::YubinBango,   Target::Jusho1,    Target::Jusho2, Target::KaishaJusho1,
    Target::Hurigana, Target::TelNumber, Target::KeitaiNumber, Target::Kaishamei, Target::Renmei, Target::IsInsatu};

// Turns a field's value into one line of cell text. A bool must be tested before the fallback,
// which would show it as "true" or "false"; line breaks become spaces so that a value of several
// lines stays on one. An invalid value gives an empty cell.
QString shownValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("○") : QStringLiteral("×");
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    return value.toString().replace(u'\n', u' ');
}

// These captions and kPolicyValues below run in parallel: the combo's index picks the policy, so
// both must keep the same order and length.
const QString kPolicies[] = {QStringLiteral("読み込まない"), QStringLiteral("重複していても追加する"),
                             QStringLiteral("登録済みの住所を更新する")};
constexpr importing::DuplicatePolicy kPolicyValues[] = {importing::DuplicatePolicy::Skip,
                                                        importing::DuplicatePolicy::AddAnyway,
                                                        importing::DuplicatePolicy::UpdateExisting};

} // namespace

// The text of the 扱い column. Update and SkipDuplicate dereference duplicateOf, so a row with
// either action must carry the number of the address it matches. For Add the number is optional
// and only changes the wording.
QString previewActionText(const PreviewRow &row)
{
    switch (row.action) {
    case PreviewRow::Action::Add:
        return row.duplicateOf ? QStringLiteral("追加（重複）") : QStringLiteral("追加");
    case PreviewRow::Action::Update:
        return QStringLiteral("更新（通し番号 %1）").arg(*row.duplicateOf);
    case PreviewRow::Action::SkipDuplicate:
        return QStringLiteral("重複のため省略（通し番号 %1）").arg(*row.duplicateOf);
    case PreviewRow::Action::RefuseNoName:
        return QStringLiteral("氏名がないため省略");
    }
    return QString();
}

// Collects the remarks for the last column, joined by "。" with none at the end; a row with nothing
// to remark gives an empty string. Two joint names too many and a JPEG photo, for instance, read
// "連名 2 人を備考へ。写真あり".
QString previewNotes(const PreviewRow &row)
{
    QStringList notes;
    if (!row.record.cut.empty()) {
        QStringList fields;
        for (Target target : row.record.cut)
            fields << importing::caption(target);
        notes << QStringLiteral("長すぎるため切りました: %1").arg(fields.join(QStringLiteral("・")));
    }
    if (row.record.extraJointNames > 0)
        notes << QStringLiteral("連名 %1 人を備考へ").arg(row.record.extraJointNames);
    // A photo left out is tested first, so a row never says both that its photo is missing and
    // that it has one.
    if (row.photoLeftOut)
        notes << QStringLiteral("写真はJPEGでないため読み込みません");
    else if (row.record.photo.kind == importing::ImportedPhoto::Kind::Jpeg)
        notes << QStringLiteral("写真あり");
    return notes.join(QStringLiteral("。"));
}

// The pages must be built before the closing goBack(), which sets the page and the buttons to
// their starting state and so needs all of them to exist.
ImportDialog::ImportDialog(store::TDtmJushoroku &book, importing::ImportSource source, WindowPrompter &prompter,
                           QWidget *parent)
    : QDialog(parent), m_book(book), m_source(std::move(source)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("住所の読み込み"));
    resize(860, 520);
    auto *layout = new QVBoxLayout(this);
    auto *file = new QLabel(QStringLiteral("ファイル: %1").arg(QFileInfo(m_source.path).fileName()));
    file->setObjectName(QStringLiteral("LabelImportFile"));
    layout->addWidget(file);
    // goNext() and goBack() address the pages by index: 0 is the mapping, 1 the preview. The order
    // of these two calls fixes that.
    m_pages = new QStackedWidget;
    m_pages->addWidget(buildMappingPage());
    m_pages->addWidget(buildPreviewPage());
    layout->addWidget(m_pages, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_back = new QPushButton(QStringLiteral("戻る(&B)"));
    m_back->setObjectName(QStringLiteral("ButtonBack"));
    m_next = new QPushButton(QStringLiteral("次へ(&N)"));
    m_next->setObjectName(QStringLiteral("ButtonNext"));
    m_next->setDefault(true);
    m_import = new QPushButton(QStringLiteral("読み込む(&I)"));
    m_import->setObjectName(QStringLiteral("ButtonImport"));
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *button : {m_back, m_next, m_import, cancel})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    store::connectGuarded(m_back, &QPushButton::clicked, this, &ImportDialog::goBack, m_prompter);
    store::connectGuarded(m_next, &QPushButton::clicked, this, &ImportDialog::goNext, m_prompter);
    // Accepting only closes the dialog with its result; no address is written here.
    store::connectGuarded(m_import, &QPushButton::clicked, this, [this] { accept(); }, m_prompter);
    store::connectGuarded(cancel, &QPushButton::clicked, this, [this] { reject(); }, m_prompter);
    goBack();
}

// Builds the first page from m_source as the file's inspection left it. The combos carry their
// enum values as item data, so their items may be reordered without touching the handlers.
QWidget *ImportDialog::buildMappingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PageMapping"));
    auto *layout = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    m_encoding = new QComboBox;
    m_encoding->setObjectName(QStringLiteral("ComboBoxEncoding"));
    m_encoding->setAccessibleName(QStringLiteral("文字コード"));
    for (importing::TextEncoding encoding : importing::kOfferedEncodings)
        m_encoding->addItem(importing::encodingName(encoding), int(encoding));
    m_encoding->setCurrentIndex(m_encoding->findData(int(m_source.encoding)));
    form->addRow(QStringLiteral("文字コード(&E)"), m_encoding);

    m_delimiter = new QComboBox;
    m_delimiter->setObjectName(QStringLiteral("ComboBoxDelimiter"));
    m_delimiter->setAccessibleName(QStringLiteral("区切り"));
    m_delimiter->addItem(QStringLiteral("カンマ（,）"), int(importing::CsvDelimiter::Comma));
    m_delimiter->addItem(QStringLiteral("タブ"), int(importing::CsvDelimiter::Tab));
    m_delimiter->setCurrentIndex(m_delimiter->findData(int(m_source.delimiter)));
    form->addRow(QStringLiteral("区切り(&S)"), m_delimiter);

    m_preset = new QComboBox;
    m_preset->setObjectName(QStringLiteral("ComboBoxPreset"));
    m_preset->setAccessibleName(QStringLiteral("列の割り当ての型"));
    for (importing::CsvPreset preset : importing::kAllPresets)
        m_preset->addItem(importing::presetCaption(preset), int(preset));
    form->addRow(QStringLiteral("割り当ての型(&P)"), m_preset);
    layout->addLayout(form);

    auto *hint = new QLabel;
    hint->setObjectName(QStringLiteral("LabelMappingHint"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_mapping = new QTableWidget;
    m_mapping->setObjectName(QStringLiteral("TableMapping"));
    m_mapping->setAccessibleName(QStringLiteral("列の割り当てと先頭の行"));
    m_mapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_mapping, 1);

    // Delimiter, preset and column table have a meaning for CSV only. The encoding stays open to
    // choice for a vCard file too.
    const bool csv = m_source.kind == importing::FileKind::Csv;
    m_delimiter->setEnabled(csv);
    m_preset->setEnabled(csv);
    m_mapping->setVisible(csv);
    hint->setText(csv ? QStringLiteral("列ごとに、住所のどの欄に入れるかを選んでください。")
                      : QStringLiteral("vCardの項目は決まった欄に入ります（氏名・フリガナ・自宅と勤務先の住所・電話・メール・会社・誕生日・メモ・写真）。"));
    // activated fires only when the user chooses an item, so setting an index from code, as
    // fillMappingTable() does with the preset, does not come back into these handlers.
    store::connectGuarded(m_encoding, &QComboBox::activated, this, &ImportDialog::encodingChosen, m_prompter);
    store::connectGuarded(m_delimiter, &QComboBox::activated, this, &ImportDialog::delimiterChosen, m_prompter);
    store::connectGuarded(m_preset, &QComboBox::activated, this, &ImportDialog::presetChosen, m_prompter);
    // Needs m_preset and m_mapping, so it comes after both are created.
    fillMappingTable();
    return page;
}

QWidget *ImportDialog::buildPreviewPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PagePreview"));
    auto *layout = new QVBoxLayout(page);
    auto *policyRow = new QHBoxLayout;
    auto *policyLabel = new QLabel(QStringLiteral("登録済みの住所と重複したとき(&D)"));
    m_duplicates = new QComboBox;
    m_duplicates->setObjectName(QStringLiteral("ComboBoxDuplicates"));
    m_duplicates->setAccessibleName(QStringLiteral("登録済みの住所と重複したとき"));
    for (const QString &text : kPolicies)
        m_duplicates->addItem(text);
    policyLabel->setBuddy(m_duplicates);
    policyRow->addWidget(policyLabel);
    policyRow->addWidget(m_duplicates);
    policyRow->addStretch(1);
    layout->addLayout(policyRow);
    m_counts = new QLabel;
    m_counts->setObjectName(QStringLiteral("LabelImportCounts"));
    m_counts->setWordWrap(true);
    layout->addWidget(m_counts);
    m_preview = new QTableWidget;
    m_preview->setObjectName(QStringLiteral("TablePreview"));
    m_preview->setAccessibleName(QStringLiteral("読み込む住所"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(m_preview, 1);
    // Another policy can change the action of every row as well as the counts, so the whole
    // preview is computed anew.
    store::connectGuarded(m_duplicates, &QComboBox::activated, this, &ImportDialog::showPreview, m_prompter);
    return page;
}

// The clamp turns the index -1 of a combo without a selection into 0, which is Skip, the policy
// that leaves registered addresses alone. The upper bound 2 is the last index of kPolicyValues and
// has to grow with it.
importing::DuplicatePolicy ImportDialog::duplicatePolicy() const
{
    return kPolicyValues[std::clamp(m_duplicates->currentIndex(), 0, 2)];
}

// Rebuilds the column table from m_source: row 0 holds a combo per column, the rows below show the
// start of the file. A source that is not CSV only gets an emptied table. m_filling is set
// throughout, which makes columnChosen() ignore calls, and has to be cleared on each way out.
void ImportDialog::fillMappingTable()
{
    m_filling = true;
    m_preset->setCurrentIndex(m_preset->findData(int(m_source.mapping.preset)));
    m_mapping->clear();
    if (m_source.kind != importing::FileKind::Csv) {
        m_filling = false;
        return;
    }
    std::vector<QStringList> rows;
    try {
        rows = importing::firstCsvRows(m_source, kShownRows);
    } catch (const importing::ImportError &e) {
        // After the warning the table is still built, with the header and the assignment row but
        // no sample rows.
        m_prompter.warning(e.message());
    }
    const int columns = int(m_source.header.size());
    m_mapping->setColumnCount(columns);
    m_mapping->setRowCount(int(rows.size()) + 1);
    m_mapping->setHorizontalHeaderLabels(m_source.header);
    QStringList rowLabels{QStringLiteral("入れる欄")};
    // The header counts as row 1 of the file, so the first sample row, r = 0, is labelled 2.
    for (size_t r = 0; r < rows.size(); ++r)
        rowLabels << QString::number(r + 2);
    m_mapping->setVerticalHeaderLabels(rowLabels);
    m_mapping->verticalHeader()->setMinimumWidth(m_mapping->fontMetrics().horizontalAdvance(rowLabels.first()) + 12);
    for (int c = 0; c < columns; ++c) {
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("ComboColumn%1").arg(c + 1));
        // The header text is inserted last, so a percent sign and digit inside it are not taken
        // for a placeholder.
        combo->setAccessibleName(QStringLiteral("%1 列目「%2」を入れる欄").arg(c + 1).arg(m_source.header.value(c)));
        for (const importing::TargetInfo &info : importing::allTargets())
            combo->addItem(importing::caption(info.target), int(info.target));
        // Here the target's number serves as the combo index, and columnChosen() casts the index
        // back to a Target. Both hold only while allTargets() lists the targets in the order of
        // their enum values, starting at 0. The mapping also needs an entry for each header
        // column.
        combo->setCurrentIndex(int(m_source.mapping.columns.at(size_t(c))));
        store::connectGuarded(
            combo, &QComboBox::activated, this, [this, c](int index) { columnChosen(c, index); }, m_prompter);
        m_mapping->setCellWidget(0, c, combo);
        // Sample row r lands one row lower, below the combos. value(c) gives an empty text where a
        // row has fewer fields than the header.
        for (size_t r = 0; r < rows.size(); ++r)
            m_mapping->setItem(int(r) + 1, c, new QTableWidgetItem(rows[r].value(c).replace(u'\n', u' ')));
    }
    m_mapping->resizeColumnsToContents();
    m_filling = false;
}

// Reads the file again in the chosen encoding, keeping the delimiter. m_source is assigned only
// once reinspect() has returned, so an ImportError leaves the previous source in use. The table is
// refilled either way, as the header and mapping may have changed with the source.
void ImportDialog::encodingChosen()
{
    try {
        m_source = importing::reinspect(m_source, importing::TextEncoding(m_encoding->currentData().toInt()),
                                        m_source.delimiter);
    } catch (const importing::ImportError &e) {
        m_prompter.warning(e.message());
    }
    fillMappingTable();
}

void ImportDialog::delimiterChosen()
{
    try {
        m_source = importing::reinspect(m_source, m_source.encoding,
                                        importing::CsvDelimiter(m_delimiter->currentData().toInt()));
    } catch (const importing::ImportError &e) {
        m_prompter.warning(e.message());
    }
    fillMappingTable();
}

// Replaces the whole mapping, including columns the user assigned one by one before.
void ImportDialog::presetChosen()
{
    m_source.mapping = importing::mappingFor(importing::CsvPreset(m_preset->currentData().toInt()), m_source.header);
    fillMappingTable();
}

// Changes one entry of the mapping and leaves the table alone, since the combo already shows the
// choice. The bounds check covers a column the current mapping does not have.
void ImportDialog::columnChosen(int column, int targetIndex)
{
    if (m_filling || column < 0 || size_t(column) >= m_source.mapping.columns.size())
        return;
    m_source.mapping.columns[size_t(column)] = Target(targetIndex);
}

// Computes what the import would do under the current source and policy, then fills the table, the
// counts and the state of the import button. An ImportError from previewImport() leaves before any
// widget is touched; goNext() relies on that to stay on the mapping page.
void ImportDialog::showPreview()
{
    importing::ImportOptions options;
    options.duplicates = duplicatePolicy();
    importing::ImportPreview preview;
    {
        const guisupport::OverrideCursor busy(Qt::WaitCursor);
        const std::unique_ptr<store::Progress> progress =
            m_prompter.beginImportWork(QStringLiteral("ファイルを調べています…"), 1000);
        preview = importing::previewImport(m_book, m_source, options, progress.get());
    }
    const int fixedColumns = 2;
    // Row number and action, the 12 preview fields and the notes make 15 columns; the action is
    // column 1 and the notes are column 14.
    const int columns = fixedColumns + int(std::size(kPreviewFields)) + 1;
    m_preview->clear();
    m_preview->setColumnCount(columns);
    m_preview->setRowCount(int(preview.rows.size()));
    QStringList labels{QStringLiteral("行"), QStringLiteral("扱い")};
    for (Target target : kPreviewFields)
        labels << importing::caption(target);
    labels << QStringLiteral("注意");
    m_preview->setHorizontalHeaderLabels(labels);
    m_preview->verticalHeader()->hide();
    for (int r = 0; r < int(preview.rows.size()); ++r) {
        const PreviewRow &row = preview.rows[size_t(r)];
        const bool skipped = row.action == PreviewRow::Action::SkipDuplicate || row.action == PreviewRow::Action::RefuseNoName;
        // Flagged rows get a coloured background in the action and notes cells only. A row with a
        // shortened value is flagged yet keeps its normal text colour, since it is still imported;
        // a skipped row is greyed as well.
        const bool flagged = skipped || !row.record.cut.empty() || row.photoLeftOut || row.record.extraJointNames > 0;
        QStringList cells{QString::number(row.record.number), previewActionText(row)};
        // The record's fields are indexed by the number of the Target, whatever order the preview
        // shows them in.
        for (Target target : kPreviewFields)
            cells << shownValue(row.record.fields[size_t(target)]);
        cells << previewNotes(row);
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem(cells.value(c));
            if (skipped)
                item->setForeground(QColor(128, 128, 128));
            if (flagged && (c == 1 || c == columns - 1))
                item->setBackground(QColor(255, 240, 200));
            m_preview->setItem(r, c, item);
        }
    }
    m_preview->resizeColumnsToContents();
    const importing::ImportCounts &n = preview.counts;
    QString text = QStringLiteral("%1 件のうち %2 件を追加、%3 件を更新します。重複のため省略 %4 件、氏名がないため省略 %5 件。")
                       .arg(n.read)
                       .arg(n.added)
                       .arg(n.updated)
                       .arg(n.duplicatesSkipped)
                       .arg(n.namesMissing);
    if (n.recordsCut > 0)
        text += QStringLiteral(" 長すぎる値を切る住所 %1 件。").arg(n.recordsCut);
    if (n.photosLeftOut > 0)
        text += QStringLiteral(" JPEGでない写真 %1 件。").arg(n.photosLeftOut);
    // The table may hold fewer rows than were read, while the counts cover the records read: with
    // 500 read and 200 rows, the text adds that the table shows the first 200.
    if (int(preview.rows.size()) < n.read)
        text += QStringLiteral("（表は先頭の %1 件）").arg(preview.rows.size());
    m_counts->setText(text);
    // With nothing to add or update there is nothing to import. A change of policy can switch the
    // button on or off, as it passes through here too.
    m_import->setEnabled(n.added + n.updated > 0);
}

// The preview comes first, and the page turns only when it succeeded; after a warning the user is
// still at the mapping and can change it. The import button's state is already set by
// showPreview(), so it is not enabled here.
void ImportDialog::goNext()
{
    try {
        showPreview();
    } catch (const importing::ImportError &e) {
        m_prompter.warning(e.message());
        return;
    }
    m_pages->setCurrentIndex(1);
    m_back->setEnabled(true);
    m_next->setEnabled(false);
    m_import->setDefault(true);
    m_duplicates->setFocus();
}

void ImportDialog::goBack()
{
    m_pages->setCurrentIndex(0);
    m_back->setEnabled(false);
    m_next->setEnabled(true);
    m_next->setDefault(true);
    // Disabled until goNext() has made a new preview, so that a mapping changed meanwhile cannot
    // be imported from here unseen.
    m_import->setEnabled(false);
}

} // namespace mainwin
