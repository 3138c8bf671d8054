#pragma once

#include "guisupport/messageboxes.h"
#include "store/prompter.h"

namespace yorimichi {

// The questions and messages as real modal message boxes over a window;
// Yorimichi asks only the questions both programs share.
class MessageBoxPrompter final : public guisupport::MessageBoxPrompterFor<store::Prompter> {
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr)
        : MessageBoxPrompterFor(QStringLiteral("郵便番号データ更新"))
    {
        setParentWidget(parent);
    }
};

} // namespace yorimichi
