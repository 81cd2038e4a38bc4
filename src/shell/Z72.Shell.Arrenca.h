#pragma once
#include "Z72.Core.Arrenca.h"

class QWidget;

// The start-up steps that show windows: the message box and server dialog of a failed common
// database, the login window and the splash. Steps of subsystems still to come stay empty.
tZ72HooksArrenca HooksArrencaQt(tZ72DadesDeThread& principal, QWidget* finestraPrincipal);
