#pragma once

class tZ72GLOB;

// Start-up wiring of the access rights for the windowed program: GLOB's rights hooks
// (InstallaDretsAcces), the base windows' and openers' rights question (every operation is asked
// of the program's rights tree, parents included) and the reader of the interface language
// libraries 1 and 2 that the built-in group names are compared with.
void InstallaDretsAccesFinestres(tZ72GLOB& parGlob);
