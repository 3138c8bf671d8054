#pragma once

#include <QString>

#include <optional>
#include <vector>

// The reading expected for each commit of each recording, and what the katakana
// reading field then holds. A commit without a reading has std::nullopt.
struct ExpectedCommit {
    QString committed;
    std::optional<QString> reading;
};

struct RecordedScenario {
    const char *file;
    std::vector<ExpectedCommit> commits;
    QString readingField;
};

inline const std::vector<RecordedScenario> &recordedScenarios()
{
    static const std::vector<RecordedScenario> scenarios{
        {"a_yamada_space_enter", {{"山田", "やまだ"}}, "ヤマダ"},
        {"b_tarou_space_enter", {{"太郎", "たろう"}}, "タロウ"},
        // Two segments committed together share the whole reading.
        {"c_yamadatarou_space_enter", {{"山田太郎", "やまだたろう"}}, "ヤマダタロウ"},
        {"d_yamadatarou_space_right_space_enter", {{"山田タロウ", "やまだたろう"}}, "ヤマダタロウ"},
        // Committed kana are their own reading.
        {"e_yamada_enter_kana", {{"やまだ", "やまだ"}}, "ヤマダ"},
        // Cancelled: nothing committed, nothing read.
        {"f_yamada_space_esc_esc", {}, ""},
        // A space with no composition reads as one ideographic space.
        {"g_space_empty_preedit", {{"\u3000", "\u3000"}}, "\u3000"},
        // The candidate スズキ shown first is not what was typed.
        {"h_suzuki_space_space_enter", {{"鈴木", "すずき"}}, "スズキ"},
        {"i_kyouto_f7_enter", {{"キョウト", "キョウト"}}, "キョウト"},
        {"j_two_names", {{"山田", "やまだ"}, {"花子", "はなこ"}}, "ヤマダハナコ"},
        // The first name is committed by typing the next one.
        {"k_implicit_commit_by_typing", {{"山田", "やまだ"}, {"太郎", "たろう"}}, "ヤマダタロウ"},
        {"l_backspace_in_kana", {{"山田", "やまだ"}}, "ヤマダ"},
        {"m_prediction_tab", {{"山", "やま"}}, "ヤマ"},
        {"n_shift_left_resize_segment", {{"山だ太郎", "やまだたろう"}}, "ヤマダタロウ"},
        {"o_commit_then_enter_again", {{"山田", "やまだ"}}, "ヤマダ"},
        // Input method off: plain keys, no reading.
        {"p_im_off_plain_typing", {}, ""},
        {"q_ctrl_space_toggle_on", {{"山田", "やまだ"}}, "ヤマダ"},
        {"r_space_esc_enter_kana", {{"やまだ", "やまだ"}}, "ヤマダ"},
        // The pending n of じゅｎ becomes ん, as in the conversion.
        {"s_trailing_n_jun", {{"順", "じゅん"}}, "ジュン"},
        {"t_learned_prediction", {{"山田", "やまだ"}, {"山", "やま"}}, "ヤマダヤマ"},
        // The first segment committed alone takes the whole reading, the rest none.
        {"u_ctrl_down_first_segment", {{"山田", "やまだたろう"}, {"太郎", std::nullopt}}, "ヤマダタロウ"},
        // A prediction longer than what was typed: only the typed kana are known.
        {"v_prediction_tab_tab_enter", {{"山田さん", "やまだ"}}, "ヤマダ"},
        {"w_fast_yamadatarou_space_right_space_enter", {{"山田タロウ", "やまだたろう"}}, "ヤマダタロウ"},
    };
    return scenarios;
}
