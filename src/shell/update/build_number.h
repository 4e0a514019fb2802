#pragma once
// The client's own build number ("204"), compared with the published one
// as a decimal number. It is defined in build_number.cpp, a library of its
// own (zorbit_build_number) whose value CMake sets (ZORBIT_BUILD_NUMBER);
// a program that links another definition of it first is that build.
namespace zorbit {

const char* ClientBuildNumber();

}  // namespace zorbit
