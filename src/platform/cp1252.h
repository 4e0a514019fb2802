#pragma once
// The client's texts are Windows code page 1252 byte strings. These two
// functions are the only conversion, used where a text meets a widget.
#include <QString>
#include <string>

namespace zorbit {

QString FromCp1252(const std::string& bytes);
// Characters with no code page 1252 form become '?'.
std::string ToCp1252(const QString& text);

}  // namespace zorbit
