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
// The shipped templates are a few kilobytes; a larger file is refused as
// damaged before it is parsed.
inline constexpr qint64 kMaxTemplateBytes = qint64(4) << 20;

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

// Reads a template; displayName names it in messages. Only a regular file of
// at most kMaxTemplateBytes is read, and an element the format does not know
// is damage wherever it stands.
TemplateReadResult parseTemplate(const QByteArray &content, const QString &displayName);
TemplateReadResult readTemplateFile(const QString &path);

QByteArray writeTemplate(const ReportDefinition &definition);
// Writes the whole file or nothing; false with the system's text on failure.
bool saveTemplateFile(const QString &path, const ReportDefinition &definition, QString *error);

} // namespace printing
