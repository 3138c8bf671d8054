#pragma once

#include "helpcontext.h"
#include "store/recordselection.h"

namespace mainwin {

// The print page's two sub-pages, each with the report object its buttons run:
// one card for the current record, or one card per shown record.
enum class ReportObject { CurrentRecord, ShownRecords };

// A button that prints with a template of the document folder, or with the
// definition the report object holds when that file is missing. The selection
// bar disables the buttons that print to the other destination.
struct PrintButton {
    const char *name;
    const char *label; // the caption's first line; the second names the file
    ReportObject report;
    const char *templateFile;
    store::Destination destination;
};

// In the order the buttons stand in their columns.
inline constexpr PrintButton kPrintButtons[] = {
    {"ButtonYokoJitaku", "ハガキ、横、自宅", ReportObject::CurrentRecord, "hagaki_yoko_jitaku.fr3",
     store::Destination::Jitaku},
    {"ButtonTateJitaku", "ハガキ、縦、自宅", ReportObject::CurrentRecord, "hagaki_tate_jitaku.fr3",
     store::Destination::Jitaku},
    {"ButtonYokoKinmu", "ハガキ、横、勤務先", ReportObject::CurrentRecord, "hagaki_yoko_kinmusaki.fr3",
     store::Destination::Kinmusaki},
    {"ButtonTateKinmu", "ハガキ、縦、勤務先", ReportObject::CurrentRecord, "hagaki_tate_kinmusaki.fr3",
     store::Destination::Kinmusaki},
    {"JvHTButtonYokoAll", "ハガキ、横、自宅", ReportObject::ShownRecords, "hagaki_yoko_jitaku_all.fr3",
     store::Destination::Jitaku},
    {"JvHTButtonTateAll", "ハガキ、縦、自宅", ReportObject::ShownRecords, "hagaki_tate_jitaku_all.fr3",
     store::Destination::Jitaku},
    {"ButtonYokoKinmuAll", "ハガキ、横、勤務先", ReportObject::ShownRecords, "hagaki_yoko_kinmusaki_all.fr3",
     store::Destination::Kinmusaki},
    {"ButtonTateKinmuAll", "ハガキ、縦、勤務先", ReportObject::ShownRecords, "hagaki_tate_kinmusaki_all.fr3",
     store::Destination::Kinmusaki},
    {"Buttonlabeljitaku", "ラベル用紙、自宅", ReportObject::ShownRecords, "label_jitaku.fr3",
     store::Destination::Jitaku},
    {"Buttonlabelkinmusaki", "ラベル用紙、勤務先", ReportObject::ShownRecords, "label_kinmusaki.fr3",
     store::Destination::Kinmusaki},
    // A list on paper, whatever the destination.
    {"ButtonNengaList", "年賀状リスト", ReportObject::ShownRecords, "nenga_list.fr3", store::Destination::Humon},
};

// The commands under the print buttons of each sub-page.
enum class PrintCommand {
    ChooseTemplateAndPrint, // the template file dialog, then a run
    DesignTemplate,         // the template file dialog, then the designer
    EditSender,             // 「差出人の設定」, shared by both sub-pages
};

struct PrintCommandButton {
    const char *name;
    const char *caption;
    ReportObject report;
    PrintCommand command;
    int helpContext; // 0: the page's
};

// In the order the buttons stand below the print buttons.
inline constexpr PrintCommandButton kPrintCommandButtons[] = {
    {"Button1Select", "レポートファイル(.fr3)を\n選んで印刷する", ReportObject::CurrentRecord,
     PrintCommand::ChooseTemplateAndPrint, kChooseTemplateHelpContext},
    {"ButtonFR3Design", "レポートファイルの設計", ReportObject::CurrentRecord, PrintCommand::DesignTemplate,
     kDesignerHelpContext},
    {"ButtonSender", "差出人の設定", ReportObject::CurrentRecord, PrintCommand::EditSender, 0},
    {"ButtonAllSelect", "レポートファイル(.fr3)を\n選んで印刷する", ReportObject::ShownRecords,
     PrintCommand::ChooseTemplateAndPrint, kChooseTemplateHelpContext},
    {"ButtonFR3AllDesign", "レポートファイルの設計", ReportObject::ShownRecords, PrintCommand::DesignTemplate,
     kDesignerHelpContext},
    {"ButtonSenderAll", "差出人の設定", ReportObject::ShownRecords, PrintCommand::EditSender, 0},
};

} // namespace mainwin
