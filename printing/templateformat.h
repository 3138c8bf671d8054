#pragma once

#include "reportmodel.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Harunire's report template files: XML, versioned, lengths in millimetres.
// docs/report-templates.md describes the format with an example.
namespace printing {

inline constexpr int kTemplateFormatVersion = 1;
inline const QString kTemplateRootElement = QStringLiteral("harunire-report");

struct TemplateError {
    enum class Kind { None, Unreadable, NotATemplate, Damaged, NewerVersion, UnknownField };
    Kind kind = Kind::None;
    // For the user, in Japanese; for an unreadable file the system's own text.
    QString message;
};

struct TemplateReadResult {
    std::optional<ReportDefinition> definition;
    TemplateError error;
};

// Reads a template; displayName names it in messages.
TemplateReadResult parseTemplate(const QByteArray &content, const QString &displayName);
TemplateReadResult readTemplateFile(const QString &path);

QByteArray writeTemplate(const ReportDefinition &definition);
// Writes the whole file or nothing; false with the system's text on failure.
bool saveTemplateFile(const QString &path, const ReportDefinition &definition, QString *error);

} // namespace printing
