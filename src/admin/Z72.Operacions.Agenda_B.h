#pragma once
#include "Z72.Util.Opcions.h"

#include <QObject>
#include <QString>
#include <memory>

class tZ72DadesDeThread;
class tZ72Taula;

// Operation code of the company notepad (menu entry, access rights, caption and help).
inline constexpr int OperacioAgenda = 1020;

// Whether the notepad text is shown by itself when the company opens: not when it is empty or
// holds a single "." (that mark makes the company read-only for everyone but the supervisor).
bool CalMostrarAgendaEnObrirEmpresa(const QString& parAgenda);

// The options the notepad report is printed with: document "Z72AGE01", the preview's list
// button off, "NUMERO_LINEAS" and one "LINEA <n>" per line of the text (from 1; an empty line
// is an empty row).
tZ72Opcions OpcionsInformeAgenda(const QString& parText);

// The notepad text in the context's copy of the company settings (ValorINI), decoded as the data
// layer writes memos. The copy carries a memo's bytes one character per byte (binary memos such as
// letterheads need them so), which is not the text a user typed.
QString AgendaDeLaCopiaINI(const tZ72DadesDeThread& parContext);

// The data half of the company notepad: the company settings row (module code + "INI") on the
// company connection, opened at creation and closed at destruction.
class TZ72Agenda_B : public QObject {
    Q_OBJECT
public:
    // parContext: the database context (null: the main thread's).
    explicit TZ72Agenda_B(QObject* aOwner = nullptr, tZ72DadesDeThread* parContext = nullptr);
    ~TZ72Agenda_B() override;

    // The text of I_AGENDA (empty when null).
    QString CarregaDades();
    // Stores the text in I_AGENDA and refreshes the context's copy of the company settings.
    // Raises Exception when the settings row is missing or the engine refuses the change.
    void GravaDades(const QString& parText);

private:
    tZ72DadesDeThread* fContext = nullptr;
    std::unique_ptr<tZ72Taula> fTaula;
};
