#pragma once

namespace tide {

// The keys the engine knows, whatever the backend calls them. Escape and the
// Android back key are not among them: a backend hands those to the
// BackKeyDispatcher as the back key.
enum class KeyCode { Left, Right, Up, Down, Tab, Enter, Space };

}  // namespace tide
