/*
 * Runs a file's addresses through two queues: read() fills batches from the stream on one thread,
 * assemble() turns them into prepared records on a second, and next() gives them out on the
 * caller's thread. Each lane has one producer and one consumer, so file order is kept. The lanes
 * share m_mutex and m_stop, and a wait on either ends when m_stop is set. Used batches flow the
 * other way: next() returns a prepared batch to the assembler, which frees it and passes its
 * source back to the reader.
 */
#include "preparedrecords.h"

#include "importsource.h"
#include "vcardphoto.h"

#include <algorithm>
#include <span>

namespace importing {

// The stream's handling is read before the threads start. From then on only read() touches the
// stream, and assemble() works from the constant copy, so neither needs a lock for it.
PreparedRecords::PreparedRecords(std::unique_ptr<RecordStream> stream, std::optional<int> storingAtPhotoWidth)
    : m_stream(std::move(stream)),
      m_handling(m_stream->handling()),
      m_photoWidth(storingAtPhotoWidth),
      // Checking the photos is about half the work of a vCard file with
      // photos: two threads a processor give it its share beside the three
      // that read, assemble and store, also on a machine of two.
      m_photoWorkers(storingAtPhotoWidth ? std::optional<WorkerPool>(std::in_place, WorkerPool::threadsFor(2))
                                         : std::nullopt),
      m_reader([this] { read(); }),
      m_assembler([this] { assemble(); })
{
}

PreparedRecords::~PreparedRecords()
{
    {
        // Set under the mutex, so that a thread which has just tested m_stop and is about to sleep
        // cannot miss the wake-up below. Either thread may be waiting on a full or an empty lane.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    for (std::condition_variable *waited : {&m_read.filled, &m_read.taken, &m_prepared.filled, &m_prepared.taken})
        waited->notify_all();
    m_reader.join();
    m_assembler.join();
}

// Waits while the lane already holds kBatches, which is what keeps a fast producer from running
// far ahead. False means stopping: the batch is dropped and the producer should end.
template <typename B>
bool PreparedRecords::handOver(Lane<B> &lane, B batch, std::vector<B> &spent)
{
    {
        std::unique_lock lock(m_mutex);
        lane.taken.wait(lock, [&] { return m_stop || lane.ready.size() < kBatches; });
        if (m_stop)
            return false;
        lane.ready.push_back(std::move(batch));
        // A swap under the lock costs next to nothing; the batches themselves are destroyed later,
        // in the caller, without holding up the other threads. Callers pass an empty vector, which
        // becomes the lane's new list.
        spent.swap(lane.spent);
    }
    lane.filled.notify_one();
    return true;
}

void PreparedRecords::giveBackSources(std::vector<PreparedBatch> &spent)
{
    std::vector<ReadBatch> sources;
    sources.reserve(spent.size());
    for (PreparedBatch &batch : spent)
        sources.push_back(std::move(batch.source));
    spent.clear(); // first, so that the reader frees the last of what they shared
    if (sources.empty())
        return;
    const std::lock_guard lock(m_mutex);
    for (ReadBatch &source : sources)
        m_read.spent.push_back(std::move(source));
}

// Leaves current untouched and returns false when stopping. Otherwise the old batch goes to spent
// before the new one replaces it, so pointers into the old records must no longer be used.
template <typename B>
bool PreparedRecords::takeNext(Lane<B> &lane, B &current)
{
    {
        std::unique_lock lock(m_mutex);
        lane.filled.wait(lock, [&] { return m_stop || !lane.ready.empty(); });
        if (m_stop)
            return false;
        // Only next() gives a batch back this way. The assembler comes with an empty one, as it
        // has moved its records into PreparedBatch::source.
        if (!current.records.empty())
            lane.spent.push_back(std::move(current));
        current = std::move(lane.ready.front());
        lane.ready.pop_front();
    }
    lane.taken.notify_one();
    return true;
}

void PreparedRecords::checkPhotos(PreparedBatch &batch)
{
    if (!m_photoWidth)
        return;
    const auto hasPhoto = [](const PreparedRecord &r) { return r.encodedPhotos && !r.encodedPhotos->empty(); };
    if (std::none_of(batch.records.begin(), batch.records.end(), hasPhoto))
        return;
    // The records stay where they are when the batch moves.
    const std::span<PreparedRecord> records(batch.records);
    // Captures copies, because the job may still be running after this function has returned and
    // the batch has been moved into the lane.
    const auto check = [records, width = *m_photoWidth] {
        for (PreparedRecord &prepared : records) {
            if (!prepared.encodedPhotos || prepared.encodedPhotos->empty())
                continue;
            ImportedPhoto &photo = prepared.record.photo;
            photo = decodedPhoto(*prepared.encodedPhotos);
            if (photo.kind == ImportedPhoto::Kind::Jpeg)
                prepared.storedPhoto = photoForStore(photo.bytes, width);
            // The kind stays for whoever looks at the record; the bytes go whatever the kind, as
            // storedPhoto holds what is to be kept.
            photo.bytes = QByteArray();
        }
    };
    batch.photosChecked = PendingJob(m_photoWorkers->run(check));
}

// Cuts the file into batches by count or by photo size. 300 addresses without photos make batches
// of 128, 128 and 44; with photos of 700000 bytes each, the third brings the sum to 2100000, over
// the limit of 2097152, and closes the batch.
void PreparedRecords::read()
{
    ReadBatch batch;
    batch.records.reserve(kBatchRecords);
    qsizetype photoBytes = 0;
    try {
        SourceRecord source;
        while (m_stream->next(source)) {
            // Counted before the move below, which takes the photos out of source.
            for (const EncodedPhoto &photo : source.photos)
                photoBytes += photo.value.size();
            batch.records.push_back(std::move(source));
            if (batch.records.size() >= kBatchRecords || photoBytes >= kBatchPhotoBytes) {
                batch.fraction = m_stream->fraction();
                std::vector<ReadBatch> spent; // freed here, by the reader
                if (!handOver(m_read, std::exchange(batch, ReadBatch()), spent))
                    return;
                batch.records.reserve(kBatchRecords);
                photoBytes = 0;
            }
        }
    } catch (...) {
        // The addresses read before the fault are still in the batch and travel with the error.
        batch.error = std::current_exception();
    }
    batch.fraction = batch.error ? m_stream->fraction() : 1.0;
    // Sent even when it holds no records, as after exactly 256 addresses: without a last batch,
    // next() would wait for ever.
    batch.last = true;
    std::vector<ReadBatch> spent;
    handOver(m_read, std::move(batch), spent);
}

void PreparedRecords::assemble()
{
    ReadBatch from;
    PreparedBatch batch;
    bool assembling = false; // the last record is not whole yet
    try {
        while (takeNext(m_read, from)) {
            batch.records.reserve(from.records.size());
            for (SourceRecord &source : from.records) {
                assembling = true;
                PreparedRecord &prepared = batch.records.emplace_back();
                if (m_photoWidth) {
                    // Decoded on the batch's own thread, not here.
                    std::vector<EncodedPhoto> photos = std::move(source.photos);
                    prepared.record = assembleRecord(source, m_handling);
                    // Put back before its address is taken. The source record sits in
                    // from.records, whose elements keep their addresses when the vector is moved
                    // into batch.source, so the pointer stays good as long as the batch lives.
                    source.photos = std::move(photos);
                    prepared.encodedPhotos = &source.photos;
                    prepared.utf8 = Utf8Fields(prepared.record);
                } else {
                    // The preview tells what each photo is and holds none.
                    prepared.record = assembleRecord(source, m_handling);
                    prepared.record.photo.bytes = QByteArray();
                }
                prepared.hasName = prepared.record.hasName();
                prepared.keys = duplicateKeys(prepared.record);
                assembling = false;
            }
            batch.fraction = from.fraction;
            batch.last = from.last;
            batch.error = from.error;
            // Kept aside because from is emptied before the test at the end of the loop.
            const bool last = from.last;
            batch.source = std::move(from);
            from = ReadBatch();
            checkPhotos(batch);
            std::vector<PreparedBatch> spent;
            const bool handed = handOver(m_prepared, std::exchange(batch, PreparedBatch()), spent);
            giveBackSources(spent);
            if (!handed || last)
                return;
        }
        return; // stopped
    } catch (...) {
        batch.error = std::current_exception();
        // The entry is added before it is filled, so a throw in between leaves a half-made record
        // at the end.
        if (assembling)
            batch.records.pop_back();
    }
    // Only what was assembled before the fault is handed on, then the fault.
    batch.fraction = from.fraction;
    // Ends next() here, whatever the reader has queued since. The reader may then stay blocked on
    // a full lane until the destructor wakes it.
    batch.last = true;
    batch.source = std::move(from);
    checkPhotos(batch);
    std::vector<PreparedBatch> spent;
    handOver(m_prepared, std::move(batch), spent);
}

const PreparedRecord *PreparedRecords::next()
{
    // A loop, since the last batch may be empty. The error is taken out as it is thrown, so a
    // further call returns null.
    while (m_next >= m_current.records.size()) {
        if (m_current.last) {
            if (m_current.error)
                std::rethrow_exception(std::exchange(m_current.error, nullptr));
            return nullptr;
        }
        takeNext(m_prepared, m_current); // never stopped: only the destructor stops
        // The photo job writes into these records, so none is given out before it is done.
        m_current.photosChecked.get();
        m_next = 0;
    }
    return &m_current.records[m_next++];
}

} // namespace importing
