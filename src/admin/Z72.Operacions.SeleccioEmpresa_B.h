#pragma once
#include "Z72.Util.Opcions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class tZ72GLOB;

// Operation codes of the company windows (access right, caption and help).
inline constexpr int OperacioSeleccioEmpresa = 1016;
inline constexpr int OperacioCreacioEmpreses = 1017;
inline constexpr int OperacioLlistaEmpreses = 1150;

// Framework messages of the company selection.
inline constexpr int WM_RecolocaBarres = 0x771;          // to the main window: lay the bars out again
inline constexpr int WM_RetornaFocusNumEmpresa = 0x2B11; // to itself: focus back to the number edit
inline constexpr int WM_ExerciciAltraRevisio = 0x5F8;    // to the main window: WParam year, LParam number

// Earliest fiscal year a company can be created for (other than module "DQ").
inline constexpr int PrimerExerciciCreable = 2016;

// One entry of the company lists of the database context: a company entry is year, char 1,
// number, char 1; an information entry adds the name, char 1 and the status ("OK", "ER").
struct tZ72EntradaEmpresa {
    QString Exercici;    // four digits
    QString NumEmpresa;  // four digits, or "NNNN" for the pseudo row
    QString Nom;
    QString Estat;       // empty until read, "OK" when the company answered, "ER" when not
    bool AmbInfo = false;

    bool operator==(const tZ72EntradaEmpresa&) const = default;
};

// Reads one list entry; false for a text that is neither kind of entry.
bool LlegeixEntradaEmpresa(const QString& parEntrada, tZ72EntradaEmpresa& parResultat);
// The company entry (year, number) of the lists.
QString ComposaEntradaEmpresa(const QString& parExercici, const QString& parNumEmpresa);
// The information entry of the lists.
QString ComposaEntradaInfoEmpresa(const tZ72EntradaEmpresa& parEntrada);

// A company number as typed: one to four digits, not zero; answers it zero-padded to four.
bool ValidaNumEmpresa(const QString& parText, QString& parNumEmpresa);
// A fiscal year: four digits (after trimming), not "0000".
bool ValidaExercici(const QString& parText, QString& parExercici);
// A short year typed in the year combo completed on the left with the working date's year
// ("19" in 2026 gives "2019"); other texts come back trimmed.
QString CompletaExercici(const QString& parText, const QDate& parDataTreball);

// Why a new company is refused before anything is closed (steps taken in this order).
enum class tZ72ValidacioNovaEmpresa {
    Valida,
    FaltenDades,   // empty number or year (message 562)
    NoValida,      // a number or year that is not digits (message 562)
    JaExisteix,    // the number is in the list of that year (message 563)
};
// Why a new company is refused once the open company is closed.
enum class tZ72ExerciciNovaEmpresa {
    Valid,
    MassaAntic,     // before PrimerExerciciCreable (message 575)
    AltraRevisio,   // the year belongs to another revision of the program (0x5F8 to the main window)
};

// The rules of the company selection window, without the window: which years and companies
// to list, the checks of a new company, and deleting one. The lists come from the main
// thread's database context of the global state given.
class tZ72SeleccioEmpresa_B {
public:
    tZ72SeleccioEmpresa_B(tZ72GLOB& parGlob, const tZ72Opcions& parOpcions, bool parEsCreacio);

    // The options as read at creation.
    bool EsCreacioEmpreses = false;
    bool ProgramaPropi = true;       // the own module's companies are listed
    bool ComprovaPrograma = true;
    bool NomesBuscar = false;
    bool MostrarNNNN = false;
    bool OcultarActiva = false;
    bool PermetCanviarAny = true;
    bool BloquejarUnitat = false;
    bool MostrarTransformar = false;
    QString Programa2;               // module listed (empty: the own one)
    QString AnyOpcio;                // the "any" option, zero-padded (empty when absent)

    // Whether the year combo can be changed.
    bool AnyHabilitat() const;
    // Whether the list report button applies (own program only).
    bool LlistatHabilitat() const { return ProgramaPropi; }

    // The fiscal years offered: those on the server; in creation mode also the working date's
    // year and the current year; sorted; the current year when there is none.
    QStringList Exercicis(const QDate& parDataTreball, const QDate& parAvui) const;
    // The year to preselect: the option "any", else the open fiscal year; in creation mode, or
    // when that is empty, the working date's year.
    QString ExerciciInicial(const QDate& parDataTreball) const;
    // Index of parExercici in parLlista, else the last one (-1 for an empty list).
    static int IndexExercici(const QStringList& parLlista, const QString& parExercici);

    // The rows of the grid for a year: the pseudo row "NNNN" first when asked, then one per
    // company (name and status empty), leaving out the open company when asked.
    QList<tZ72EntradaEmpresa> Empreses(const QString& parExercici) const;

    // One batch of names: asks the database context for the rows from parFila on whose status
    // is empty and fills in the name and status of those answered. When the context answers
    // nothing every row gets "ER"; when it answers none of the rows asked, the first of them
    // gets "ER" so that the filling always moves on. False when no row is left to fill.
    bool CompletaInfo(QList<tZ72EntradaEmpresa>& parFiles, int parFila) const;
    // The first row from parInici on (wrapping to 0) whose name and status are both empty; -1.
    static int PrimeraFilaPendent(const QList<tZ72EntradaEmpresa>& parFiles, int parInici);

    // Steps 1 and 2 of creating: the typed values, zero-padded on success.
    tZ72ValidacioNovaEmpresa ValidaNovaEmpresa(const QString& parExercici, const QString& parNumEmpresa,
                                               const QList<tZ72EntradaEmpresa>& parFiles, QString& parAny,
                                               QString& parNum) const;
    // The year check of creating, made once the open company is closed.
    tZ72ExerciciNovaEmpresa ComprovaExerciciNovaEmpresa(const QString& parExercici) const;

    // Whether year and number are those of the open company.
    bool EsEmpresaOberta(const QString& parExercici, const QString& parNumEmpresa) const;

    // Deletes a company (the global state closes it first when it is the open one); on success
    // the deletion goes to the event log. False when it was not deleted.
    bool EsborraEmpresa(const QString& parExercici, const QString& parNumEmpresa, const QString& parNom) const;

private:
    tZ72GLOB& fGlob;
};

// Kind of the event-log entry of a deleted company and its title.
inline constexpr int TipusEsdevenimentEsborratEmpresa = 34;
inline constexpr const char* TitolEsdevenimentEsborratEmpresa = "###BORRADO EMPRESA: ";

// Appends an entry to the program's event log (kind, title, lines). The error window and event
// log set it when they start; until then nothing is written.
extern std::function<void(int parTipus, const QString& parTitol, const QStringList& parLinies)>
    OnAfegeixEsdeveniment;
