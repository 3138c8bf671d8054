#pragma once

#include "texttools/postalcodelookup.h"

#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace store {
class TDtmJushoroku;
}

namespace photos {
class PhotoCommands;
class TFormGazouSize;
}

namespace printing {
class ReportModule;
}

namespace texttools {
enum class AddressConversion;
}

namespace store {
struct Selection;
}

namespace yorimichi {
class ShippedTableBuild;
}

namespace mainwin {

using store::Selection;
class AddressListGrid;
class CaptionNavigator;
class CardPage;
class NameListGrid;
class PrintListGrid;
class PhotoPage;
class PrintPage;
class SeasonSpinBox;
class SeasonMarks;
class WindowPrompter;

// Harunire's working window: navigator bar, selection bar, the record pages
// and the status bar. It keeps its font and place in the settings.
class TFormJushoroku : public QWidget {
    Q_OBJECT

public:
    // Applies the saved settings; touches no table, the data module comes later.
    explicit TFormJushoroku(WindowPrompter &prompter, QWidget *parent = nullptr);
    ~TFormJushoroku() override;

    // Binds the window to the data module once it exists.
    void setDataModule(store::TDtmJushoroku *dataModule);
    // The image-size dialog, which the program makes after the data module;
    // the photo page's load and turn buttons work once both are there.
    void setImageSizeDialog(photos::TFormGazouSize *dialog);
    // The report objects, made beside the data module.
    void setReports(printing::ReportModule *reports);
    // A book whose postal-code table is empty gets one built from the KEN_ALL
    // zip shipped with the program, on the side: the window can be used at once,
    // and postal lookups say the table is being prepared until it is there.
    // Nothing is built in a book that cannot be written.
    void buildPostalTableFrom(const QString &shippedZip);

    // "件数：" and the number of shown address records.
    void refreshCount();

    // The first size and the minimum at a 15-pixel Japanese font. A wider font
    // grows the first size in proportion (within the screen), and the minimum
    // is at least what the pages need in the window's font.
    static QSize designedSize() { return {800, 610}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFrame();
    QWidget *buildTopBar();
    QWidget *buildSelectionBar();
    // The New Year record's part of the selection: season, mourning, replies.
    QWidget *buildNengaBar();
    QWidget *buildRecordPages();
    QWidget *buildStatusBar();
    // The minimum size for what the pages need in the window's font.
    void fitMinimumToFont();

    void selectSubTabFor(const QString &destination);
    void attachPhotoCommands();

    void FormCreate();
    void FormShow();
    void FormClose();
    void BitBtnFontClick();
    void SpeedButtonVersionClick();
    void CaptionDBNavi2Click();
    void cxPageControlJushoCardClick();
    void DBComboBoxSohusakiChange();

    // Record commands.
    void wireCommands();
    void convertAddress(texttools::AddressSide side, texttools::AddressConversion conversion);
    // After a lookup wrote line 1: the user goes on typing the rest of the address.
    void continueTypingAtEndOf(const char *lineEdit);
    void lookUpPostalCode(const char *codeBox, texttools::AddressSide side, const char *lineEdit);
    void BitBtnZipFindClick();
    void BitBtnZipFindKinmusakiClick();
    void lookUpPostalCodeOfAddress(const char *codeBox, texttools::AddressSide side, const char *lineEdit);
    void BitBtnAddrFindClick();
    void BitBtnAddrFindKinmusakiClick();
    // Before a lookup: false, after telling the user, while the table is built;
    // a table built since the last lookup is read from then on.
    bool postalTableReady();
    void postalTableBuilt(bool built);
    Selection selection() const;
    void CheckBoxSelectJokenClick();
    // The season chosen for the session: selections and the record's views follow it.
    void seasonChanged();
    // Hands the season to the views that follow it: the card's history and
    // the print page's marks and lists.
    void showSeason();
    void BitBtnCopyAppeClick();
    void BitBtnCSVOutClick();
    void BitBtnNengaCSVOutClick();
    // 「届いた年賀状」: the window that ticks 受 card by card.
    void BitBtnNengaUketoriClick();
    void BitBtnImportClick();

    // A named control of the window; it must exist, in every build: a name
    // mistyped here would otherwise surface later as a null pointer far away.
    template <typename T>
    T *child(const char *objectName) const
    {
        T *found = findChild<T *>(QString::fromLatin1(objectName));
        if (!found)
            qFatal("TFormJushoroku::child: no control %s of the asked type", objectName);
        return found;
    }
    void showHelp();
    // Asks about an unstored change; false keeps the window open.
    bool settlePendingChanges();

    WindowPrompter &m_prompter;
    store::TDtmJushoroku *m_dataModule = nullptr;
    photos::TFormGazouSize *m_imageSizeDialog = nullptr;
    std::unique_ptr<photos::PhotoCommands> m_photoCommands;

    QTabWidget *m_pages = nullptr;
    CaptionNavigator *m_navigator = nullptr;
    CaptionNavigator *m_photoNavigator = nullptr;
    AddressListGrid *m_list = nullptr;
    PrintListGrid *m_printList = nullptr;
    NameListGrid *m_nameList = nullptr;
    CardPage *m_card = nullptr;
    PhotoPage *m_photoPage = nullptr;
    PrintPage *m_printPage = nullptr;
    QCheckBox *m_dispOnly = nullptr;
    QCheckBox *m_printOnly = nullptr;
    std::vector<QRadioButton *> m_destinations;
    SeasonSpinBox *m_season = nullptr;
    SeasonMarks *m_seasonMarks = nullptr;
    QCheckBox *m_excludeMourning = nullptr;
    QComboBox *m_nengaCondition = nullptr;
    QTabWidget *m_homeWorkPages = nullptr;
    QTabWidget *m_printPages = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_photoCountLabel = nullptr;
    QCheckBox *m_keepPosition = nullptr;
    texttools::LazyPostalAddressIndex m_postalIndex;
    yorimichi::ShippedTableBuild *m_postalTableBuild = nullptr; // a child: it stops with the window
    bool m_postalTableReplaced = false;
};

} // namespace mainwin
