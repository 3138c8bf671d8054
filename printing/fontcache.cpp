/*
 * Turns a requested family name and weight into a face that HarfBuzz measures and QRawFont draws.
 * FontCache::face resolves the name to an installed family, builds the face on first request and
 * keeps it. The face hands its font tables to HarfBuzz on demand and remembers tables, ink boxes
 * and sized copies. Those caches fill inside const methods without a lock, so a face must not be
 * used from two threads at once.
 */
#include "fontcache.h"

#include <QFont>
#include <QFontDatabase>
#include <hb-ot.h>
#include <hb.h>

namespace printing {

namespace {

hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *userData)
{
    const auto *face = static_cast<const ShapingFace *>(userData);
    // A tag packs four characters, the first in the highest byte: 0x68656164 unpacks to "head".
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    // The blob points into this array's buffer without copying it, so a cached table must not be
    // changed or removed while m_hbFont lives.
    const QByteArray &table = face->table(name);
    if (table.isEmpty())
        return nullptr;
    // The face keeps the table as long as HarfBuzz may read it.
    return hb_blob_create(table.constData(), static_cast<unsigned>(table.size()), HB_MEMORY_MODE_READONLY, nullptr,
                          nullptr);
}

bool installed(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

// Names templates from other systems use, and the installed family that stands in.
QString knownAlias(const QString &family)
{
    static const std::pair<const char *, const char *> aliases[] = {
        {"IPAex明朝", "IPAexMincho"}, {"IPAexゴシック", "IPAexGothic"},
        {"IPA明朝", "IPAMincho"},     {"IPAゴシック", "IPAGothic"},
    };
    for (const auto &[alias, name] : aliases) {
        if (family == QString::fromUtf8(alias))
            return QString::fromLatin1(name);
    }
    return QString();
}

bool looksSerif(const QString &family)
{
    for (const char *word : {"明朝", "Mincho", "mincho", "Serif", "serif", "教科書", "Kyokasho", "行書", "楷書"}) {
        if (family.contains(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

} // namespace

// Style outranks availability order: a missing 明朝 name tries all serif families before any sans
// one, and an empty name starts with sans.
QString resolveFontFamily(const QString &requested)
{
    if (!requested.isEmpty() && installed(requested))
        return requested;
    const QString alias = knownAlias(requested);
    if (!alias.isEmpty() && installed(alias))
        return alias;
    const QStringList serif = {QStringLiteral("IPAexMincho"), QStringLiteral("IPAMincho"),
                               QStringLiteral("Noto Serif CJK JP")};
    const QStringList sans = {QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                              QStringLiteral("Noto Sans CJK JP")};
    const QStringList &first = looksSerif(requested) ? serif : sans;
    const QStringList &second = looksSerif(requested) ? sans : serif;
    for (const QStringList *list : {&first, &second}) {
        for (const QString &family : *list) {
            if (installed(family))
                return family;
        }
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

ShapingFace::ShapingFace(const QRawFont &raw) : m_raw(raw)
{
    // HarfBuzz keeps this pointer for later table reads, so the object must not move; that is why
    // copying is deleted.
    hb_face_t *face = hb_face_create_for_tables(referenceTable, this, nullptr);
    m_upem = int(hb_face_get_upem(face));
    m_hbFont = hb_font_create(face);
    hb_face_destroy(face); // the font holds its own reference
    hb_ot_font_set_funcs(m_hbFont);
    hb_font_set_scale(m_hbFont, m_upem, m_upem);
    hb_font_extents_t extents{};
    // HarfBuzz gives the descender as negative below the baseline, so -120 is stored as 120.
    // Without usable extents the em is split 88 to 12: 1000 units give 880 and 120.
    if (hb_font_get_h_extents(m_hbFont, &extents) && extents.ascender > 0) {
        m_ascender = extents.ascender;
        m_descender = -extents.descender;
    } else {
        m_ascender = m_upem * 0.88;
        m_descender = m_upem * 0.12;
    }
}

ShapingFace::~ShapingFace()
{
    // Runs before the members are destroyed, so the table buffers outlast the blobs that point to
    // them.
    hb_font_destroy(m_hbFont);
}

const QByteArray &ShapingFace::table(const char *tag) const
{
    const QByteArray key(tag);
    auto it = m_tables.find(key);
    if (it == m_tables.end())
        it = m_tables.insert(key, m_raw.fontTable(tag));
    return it.value();
}

QRectF ShapingFace::inkOf(quint32 glyph) const
{
    auto it = m_inks.find(glyph);
    if (it == m_inks.end()) {
        hb_glyph_extents_t extents{};
        QRectF ink;
        // HarfBuzz counts y upwards: a bearing of 800 with height -900 becomes a top of -800 and
        // height 900. A glyph without extents caches a null rectangle.
        if (hb_font_get_glyph_extents(m_hbFont, glyph, &extents))
            ink = QRectF(extents.x_bearing, -extents.y_bearing, extents.width, -extents.height);
        it = m_inks.insert(glyph, ink);
    }
    return it.value();
}

QRawFont ShapingFace::atSize(double pixelSize) const
{
    auto it = m_sized.find(pixelSize);
    if (it == m_sized.end()) {
        QRawFont sized = m_raw;
        sized.setPixelSize(pixelSize);
        // Shrinking makes many sizes; keep the cache from growing without end.
        if (m_sized.size() > 64)
            m_sized.clear();
        it = m_sized.emplace(pixelSize, sized).first;
    }
    return it->second;
}

const ShapingFace &FontCache::face(const QString &family, bool bold)
{
    // Keyed by the requested name, not the resolved one. The face sits behind a pointer, so
    // references handed out survive later insertions.
    auto &slot = m_faces[{family, bold}];
    if (!slot) {
        QFont font(resolveFontFamily(family));
        font.setBold(bold);
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setPixelSize(100);
        slot = std::make_unique<ShapingFace>(QRawFont::fromFont(font, QFontDatabase::Japanese));
    }
    return *slot;
}

} // namespace printing
