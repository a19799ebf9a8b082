#pragma once
// A SQLite VFS that passes everything to the default one, except the one fault it is armed
// with: an error code from one kind of file operation, from the Nth call on.
#include <sqlite3.h>

#include <string>

namespace lh::test {

enum class FileOp {
    Open,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    ShmMap,
    ShmLock,
    Delete,
    Access
};
enum class FileKind { Any, Main, Wal };

struct Fault {
    FileOp op = FileOp::Write;
    int code = SQLITE_IOERR;
    FileKind kind = FileKind::Any;
    int passFirst = 0;  // calls that still succeed before the fault starts
};

const char* FileOpName(FileOp op);

class FaultyVfs {
  public:
    static constexpr const char* kName = "lh-faulty";
    // Registers the VFS on first use (not as the default).
    static FaultyVfs& Instance();

    void Arm(const Fault& fault);
    void Disarm();
    // Calls that failed since the last Arm.
    int Failures() const { return failures_; }

    // The VFS's own hooks (public for the C callbacks).
    int Check(FileOp op, FileKind kind);

  private:
    FaultyVfs();
    bool armed_ = false;
    Fault fault_;
    int calls_ = 0;
    int failures_ = 0;
};

// Registers the VFS before a test opens a store on it, and disarms it when the test ends.
struct FaultyVfsReset {
    FaultyVfsReset() { FaultyVfs::Instance().Disarm(); }
    ~FaultyVfsReset() { FaultyVfs::Instance().Disarm(); }
};

}  // namespace lh::test
