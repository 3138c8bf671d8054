/*
 * Takes a report from template to pixels: a bundled template is parsed into a definition, and
 * report objects are painted as one prepared page on a white image scaled by kPxPerMm.
 */
#pragma once

#include "fakesources.h"
#include "printing/fontcache.h"
#include "inkbounds.h"
#include "printing/preparation.h"
#include "printing/reportrenderer.h"
#include "store/tablelayout.h"
#include "printing/templateformat.h"
#include "printing/templateinstall.h"

#include <QImage>
#include <QMap>
#include <QPainter>
#include <gtest/gtest.h>

inline printing::ReportDefinition shipped(const QString &name)
{
    const printing::TemplateReadResult read = printing::parseTemplate(printing::shippedTemplate(name), name);
    // EXPECT_TRUE doesn't stop the test: after a failed parse the caller goes on with an empty
    // definition.
    EXPECT_TRUE(read.definition) << read.error.message.toStdString();
    return read.definition.value_or(printing::ReportDefinition{});
}

inline QImage blankPage(const QSizeF &mm)
{
    QImage image(qRound(mm.width() * kPxPerMm), qRound(mm.height() * kPxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

inline QImage renderObjects(printing::FontCache &fonts, const QSizeF &pageMm, const std::vector<printing::ReportObject> &objects)
{
    QImage image = blankPage(pageMm);
    QPainter painter(&image);
    printing::ReportRenderer(fonts).render(painter, printing::PreparedPage{objects}, kPxPerMm);
    return image;
}

// Whether the ink lies inside the box, a pixel of smoothing allowed.
inline bool inside(const QRectF &ink, const QRectF &box)
{
    // Each edge moves outward by 0.1: a box from 10 to 30 accepts ink from 9.9 to 30.1.
    return box.adjusted(-0.1, -0.1, 0.1, 0.1).contains(ink);
}

inline std::ostream &operator<<(std::ostream &out, const QRectF &r)
{
    return out << "(" << r.x() << ", " << r.y() << " " << r.width() << " x " << r.height() << ")";
}
