#pragma once

#include <QImage>

#include <vector>

namespace photos {

// The height a picture gets at the given width: height × width ÷ its width,
// truncated, and at least one row.
int heightAtWidth(QSize picture, int width);

// Scales by area averaging: every new pixel is the mean of the part of the
// old picture it covers, each old pixel weighed by how much of it lies
// inside. Fine patterns become their mean colour instead of a coarse pattern
// of their own, as taking the nearest pixel would make them; a whole
// enlargement repeats pixels. Rows of 24-bit RGB are taken one at a time, top
// to bottom, so a decoder can hand them over as it makes them and the whole
// old picture never needs to be held.
class AreaScaler {
public:
    // Throws PhotoError when there is no memory for the new picture.
    AreaScaler(QSize from, QSize to);

    // The next old row: from.width() pixels of three bytes.
    void addRow(const uchar *rgb);
    // The new picture once every old row is in; 24-bit RGB.
    QImage result() && { return std::move(m_target); }

private:
    struct Taps {
        std::vector<int> first;    // per new pixel: its first old pixel
        std::vector<float> weight; // per new pixel: kTaps weights, unused ones 0
        int taps = 0;
    };
    static Taps tapsFor(int from, int to);
    void emitRow(int y);

    QSize m_from;
    QSize m_to;
    QImage m_target;
    Taps m_columns;
    std::vector<float> m_row;  // the old row, summed across to the new width
    std::vector<float> m_open; // the new row being summed down
    int m_nextRow = 0;         // old rows taken so far
    int m_openRow = -1;        // the new row m_open holds
};

// The whole picture at once; the result is 24-bit RGB. Throws PhotoError when
// there is no memory for it.
QImage scaleToSize(const QImage &picture, QSize size);
// Keeping its proportions: the size is heightAtWidth's.
QImage scaleToWidth(const QImage &picture, int width);

} // namespace photos
