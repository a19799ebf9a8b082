/*
 * Lets a test make one chosen file operation fail under a running SQLite. SQLite calls Open with a
 * buffer of szOsFile bytes; Open sets up the wrapper at its start, has the default VFS open its
 * own file in the rest, and installs kMethods so that later calls on the file arrive here.
 * Operations that can be made to fail ask FaultyVfs::Check first and reach the real file only on
 * SQLITE_OK. The armed fault and its call count sit in one shared instance, so they span all
 * connections opened through this VFS.
 */
#include "tests/engine/store/faulty_vfs.hpp"

#include <cstring>

namespace lh::test {
namespace {

// Our file object, with the default VFS's own file right behind it.
struct FaultyFile {
    // Must stay the first member: SQLite only knows the sqlite3_file at the start of the buffer,
    // and Self casts that pointer back.
    sqlite3_file base;
    sqlite3_file* real;
    FileKind kind;
};

// A null name asks for the default VFS. Were this VFS registered as the default, the lookup would
// find it and each forwarded call would come back here.
sqlite3_vfs* RealVfs() { return sqlite3_vfs_find(nullptr); }
FaultyVfs& Faults() { return FaultyVfs::Instance(); }
FaultyFile* Self(sqlite3_file* f) { return reinterpret_cast<FaultyFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Self(f)->real; }

// Callers return at once on a nonzero code, so an injected failure leaves the real file untouched.
int Checked(sqlite3_file* f, FileOp op) { return Faults().Check(op, Self(f)->kind); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = Checked(f, FileOp::Read)) return rc;
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int rc = Checked(f, FileOp::Write)) return rc;
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Checked(f, FileOp::Truncate)) return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Checked(f, FileOp::Sync)) return rc;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    if (const int rc = Checked(f, FileOp::FileSize)) return rc;
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    if (const int rc = Checked(f, FileOp::Lock)) return rc;
    return Real(f)->pMethods->xLock(Real(f), level);
}
// Has no FileOp, so a lock can still be released while a fault is armed.
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    if (const int rc = Checked(f, FileOp::ShmMap)) return rc;
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Unlocking always works, as it does in the OS.
    if (!(flags & SQLITE_SHM_UNLOCK)) {
        if (const int rc = Checked(f, FileOp::ShmLock)) return rc;
    }
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The leading 3 is the io-methods version: it tells SQLite that the shared-memory entries (from
// version 2) and Fetch/Unfetch (from version 3) are present. The initialisers are positional, so
// their order must follow the struct in sqlite3.h.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = Self(file);
    // SQLite calls xClose even after a failed open if pMethods is set, so it stays null until
    // there is a real file to close.
    self->base.pMethods = nullptr;
    self->real = reinterpret_cast<sqlite3_file*>(self + 1);
    // A file that is neither the main database nor its WAL, such as a rollback journal, gets Any,
    // which only a fault for Any matches.
    self->kind = (flags & SQLITE_OPEN_MAIN_DB) ? FileKind::Main
                 : (flags & SQLITE_OPEN_WAL)   ? FileKind::Wal
                                               : FileKind::Any;
    if (const int rc = Faults().Check(FileOp::Open, self->kind)) return rc;
    const int rc = RealVfs()->xOpen(RealVfs(), name, self->real, flags, outFlags);
    // Follows the real file's pMethods rather than rc, so that a failed open which still needs
    // xClose gets it.
    if (self->real->pMethods) self->base.pMethods = &kMethods;
    return rc;
}

// There is no open file and so no kind here: a fault limited to Main or Wal never hits a delete.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (const int rc = Faults().Check(FileOp::Delete, FileKind::Any)) return rc;
    return RealVfs()->xDelete(RealVfs(), name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    if (const int rc = Faults().Check(FileOp::Access, FileKind::Any)) return rc;
    return RealVfs()->xAccess(RealVfs(), name, flags, out);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return RealVfs()->xFullPathname(RealVfs(), name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return RealVfs()->xRandomness(RealVfs(), size, out);
}
int Sleep(sqlite3_vfs*, int micros) { return RealVfs()->xSleep(RealVfs(), micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return RealVfs()->xCurrentTime(RealVfs(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    return RealVfs()->xGetLastError(RealVfs(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return RealVfs()->xCurrentTimeInt64(RealVfs(), out);
}

}  // namespace

const char* FileOpName(FileOp op) {
    switch (op) {
        case FileOp::Open:
            return "Open";
        case FileOp::Read:
            return "Read";
        case FileOp::Write:
            return "Write";
        case FileOp::Truncate:
            return "Truncate";
        case FileOp::Sync:
            return "Sync";
        case FileOp::FileSize:
            return "FileSize";
        case FileOp::Lock:
            return "Lock";
        case FileOp::ShmMap:
            return "ShmMap";
        case FileOp::ShmLock:
            return "ShmLock";
        case FileOp::Delete:
            return "Delete";
        case FileOp::Access:
            return "Access";
    }
    return "?";
}

FaultyVfs::FaultyVfs() {
    // Static because SQLite keeps the pointer it is given, not a copy; fields not set below start
    // out zero.
    static sqlite3_vfs vfs;
    sqlite3_vfs* real = RealVfs();
    vfs.iVersion = 2;
    // Room for the wrapper and, right behind it, the default VFS's own file object, where Open
    // points real.
    vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = real->xDlOpen;
    vfs.xDlError = real->xDlError;
    vfs.xDlSym = real->xDlSym;
    vfs.xDlClose = real->xDlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 0);
}

FaultyVfs& FaultyVfs::Instance() {
    static FaultyVfs instance;
    return instance;
}

// Replaces any earlier fault and starts the counts over, so passFirst is measured from here.
void FaultyVfs::Arm(const Fault& fault) {
    fault_ = fault;
    calls_ = failures_ = 0;
    armed_ = true;
}

// Leaves the counters alone, so Failures() can still be read afterwards.
void FaultyVfs::Disarm() { armed_ = false; }

// Only calls that match both op and kind are counted. With passFirst = 2, the first two matching
// calls see calls_ as 0 and 1 and pass; the third sees 2 and fails, as does each one after it
// until Disarm or a new Arm.
int FaultyVfs::Check(FileOp op, FileKind kind) {
    if (!armed_ || op != fault_.op) return SQLITE_OK;
    if (fault_.kind != FileKind::Any && fault_.kind != kind) return SQLITE_OK;
    if (calls_++ < fault_.passFirst) return SQLITE_OK;
    ++failures_;
    return fault_.code;
}

}  // namespace lh::test
