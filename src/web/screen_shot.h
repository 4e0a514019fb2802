#pragma once
// "Zorbit Screen Shot": the main window's picture in the top-left corner of
// a picture as large as the screen, saved as a JPEG in the folder
// "screenshots" of the program folder under the name the user gives.
#include <QImage>
#include <QSize>

#include <string>

namespace zorbit::web {

// program folder + "screenshots/" + name + ".jpg"; empty for an empty or
// unsafe name (only letters, digits, "_", "-" and "." keep the file in
// its folder).
std::string ScreenShotPath(const std::string& app_dir, const std::string& name);

// The window's picture at (0, 0) of a black picture of `screen` size (at
// least the window's size).
QImage ComposeScreenShot(const QImage& window, QSize screen);

// Encodes `picture` as JPEG and writes it to `path` (made under ".$$$",
// then renamed over any earlier file); creates the folder when missing.
bool SaveScreenShot(const QImage& picture, const std::string& path);

}  // namespace zorbit::web
