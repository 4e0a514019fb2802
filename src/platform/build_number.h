#pragma once
// The client's build number: the welcome text, About, "/ver" and "%build"
// show it, and the update check compares it with the published one as a
// decimal number. One configured value (the CMake cache variable
// ZORBIT_BUILD_NUMBER), defined in build_number.cpp, a library of its own
// (zorbit_build_number): a program that links another definition of it
// first is that build.
namespace zorbit {

const char* ClientBuildNumber();

}  // namespace zorbit
