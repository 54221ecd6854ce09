#pragma once

#include <string>
#include <string_view>

// UTF-8 text, as the element table and the identity hold it, in the UTF-16
// the wide Win32 functions take.
std::wstring widen(std::string_view utf8);
// Wide text back in UTF-8, as a file or a pipe takes it.
std::string narrow(std::wstring_view wide);
