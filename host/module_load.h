#pragma once
// The program's own modules, beside it in its folder, loaded when a mode
// needs them (the window, the capture), so that their libraries are neither
// mapped nor bound in the modes that do not.

#include <string>

// The module's entry table: the object named symbol in the module file
// beside the program. nullptr after setting *why when the module cannot be
// loaded (a file cut short is not even tried) or has no such name. A loaded module stays loaded to
// the end: its code may be a quit step or a hook.
const void* load_module_entry(const char* file, const char* symbol, std::string* why);
