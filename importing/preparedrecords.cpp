#include "preparedrecords.h"

#include "importsource.h"

#include <algorithm>
#include <span>
#include <system_error>

namespace importing {

PreparedRecords::PreparedRecords(std::unique_ptr<RecordStream> stream, std::optional<int> storingAtPhotoWidth)
    : m_stream(std::move(stream)), m_photoWidth(storingAtPhotoWidth), m_reader([this] { read(); })
{
}

PreparedRecords::~PreparedRecords()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_reader.join();
}

bool PreparedRecords::handOver(Batch batch)
{
    std::vector<Batch> spent;
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kBatches; });
        if (m_stop)
            return false;
        m_ready.push_back(std::move(batch));
        spent.swap(m_spent);
    }
    m_changed.notify_all();
    return true; // spent is freed here, on the reader's thread
}

void PreparedRecords::checkPhotos(Batch &batch) const
{
    if (!m_photoWidth)
        return;
    const auto hasPhoto = [](const PreparedRecord &r) { return r.record.photo.kind == ImportedPhoto::Kind::Jpeg; };
    if (std::none_of(batch.records.begin(), batch.records.end(), hasPhoto))
        return;
    // The records stay where they are when the batch moves.
    const std::span<PreparedRecord> records(batch.records);
    const auto check = [records, width = *m_photoWidth] {
        for (PreparedRecord &prepared : records) {
            ImportedPhoto &photo = prepared.record.photo;
            if (photo.kind == ImportedPhoto::Kind::Jpeg)
                prepared.storedPhoto = photoForStore(photo.bytes, width);
            photo.bytes = QByteArray();
        }
    };
    try {
        batch.photosChecked = std::async(std::launch::async, check);
    } catch (const std::system_error &) {
        check(); // no thread to be had: the reader checks them itself
    }
}

void PreparedRecords::read()
{
    const ValueHandling handling = m_stream->handling();
    Batch batch;
    batch.records.reserve(kBatchRecords);
    qsizetype photoBytes = 0;
    try {
        SourceRecord source;
        while (m_stream->next(source)) {
            PreparedRecord prepared;
            prepared.record = assembleRecord(source, handling);
            prepared.hasName = prepared.record.hasName();
            prepared.keys = duplicateKeys(prepared.record);
            ImportedPhoto &photo = prepared.record.photo;
            if (m_photoWidth)
                prepared.utf8 = Utf8Fields(prepared.record);
            else
                photo.bytes = QByteArray(); // the preview does not hold photos
            photoBytes += photo.bytes.size();
            batch.records.push_back(std::move(prepared));
            if (batch.records.size() >= kBatchRecords || photoBytes >= kBatchPhotoBytes) {
                batch.fraction = m_stream->fraction();
                checkPhotos(batch);
                if (!handOver(std::exchange(batch, Batch())))
                    return;
                batch.records.reserve(kBatchRecords);
                photoBytes = 0;
            }
        }
    } catch (...) {
        batch.error = std::current_exception();
    }
    batch.fraction = batch.error ? m_stream->fraction() : 1.0;
    batch.last = true;
    checkPhotos(batch);
    handOver(std::move(batch));
}

const PreparedRecord *PreparedRecords::next()
{
    while (m_next >= m_current.records.size()) {
        if (m_ended) {
            if (m_current.error)
                std::rethrow_exception(std::exchange(m_current.error, nullptr));
            return nullptr;
        }
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_ready.empty(); });
            if (!m_current.records.empty())
                m_spent.push_back(std::move(m_current));
            m_current = std::move(m_ready.front());
            m_ready.pop_front();
        }
        m_changed.notify_all();
        if (m_current.photosChecked.valid())
            m_current.photosChecked.get();
        m_next = 0;
        m_ended = m_current.last;
        m_fraction = m_current.fraction;
    }
    return &m_current.records[m_next++];
}

} // namespace importing
