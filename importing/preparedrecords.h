#pragma once

#include "duplicatekeys.h"
#include "importphoto.h"
#include "importrecord.h"
#include "utf8fields.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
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
    // For storing only: the photo as the photo table will keep it (nothing
    // when it could not be read; the file's bytes are dropped either way),
    // and the texts in the form SQLite stores them.
    std::optional<StoredPhoto> storedPhoto;
    Utf8Fields utf8;
};

// Reads a file's addresses on a thread of its own, a few batches ahead of
// the one who stores them, so that reading and storing overlap. What the
// reader throws is thrown by next() where the file went wrong, after the
// addresses before it; destroying the object stops the reader. The photos of
// a batch are decoded on a thread of the batch's own while the reader goes
// on. Batches that were used are freed on the reader's thread, not on the
// one that stores: freeing memory another thread allocated waits on it.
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
    double fraction() const { return m_fraction; }

    static constexpr size_t kBatchRecords = 128;
    static constexpr size_t kBatches = 8;
    // A batch with this many bytes of photos is handed over early, which
    // keeps the memory of the batches ahead bounded.
    static constexpr qsizetype kBatchPhotoBytes = 8 * 1024 * 1024;

private:
    struct Batch {
        std::vector<PreparedRecord> records;
        double fraction = 0;
        bool last = false;
        std::exception_ptr error;
        // Last, so that it is waited for before the records go.
        std::future<void> photosChecked;
    };

    void read();
    bool handOver(Batch batch);
    void checkPhotos(Batch &batch) const;

    std::unique_ptr<RecordStream> m_stream;
    std::optional<int> m_photoWidth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_ready;
    std::vector<Batch> m_spent; // for the reader to free
    bool m_stop = false;
    Batch m_current;
    size_t m_next = 0;
    bool m_ended = false;
    double m_fraction = 0;
    std::thread m_reader; // last: starts once everything above is there
};

} // namespace importing
