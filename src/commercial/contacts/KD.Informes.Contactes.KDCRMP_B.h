#pragma once
// The agenda's planning report ("KDCRMP01"): one day of the user, a week, a month, or one day of
// several users side by side, drawn page by page as the contacts window's planners lay them out,
// and written to a workbook on the spreadsheet destinations.
#include "KD.Operacions.Contactes.Comu.h"
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;
class tLLComponent;
class tZ72DadesDeThread;

// The planner's rows and how they go on pages.
struct tKDPaginacioPlanner {
    int MinutsPerFila = 30;
    int PrimeraFila = 0;  // the day's first slot printed
    int Files = 48;       // slots printed in all
    int FilesPerPlana = 48;
    int Pagines = 1;
};
// The slots of the whole day, or the working slots [parPrimera, parDarrera), on pages: the whole
// day at 5 minutes in 6 pages of 48, at 10 in 4 of 36, at 15 in 2 of 48, longer slots on one page;
// working hours in 6, 4 or 2 pages at 5, 10 or 15 minutes, the rows shared out with none left over
// (the last page takes what remains).
tKDPaginacioPlanner PaginacioPlanner(int parMinuts, bool parTotElDia, int parPrimera = 0, int parDarrera = 0);

// One task as the planners place it.
struct tKDTascaPlanner {
    qint64 Numero = 0;
    QString Usuari, Tarea, Estat, Asumpte, Detall;
    QDateTime Inici, Fi;
};

// One column: a day of the user, or one user on the day.
struct tKDColumnaPlanner {
    QString Titol;
    QDate Dia;
    QString Usuari;
    tKDHorariDiaCRM Horari;
};

// Everything a page draws.
struct tKDPlanner {
    int Periode = 1;  // 1 day, 2 week, 3 month, 4 several users on one day
    QDate Data;
    QString TitolPeriode, TitolUsuari;
    QList<tKDColumnaPlanner> Columnes;
    QList<tKDTascaPlanner> Tasques;
    tKDPaginacioPlanner Paginacio;
    // Monday .. Sunday: a weekday whose hours are blank is no working day.
    QList<bool> DiaSetmanaLaborable = QList<bool>(7, true);
};

// The users of the contacts window: those shown side by side, and every user's code with its name.
struct tKDUsuarisPlanner {
    QStringList Actius, Codis, Noms;
};

class tKDCRMP_B {
public:
    // Reads the options ("Periodo", "Fecha_Inicial", "UsuariActiu", "Usuario", "Mostrar",
    // "FiltreTasques"), the window's users (for several users side by side) and the tasks: those
    // that overlap the period, of the users shown, of the kinds not hidden, every value bound.
    // False with a message for options that cannot be used.
    static bool Prepara(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcions, const tKDUsuarisPlanner& parUsuaris,
                        tKDPlanner& parPlanner, QString* parMissatge = nullptr);
    // Draws page parPagina (from 1) inside parZona of the painter's device.
    static void DibuixaPagina(QPainter& parCanvas, const QRectF& parZona, const tKDPlanner& parPlanner, int parPagina);
    // Before the report runs: the planner, the working table "TEMPORAL" of its pages, the detail
    // band drawing each page, the title variables. On a spreadsheet destination the planner is
    // written as cells of the report's workbook (one page), which the engine saves whole or not at
    // all and reports when it cannot.
    static bool Previ(tLLComponent& parComponent, const tKDUsuarisPlanner& parUsuaris);
    static QString NomFormat() { return QStringLiteral("KDCRMP01{NoPautado}"); }
};
