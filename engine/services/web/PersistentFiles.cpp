#include "engine/services/web/PersistentFiles.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cstddef>

#include "engine/base/Log.h"

namespace tide {
namespace {

constexpr const char* kTag = "FILES";

// SQLite's own file system with one change: a successful sync also asks for
// a write-back. Files opened through it keep the original methods but for
// xSync; each set of original methods gets one copy (SQLite's unix file
// system has a few kinds of file).
struct SyncingMethods {
    sqlite3_io_methods methods;  // first: a file's pMethods points here
    const sqlite3_io_methods* original = nullptr;
};

constexpr int kMaxMethodKinds = 8;

struct SyncingVfs {
    sqlite3_vfs vfs{};
    sqlite3_vfs* original = nullptr;
    SyncingMethods kinds[kMaxMethodKinds];
    int kindCount = 0;
};

// Set up once, by writeBackAfterSqliteSyncs, before any database opens; SQLite
// holds it from then on.
SyncingVfs& syncingVfs() {
    static SyncingVfs vfs;
    return vfs;
}

int syncThenWriteBack(sqlite3_file* file, int flags) {
    const auto* kind = reinterpret_cast<const SyncingMethods*>(file->pMethods);
    const int rc = kind->original->xSync(file, flags);
    if (rc == SQLITE_OK) PersistentFiles::requestWriteBack();
    return rc;
}

const sqlite3_io_methods* syncingMethodsFor(const sqlite3_io_methods* original) {
    SyncingVfs& vfs = syncingVfs();
    for (int i = 0; i < vfs.kindCount; ++i)
        if (vfs.kinds[i].original == original) return &vfs.kinds[i].methods;
    if (vfs.kindCount == kMaxMethodKinds) return nullptr;
    SyncingMethods& kind = vfs.kinds[vfs.kindCount++];
    kind.methods = *original;
    kind.methods.xSync = &syncThenWriteBack;
    kind.original = original;
    return &kind.methods;
}

int openSyncing(sqlite3_vfs* self, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* vfs = static_cast<SyncingVfs*>(self->pAppData);
    const int rc = vfs->original->xOpen(vfs->original, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    if (const sqlite3_io_methods* methods = syncingMethodsFor(file->pMethods))
        file->pMethods = methods;
    else
        TIDE_LOGW(kTag, "too many kinds of file: %s is written back only with others", name);
    return rc;
}

}  // namespace

bool PersistentFiles::writeBackAfterSqliteSyncs() {
    SyncingVfs& vfs = syncingVfs();
    if (vfs.original) return true;
    sqlite3_vfs* original = sqlite3_vfs_find(nullptr);
    if (!original) {
        TIDE_LOGE(kTag, "SQLite has no file system to wrap");
        return false;
    }
    vfs.vfs = *original;
    vfs.vfs.zName = "zorpix-syncing";
    vfs.vfs.pAppData = &vfs;
    vfs.vfs.xOpen = &openSyncing;
    vfs.original = original;
    const int rc = sqlite3_vfs_register(&vfs.vfs, 1);
    if (rc != SQLITE_OK) {
        vfs.original = nullptr;
        TIDE_LOGE(kTag, "cannot wrap SQLite's file system: %s", sqlite3_errstr(rc));
        return false;
    }
    return true;
}

void PersistentFiles::requestWriteBack() {
    // clang-format off
    EM_ASM({ if (Module.zxRequestWriteBack) Module.zxRequestWriteBack(); });
    // clang-format on
}

}  // namespace tide
