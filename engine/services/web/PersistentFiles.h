#pragma once

namespace tide {

// A browser keeps files across reloads only in its IndexedDB. The page
// copies the data folder from there before the game starts; these write it
// back. Writing back is asynchronous and done by the page: requests made
// while a write is under way are folded into one more write after it. When
// the copy could not be read at start, nothing is written back, so a
// failure never replaces the kept progress with an empty one.
class PersistentFiles {
  public:
    // From now on, every SQLite sync (where the desktop would wait for the
    // disk) also asks for a write-back once it has succeeded. Call before
    // opening a database; later calls do nothing. False, logged, when
    // SQLite's default file system could not be wrapped.
    static bool writeBackAfterSqliteSyncs();
    // Asks the page to write the data folder back.
    static void requestWriteBack();

    PersistentFiles() = delete;
};

}  // namespace tide
