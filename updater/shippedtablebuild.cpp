#include "shippedtablebuild.h"

#include "kenallimport.h"

#include "store/progress.h"
#include "store/prompter.h"
#include "store/storeerror.h"

#include <exception>

namespace yorimichi {

namespace {

// Nobody watches this run; the only thing it listens for is the stop.
class StoppableProgress final : public store::Progress {
public:
    explicit StoppableProgress(const std::atomic<bool> &stop) : m_stop(stop) {}

protected:
    bool doneChanged() override { return !m_stop.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool> &m_stop;
};

// A thread must not ask the user anything: every question is answered "no",
// which keeps whatever table there is.
class DecliningPrompter final : public store::Prompter {
public:
    void warning(const QString &) override {}
    bool confirmYesNo(const QString &) override { return false; }
    bool confirmOkCancel(const QString &) override { return false; }
    Answer confirmYesNoCancel(const QString &) override { return Answer::Cancel; }
    void information(const QString &) override {}
    void error(const QString &) override {}
};

} // namespace

ShippedTableBuild::ShippedTableBuild(QObject *parent) : QObject(parent) {}

ShippedTableBuild::~ShippedTableBuild()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void ShippedTableBuild::start(const QString &tableDirectory, const QString &zipPath)
{
    if (m_thread.joinable())
        return;
    m_running = true;
    m_failure.clear();
    m_thread = std::thread([this, tableDirectory, zipPath] {
        bool built = false;
        QString failure;
        try {
            StoppableProgress progress(m_stop);
            DecliningPrompter prompter;
            built = importKenAllZip(tableDirectory, zipPath, progress, prompter).replaced;
        } catch (const store::StoreError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        }
        // Delivered only while the object lives: its end drops what is still posted to it.
        QMetaObject::invokeMethod(
            this, [this, built, failure] { finish(built, failure); }, Qt::QueuedConnection);
    });
}

void ShippedTableBuild::finish(bool built, const QString &failure)
{
    m_running = false;
    m_failure = failure;
    if (!built && m_failure.isEmpty())
        m_failure = QStringLiteral("郵便番号テーブルは置き換えられませんでした。");
    Q_EMIT finished(built);
}

} // namespace yorimichi
