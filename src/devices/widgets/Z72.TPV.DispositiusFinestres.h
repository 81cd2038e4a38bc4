#pragma once
class QWidget;

// Ties the device layer to the program: texts from readers and scales are typed into the
// focused control, port failures go to the event log, and each login loads the user's devices
// (and the scale component when the user has one). The program's start-up calls it once.
void InstallaDispositiusFinestres();
// Closes the ports and stops the readers: the program's end.
void FinalitzaDispositiusFinestres();

// The controls demo's page of the amount display.
QWidget* CreaPaginaDemoDisplay(QWidget* parent);
