#pragma once

#include "duplicatekeys.h"
#include "importphoto.h"
#include "importrecord.h"
#include "utf8fields.h"
#include "workerpool.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace importing {

class RecordStream;

// One address read, assembled and, when asked, its photo checked and sized:
// all the work of an address that does not touch the book.
struct PreparedRecord {
    ImportRecord record;
    bool hasName = false;
    DuplicateKeys keys;
    // For storing: a vCard's photos, decoded with the batch's photos; they
    // stay in the record they were read into (PreparedBatch::source).
    const std::vector<EncodedPhoto> *encodedPhotos = nullptr;
    // For storing only: the photo as the photo table will keep it (nothing
    // when it could not be read; the file's bytes are dropped either way),
    // and the texts in the form SQLite stores them.
    std::optional<StoredPhoto> storedPhoto;
    Utf8Fields utf8;
};

// Reads a file's addresses a few batches ahead of the one who stores them,
// so that reading and storing overlap: one thread reads the file, another
// assembles what it read, and a few more decode the photos of each batch.
// What the reading or assembling throws is thrown by next() where the file
// went wrong, after the addresses before it; destroying the object stops
// both threads. Every batch is freed on the
// thread that filled it: freeing memory another thread allocated waits on
// that thread's allocator.
class PreparedRecords {
public:
    // storingAtPhotoWidth: the addresses are prepared for storing, their
    // photos at that width; nothing: for the preview.
    PreparedRecords(std::unique_ptr<RecordStream> stream, std::optional<int> storingAtPhotoWidth);
    ~PreparedRecords();
    PreparedRecords(const PreparedRecords &) = delete;
    PreparedRecords &operator=(const PreparedRecords &) = delete;

    // The next address, valid until the next call; null at the end of the file.
    const PreparedRecord *next();
    // How far through the file the addresses given so far reach, 0 to 1.
    double fraction() const { return m_current.fraction; }

    static constexpr size_t kBatchRecords = 128;
    // Batches waiting between two threads, each way.
    static constexpr size_t kBatches = 8;
    // A batch with this many bytes of photos is handed over early, which
    // keeps the memory of the batches ahead bounded.
    static constexpr qsizetype kBatchPhotoBytes = 2 * 1024 * 1024;

private:
    // What one thread hands the next: a batch of the file, in order; the
    // last one carries the end of the file or what went wrong there.
    template <typename Record>
    struct Batch {
        std::vector<Record> records;
        double fraction = 0;
        bool last = false;
        std::exception_ptr error;
    };
    struct ReadBatch : Batch<SourceRecord> {};
    struct PreparedBatch : Batch<PreparedRecord> {
        // What the records were assembled from: it goes back to the reader
        // with the spent batch, so that what the reader allocated, shared
        // texts and photos too, is freed by the reader.
        ReadBatch source;
        // Last, so that it is waited for before the records go.
        PendingJob photosChecked;
    };
    // The batches going one way between two threads, and those coming back
    // to be freed where they were filled.
    template <typename B>
    struct Lane {
        std::deque<B> ready;
        std::vector<B> spent;
        // Each waits for its own: waking every thread at each batch costs.
        std::condition_variable filled, taken;
    };

    void read();
    void assemble();
    // spent: the lane's batches that came back, for the caller to free.
    template <typename B>
    bool handOver(Lane<B> &lane, B batch, std::vector<B> &spent);
    void giveBackSources(std::vector<PreparedBatch> &spent);
    template <typename B>
    bool takeNext(Lane<B> &lane, B &current);
    void checkPhotos(PreparedBatch &batch);

    std::unique_ptr<RecordStream> m_stream;
    const ValueHandling m_handling;
    std::optional<int> m_photoWidth;
    std::mutex m_mutex;
    Lane<ReadBatch> m_read;         // reader → assembler
    Lane<PreparedBatch> m_prepared; // assembler → next()
    bool m_stop = false;
    PreparedBatch m_current;
    size_t m_next = 0;
    std::optional<WorkerPool> m_photoWorkers; // when storing
    // Last: they start once everything above is there.
    std::thread m_reader;
    std::thread m_assembler;
};

} // namespace importing
