// Deletes one address of a book through the data module and dies by SIGKILL
// just before its n-th write, truncate, sync or delete of a file: a crash at
// that moment. Exit 0: the delete finished before the n-th operation;
// 2: it could not be run.
//   store_crash_probe <book folder> <address counter> <n>
#include "store/dtmjushoroku.h"
#include "tests/support/scriptedprompter.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// The file system SQLite would use by default; the wrappers pass their work on to it.
sqlite3_vfs *g_real = nullptr;
// Static because SQLite keeps the pointer after registration and does not copy the structure.
sqlite3_vfs g_fault;
// False while the book is opened and the address located, so changes made then are not counted.
bool g_armed = false;
long g_left = 0;

void beforeChange()
{
    // While disarmed, the short circuit leaves the count untouched. With n = 3, two changes go
    // through and the third dies before reaching the disk. SIGKILL cannot be caught, so no
    // destructor or rollback runs first.
    if (g_armed && --g_left == 0)
        std::raise(SIGKILL);
}

// SQLite sees only base, which must stay the first member: the same pointer is cast between
// sqlite3_file and FaultFile.
struct FaultFile {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *file)
{
    return reinterpret_cast<FaultFile *>(file)->real;
}

int faultClose(sqlite3_file *f)
{
    // Each forwarder hands over the inner file, because the real methods expect their own
    // structure and not the wrapper.
    return real(f)->pMethods->xClose(real(f));
}
int faultRead(sqlite3_file *f, void *buffer, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int faultWrite(sqlite3_file *f, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Counting comes before forwarding, so the fatal write leaves no bytes behind.
    beforeChange();
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int faultTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    beforeChange();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int faultSync(sqlite3_file *f, int flags)
{
    beforeChange();
    return real(f)->pMethods->xSync(real(f), flags);
}
int faultFileSize(sqlite3_file *f, sqlite3_int64 *size)
{
    return real(f)->pMethods->xFileSize(real(f), size);
}
int faultLock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xLock(real(f), level);
}
int faultUnlock(sqlite3_file *f, int level)
{
    return real(f)->pMethods->xUnlock(real(f), level);
}
int faultCheckReservedLock(sqlite3_file *f, int *out)
{
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int faultFileControl(sqlite3_file *f, int op, void *arg)
{
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int faultSectorSize(sqlite3_file *f)
{
    return real(f)->pMethods->xSectorSize(real(f));
}
int faultDeviceCharacteristics(sqlite3_file *f)
{
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1: no shared memory and no memory mapping, so every change of a
// file passes through the calls above.
const sqlite3_io_methods kFaultMethods = {
    1, faultClose, faultRead, faultWrite, faultTruncate, faultSync, faultFileSize, faultLock, faultUnlock,
    faultCheckReservedLock, faultFileControl, faultSectorSize, faultDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int faultOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *wrapper = reinterpret_cast<FaultFile *>(file);
    // The real file's structure lies directly behind the wrapper, in the one block SQLite
    // allocates from szOsFile.
    wrapper->real = reinterpret_cast<sqlite3_file *>(wrapper + 1);
    const int rc = g_real->xOpen(g_real, name, wrapper->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Copying the null
    // state keeps it from closing a file that the real system never opened.
    wrapper->base.pMethods = wrapper->real->pMethods ? &kFaultMethods : nullptr;
    return rc;
}

int faultDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // Deleting a rollback journal is what commits a transaction in SQLite's delete mode, so this
    // step counts like a write.
    beforeChange();
    return g_real->xDelete(g_real, name, syncDir);
}

void installFaultFileSystem()
{
    g_real = sqlite3_vfs_find(nullptr);
    // The copy keeps the remaining functions and their application data, so path and time calls
    // still reach the real system.
    g_fault = *g_real;
    g_fault.iVersion = 1;
    g_fault.zName = "fault";
    // Room for both structures; without the real size added, the inner open would write past the
    // block.
    g_fault.szOsFile = int(sizeof(FaultFile)) + g_real->szOsFile;
    g_fault.xOpen = faultOpen;
    g_fault.xDelete = faultDelete;
    // The 1 makes this the default, so connections that name no file system use it. It must
    // therefore happen before the data module opens the book.
    sqlite3_vfs_register(&g_fault, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    installFaultFileSystem();
    ScriptedPrompter prompter;
    store::TDtmJushoroku dm(prompter, QString::fromLocal8Bit(argv[1]));
    store::Dataset &addresses = dm.DBTableJushoroku();
    // Any message from opening counts as a failure, as does an address counter that is not found.
    if (!prompter.messages.isEmpty() || !addresses.locate(std::atoll(argv[2])))
        return 2;
    g_left = std::atol(argv[3]);
    g_armed = true;
    const bool removed = addresses.remove();
    // Disarmed before the data module is destroyed, so changes made on closing cannot trigger the
    // kill.
    g_armed = false;
    return removed ? 0 : 2;
}
