/*
 * Draws the designer's page as three stacked graphics items in a scene measured in millimetres.
 * The lowest paints paper, grid and frames, the middle passes the objects to ReportRenderer, and
 * the top paints outlines, selection, handles and guides. The items hold only a reference to the
 * scene and read its members and the document at paint time, so a setter stores its value and
 * updates the items it affects. Object changes drop the cached resolved values, while settings
 * changes refresh the items' geometry and the scene rectangle.
 */
#include "designscene.h"

#include "printing/design/designdocument.h"
#include "printing/design/newobjects.h"
#include "printing/design/objectgeometry.h"
#include "printing/design/objectselection.h"
#include "printing/overloaded.h"
#include "printing/reportrenderer.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace printing {

namespace {

// Pixels per millimetre of the view the painter draws for.
double scaleOf(const QPainter *painter)
{
    // The floor keeps the result above zero, since callers divide by it and the grid loop
    // multiplies by it until a gap is wide enough.
    return std::max(QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()), 1e-3);
}

QPen cosmeticPen(const QColor &color, double width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, width, style);
    // A cosmetic pen counts its width in pixels; otherwise a width of 1 would be a millimetre
    // thick and grow with the zoom.
    pen.setCosmetic(true);
    return pen;
}

// What the page shows of a postal code in expression mode: sample digits,
// so their size and place in the boxes can be judged.
const QString kSampleDigits = QStringLiteral("1234567");

} // namespace

class DesignScene::PaperItem : public QGraphicsItem {
public:
    explicit PaperItem(DesignScene &scene) : m_scene(scene) {}

    QRectF boundingRect() const override
    {
        // The extra room holds the border pen on all sides and, at the right and bottom, the
        // shadow that paint shifts by 1.2 mm.
        return QRectF(QPointF(), m_scene.m_document.definition().page.size()).adjusted(-1, -1, 3, 3);
    }

    void refresh()
    {
        // boundingRect reads the live document, so the scene has to be told when the page size may
        // have changed, or it would go on using the old box.
        prepareGeometryChange();
        update();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ReportDefinition &def = m_scene.m_document.definition();
        const QRectF paper(QPointF(), def.page.size());
        const double scale = scaleOf(painter);
        painter->fillRect(paper.translated(1.2, 1.2), QColor(0, 0, 0, 60));
        painter->fillRect(paper, Qt::white);

        const QPointF origin = m_scene.m_document.origin();
        if (m_scene.m_gridVisible)
            paintGrid(*painter, paper, origin, scale);

        // The printed frame of a postcard: a guide, never printed.
        painter->setBrush(Qt::NoBrush);
        painter->setPen(cosmeticPen(QColor(0xe0, 0x60, 0x60), 1));
        for (const QRectF &box : postalFrameOn(def.page))
            painter->drawRect(box);

        painter->setPen(cosmeticPen(QColor(0x60, 0x90, 0xd0), 1, Qt::DashLine));
        if (def.labels) {
            // Cell 0 is darker because it is the label being designed; the others only show faint
            // copies of it.
            for (int cell = 0; cell < def.labels->cellsPerSheet(); ++cell) {
                painter->setPen(cosmeticPen(cell == 0 ? QColor(0x30, 0x60, 0xc0) : QColor(0x90, 0xb0, 0xe0), 1,
                                            Qt::DashLine));
                painter->drawRect(def.labels->cellRect(cell));
            }
        } else {
            painter->drawRect(def.page.printableArea());
        }
        painter->setPen(cosmeticPen(QColor(0x70, 0x70, 0x70)));
        painter->drawRect(paper);
    }

private:
    void paintGrid(QPainter &painter, const QRectF &paper, const QPointF &origin, double scale) const
    {
        const double step = m_scene.m_gridStep;
        // Lines closer than a few pixels are left out, keeping the 5 and 10 mm ones.
        double drawn = step;
        // The first widening goes to 5 mm, later ones double. With a 1 mm step at 0.8 pixels per
        // mm, 1 becomes 5 (4 pixels, still too close) and then 10 (8 pixels), where it stops.
        while (drawn * scale < 5)
            drawn *= drawn < 5 ? 5.0 / drawn : 2;
        const QColor minor(0xee, 0xee, 0xf4), major(0xd8, 0xd8, 0xe8);
        auto lines = [&](bool vertical) {
            const double low = vertical ? paper.left() : paper.top();
            const double high = vertical ? paper.right() : paper.bottom();
            const double o = vertical ? origin.x() : origin.y();
            // Lines are counted from the origin, not the paper's corner, so indices may be
            // negative: origin 10, paper 0 to 100 and a 5 mm gap give -2 to 18. The small
            // tolerance keeps a line that falls exactly on the edge despite rounding.
            const int first = int(std::ceil((low - o) / drawn - 1e-9));
            const int last = int(std::floor((high - o) / drawn + 1e-9));
            for (int i = first; i <= last; ++i) {
                const double at = o + i * drawn;
                const double mm = std::abs(at - o);
                // remainder measures the distance to the nearest multiple of 10, so 9.9999999 and
                // 10.0000001 both count as major; fmod would miss the first.
                const bool isMajor = std::abs(std::remainder(mm, 10.0)) < 1e-6;
                painter.setPen(cosmeticPen(isMajor ? major : minor));
                if (vertical)
                    painter.drawLine(QPointF(at, paper.top()), QPointF(at, paper.bottom()));
                else
                    painter.drawLine(QPointF(paper.left(), at), QPointF(paper.right(), at));
            }
        };
        lines(true);
        lines(false);
    }

    DesignScene &m_scene;
};

class DesignScene::ContentItem : public QGraphicsItem {
public:
    explicit ContentItem(DesignScene &scene) : m_scene(scene) {}

    QRectF boundingRect() const override { return QRectF(QPointF(), m_scene.m_document.definition().page.size()); }

    void refresh()
    {
        prepareGeometryChange();
        update();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const ReportDefinition &def = m_scene.m_document.definition();
        PreparedPage page;
        page.objects.reserve(def.objects.size());
        for (int i = 0; i < m_scene.m_document.objectCount(); ++i)
            page.objects.push_back(m_scene.displayed(i));
        // Clip and opacity are undone by the restore at the end. The clip cuts objects at the
        // paper's edge, while the overlay still outlines the part beyond it.
        painter->save();
        painter->setClipRect(boundingRect());
        const ReportRenderer renderer(m_scene.m_fonts);
        if (def.labels) {
            // The other labels of the sheet repeat the first, faintly.
            painter->setOpacity(0.3);
            // Starts at 1 because the first label is drawn after the loop, at full strength and
            // over anything that spills from its neighbours.
            for (int cell = 1; cell < def.labels->cellsPerSheet(); ++cell)
                renderer.render(*painter, page, 1.0, def.labels->cellRect(cell).topLeft());
            painter->setOpacity(1.0);
        }
        renderer.render(*painter, page, 1.0, m_scene.m_document.origin());
        painter->restore();
    }

private:
    DesignScene &m_scene;
};

class DesignScene::OverlayItem : public QGraphicsItem {
public:
    explicit OverlayItem(DesignScene &scene) : m_scene(scene) {}

    QRectF boundingRect() const override
    {
        // The wide margin keeps outlines and handles visible for objects that lie partly or wholly
        // off the paper.
        return QRectF(QPointF(), m_scene.m_document.definition().page.size()).adjusted(-50, -50, 50, 50);
    }

    void refresh()
    {
        prepareGeometryChange();
        update();
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const DesignDocument &doc = m_scene.m_document;
        const double scale = scaleOf(painter);
        painter->save();
        // From here on everything is in object coordinates, which is why guides and the rubber
        // band must be stored relative to the document's origin too.
        painter->translate(doc.origin());
        painter->setBrush(Qt::NoBrush);
        for (int i = 0; i < doc.objectCount(); ++i) {
            const ReportObject &object = doc.object(i);
            const auto outline = [&] {
                painter->setPen(cosmeticPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
                painter->drawRect(objectBounds(object));
            };
            // The last handler names its types instead of taking anything, so a new kind of object
            // does not compile here until someone decides how to outline it.
            std::visit(overloaded{
                           // A line shows itself; a box, which may print nothing, shows where it is.
                           [](const Line &) {},
                           [&](const Picture &picture) {
                               outline();
                               paintPicturePlaceholder(*painter, picture, i);
                           },
                           [&](const OneOf<TextBox, PostalCodeBoxes, Rectangle, NameBlock> auto &) { outline(); },
                       },
                       object);
        }

        const QColor selection(0x20, 0x70, 0xe0);
        for (int index : m_scene.m_selection.indices()) {
            // The selection is a separate object from the document, so an index can outlive the
            // object it named; such an index is passed over.
            if (index >= doc.objectCount())
                continue;
            const ReportObject &object = doc.object(index);
            painter->setPen(cosmeticPen(selection, 1.5));
            // A segment is traced along itself, as the bounds of a slanted line would mark a large
            // empty area.
            if (const Line *line = asSegment(object))
                painter->drawLine(line->from, line->to);
            else
                painter->drawRect(objectBounds(object));
        }
        const int single = m_scene.m_selection.single();
        if (single >= 0 && single < doc.objectCount()) {
            const ReportObject &object = doc.object(single);
            // Half a handle's width in millimetres: at 3.5 pixels per mm, 7 / 2 / 3.5 gives 1, a
            // square 2 mm or 7 pixels wide.
            const double half = kHandlePixels / 2 / scale;
            painter->setPen(cosmeticPen(selection));
            painter->setBrush(Qt::white);
            for (Handle handle : handlesOf(object)) {
                const QPointF at = handlePosition(object, handle);
                painter->drawRect(QRectF(at - QPointF(half, half), at + QPointF(half, half)));
            }
        }

        painter->setBrush(Qt::NoBrush);
        painter->setPen(cosmeticPen(QColor(0xe0, 0x20, 0xc0)));
        // A vertical guide has its x in position and its y range in from and to; a horizontal one
        // swaps the axes. Both reach 3 mm past their ends.
        for (const Guide &guide : m_scene.m_guides) {
            if (guide.orientation == Qt::Vertical)
                painter->drawLine(QPointF(guide.position, guide.from - 3), QPointF(guide.position, guide.to + 3));
            else
                painter->drawLine(QPointF(guide.from - 3, guide.position), QPointF(guide.to + 3, guide.position));
        }
        // isNull needs both width and height to be zero, so a band dragged straight sideways still
        // shows. Dragging up or left gives negative sizes, hence normalized.
        if (!m_scene.m_rubberBand.isNull()) {
            painter->setPen(cosmeticPen(selection, 1, Qt::DashLine));
            painter->setBrush(QColor(0x20, 0x70, 0xe0, 30));
            painter->drawRect(m_scene.m_rubberBand.normalized());
        }
        painter->restore();
    }

private:
    // A picture with nothing to show yet (expression mode, no photo, no
    // file): a crossed box saying what it will hold.
    void paintPicturePlaceholder(QPainter &painter, const Picture &picture, int index)
    {
        // Asks for the object as displayed, not as stored: a picture that gets its data only from
        // the current record loses the cross once values are shown.
        const ReportObject shown = m_scene.displayed(index);
        if (const auto *p = std::get_if<Picture>(&shown); p && !p->data.isEmpty())
            return;
        const QRectF r = picture.rect;
        painter.setPen(cosmeticPen(QColor(0xb0, 0xb0, 0xb0)));
        painter.drawLine(r.topLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomLeft());
    }

    DesignScene &m_scene;
};

DesignScene::DesignScene(DesignDocument &document, ObjectSelection &selection, FontCache &fonts, Resolve resolveValues,
                         QObject *parent)
    : QGraphicsScene(parent), m_document(document), m_selection(selection), m_fonts(fonts),
      m_resolveValues(std::move(resolveValues))
{
    setBackgroundBrush(QColor(0x9a, 0x9a, 0xa2));
    // addItem below gives the scene ownership of the items, so these pointers are never deleted
    // here.
    m_paper = new PaperItem(*this);
    m_content = new ContentItem(*this);
    m_overlay = new OverlayItem(*this);
    m_content->setZValue(1);
    m_overlay->setZValue(2);
    addItem(m_paper);
    addItem(m_content);
    addItem(m_overlay);
    connect(&document, &DesignDocument::changed, this, &DesignScene::documentChanged);
    connect(&document, &DesignDocument::settingsChanged, this, &DesignScene::settingsChanged);
    // The selection appears only in the overlay, so paper and content need no repaint.
    connect(&selection, &ObjectSelection::changed, this, [this] { m_overlay->update(); });
    // Sets the first scene rectangle; it must come after the three items exist because it
    // refreshes each of them.
    settingsChanged();
}

DesignScene::~DesignScene() = default;

void DesignScene::setShowValues(bool values)
{
    // Calling this with the current mode does nothing, so it cannot be used to fetch the values of
    // another record.
    if (values == m_showValues)
        return;
    m_showValues = values;
    // Dropped so that turning values on again asks the resolver afresh.
    m_resolved.clear();
    m_content->update();
    m_overlay->update();
}

void DesignScene::setGridVisible(bool visible)
{
    m_gridVisible = visible;
    m_paper->update();
}

void DesignScene::setGridStep(double step)
{
    // The step has to stay above zero: paintGrid divides by it, and DesignView uses it as the
    // distance an arrow key moves objects.
    m_gridStep = step > 0 ? step : 1.0;
    m_paper->update();
}

void DesignScene::setGuides(std::vector<Guide> guides)
{
    // A drag sends its guides on every mouse move; equal ones cost no repaint.
    if (guides == m_guides)
        return;
    m_guides = std::move(guides);
    m_overlay->update();
}

void DesignScene::setRubberBand(const QRectF &band)
{
    m_rubberBand = band;
    m_overlay->update();
}

// Returns a copy, so callers may keep the result after the cache is cleared. In expression mode
// objects come back as stored, except that postal boxes get one sample digit per box: three boxes
// show 123, and more than seven still show only seven digits.
ReportObject DesignScene::displayed(int index)
{
    const ReportObject &object = m_document.object(index);
    if (!m_showValues) {
        if (const auto *postal = std::get_if<PostalCodeBoxes>(&object)) {
            PostalCodeBoxes sample = *postal;
            sample.text = kSampleDigits.left(qsizetype(postal->boxLefts.size()));
            return sample;
        }
        return object;
    }
    // A size that differs from the object count means the slots no longer belong to their indices,
    // so all start empty. A change that keeps the count is not noticed here and relies on
    // documentChanged clearing the cache.
    if (m_resolved.size() != size_t(m_document.objectCount()))
        m_resolved.assign(size_t(m_document.objectCount()), std::nullopt);
    // Each object is resolved on its first request and shared from then on, so the content and
    // overlay layers do not run the resolver twice.
    std::optional<ReportObject> &resolved = m_resolved[size_t(index)];
    if (!resolved)
        resolved = m_resolveValues(object);
    return *resolved;
}

void DesignScene::documentChanged()
{
    // Must precede the repaint, since an edit can change what an index refers to as well as the
    // object's content.
    m_resolved.clear();
    m_content->update();
    m_overlay->update();
}

void DesignScene::settingsChanged()
{
    m_paper->refresh();
    m_content->refresh();
    m_overlay->refresh();
    const QRectF paper(QPointF(), m_document.definition().page.size());
    // The 15 mm border is part of what zoomToFit fits: paper of 210 by 297 mm gives a scene of 240
    // by 327.
    setSceneRect(paper.adjusted(-15, -15, 15, 15));
}

} // namespace printing
