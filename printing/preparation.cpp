/*
 * Turns a report definition into pages whose texts, pictures and postal digits are already filled
 * in. For a report with a main source, prepareReport opens a run on it, moves it row by row and
 * has a Resolver copy the objects with their fields read where the sources stand, so the move has
 * to come before the resolving. One Resolver serves the whole run and carries file pictures and
 * warnings from page to page. Without a main source the same steps make a single page.
 */
#include "preparation.h"

#include "datasources.h"
#include "departmentlines.h"
#include "fieldexpression.h"
#include "reportfields.h"
#include "overloaded.h"
#include "printpicture.h"
#include "verticalconversion.h"

#include <QDir>
#include <algorithm>

namespace printing {

namespace {

// Keeps a reference to the sources, so it must not outlive them. Its answers depend on where their
// cursors stand at the moment of the call; only file pictures and warnings are remembered between
// calls.
class Resolver {
public:
    Resolver(DataSourceSet &sources, const QString &templateFolder)
        : m_sources(sources), m_templateFolder(templateFolder)
    {
    }

    QString text(const QString &expression) const
    {
        // A reference to a source that is not in the set becomes empty text, so the rest of the
        // expression still prints.
        return resolveFields(expression, [this](const FieldRef &ref) {
            const ReportDataSource *source = m_sources.find(ref.source);
            return source ? fieldText(*source, ref.field) : QString();
        });
    }

    // A field wins over a file name when the picture has both. Field data is fetched on every call
    // because it changes with the row; empty bytes mean there is nothing to draw.
    QByteArray pictureData(const Picture &picture)
    {
        if (!picture.field.isEmpty()) {
            const std::vector<FieldRef> refs = fieldReferences(picture.field);
            if (refs.empty())
                return QByteArray();
            // Only the first reference counts, since a picture cannot be put together from several
            // fields.
            const ReportDataSource *source = m_sources.find(refs.front().source);
            const QByteArray data = source ? source->value(refs.front().field).toByteArray() : QByteArray();
            if (!pictureWithinLimits(data)) {
                warn(QStringLiteral("写真を印刷しません：%1").arg(kPictureTooLarge));
                return QByteArray();
            }
            return data;
        }
        if (picture.file.isEmpty())
            return QByteArray();
        // A file picture is read once and shared by every page.
        auto it = m_files.find(picture.file);
        // The result of a failed read is stored as well, so a missing file is tried once per run
        // and not again for every row.
        if (it == m_files.end()) {
            const PictureFileRead read = readPictureForPrinting(QDir(m_templateFolder).absoluteFilePath(picture.file));
            if (!read.problem.isEmpty())
                warn(QStringLiteral("画像ファイル「%1」は印刷しません：%2").arg(picture.file, read.problem));
            it = m_files.insert(picture.file, read.data);
        }
        return it.value();
    }

    // An expression without any field gives false, so fixed text is never blanked. Each reference
    // is resolved on its own, which keeps the literal text between the fields out of the test; a
    // field holding only spaces counts as empty.
    bool fieldsAllEmpty(const QString &expression) const
    {
        const std::vector<FieldRef> refs = fieldReferences(expression);
        return !refs.empty() && std::all_of(refs.begin(), refs.end(), [this](const FieldRef &ref) {
            return text(fieldExpression(ref.source, ref.field)).trimmed().isEmpty();
        });
    }

    const QStringList &warnings() const { return m_warnings; }

    // The lambdas take their object by value, so the definition keeps its expressions and can be
    // resolved again for the next row.
    ReportObject resolve(const ReportObject &object)
    {
        return std::visit(
            overloaded{
                [this](TextBox box) -> ReportObject {
                    const QString expression = box.text;
                    box.text = text(expression);
                    // This needs the unresolved expression, because the finished text no longer
                    // shows which part came from a field. Without it, a box made of a name field
                    // and a fixed honorific would print the honorific alone.
                    if (box.style.blankWhenFieldsEmpty && fieldsAllEmpty(expression))
                        box.text.clear();
                    // Conversion comes after the fields are filled in, so that it reaches their
                    // text too.
                    if (box.style.writing == Writing::Vertical && box.style.verticalConversion)
                        box.text = convertForVertical(box.text, box.style.chomeInTensForm);
                    return box;
                },
                [this](NameBlock block) -> ReportObject {
                    const bool convert = block.writing == Writing::Vertical && block.verticalConversion;
                    for (QString *t : {&block.nameText, &block.honorific, &block.jointNames, &block.jointHonorific}) {
                        *t = text(*t);
                        if (convert)
                            *t = convertForVertical(*t);
                    }
                    return block;
                },
                [this](PostalCodeBoxes boxes) -> ReportObject {
                    // The fields are read first and the digits picked out afterwards, so
                    // separators stored in the data are dropped as well.
                    boxes.text = postalDigits(text(boxes.text));
                    return boxes;
                },
                [this](Picture picture) -> ReportObject {
                    picture.data = pictureData(picture);
                    return picture;
                },
                // No fields: they print as drawn.
                [](const OneOf<Line, Rectangle> auto &shape) -> ReportObject { return shape; },
            },
            object);
    }

private:
    // Equal texts are kept once, so a picture problem that recurs on many rows is told a single
    // time.
    void warn(const QString &text)
    {
        if (!m_warnings.contains(text))
            m_warnings << text;
    }

    DataSourceSet &m_sources;
    QString m_templateFolder;
    // Keyed by the name as the template writes it, not by the absolute path.
    QHash<QString, QByteArray> m_files;
    QStringList m_warnings;
};

// The heading of a label sheet, placed from the paper's corner as written.
std::vector<ReportObject> prepareSheetObjects(const ReportDefinition &def, Resolver &resolver)
{
    std::vector<ReportObject> objects;
    // Only label sheets have a heading; for a page layout the definition's sheet objects are
    // ignored.
    if (!def.labels)
        return objects;
    objects.reserve(def.sheetObjects.size());
    for (const ReportObject &object : def.sheetObjects)
        objects.push_back(resolver.resolve(object));
    return objects;
}

// Each object is resolved and then moved by origin. Department lines are closed up last, because
// that works on the filled-in texts; at that point page.objects has one entry for each object of
// the definition, in the same order as the list departments was worked out from.
PreparedPage preparePage(const ReportDefinition &def, Resolver &resolver, const QPointF &origin,
                         const DepartmentBoxes &departments)
{
    PreparedPage page;
    page.objects.reserve(def.objects.size());
    for (const ReportObject &object : def.objects)
        page.objects.push_back(translated(resolver.resolve(object), origin));
    closeUpDepartmentLines(page.objects, departments);
    return page;
}

} // namespace

// The Resolver lives for this one call, so a file picture is read again each time and any warning
// is dropped.
ReportObject resolvedObject(const ReportObject &object, DataSourceSet &sources, const QString &templateFolder)
{
    Resolver resolver(sources, templateFolder);
    return resolver.resolve(object);
}

// A full-width digit is shifted by its distance from the full-width zero, so "１２3-４" gives "1234".
// The result may have any length, including none.
QString postalDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c >= u'０' && c <= u'９')
            digits += QChar(c.unicode() - u'０' + u'0');
    }
    return digits;
}

// Once beginRun has succeeded, the row loop leaves with break and not with return, so that endRun
// is still reached after a cancel or a failed move.
PrepareResult prepareReport(const ReportDefinition &def, DataSourceSet &sources, const PrepareOptions &options)
{
    PrepareResult result;
    PreparedReport &report = result.report;
    report.page = def.page;
    report.labels = def.labels;
    report.preview = def.preview;

    Resolver resolver(sources, options.templateFolder);
    // Taken once from the unresolved objects and used for every row.
    const DepartmentBoxes departments = departmentBoxes(def.objects);
    // Objects of a page layout sit in the printable area; those of a label in its cell.
    const QPointF origin = def.labels ? QPointF() : def.page.printableArea().topLeft();
    // An empty name and a name the set does not know both leave main null; one page is then made
    // from wherever the sources stand.
    const QString mainName = options.mainSourceOverride.isEmpty() ? def.mainDataSource : options.mainSourceOverride;
    ReportDataSource *main = mainName.isEmpty() ? nullptr : sources.find(mainName);
    if (!main) {
        report.sheetObjects = prepareSheetObjects(def, resolver);
        report.units.push_back(preparePage(def, resolver, origin, departments));
        result.warnings = resolver.warnings();
        return result;
    }
    if (!main->beginRun()) {
        result.outcome = PrepareResult::Outcome::Refused;
        return result;
    }
    const int rows = main->rowCount();
    report.units.reserve(size_t(rows));
    // Only these two sources step through addresses. For other runs the unit's address stays 0,
    // which PreparedReport takes as no address.
    const bool addressRun = mainName == kShownRecordsSource || mainName == kCurrentRecordSource;
    for (int row = 0; row < rows; ++row) {
        if (!main->moveToRow(row))
            break;
        // A heading's fields (the season of the list) are read from the first row.
        if (row == 0)
            report.sheetObjects = prepareSheetObjects(def, resolver);
        // The size before push_back is the index this row's page is about to get: with 3 units
        // stored, the entry says 3.
        if (options.noteEmptyAddresses && hasEmptyAddress(*main, *options.noteEmptyAddresses))
            result.emptyAddresses.push_back({int(report.units.size()), main->value(QStringLiteral("Counter")).toLongLong()});
        report.units.push_back(preparePage(def, resolver, origin, departments));
        if (addressRun)
            report.units.back().address = main->value(QStringLiteral("Counter")).toLongLong();
        // Asked once the page is stored, so done runs from 1 to rows. A cancel throws away the
        // pages, the heading and the noted addresses together, leaving no half-made report to
        // show.
        if (options.progress && !options.progress(row + 1, rows)) {
            result.outcome = PrepareResult::Outcome::Cancelled;
            report.units.clear();
            report.sheetObjects.clear();
            result.emptyAddresses.clear();
            break;
        }
    }
    main->endRun();
    result.warnings = resolver.warnings();
    return result;
}

} // namespace printing
