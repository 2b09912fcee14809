#pragma once
// A save store on disk for one test: a fresh temporary save folder holding "save.db", opened
// and bound to the game's save facade (LocalSave) for the fixture's lifetime. On the way out
// the facade is unbound, the store committed and closed, and the folder removed.
//
// Reopen() ends the connection and opens the file again, the way a new run reads the save;
// Committed() reads the file through a second, read-only connection, so it sees only what the
// store has committed, which is what a killed run would leave behind.
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "framework/LocalSave.h"
#include "tests/support/TempSaveFolder.h"

namespace gg::test {

class StoreOnDisk {
public:
    explicit StoreOnDisk(const std::string& prefix = "gg-save") : folder(prefix) {
        store.Open(Path());
        LocalSave::Bind(&store);
    }
    ~StoreOnDisk() {
        LocalSave::Bind(nullptr);
        store.Close();
    }
    StoreOnDisk(const StoreOnDisk&) = delete;
    StoreOnDisk& operator=(const StoreOnDisk&) = delete;

    std::string Path() const { return folder.File("save.db"); }
    // Commits and closes the file, then opens it again.
    void Reopen() {
        store.Close();
        store.Open(Path());
    }
    // What the file holds now, through a connection of its own that writes nothing.
    std::unique_ptr<eng::KeyValueStore> Committed() const {
        auto view = std::make_unique<eng::KeyValueStore>();
        view->Open(Path(), eng::KeyValueStore::OpenMode::ReadOnly);
        return view;
    }

    TempSaveFolder folder;
    eng::KeyValueStore store;
};

}  // namespace gg::test
