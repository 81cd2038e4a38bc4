#pragma once
// The note of a workstation whose system lists no printer: how its prints will go.
#include <QString>
#include <QStringList>
#include <functional>

class tZ72DadesDeThread;

// Tells the user, once per installation, how printing goes when the system lists no printer
// (parImpressores empty): the preview or a PDF file is offered each time, and "/TPVPREVIEW". True
// when it was said now. Kept in the common database's settings before it is shown.
bool AvisaSenseImpressoresSiCal(tZ72DadesDeThread& parDadesDeThread, const QStringList& parImpressores);
// Who takes that note instead of the message window (a scripted run); empty: the message window.
extern std::function<void(const QString& parText)> OnAvisSenseImpressores;
