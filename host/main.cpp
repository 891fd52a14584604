#include "windows/windows_ui.h"

int main(int argc, char** argv) { return host::RunMarbolt(argc, argv); }
