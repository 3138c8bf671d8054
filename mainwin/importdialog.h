#pragma once

#include "importing/addressimport.h"
#include "importing/importsource.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace store {
class TDtmJushoroku;
}

namespace mainwin {

class WindowPrompter;

// 「住所の読み込み」: first the file's encoding, separator and what each column
// becomes (a combo over each column, above the first rows), then every
// address as it will be stored, with what the import does to it and how
// duplicates are treated. Accepted with 読み込む; the import itself is the
// caller's.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    ImportDialog(store::TDtmJushoroku &book, importing::ImportSource source, WindowPrompter &prompter,
                 QWidget *parent = nullptr);

    const importing::ImportSource &source() const { return m_source; }
    importing::DuplicatePolicy duplicatePolicy() const;

    static constexpr int kShownRows = 8;

private:
    QWidget *buildMappingPage();
    QWidget *buildPreviewPage();
    void fillMappingTable();
    void encodingChosen();
    void delimiterChosen();
    void presetChosen();
    void columnChosen(int column, int targetIndex);
    void showPreview();
    void goNext();
    void goBack();

    store::TDtmJushoroku &m_book;
    importing::ImportSource m_source;
    WindowPrompter &m_prompter;
    QStackedWidget *m_pages = nullptr;
    QComboBox *m_encoding = nullptr;
    QComboBox *m_delimiter = nullptr;
    QComboBox *m_preset = nullptr;
    QTableWidget *m_mapping = nullptr;
    QTableWidget *m_preview = nullptr;
    QComboBox *m_duplicates = nullptr;
    QLabel *m_counts = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_import = nullptr;
    bool m_filling = false;
};

// What a preview row says the import does with it, and what the user should know.
QString previewActionText(const importing::PreviewRow &row);
QString previewNotes(const importing::PreviewRow &row);

} // namespace mainwin
