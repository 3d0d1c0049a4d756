#pragma once
// The keys the UI reads: the back key (Escape, also the Android back button)
// and the editing keys of input fields.
namespace sl {

enum class Key { Escape = 0, Enter, Backspace, Delete, Left, Right, Home, End, Tab, Count };
const char* KeyName(Key key);

}  // namespace sl
