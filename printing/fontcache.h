#pragma once

#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <map>
#include <memory>
#include <utility>

struct hb_font_t;

namespace printing {

// One font face, shaped by HarfBuzz and drawn through QRawFont. HarfBuzz
// works in font units (its scale is the face's units per em).
class ShapingFace {
public:
    explicit ShapingFace(const QRawFont &raw);
    ~ShapingFace();
    ShapingFace(const ShapingFace &) = delete;
    ShapingFace &operator=(const ShapingFace &) = delete;

    hb_font_t *hbFont() const { return m_hbFont; }
    int unitsPerEm() const { return m_upem; }
    // Above and below the baseline in horizontal writing, font units, both positive.
    double ascender() const { return m_ascender; }
    double descender() const { return m_descender; }
    bool isBold() const { return m_raw.weight() >= QFont::DemiBold; }
    QString familyName() const { return m_raw.familyName(); }
    // The face at a size in pixels (of whatever unit the painter uses).
    QRawFont atSize(double pixelSize) const;
    // A glyph's ink in font units, y down from its origin.
    QRectF inkOf(quint32 glyph) const;
    // A table of the font, read once and kept for HarfBuzz.
    const QByteArray &table(const char *tag) const;

private:
    QRawFont m_raw;
    mutable QHash<QByteArray, QByteArray> m_tables;
    mutable QHash<quint32, QRectF> m_inks;
    hb_font_t *m_hbFont = nullptr;
    int m_upem = 1000;
    double m_ascender = 880;
    double m_descender = 120;
    mutable std::map<double, QRawFont> m_sized;
};

// A Japanese family for the one a template names: the family itself where it
// is installed, else IPAex明朝 for serif (明朝) names and IPAexゴシック for the others.
QString resolveFontFamily(const QString &requested);

// Faces by family and weight, made once per program run.
class FontCache {
public:
    const ShapingFace &face(const QString &family, bool bold);

private:
    std::map<std::pair<QString, bool>, std::unique_ptr<ShapingFace>> m_faces;
};

} // namespace printing
