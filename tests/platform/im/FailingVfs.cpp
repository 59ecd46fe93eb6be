/*
 * Implements FailingVfs as an SQLite VFS laid over the default one. Each opened file is a File
 * header with the real VFS's file placed right after it in the same block. Every I/O method
 * forwards to the real file except two: xWrite, which returns SQLITE_IOERR_WRITE while the file's
 * name ends with the chosen suffix, and xSync, which logs the calling thread and the name before
 * forwarding. One State, reached through pAppData and from every open File, holds the suffix and
 * the log under a single mutex.
 */
#include "FailingVfs.h"

namespace qvtest {

// Owned by FailingVfs, which keeps `vfs` registered while it exists. `mutex` guards
// `failingSuffix` and `syncs`.
struct FailingVfs::State {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::mutex mutex;
    std::string failingSuffix;  // "" fails nothing
    // Every flush: the thread that asked for it and the file's name.
    std::vector<std::pair<std::thread::id, std::string>> syncs;

    // The size check comes before compare so the start offset cannot go below zero. For example,
    // suffix "-wal" matches "a.db-wal" but not "wal". An empty suffix matches nothing here.
    bool fails(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex);
        return !failingSuffix.empty() && name.size() >= failingSuffix.size() &&
               name.compare(name.size() - failingSuffix.size(), failingSuffix.size(),
                            failingSuffix) == 0;
    }
};

namespace {

// Our file, followed in the same allocation by the real file system's.
struct File {
    // `base` comes first, so SQLite's sqlite3_file pointer can be cast straight to File.
    sqlite3_file base;
    FailingVfs::State* state;
    std::string* name;

    // `this + 1` is the first byte after the header. szOsFile reserves sizeof(File) plus the real
    // VFS's size, so the real file fits there.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* of(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}
sqlite3_file* real(sqlite3_file* file) {
    return of(file)->real();
}

// `name` was allocated in vfsOpen, which installs these methods only after that allocation, so it
// is set whenever this runs.
int fileClose(sqlite3_file* file) {
    delete of(file)->name;
    return real(file)->pMethods->xClose(real(file));
}
int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), out, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    // The suffix is checked on every write, so failWritesTo also affects files that are already
    // open.
    if (of(file)->state->fails(*of(file)->name)) return SQLITE_IOERR_WRITE;
    return real(file)->pMethods->xWrite(real(file), data, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
    {
        // Only the log entry is made under the lock; the real flush runs after the lock is
        // released.
        std::lock_guard<std::mutex> lock(of(file)->state->mutex);
        of(file)->state->syncs.emplace_back(std::this_thread::get_id(), *of(file)->name);
    }
    return real(file)->pMethods->xSync(real(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int fileLock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xLock(real(file), level);
}
int fileUnlock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int fileShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, out);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

// Version 3 tells SQLite that every member through xUnfetch is filled in.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* state = static_cast<FailingVfs::State*>(vfs->pAppData);
    File* ours = of(file);
    // Our methods stay null until the real open succeeds. SQLite does not call xClose on a file
    // whose pMethods is null after xOpen, so a failed open never reaches fileClose.
    ours->base.pMethods = nullptr;
    int rc = state->real->xOpen(state->real, name, ours->real(), flags, outFlags);
    if (rc != SQLITE_OK || !ours->real()->pMethods) return rc;
    ours->state = state;
    // SQLite may open some files with no name; those are recorded as "", which only an empty
    // suffix matches.
    ours->name = new std::string(name ? name : "");
    ours->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// The rest goes to the real file system, as itself.
sqlite3_vfs* realVfs(sqlite3_vfs* vfs) {
    return static_cast<FailingVfs::State*>(vfs->pAppData)->real;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return realVfs(vfs)->xDelete(realVfs(vfs), name, syncDir);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return realVfs(vfs)->xAccess(realVfs(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return realVfs(vfs)->xFullPathname(realVfs(vfs), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) {
    return realVfs(vfs)->xDlOpen(realVfs(vfs), name);
}
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) {
    realVfs(vfs)->xDlError(realVfs(vfs), size, out);
}
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return realVfs(vfs)->xDlSym(realVfs(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) {
    realVfs(vfs)->xDlClose(realVfs(vfs), handle);
}
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return realVfs(vfs)->xRandomness(realVfs(vfs), size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int micros) {
    return realVfs(vfs)->xSleep(realVfs(vfs), micros);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
    return realVfs(vfs)->xCurrentTime(realVfs(vfs), out);
}
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return realVfs(vfs)->xGetLastError(realVfs(vfs), size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return realVfs(vfs)->xCurrentTimeInt64(realVfs(vfs), out);
}

}  // namespace

FailingVfs::FailingVfs() : state_(std::make_unique<State>()) {
    // The current default is looked up before this VFS is registered, so `real` is always the
    // earlier default.
    state_->real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = state_->vfs;
    // Version 2 makes xCurrentTimeInt64 the last member SQLite reads.
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + state_->real->szOsFile;
    vfs.mxPathname = state_->real->mxPathname;
    vfs.zName = "qvtest-failing";
    vfs.pAppData = state_.get();
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPathname;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsGetLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The second argument makes this VFS the default for connections opened from now on.
    sqlite3_vfs_register(&state_->vfs, 1);
}

FailingVfs::~FailingVfs() {
    sqlite3_vfs_unregister(&state_->vfs);
    // Registering the saved VFS with 1 makes it the default again.
    sqlite3_vfs_register(state_->real, 1);
}

void FailingVfs::failWritesTo(const std::string& suffix) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->failingSuffix = suffix;
}

void FailingVfs::stopFailing() {
    failWritesTo("");
}

// An empty suffix matches every name, so it counts every flush this thread has logged.
int FailingVfs::syncsOnThisThread(const std::string& suffix) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    int count = 0;
    for (const auto& [thread, name] : state_->syncs) {
        if (thread == std::this_thread::get_id() && name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ++count;
    }
    return count;
}

}  // namespace qvtest
