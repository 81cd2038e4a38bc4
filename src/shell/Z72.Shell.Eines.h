#pragma once

// Connects the main window and the keyboard macros to the shell's tools: the macros window,
// the help menu's windows (latest improvements, services and tools, program information), the
// support SQL console and remote assistance from the logo, the keyboard-macro key and the
// print-screen key. Called once at start-up, after the main window exists.
void InstallaEinesShell();
