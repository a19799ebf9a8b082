#pragma once
// A SQLite VFS that passes everything to the default one, except the one fault it is armed
// with: an error code from one kind of file operation, from the Nth call on. It also plays a
// read-only folder, which a test run as root cannot get from file modes.
#include <sqlite3.h>

#include <string>

namespace lh::test {

enum class FileOp { Open, Read, Write, Truncate, Sync, FileSize, Lock, ShmMap, Delete, Access };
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
    // Opens for writing become opens for reading, and nothing can be created or deleted.
    void SetReadOnlyFolder(bool readOnly) { readOnlyFolder_ = readOnly; }
    // Calls that failed since the last Arm.
    int Failures() const { return failures_; }

    // The VFS's own hooks (public for the C callbacks).
    int Check(FileOp op, FileKind kind);
    bool ReadOnlyFolder() const { return readOnlyFolder_; }

private:
    FaultyVfs();
    bool armed_ = false;
    Fault fault_;
    int calls_ = 0;
    int failures_ = 0;
    bool readOnlyFolder_ = false;
};

// Disarms and leaves the folder writable when a test ends, whatever happened in it.
struct FaultyVfsReset {
    ~FaultyVfsReset() {
        FaultyVfs::Instance().Disarm();
        FaultyVfs::Instance().SetReadOnlyFolder(false);
    }
};

}  // namespace lh::test
