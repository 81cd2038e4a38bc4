#pragma once

// Installs plain Qt message boxes as the program's question and information boxes, for the
// code below the window framework. The framework's central message dialog replaces them.
void InstallaDialegsQt();
