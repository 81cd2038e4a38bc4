#pragma once
// The correspondence window as the shell and other windows reach it, set by the mail windows when the
// program starts.
#include <QString>
#include <functional>

class QObject;
class QWidget;

// Opens or brings forward the window (Accesorios > "Correspondencia").
inline std::function<void()>& OnMostraCorrespondencia()
{
    static std::function<void()> hook;
    return hook;
}

// Starts a message in the window to a record: recipient table and code.
inline std::function<void(const QString& parTaula, int parCodi)>& OnEnviaCorrespondencia()
{
    static std::function<void(const QString&, int)> hook;
    return hook;
}

// Whether the window is open with a half-written message in it.
inline std::function<bool()>& OnCorrespondenciaAmbDades()
{
    static std::function<bool()> hook;
    return hook;
}

// The record the correspondence command addresses: its table (empty: none) and code.
struct tZ72DestiCorrespondencia {
    QString Taula;
    int Codi = 0;
};

// The recipient of the command from the control that fired it (a button, a menu item or a typed
// edit) and the active form: the active maintenance window's numeric code, or the numeric edit's
// own field; the table by the module code and field, customers from the company's first
// pre-customer number on being pre-customers when the company keeps them.
tZ72DestiCorrespondencia DestiCorrespondencia(QObject* parSender, QWidget* parActiva, const QString& parPrograma2,
                                              bool parPreclients, int parPrimerPreclient);
// The same with the program's module code and the company settings of the main thread.
tZ72DestiCorrespondencia DestiCorrespondencia(QObject* parSender, QWidget* parActiva);

// The correspondence command: a message to the record in view, or the window brought forward
// (no record, or a half-written message in it).
void Correspondencia1Click(QObject* parSender, QWidget* parActiva);
// Whether the window holds a half-written message.
bool CorrespondenciaAmbDades();
