#pragma once
// Small services every part of the agenda shares: slot length and working hours from the company
// settings, task kinds with their colours, the captions of the definable kinds, the positions of
// optional combo entries, and the per-user stored filters (users shown, task kinds hidden).
#include <QDate>
#include <QString>
#include <QStringList>

class tZ72DadesDeThread;

// Task kinds in the order of their numeric kind (colours, pictures).
enum tCRMtareas {
    ttarea_Ausente = 0,
    ttarea_Desplazamiento = 1,
    ttarea_Visita = 2,
    ttarea_Telefono = 3,
    ttarea_Correo = 4,
    ttarea_Correspondencia = 5,
    ttarea_Definible1 = 6,
    ttarea_Definible2 = 7,
    ttarea_Definible3 = 8,
    ttarea_Otras_Tareas = 9,
};

// The planners of the agenda.
enum tCRMTipusPlanner { tDiario, tSemanal, tMensual, tDiarioOtrosUsuarios };

// The letters X_TAREA may hold.
inline const QString LletresTasquesCRM = QStringLiteral("ADVTCO123R");

// Positions of optional entries in the addressee and task combos of the contacts window.
inline int IndexDestinatariPCL = -1;
inline int IndexDestinatariCLI = 2;
inline int IndexTascaDefinible1 = -1;
inline int IndexTascaDefinible2 = -1;
inline int IndexTascaDefinible3 = -1;
inline int IndexTascaAltres = 5;

// Slot length in minutes from I_CRM_INT: 0 5, 1 10, 2 15, 4 60, anything else 30.
int DonaIntervalCRM(tZ72DadesDeThread& parThread);
// Days the week planner shows: 7 with Sunday hours, else 6 with Saturday hours, else 5.
int DonaDiesSetmanaCRM(tZ72DadesDeThread& parThread);
// The Monday of the date's week.
QDate DonaIniciSetmanaCRM(const QDate& parData);
// Slot index of a "hhmm" group (-1 when blank); parArrodoneixAmunt rounds an end time up.
int HoraAFranjaCRM(const QString& parHora, bool parArrodoneixAmunt, tZ72DadesDeThread& parThread);
// The same with a slot length given.
int HoraAFranjaCRM(const QString& parHora, bool parArrodoneixAmunt, int parInterval);
bool EsFranjaDefinida(int parFranja);

// Working slots of one day; -1 where unset.
struct tKDHorariDiaCRM {
    int Primera = -1;
    int FinalMati = -1;
    int IniciTarda = -1;
    int Darrera = -1;
};
tKDHorariDiaCRM DonaHorariDiaCRM(tZ72DadesDeThread& parThread, const QDate& parData);
// The same from a 16-character hours text and a slot length.
tKDHorariDiaCRM DonaHorariTextCRM(const QString& parHores, int parInterval);

// Colour of a kind as a 32-bit toolkit colour (red in the low byte); olive outside 1 to 9.
quint32 DonaColorTascaCRM(int parTipus);
// Kind of the first letter of a text (case-sensitive); 0 for anything not a kind.
tCRMtareas DonaTipusTascaCRM(const QString& parLletra);
// Fills parNoms with the captions of the definable kinds in use and answers their digits ("13").
QString CarregaTasquesDefiniblesCRM(tZ72DadesDeThread& parThread, QStringList& parNoms);

// Keeps only the letters that are task kinds, each once, in their order.
QString NetejaFiltreTasquesCRM(const QString& parFiltre);

// Stored filters of a user (common database, per user). Reads never fail: missing, foreign or
// later-version documents read as no filter.
void FiltreUsuarisCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, QStringList& parLlista);
void GravaFiltreUsuarisCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, const QStringList& parLlista);
void EsborraFiltreUsuarisCRM(tZ72DadesDeThread& parThread, const QString& parUsuari);
QString FiltreTasquesCRM(tZ72DadesDeThread& parThread, const QString& parUsuari);
void GravaFiltreTasquesCRM(tZ72DadesDeThread& parThread, const QString& parUsuari, const QString& parFiltre);
void EsborraFiltreTasquesCRM(tZ72DadesDeThread& parThread, const QString& parUsuari);

inline constexpr const char* IdentFiltreUsuarisCRM = "IDDLG_KDCRM_USUARIOS";
inline constexpr const char* IdentFiltreTasquesCRM = "IDDLG_KDCRM_TAREAS";
